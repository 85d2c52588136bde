/*
 * Drives HardwareControls through volume, mute and brightness changes and checks both what it
 * reports and what reached the host. Rig fills a Host with fakes, hands over their ownership and
 * keeps raw pointers to them, so a test can steer and inspect them while the controls live. The
 * fakes record a write before answering it, then answer within the call, hold the callback for the
 * test to release or, for audio, drop it. Sound writes fall back to pactl, brightness writes to
 * the backlight file or to gamma ramps. Two tests use PulseAudioBackend instead of the fake, and
 * ScopedManualClock lets deadlines pass without waiting.
 */
#include "FixtureFiles.h"
#include "HardwareControls.h"
#include "PulseServer.h"
#include "RealParts.h"
#include "Scheduler.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {
// A sound server whose answers the test sets; answers at once, as a queued reply would, or holds
// its answers until the test releases them.
class FakeAudio final : public AudioBackend
{
public:
    Reading reading;
    // Looked up when the answer is given, not when the write arrives, so a test can still change
    // the outcome of a held write.
    bool writesWork = true;
    // Affects writes only: read() goes on answering, which lets a test see the reading that
    // follows an unanswered write.
    bool silent = false; // a server that accepted us and then stopped answering
    bool holding = false; // answers wait in `held` until answerHeld()
    bool holdingReads = false; // readings wait in `heldReads`, answered with what `reading` is then
    // Counts requests, held ones included, not answers.
    int reads = 0;
    // Filled before the answer, so refused and unanswered writes are listed too.
    QList<double> volumes;
    QList<bool> mutes;
    QList<std::function<void(bool)>> held;
    QList<std::function<void(Reading)>> heldReads;
    void read(std::function<void(Reading)> done) override
    {
        ++reads;
        if (holdingReads)
            heldReads << std::move(done);
        else
            done(reading);
    }
    void answerHeldReads()
    {
        // The list is emptied before the callbacks run, because a callback may ask for another
        // reading. That one then waits for the next call instead of changing the list being
        // walked.
        for (auto &done : std::exchange(heldReads, {}))
            done(reading);
    }
    void writeVolume(double v, std::function<void(bool)> done) override
    {
        volumes << v;
        answer(std::move(done));
    }
    void writeMute(bool m, std::function<void(bool)> done) override
    {
        mutes << m;
        answer(std::move(done));
    }
    // No name of its own, which makes the controls report their default, as describesTheServer
    // checks.
    QString serverName() const override { return {}; }
    void answerHeld()
    {
        // Releasing a write can start the next one at once. When 0.1 is answered, the waiting 0.4
        // arrives during this loop and lands in the new, empty list, so one call releases one
        // round of writes and no more.
        for (auto &done : std::exchange(held, {}))
            done(writesWork);
    }

private:
    // Holding wins over silence. A silent server destroys the callback without calling it, so only
    // the deadline can end that write.
    void answer(std::function<void(bool)> done)
    {
        if (holding)
            held << std::move(done);
        else if (!silent)
            done(writesWork);
    }
};

class RecordingRunner final : public CommandRunner
{
public:
    bool works = true;
    QList<QStringList> runs;
    void run(const QString &program, const QStringList &args, std::function<void(bool)> done) override
    {
        // Program and arguments are stored as one list, so a test compares the whole command line.
        // Nothing is started.
        runs << (QStringList { program } + args);
        if (done)
            done(works);
    }
};

class FakeWriter final : public BrightnessWriter
{
public:
    bool works = true;
    bool holding = false;
    QList<std::pair<QString, int>> sets;
    QList<std::function<void(bool)>> held;
    void set(const QString &device, int raw, std::function<void(bool)> done) override
    {
        // Records the raw step sent to the device, after the controls have turned the fraction
        // into it.
        sets.append({ device, raw });
        if (holding)
            held << std::move(done);
        else
            done(works);
    }
    void answerHeld()
    {
        for (auto &done : std::exchange(held, {}))
            done(works);
    }
};

