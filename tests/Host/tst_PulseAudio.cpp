/*
 * Drives a PulseAudioBackend against a real server, then against a socket path with nothing behind
 * it, and checks the fallback command lines and the runner that executes such programs. The
 * backend answers through callbacks, so readNow and writeNow spin the event loop until the answer
 * lands and hand it back as a plain value. The command tests need neither a server nor installed
 * tools, because the program lookup is passed in as a function.
 */
#include "AudioBackend.h"
#include "PulseServer.h"
#include "RealParts.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

class tst_PulseAudio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsWritesVolumeAndMute();
    void failsWithoutServer();
    void volumeCommands_data();
    void volumeCommands();
    void processRunnerReportsTheOutcome_data();
    void processRunnerReportsTheOutcome();
};

namespace {
// A timeout gives an empty Reading, with neither volume nor mute state, so a caller that needs a
// value checks for it before going on.
AudioBackend::Reading readNow(AudioBackend &audio)
{
    std::optional<AudioBackend::Reading> got;
    audio.read([&](AudioBackend::Reading r) { got = r; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 5000))
        return {};
    return *got;
}

// Keeps three outcomes apart: true, a reported failure, and nullopt when no answer came within
// five seconds. Comparing with std::optional(false) therefore demands that the failure was really
// reported.
std::optional<bool> writeNow(const std::function<void(std::function<void(bool)>)> &op)
{
    std::optional<bool> got;
    op([&](bool ok) { got = ok; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 5000))
        return std::nullopt;
    return got;
}
} // namespace

void tst_PulseAudio::readsWritesVolumeAndMute()
{
    PulseServer server;
    if (!server.waitReady())
        KELO_SKIP_OR_FAIL(
            QStringLiteral("no PulseAudio server could start here: ") + QString::fromLocal8Bit(server.output()));
    PulseAudioBackend audio(server.server());

    const auto first = readNow(audio);
    QVERIFY(first.volume.has_value());
    QCOMPARE(first.muted, std::optional(false));
    // Retried with the event loop running, since the name may arrive later than the first reading.
    QTRY_COMPARE(audio.serverName(), QStringLiteral("PulseAudio"));

    QCOMPARE(writeNow([&](auto done) { audio.writeVolume(0.4, done); }), std::optional(true));
    const auto after = readNow(audio);
    QVERIFY(after.volume.has_value());
    // PulseAudio stores volume in whole steps, so 0.4 need not come back exactly.
    QVERIFY2(qAbs(*after.volume - 0.4) < 0.01, qPrintable(QString::number(*after.volume)));

    // A silent sink has no balance to keep: the volume must still come back up.
    QCOMPARE(writeNow([&](auto done) { audio.writeVolume(0.0, done); }), std::optional(true));
    QCOMPARE(writeNow([&](auto done) { audio.writeVolume(0.7, done); }), std::optional(true));
    QVERIFY(qAbs(*readNow(audio).volume - 0.7) < 0.01);

    QCOMPARE(writeNow([&](auto done) { audio.writeMute(true, done); }), std::optional(true));
    QCOMPARE(readNow(audio).muted, std::optional(true));
    QCOMPARE(writeNow([&](auto done) { audio.writeMute(false, done); }), std::optional(true));
    QCOMPARE(readNow(audio).muted, std::optional(false));
}

void tst_PulseAudio::failsWithoutServer()
{
    QTemporaryDir dir;
    // The folder is new and empty, so no socket can exist at this path, whatever server the
    // machine itself runs.
    PulseAudioBackend audio("unix:" + dir.filePath(QStringLiteral("none")).toLocal8Bit());
    const auto r = readNow(audio);
    QVERIFY(!r.volume);
    QVERIFY(!r.muted);
    QCOMPARE(writeNow([&](auto done) { audio.writeVolume(0.5, done); }), std::optional(false));
    QCOMPARE(writeNow([&](auto done) { audio.writeMute(true, done); }), std::optional(false));
}