// The real backend, watched: how many writes of each control are under way at once.
class CountingAudio final : public AudioBackend
{
public:
    explicit CountingAudio(std::unique_ptr<AudioBackend> inner)
        : m_inner(std::move(inner))
    {
        // The controls see only this wrapper, so the inner backend's name change has to be passed
        // on.
        connect(m_inner.get(), &AudioBackend::serverNameChanged, this, &AudioBackend::serverNameChanged);
    }
    // The "most" counters keep the highest number reached; checking only the current number could
    // miss a short overlap.
    int volumeWrites = 0, volumesInFlight = 0, mostVolumesInFlight = 0;
    int muteWrites = 0, mutesInFlight = 0, mostMutesInFlight = 0;
    double lastVolume = -1;
    void read(std::function<void(Reading)> done) override { m_inner->read(std::move(done)); }
    void writeVolume(double v, std::function<void(bool)> done) override
    {
        ++volumeWrites;
        lastVolume = v;
        // The new write is counted before the inner backend gets it, so an answer given inside
        // that call still finds it in the count.
        mostVolumesInFlight = std::max(mostVolumesInFlight, ++volumesInFlight);
        m_inner->writeVolume(v, [this, done = std::move(done)](bool ok) {
            // Lower the count before calling done: done may send the next waiting value
            // immediately, and with the old write still counted that would look like two at once.
            --volumesInFlight;
            done(ok);
        });
    }
    void writeMute(bool m, std::function<void(bool)> done) override
    {
        ++muteWrites;
        mostMutesInFlight = std::max(mostMutesInFlight, ++mutesInFlight);
        m_inner->writeMute(m, [this, done = std::move(done)](bool ok) {
            --mutesInFlight;
            done(ok);
        });
    }
    QString serverName() const override { return m_inner->serverName(); }

private:
    std::unique_ptr<AudioBackend> m_inner;
};

class FakeGamma final : public GammaBackend
{
public:
    // Blue differs from the other channels in its middle value, so mixed-up channels show. None of
    // the three is a straight line, which tells restored ramps from computed ones.
    GammaRamps current { QStringLiteral("screen"), { 0, 30000, 65535 }, { 0, 30000, 65535 }, { 0, 30001, 65535 } };
    std::optional<GammaRamps> read() override { return current; }
    bool write(const GammaRamps &r) override
    {
        // What was written becomes what read() returns, as on a display that keeps its ramps.
        current = r;
        return true;
    }
};

// The Host's lambdas capture this Rig, so it must outlive the controls made from it. Tests declare
// the Rig first, which destroys the controls first.
struct Rig
{
    QTemporaryDir dir;
    // Null until make() runs, and dangling once the controls are gone. gamma stays null until the
    // controls ask for a gamma backend, which tests use as proof that it was or was not opened.
    FakeAudio *audio = nullptr;
    RecordingRunner *runner = nullptr;
    FakeWriter *writer = nullptr;
    FakeGamma *gamma = nullptr;
    QString sys() const { return dir.path() + QStringLiteral("/sys"); }
    QString backup() const { return dir.path() + QStringLiteral("/run/keloos/gamma-backup.json"); }

    // These three flags are read at each lookup, not copied by make(), so a test may also change
    // them afterwards.
    bool pactlInstalled = true;
    bool gammaPossible = true;
    bool noGamma = false; // the display has no ramps to offer
    std::unique_ptr<HardwareControls> make(const std::function<void(FakeAudio &)> &prepare = {})
    {
        HardwareControls::Host host;
        auto a = std::make_unique<FakeAudio>();
        audio = a.get();
        // Runs before the controls are constructed, because they take their first reading then. A
        // reading set after make() shows only at the next refresh.
        if (prepare)
            prepare(*a);
        host.audio = std::move(a);
        auto r = std::make_unique<RecordingRunner>();
        runner = r.get();
        host.runner = std::move(r);
        // Finds pactl and nothing else. The path need not exist, since RecordingRunner only notes
        // it.
        host.find = [this](const QString &name) {
            return pactlInstalled && name == QLatin1String("pactl") ? QStringLiteral("/usr/bin/pactl") : QString();
        };
        host.sysRoot = sys();
        auto w = std::make_unique<FakeWriter>();
        writer = w.get();
        host.brightness = std::move(w);
        // Each call makes a new FakeGamma with the original ramps, and gamma then points at the
        // newest one.
        host.gamma = [this]() -> std::unique_ptr<GammaBackend> {
            if (noGamma)
                return nullptr;
            auto g = std::make_unique<FakeGamma>();
            gamma = g.get();
            return g;
        };
        host.gammaPossible = [this] { return gammaPossible; };
        host.gammaBackupPath = backup();
        return std::make_unique<HardwareControls>(std::move(host));
    }
};
} // namespace

class tst_HardwareControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clampsVolume_data();
    void clampsVolume();
    void clampsBrightness_data();
    void clampsBrightness();
    void raisingVolumeUnmutes();
    void fallsBackToCommands();
    void silentServerFallsBackAfterDeadline();
    void refreshReadsWhatItCan_data();
    void refreshReadsWhatItCan();
    void backlightRawNeverZero_data();
    void backlightRawNeverZero();
    void backlightChoice();
    void hardwareBrightness();
    void gammaFallbackAndRestore();
    void restoresStaleBackupAtStart();
    void commandFallbackWhenNoSoundServer();
    void describesTheServer();
    void oneWritePerControlAndTheNewestWaits();
    void heldBrightnessWritesEndAtTheLastValue();
    void refusedWriteIsFollowedByAReading_data();
    void refusedWriteIsFollowedByAReading();
    void refusedBrightnessIsReadBack();
    void aReadingAskedBeforeAWriteNeverUndoesIt_data();
    void aReadingAskedBeforeAWriteNeverUndoesIt();
    void noBrightnessBackendChangesNothing_data();
    void noBrightnessBackendChangesNothing();
    void volumeMovesAgainstARealServerEndAtTheLast();
};

// NaN needs its own row: it fails every comparison, so a plain clamp could let it through. Here it
// must become silence, not full volume.
void tst_HardwareControls::clampsVolume_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("above") << 1.7 << 1.0;
    QTest::newRow("below") << -0.2 << 0.0;
    QTest::newRow("NaN") << std::nan("") << 0.0;
    QTest::newRow("inside") << 0.45 << 0.45;
}

// The limit applies to the reported value and to the value sent: 1.7 shows as 1.0 and exactly one
// write of 1.0 goes out.
void tst_HardwareControls::clampsVolume()
{
    QFETCH(double, in);
    QFETCH(double, out);
    Rig rig;
    auto hw = rig.make();
    hw->setVolume(in);
    QCOMPARE(hw->volume(), out);
    QCOMPARE(rig.audio->volumes, QList<double> { out });
}

// Brightness stops at 0.02 where volume may reach 0, so the screen stays visible. NaN ends at that
// floor as well.
void tst_HardwareControls::clampsBrightness_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("zero") << 0.0 << 0.02;
    QTest::newRow("above") << 1.5 << 1.0;
    QTest::newRow("NaN") << std::nan("") << 0.02;
}

void tst_HardwareControls::clampsBrightness()
{
    QFETCH(double, in);
    QFETCH(double, out);
    Rig rig;
    auto hw = rig.make();
    hw->setBrightness(in);
    QCOMPARE(hw->brightness(), out);
}

void tst_HardwareControls::raisingVolumeUnmutes()
{
    Rig rig;
    auto hw = rig.make([](FakeAudio &a) { a.reading = { 0.4, true }; });
    QVERIFY(hw->muted());
    // Volume zero on a muted sink must leave mute alone; only a move above zero clears it, with a
    // single mute write.
    hw->setVolume(0);
    QVERIFY(hw->muted());
    QVERIFY(rig.audio->mutes.isEmpty());
    hw->setVolume(0.3);
    QVERIFY(!hw->muted());
    QCOMPARE(rig.audio->mutes, QList<bool> { false });
    // The server accepted both writes, so no command may run as well.
    QVERIFY(rig.runner->runs.isEmpty());
}

void tst_HardwareControls::fallsBackToCommands()
{
    Rig rig;
    // The sink starts muted so that the volume change also sends an unmute, which accounts for the
    // middle command below.
    auto hw = rig.make([](FakeAudio &a) {
        a.writesWork = false;
        a.reading = { 0.5, true };
    });
    // The percentage is cut, not rounded: 0.457 becomes 45%, where rounding would give 46%.
    hw->setVolume(0.457);
    hw->setMuted(true);
    const QList<QStringList> expected {
        { "/usr/bin/pactl", "set-sink-volume", "@DEFAULT_SINK@", "45%" },
        { "/usr/bin/pactl", "set-sink-mute", "@DEFAULT_SINK@", "0" }, // raising the volume unmuted
        { "/usr/bin/pactl", "set-sink-mute", "@DEFAULT_SINK@", "1" },
    };
    QCOMPARE(rig.runner->runs, expected);
}

void tst_HardwareControls::silentServerFallsBackAfterDeadline()
{
    ScopedManualClock clock;
    Rig rig;
    auto hw = rig.make([](FakeAudio &a) { a.silent = true; });
    hw->setVolume(0.2);
    // One millisecond short of the deadline nothing has run; the next one starts the command. This
    // pins the limit from both sides.
    clock.advance(HardwareControls::kAudioDeadlineMs - 1);
    QVERIFY(rig.runner->runs.isEmpty());
    clock.advance(1);
    QCOMPARE(
        rig.runner->runs, (QList<QStringList> { { "/usr/bin/pactl", "set-sink-volume", "@DEFAULT_SINK@", "20%" } }));

    // An answer in time settles it: no command, not even when the deadline passes later.
    rig.audio->silent = false;
    // Clear the earlier volume command, so that an empty list below speaks for the mute write
    // alone.
    rig.runner->runs.clear();
    hw->setMuted(true);
    clock.advance(HardwareControls::kAudioDeadlineMs);
    QVERIFY(rig.runner->runs.isEmpty());
}

// An unreadable volume keeps the last known 0.8, but an unreadable mute falls to false even though
// it was true. A sink boosted to 1.3 shows as 1.0.
void tst_HardwareControls::refreshReadsWhatItCan_data()
{
    QTest::addColumn<std::optional<double>>("readVolume");
    QTest::addColumn<std::optional<bool>>("readMuted");
    QTest::addColumn<double>("volume");
    QTest::addColumn<bool>("muted");
    QTest::newRow("both read") << std::optional(0.3) << std::optional(true) << 0.3 << true;
    QTest::newRow("unreadable: volume kept, mute false")
        << std::optional<double>() << std::optional<bool>() << 0.8 << false;
    QTest::newRow("above 100 % shows full") << std::optional(1.3) << std::optional(false) << 1.0 << false;
}