void tst_PulseAudio::volumeCommands_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<double>("volume");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QStringList>("volumeArgv");
    QTest::addColumn<QStringList>("muteArgv");
    // 0.457 becomes 45%, where rounding would give 46%.
    QTest::newRow("pactl first, N truncated")
        << QStringList { "pactl", "wpctl", "amixer" } << 0.457 << true
        << QStringList { "/bin/pactl", "set-sink-volume", "@DEFAULT_SINK@", "45%" }
        << QStringList { "/bin/pactl", "set-sink-mute", "@DEFAULT_SINK@", "1" };
    // In binary, 0.29 * 100 is 28.999999999999996. Plain truncation would give 28%, one step below
    // what was asked, yet 29% is expected.
    QTest::newRow("pactl, a value stored just under its percent")
        << QStringList { "pactl" } << 0.29 << false
        << QStringList { "/bin/pactl", "set-sink-volume", "@DEFAULT_SINK@", "29%" }
        << QStringList { "/bin/pactl", "set-sink-mute", "@DEFAULT_SINK@", "0" };
    // The same trap with a fraction as output: 0.57 * 100 falls just under 57, and cutting there
    // would print 0.56.
    QTest::newRow("wpctl, a value stored just under its percent")
        << QStringList { "wpctl" } << 0.57 << false
        << QStringList { "/bin/wpctl", "set-volume", "@DEFAULT_AUDIO_SINK@", "0.57" }
        << QStringList { "/bin/wpctl", "set-mute", "@DEFAULT_AUDIO_SINK@", "0" };
    QTest::newRow("wpctl next") << QStringList { "wpctl", "amixer" } << 0.457 << false
                                << QStringList { "/bin/wpctl", "set-volume", "@DEFAULT_AUDIO_SINK@", "0.45" }
                                << QStringList { "/bin/wpctl", "set-mute", "@DEFAULT_AUDIO_SINK@", "0" };
    QTest::newRow("amixer last") << QStringList { "amixer" } << 1.0 << true
                                 << QStringList { "/bin/amixer", "-q", "sset", "Master", "100%" }
                                 << QStringList { "/bin/amixer", "-q", "sset", "Master", "mute" };
    // With no tool found, both command lines are empty lists.
    QTest::newRow("none installed") << QStringList {} << 0.5 << false << QStringList {} << QStringList {};
}

void tst_PulseAudio::volumeCommands()
{
    QFETCH(QStringList, installed);
    QFETCH(double, volume);
    QFETCH(bool, muted);
    // An empty string means "not installed". The invented /bin/ prefix shows that the found path,
    // not the bare name, ends up in the command line.
    const VolumeCommands::Finder find
        = [&](const QString &name) { return installed.contains(name) ? QStringLiteral("/bin/") + name : QString(); };
    QFETCH(QStringList, volumeArgv);
    QFETCH(QStringList, muteArgv);
    QCOMPARE(VolumeCommands::volume(volume, find), volumeArgv);
    QCOMPARE(VolumeCommands::mute(muted, find), muteArgv);
}

void tst_PulseAudio::processRunnerReportsTheOutcome_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::newRow("exit 0") << "sh" << QStringList { "-c", "exit 0" } << true;
    QTest::newRow("exit 1") << "sh" << QStringList { "-c", "exit 1" } << false;
    // $$ is the shell's own pid, so the shell dies by a signal and never returns an exit code.
    QTest::newRow("killed") << "sh" << QStringList { "-c", "kill -9 $$" } << false;
    // This process never starts, so the failure has to be reported without any exit to wait for.
    QTest::newRow("not installed") << "/nonexistent/kelo-tool" << QStringList {} << false;
}

void tst_PulseAudio::processRunnerReportsTheOutcome()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    ProcessRunner runner;
    QList<bool> outcomes;
    // Collected in a list, not a flag, so that a second call of the callback shows up as a second
    // element.
    runner.run(program, arguments, [&](bool result) { outcomes << result; });
    QTRY_COMPARE(outcomes, QList<bool> { ok });
    // Once only, also when the process is gone and its object deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(outcomes, QList<bool> { ok });
}

QTEST_GUILESS_MAIN(tst_PulseAudio)
#include "tst_PulseAudio.moc"