void tst_HardwareControls::refreshReadsWhatItCan()
{
    QFETCH(std::optional<double>, readVolume);
    QFETCH(std::optional<bool>, readMuted);
    QFETCH(double, volume);
    QFETCH(bool, muted);
    Rig rig;
    auto hw = rig.make([](FakeAudio &a) { a.reading = { 0.8, true }; });
    QCOMPARE(hw->volume(), 0.8);
    rig.audio->reading = { readVolume, readMuted };
    hw->refresh();
    QCOMPARE(hw->volume(), volume);
    QCOMPARE(hw->muted(), muted);
}

// The product is rounded and then raised to at least 1. 0.02 of 7 is 0.14, which rounds to 0 and
// becomes 1; 0.5 of 15 is 7.5 and becomes 8.
void tst_HardwareControls::backlightRawNeverZero_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("raw");
    QTest::newRow("0.02 of 7") << 0.02 << 7 << 1;
    QTest::newRow("0.02 of 100") << 0.02 << 100 << 2;
    QTest::newRow("0.5 of 15") << 0.5 << 15 << 8;
    QTest::newRow("full") << 1.0 << 120000 << 120000;
    QTest::newRow("NaN") << std::nan("") << 10 << 1;
}

void tst_HardwareControls::backlightRawNeverZero()
{
    QFETCH(double, fraction);
    QFETCH(int, max);
    QFETCH(int, raw);
    QCOMPARE(Backlight::rawFor(fraction, max), raw);
}

// A device with a maximum of 0 is passed over, since no fraction can be computed from it. Of the
// two left, the platform one wins over the raw one although its name sorts later. It has no
// actual_brightness file, so its level comes from brightness: 6 of 15 is 0.4.
void tst_HardwareControls::backlightChoice()
{
    QTemporaryDir dir;
    const QString bl = dir.path() + QStringLiteral("/class/backlight/");
    FixtureFiles::write(bl + QStringLiteral("acpi_video0/type"), "firmware\n");
    FixtureFiles::write(bl + QStringLiteral("acpi_video0/max_brightness"), "0\n"); // unusable: no range
    FixtureFiles::write(bl + QStringLiteral("acpi_video0/brightness"), "0\n");
    FixtureFiles::write(bl + QStringLiteral("intel_backlight/type"), "raw\n");
    FixtureFiles::write(bl + QStringLiteral("intel_backlight/max_brightness"), "1000\n");
    FixtureFiles::write(bl + QStringLiteral("intel_backlight/actual_brightness"), "250\n");
    FixtureFiles::write(bl + QStringLiteral("thinkpad_screen/type"), "platform\n");
    FixtureFiles::write(bl + QStringLiteral("thinkpad_screen/max_brightness"), "15\n");
    FixtureFiles::write(bl + QStringLiteral("thinkpad_screen/brightness"), "6\n");
    auto d = Backlight::find(dir.path());
    QVERIFY(d);
    QCOMPARE(d->name, QStringLiteral("thinkpad_screen"));
    QCOMPARE(d->fraction(), 0.4);
    // A tree without backlights gives an empty result, which is what sends the controls to gamma.
    QVERIFY(!Backlight::find(dir.path() + QStringLiteral("/none")));
}

void tst_HardwareControls::hardwareBrightness()
{
    Rig rig;
    const QString dev = rig.sys() + QStringLiteral("/class/backlight/panel/");
    FixtureFiles::write(dev + QStringLiteral("type"), "firmware\n");
    FixtureFiles::write(dev + QStringLiteral("max_brightness"), "7\n");
    FixtureFiles::write(dev + QStringLiteral("brightness"), "7\n");
    auto hw = rig.make();
    QCOMPARE(hw->brightness(), 1.0);
    QVERIFY(hw->brightnessIsHardware());

    // Zero becomes 0.02, and 0.02 of 7 steps is lifted to raw 1, so the panel is never switched
    // off.
    hw->setBrightness(0.0);
    QCOMPARE(hw->brightness(), 0.02);
    QCOMPARE(rig.writer->sets, (QList<std::pair<QString, int>> { { QStringLiteral("panel"), 1 } }));
    QVERIFY(hw->brightnessIsHardware());
    QVERIFY(!hw->gammaTouched());

    // logind refuses: the file itself, when it can be written.
    rig.writer->works = false;
    hw->setBrightness(0.5);
    // Half of 7 is 3.5, rounded to 4. The direct write succeeded, so the controls still count as
    // hardware and gamma stays untouched.
    QCOMPARE(FixtureFiles::read(dev + QStringLiteral("brightness")), QByteArray("4"));
    QVERIFY(hw->brightnessIsHardware());
    QVERIFY(!hw->gammaTouched());
}

void tst_HardwareControls::gammaFallbackAndRestore()
{
    Rig rig; // no backlight at all
    auto hw = rig.make();
    // Attached before the first change; the single signal shows that gammaTouched changes once.
    QSignalSpy touched(hw.get(), &HardwareControls::gammaTouchedChanged);
    hw->setBrightness(0.02);
    QVERIFY(hw->gammaTouched());
    QVERIFY(!hw->brightnessIsHardware());
    QCOMPARE(touched.count(), 1);
    QVERIFY(rig.gamma);
    // The ramp is computed as a straight line, not scaled from the screen's own: the top is 15 %
    // of 65535, or 9830, and the middle is half of that, 4915. Scaling the original 30000 would
    // have given 4500.
    QCOMPARE(rig.gamma->current.red, (QList<quint16> { 0, 4915, 9830 })); // never below 15 %
    QVERIFY(QFile::exists(rig.backup()));
    hw->setBrightness(0.6);
    // 0.6 of 65535 is 39321. The second change starts from full scale again; dimming the already
    // dimmed ramp would give about 5898.
    QCOMPARE(rig.gamma->current.green.last(), quint16(39321));
    QCOMPARE(hw->brightness(), 0.6);

    hw->restoreDisplayColors();
    // The 30001 can come only from the ramps saved before the first change, not from a straight
    // line.
    QCOMPARE(rig.gamma->current.blue, (QList<quint16> { 0, 30001, 65535 }));
    QVERIFY(!QFile::exists(rig.backup()));
    QVERIFY(hw->gammaTouched()); // never reset
}

// A backup file left from an earlier run means that the colours were never put back, so the
// constructor does it and then deletes the file. Restoring does not count as touching gamma. The
// output name equals the one FakeGamma reports.
void tst_HardwareControls::restoresStaleBackupAtStart()
{
    Rig rig;
    FixtureFiles::write(
        rig.backup(), R"({"output":"screen","red":[0,100,65535],"green":[0,200,65535],"blue":[0,300,65535]})");
    auto hw = rig.make();
    QVERIFY(rig.gamma);
    QCOMPARE(rig.gamma->current.green, (QList<quint16> { 0, 200, 65535 }));
    QVERIFY(!QFile::exists(rig.backup()));
    QVERIFY(!hw->gammaTouched());

    // Without a backup file the gamma is not even opened at start.
    Rig clean;
    auto other = clean.make();
    QVERIFY(!clean.gamma);
}

// Runs an actual command instead of recording it: the audio backend points at a socket that does
// not exist, and no runner is set in the Host.
void tst_HardwareControls::commandFallbackWhenNoSoundServer()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("commands.log"));
    // Must be set before the command starts, because a child process takes its environment at that
    // moment.
    qputenv("KELO_COMMAND_LOG", log.toLocal8Bit());
    const QString bin = qEnvironmentVariable("KELO_TEST_DATA") + QStringLiteral("/bin");
    HardwareControls::Host host;
    host.audio = std::make_unique<PulseAudioBackend>("unix:" + dir.filePath(QStringLiteral("no-server")).toLocal8Bit());
    // Only the test's own bin folder is searched, so a pactl installed on the machine cannot be
    // picked up and change its volume.
    host.find = [bin](const QString &name) { return QStandardPaths::findExecutable(name, { bin }); };
    host.sysRoot = dir.path();
    host.brightness = std::make_unique<FakeWriter>();
    host.gamma = [] { return nullptr; };
    host.gammaBackupPath = dir.filePath(QStringLiteral("gamma.json"));
    HardwareControls hw(std::move(host));
    hw.setVolume(0.457);
    // The command finishes in its own time, hence the retrying compare. Waiting here before muting
    // also fixes the order of the two log lines.
    QTRY_COMPARE(FixtureFiles::read(log), QByteArray("set-sink-volume @DEFAULT_SINK@ 45%"));
    hw.setMuted(true);
    QTRY_COMPARE(
        FixtureFiles::read(log), QByteArray("set-sink-volume @DEFAULT_SINK@ 45%\nset-sink-mute @DEFAULT_SINK@ 1"));
}

void tst_HardwareControls::describesTheServer()
{
    QCOMPARE(HardwareRules::volumeDescription(QStringLiteral("PipeWire")),
        QStringLiteral("Volume réel du périphérique de sortie par défaut (PipeWire)."));
    Rig rig;
    auto hw = rig.make();
    QCOMPARE(hw->audioServer(), QStringLiteral("PulseAudio"));
}

// Each control has at most one write under way and one value waiting; a newer value replaces the
// waiting one. With 0.1 sent, 0.2 and 0.3 are overwritten by 0.4 and never reach the server.
// Volume and mute wait separately, so neither holds up the other.
void tst_HardwareControls::oneWritePerControlAndTheNewestWaits()
{
    Rig rig;
    auto hw = rig.make([](FakeAudio &a) { a.reading = { 0.5, true }; });
    rig.audio->holding = true;
    for (double v : { 0.1, 0.2, 0.3, 0.4 })
        hw->setVolume(v);
    hw->setMuted(true);
    hw->setMuted(false);
    // The slider shows every move at once; the host has seen only the first of each control.
    QCOMPARE(hw->volume(), 0.4);
    QVERIFY(!hw->muted());
    QCOMPARE(rig.audio->volumes, QList<double> { 0.1 });
    QCOMPARE(rig.audio->mutes, QList<bool> { false }); // the first move unmuted

    // Each answer lets the newest waiting value go, and nothing in between.
    rig.audio->answerHeld();
    QCOMPARE(rig.audio->volumes, (QList<double> { 0.1, 0.4 }));
    // The waiting true was replaced by false, and that false is sent although it equals the value
    // already written.
    QCOMPARE(rig.audio->mutes, (QList<bool> { false, false }));
    // The second release has nothing waiting behind it, so both lists must stay as they were.
    rig.audio->answerHeld();
    QCOMPARE(rig.audio->volumes, (QList<double> { 0.1, 0.4 }));
    QCOMPARE(rig.audio->mutes, (QList<bool> { false, false }));
    QVERIFY(rig.audio->held.isEmpty());
    QVERIFY(rig.runner->runs.isEmpty());

    // Idle again: the next move is written at once.
    hw->setVolume(0.7);
    QCOMPARE(rig.audio->volumes, (QList<double> { 0.1, 0.4, 0.7 }));
}

// The rule for sound holds for the backlight too: of four moves only 90 and 35 of 100 are sent.
// 0.8 and 0.7 are replaced while the first write waits.
void tst_HardwareControls::heldBrightnessWritesEndAtTheLastValue()
{
    Rig rig;
    const QString dev = rig.sys() + QStringLiteral("/class/backlight/panel/");
    FixtureFiles::write(dev + QStringLiteral("type"), "firmware\n");
    FixtureFiles::write(dev + QStringLiteral("max_brightness"), "100\n");
    FixtureFiles::write(dev + QStringLiteral("brightness"), "100\n");
    auto hw = rig.make();
    rig.writer->holding = true;
    for (double v : { 0.9, 0.8, 0.7, 0.35 })
        hw->setBrightness(v);
    QCOMPARE(hw->brightness(), 0.35);
    QCOMPARE(rig.writer->sets, (QList<std::pair<QString, int>> { { QStringLiteral("panel"), 90 } }));
    rig.writer->answerHeld();
    QCOMPARE(rig.writer->sets,
        (QList<std::pair<QString, int>> { { QStringLiteral("panel"), 90 }, { QStringLiteral("panel"), 35 } }));
    rig.writer->answerHeld();
    QCOMPARE(rig.writer->sets.size(), 2);
    QCOMPARE(hw->brightness(), 0.35);
}

// A reading follows only when every way of writing has failed. A silent server counts as failed
// once the deadline passes, even with serverWorks true. If the tool takes the value, the written
// value stands and nothing is read.
void tst_HardwareControls::refusedWriteIsFollowedByAReading_data()
{
    QTest::addColumn<bool>("mute"); // which control is written
    QTest::addColumn<bool>("serverWorks");
    QTest::addColumn<bool>("serverSilent");
    QTest::addColumn<bool>("toolInstalled");
    QTest::addColumn<bool>("toolWorks");
    QTest::addColumn<bool>("reads");
    QTest::newRow("volume: server refuses, no tool") << false << false << false << false << false << true;
    QTest::newRow("volume: server and tool refuse") << false << false << false << true << false << true;
    QTest::newRow("volume: silent server, no tool") << false << true << true << false << false << true;
    QTest::newRow("volume: the tool takes it") << false << false << false << true << true << false;
    QTest::newRow("volume: the server takes it") << false << true << false << true << false << false;
    QTest::newRow("mute: server and tool refuse") << true << false << false << true << false << true;
    QTest::newRow("mute: server refuses, no tool") << true << false << false << false << false << true;
    QTest::newRow("mute: the tool takes it") << true << false << false << true << true << false;
}

void tst_HardwareControls::refusedWriteIsFollowedByAReading()
{
    QFETCH(bool, mute);
    QFETCH(bool, serverWorks);
    QFETCH(bool, serverSilent);
    QFETCH(bool, toolInstalled);
    QFETCH(bool, toolWorks);
    QFETCH(bool, reads);
    ScopedManualClock clock;
    Rig rig;
    auto hw = rig.make([&](FakeAudio &a) {
        a.reading = { 0.25, false };
        a.writesWork = serverWorks;
        a.silent = serverSilent;
    });
    // The runner pointer is null until make() has run, so this cannot move above it.
    rig.runner->works = toolWorks;
    rig.pactlInstalled = toolInstalled;
    QSignalSpy refreshed(hw.get(), &HardwareControls::refreshed);
    // Construction has already asked for readings, so the test counts from here.
    const int before = rig.audio->reads;

    if (mute)
        hw->setMuted(true);
    else
        hw->setVolume(0.8);
    // Needed for the silent row. In the others the write is settled by now, and passing the
    // deadline must not cause a second fallback or reading.
    clock.advance(HardwareControls::kAudioDeadlineMs);

    QCOMPARE(rig.audio->reads, before + (reads ? 1 : 0));
    QCOMPARE(refreshed.count(), reads ? 1 : 0);
    // After a reading the control shows the host's value, else the one that was written.
    if (mute)
        QCOMPARE(hw->muted(), !reads);
    else
        QCOMPARE(hw->volume(), reads ? 0.25 : 0.8);
}

// A reading asked before a write carries the old 0.25, and showing it would make the slider jump
// back from 0.8. In one order it arrives while the write is under way; in the other the write has
// already ended, so checking for a pending write is not enough to recognise it as old.
void tst_HardwareControls::aReadingAskedBeforeAWriteNeverUndoesIt_data()
{
    QTest::addColumn<bool>("mute");
    QTest::addColumn<bool>("writeAnsweredFirst");
    QTest::newRow("volume, the write answered before the reading") << false << true;
    QTest::newRow("volume, the reading answered during the write") << false << false;
    QTest::newRow("mute, the write answered before the reading") << true << true;
    QTest::newRow("mute, the reading answered during the write") << true << false;
}

void tst_HardwareControls::aReadingAskedBeforeAWriteNeverUndoesIt()
{
    QFETCH(bool, mute);
    QFETCH(bool, writeAnsweredFirst);
    ScopedManualClock clock;
    Rig rig;
    auto hw = rig.make([](FakeAudio &a) { a.reading = { 0.25, false }; });
    QCOMPARE(hw->volume(), 0.25);
    // Set after make(), so the first reading is answered at once and the controls start from a
    // known 0.25.
    rig.audio->holdingReads = true;
    rig.audio->holding = true;

    // A reading leaves with the old state; a write overtakes it on the way back.
    hw->refresh();
    QCOMPARE(rig.audio->heldReads.size(), 1);
    if (mute)
        hw->setMuted(true);
    else
        hw->setVolume(0.8);
    if (writeAnsweredFirst) {
        rig.audio->answerHeld();
        rig.audio->answerHeldReads();
    } else {
        rig.audio->answerHeldReads();
        rig.audio->answerHeld();
    }
    // Only the written control differs from the start: a volume row ends at 0.8 unmuted, a mute
    // row at 0.25 muted.
    QCOMPARE(hw->muted(), mute);
    QCOMPARE(hw->volume(), mute ? 0.25 : 0.8);

    // A reading asked once the write is done tells the host's state again.
    rig.audio->reading = { 0.4, !mute };
    hw->refresh();
    rig.audio->answerHeldReads();
    QCOMPARE(hw->volume(), 0.4);
    QCOMPARE(hw->muted(), !mute);
}

// All three ways fail here: the writer refuses, the brightness file is a directory and there are
// no ramps. The controls then return to the panel's own level, 3 of 10. A refusal does not make
// brightness unavailable, since the device can still be read.
void tst_HardwareControls::refusedBrightnessIsReadBack()
{
    Rig rig;
    rig.noGamma = true;
    const QString dev = rig.sys() + QStringLiteral("/class/backlight/panel/");
    FixtureFiles::write(dev + QStringLiteral("type"), "raw\n");
    FixtureFiles::write(dev + QStringLiteral("max_brightness"), "10\n");
    FixtureFiles::write(dev + QStringLiteral("actual_brightness"), "3\n");
    QVERIFY(QDir().mkpath(dev + QStringLiteral("brightness"))); // not writable, even for root
    auto hw = rig.make();
    rig.writer->works = false;
    QCOMPARE(hw->brightness(), 0.3);
    QSignalSpy changes(hw.get(), &HardwareControls::brightnessChanged);
    hw->setBrightness(0.9);
    // One set and no second attempt after the refusal.
    QCOMPARE(rig.writer->sets.size(), 1);
    QCOMPARE(hw->brightness(), 0.3);
    QCOMPARE(changes.count(), 2); // to the slider's value, and back to the panel's
    QVERIFY(hw->brightnessAvailable());
    QVERIFY(!hw->gammaTouched());
}

// Without any chance of gamma, brightness is unavailable from the start. With an X display the
// controls believe it possible until the first attempt finds no ramps.
void tst_HardwareControls::noBrightnessBackendChangesNothing_data()
{
    QTest::addColumn<bool>("gammaPossible");
    QTest::addColumn<bool>("availableAtStart");
    QTest::newRow("Wayland or no X display") << false << false;
    QTest::newRow("an X display without ramps") << true << true;
}

void tst_HardwareControls::noBrightnessBackendChangesNothing()
{
    QFETCH(bool, gammaPossible);
    QFETCH(bool, availableAtStart);
    Rig rig; // no backlight
    rig.gammaPossible = gammaPossible;
    rig.noGamma = true;
    auto hw = rig.make();
    QCOMPARE(hw->brightnessAvailable(), availableAtStart);
    QSignalSpy brightness(hw.get(), &HardwareControls::brightnessChanged);
    QSignalSpy hardware(hw.get(), &HardwareControls::brightnessIsHardwareChanged);
    QSignalSpy touched(hw.get(), &HardwareControls::gammaTouchedChanged);
    hw->setBrightness(0.3);
    // A second move, made after the first has found no backend, must change nothing either.
    hw->setBrightness(0.6);
    QVERIFY(!hw->brightnessAvailable());
    // The reported level stays at 1.0 and no signal is sent, so a slider bound to it does not move
    // to a value the screen never took.
    QCOMPARE(hw->brightness(), 1.0);
    QCOMPARE(brightness.count(), 0);
    QCOMPARE(hardware.count(), 0);
    QCOMPARE(touched.count(), 0);
    QVERIFY(!hw->gammaTouched());
    QVERIFY(rig.writer->sets.isEmpty());
    QVERIFY(!QFile::exists(rig.backup()));
}

void tst_HardwareControls::volumeMovesAgainstARealServerEndAtTheLast()
{
    PulseServer server;
    // Starting a server depends on the machine, so failing to start one is kept apart from a
    // failure of the controls, and the server's output goes into the message.
    if (!server.waitReady())
        KELO_SKIP_OR_FAIL(
            QStringLiteral("no PulseAudio server could start here: ") + QString::fromLocal8Bit(server.output()));
    // The manual clock holds the deadline back: a slow answer must not count as a refusal here.
    ScopedManualClock clock;
    QTemporaryDir dir;
    HardwareControls::Host host;
    auto counting = std::make_unique<CountingAudio>(std::make_unique<PulseAudioBackend>(server.server()));
    // Taken before the move below, after which the Host and then the controls own the wrapper.
    CountingAudio *audio = counting.get();
    host.audio = std::move(counting);
    host.find = [](const QString &) { return QString(); }; // no command may touch another server
    host.sysRoot = dir.path();
    host.brightness = std::make_unique<FakeWriter>();
    host.gamma = [] { return nullptr; };
    host.gammaBackupPath = dir.filePath(QStringLiteral("gamma.json"));
    HardwareControls hw(std::move(host));
    QSignalSpy refreshed(&hw, &HardwareControls::refreshed);
    // Wait for the first reading from the server, so that the drag starts with a connection that
    // answers.
    QVERIFY(refreshed.wait(5000));

    // A drag: a hundred moves, the event loop turning now and then as it does between pointer events.
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
        // Runs from 0.305 to 0.8, always above zero.
        last = 0.3 + 0.005 * i;
        hw.setVolume(last);
        // Answers are delivered only when the event loop turns, which happens 14 times in the
        // hundred moves. In between, new values pile up and replace each other.
        if (i % 7 == 0)
            QCoreApplication::processEvents();
    }
    QCOMPARE(hw.volume(), last);
    // Both conditions are needed: nothing under way could also be true for a moment between two
    // writes, and the last value alone may be sent but not yet answered. The exact compare works
    // because the same double is passed along unchanged.
    QTRY_VERIFY_WITH_TIMEOUT(audio->volumesInFlight == 0 && audio->lastVolume == last, 10000);
    QCOMPARE(audio->mostVolumesInFlight, 1);
    // Fewer writes than moves shows that values in between were really skipped.
    QVERIFY2(audio->volumeWrites < 100, qPrintable(QString::number(audio->volumeWrites)));
    QCOMPARE(audio->muteWrites, 0);

    const std::optional<double> onServer = server.sinkVolume();
    QVERIFY(onServer.has_value());
    // PulseAudio stores volumes as whole numbers, so what comes back may differ slightly from the
    // double that was sent.
    QVERIFY2(qAbs(*onServer - last) < 0.01, qPrintable(QString::number(*onServer)));
    QCOMPARE(hw.volume(), last);
}

// Display gamma is faked and nothing is drawn, so a core application without a display is enough.
// It still supplies the event loop that the PulseAudio and command tests need.
QTEST_GUILESS_MAIN(tst_HardwareControls)
#include "tst_HardwareControls.moc"
