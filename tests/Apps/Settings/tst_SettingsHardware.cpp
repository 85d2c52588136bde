#include "FakeLogind.h"
#include "FixtureFiles.h"
#include "HardwareControls.h"
#include "PrivateBus.h"
#include "QmlHarness.h"
#include "RealParts.h"
#include "Scheduler.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
const QString kGammaText
    = QStringLiteral("Écran sans contrôle matériel : atténuation via la table gamma (restaurée en quittant).");
const QString kHardwareText = QStringLiteral("Contrôle matériel de l'écran intégré (rétroéclairage).");

// The volume tool, recorded and never run. Each command answers on a later turn of the event
// loop, as a finished process would, and the runner counts how many are under way at once.
class RecordingRunner final : public CommandRunner
{
public:
    QList<QStringList> runs;
    int inFlight = 0;
    int mostInFlight = 0;
    void run(const QString &program, const QStringList &args, std::function<void(bool)> done) override
    {
        runs << (QStringList { program } + args);
        mostInFlight = std::max(mostInFlight, ++inFlight);
        QMetaObject::invokeMethod(
            &m_context,
            [this, done = std::move(done)] {
                --inFlight;
                if (done)
                    done(true);
            },
            Qt::QueuedConnection);
    }

private:
    QObject m_context;
};

// The display section alone, on controls made for this test: a fixture sysfs root, logind faked
// on a bus of the test's own and reached by the real logind client, no sound server (its socket
// leads nowhere), a recording volume tool, and the X server's gamma ramps when asked for.
struct Rig
{
    QTemporaryDir dir;
    PrivateBus bus;
    std::unique_ptr<FakeLogind> logind;
    RecordingRunner *runner = nullptr;
    std::unique_ptr<HardwareControls> hw;
    QmlHarness::Engine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *view = nullptr;

    QString sys() const { return dir.path() + QStringLiteral("/sys"); }
    QString panel() const { return sys() + QStringLiteral("/class/backlight/panel/"); }
    void addBacklight(int raw, int max)
    {
        FixtureFiles::write(panel() + QStringLiteral("type"), "firmware\n");
        FixtureFiles::write(panel() + QStringLiteral("max_brightness"), QByteArray::number(max) + '\n');
        FixtureFiles::write(panel() + QStringLiteral("brightness"), QByteArray::number(raw) + '\n');
    }

    // False when a part the rig needs is missing here. With realGamma the controls dim through the
    // X server's ramps as the desktop's do; else there are no ramps to dim with.
    bool start(bool realGamma = false)
    {
        if (!bus.isValid())
            return false;
        logind = std::make_unique<FakeLogind>(bus.connect(), sys());
        if (!logind->isRegistered())
            return false;
        HardwareControls::Host host;
        host.audio = std::make_unique<PulseAudioBackend>(
            "unix:" + QDir(dir.path()).filePath(QStringLiteral("stopped-server")).toLocal8Bit());
        auto r = std::make_unique<RecordingRunner>();
        runner = r.get();
        host.runner = std::move(r);
        host.find = [](const QString &name) {
            return name == QLatin1String("pactl") ? QStringLiteral("/usr/bin/pactl") : QString();
        };
        host.sysRoot = sys();
        host.brightness = std::make_unique<LogindBrightness>(bus.connect());
        if (!realGamma) {
            host.gamma = [] { return std::unique_ptr<GammaBackend>(); };
            host.gammaPossible = [] { return false; };
        }
        host.gammaBackupPath = dir.filePath(QStringLiteral("run/gamma-backup.json"));
        hw = std::make_unique<HardwareControls>(std::move(host));

        QString error;
        view = QmlHarness::create<QQuickItem>(engine,
            "import QtQuick\nimport Kelo.Apps.Settings\nDisplaySettings { width: 640 }\n",
            QUrl::fromLocalFile(QStringLiteral("/display.qml")),
            { { QStringLiteral("hw"), QVariant::fromValue<QObject *>(hw.get()) } }, &error);
        if (!view) {
            qWarning() << error;
            return false;
        }
        window = QmlHarness::showInWindow(view, QSize(680, 500));
        return QTest::qWaitForWindowExposed(window.get());
    }
    ~Rig()
    {
        delete view;
        window.reset();
    }

    QQuickItem *named(const char *name) const { return QmlHarness::findNamed(view, name); }
    QPoint at(const char *name, double fraction) const
    {
        QQuickItem *item = named(name);
        return item->mapToScene(QPointF(item->width() * fraction, item->height() / 2)).toPoint();
    }
    double sliderValue(const char *name) const { return named(name)->property("value").toDouble(); }
    QString caption() const { return named("brightnessCaption")->property("text").toString(); }
    // A press inside the slider, `steps` moves to `to` (outside the track when beyond 0..1), a release.
    void drag(const char *name, double from, double to, int steps)
    {
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at(name, from));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window.get(), at(name, from + (to - from) * i / steps));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at(name, to));
    }
};
} // namespace

class tst_SettingsHardware : public QObject
{
    Q_OBJECT

    TestHome home;
    // Held open from the first gamma case to the end: an X server that sees its last client go
    // resets, and refuses the next one while it does.
    std::unique_ptr<XRandrGamma> screen;

private Q_SLOTS:
    void theLeftEndSetsTheDimmestLevelThroughLogind_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("raw"); // what logind is asked for at 0.02: never 0, which turns panels off
        QTest::newRow("seven steps") << 7 << 1;
        QTest::newRow("a hundred") << 100 << 2;
        QTest::newRow("fine-grained") << 120000 << 2400;
    }
    void theLeftEndSetsTheDimmestLevelThroughLogind()
    {
        QFETCH(int, max);
        QFETCH(int, raw);
        Rig rig;
        rig.addBacklight(max / 2, max);
        if (!rig.start())
            KELO_SKIP_OR_FAIL("no private D-Bus daemon or no QML module here");
        QCOMPARE(rig.sliderValue("brightnessSlider"), double(max / 2) / max);
        QCOMPARE(rig.caption(), kHardwareText);
        QVERIFY(rig.named("brightnessSlider")->isEnabled());

        rig.drag("brightnessSlider", 0.6, -0.3, 12);
        QCOMPARE(rig.hw->brightness(), 0.02);
        QCOMPARE(rig.sliderValue("brightnessSlider"), 0.02);
        // The real client found our session and asked for the last level; the panel has it.
        QTRY_COMPARE(FixtureFiles::read(rig.panel() + QStringLiteral("brightness")), QByteArray::number(raw));
        QVERIFY(!rig.logind->sets.isEmpty());
        QCOMPARE(
            rig.logind->sets.last(), std::make_tuple(QStringLiteral("backlight"), QStringLiteral("panel"), uint(raw)));
        for (const auto &[subsystem, device, value] : rig.logind->sets)
            QVERIFY2(value >= 1, qPrintable(QString::number(value)));
        QCOMPARE(rig.caption(), kHardwareText);
        QVERIFY(!rig.hw->gammaTouched());
    }

    void aRefusedWritePutsTheSliderBackToTheHostsValue_data()
    {
        QTest::addColumn<bool>("noSession");
        QTest::addColumn<int>("asked"); // SetBrightness calls logind saw
        QTest::newRow("logind refuses the change") << false << 1;
        QTest::newRow("logind has no session of ours") << true << 0;
    }
    void aRefusedWritePutsTheSliderBackToTheHostsValue()
    {
        QFETCH(bool, noSession);
        QFETCH(int, asked);
        Rig rig;
        rig.addBacklight(3, 10);
        // Nor can the file be written by us, not even as root: every path refuses.
        QVERIFY(QFile::remove(rig.panel() + QStringLiteral("brightness")));
        QVERIFY(QDir().mkpath(rig.panel() + QStringLiteral("brightness")));
        FixtureFiles::write(rig.panel() + QStringLiteral("actual_brightness"), "3\n");
        if (!rig.start())
            KELO_SKIP_OR_FAIL("no private D-Bus daemon or no QML module here");
        rig.logind->refuseBrightness = true;
        rig.logind->refuseSession = noSession;
        QCOMPARE(rig.sliderValue("brightnessSlider"), 0.3);

        QTest::mouseClick(rig.window.get(), Qt::LeftButton, {}, rig.at("brightnessSlider", 0.9));
        QVERIFY(qAbs(rig.sliderValue("brightnessSlider") - 0.9) < 0.01);
        // The reply comes back on a later turn: until then the slider shows the user's value.
        QTRY_COMPARE(rig.sliderValue("brightnessSlider"), 0.3);
        QCOMPARE(rig.hw->brightness(), 0.3);
        QCOMPARE(int(rig.logind->sets.size()), asked);
        QVERIFY(rig.named("brightnessSlider")->isEnabled());
        QCOMPARE(rig.caption(), kHardwareText);
        QVERIFY(!rig.hw->gammaTouched());
    }

    void aHundredMovesReachTheToolInOrderOneAtATimeEndingAtTheLast_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("up") << 0.1 << 0.95;
        QTest::newRow("down") << 0.9 << 0.05;
    }
    void aHundredMovesReachTheToolInOrderOneAtATimeEndingAtTheLast()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        // The manual clock holds the sound server's deadline: only its refusal sends a command.
        ScopedManualClock clock;
        Rig rig;
        if (!rig.start())
            KELO_SKIP_OR_FAIL("no private D-Bus daemon or no QML module here");

        rig.drag("volumeSlider", from, to, 100);
        const double last = rig.hw->volume();
        QVERIFY2(qAbs(last - to) < 0.01, qPrintable(QString::number(last)));
        QCOMPARE(rig.sliderValue("volumeSlider"), last);
        const QStringList expectedLast = VolumeCommands::volume(last, [](const QString &name) {
            return name == QLatin1String("pactl") ? QStringLiteral("/usr/bin/pactl") : QString();
        });
        QTRY_VERIFY_WITH_TIMEOUT(
            rig.runner->inFlight == 0 && !rig.runner->runs.isEmpty() && rig.runner->runs.last() == expectedLast, 10000);
        QCOMPARE(rig.runner->mostInFlight, 1);

        // Every command sets the volume, each one further along the drag than the one before.
        int previous = from < to ? -1 : 101;
        static const QRegularExpression percent(QStringLiteral("^(\\d+)%$"));
        for (const QStringList &run : std::as_const(rig.runner->runs)) {
            QCOMPARE(run.mid(0, 3), (QStringList { "/usr/bin/pactl", "set-sink-volume", "@DEFAULT_SINK@" }));
            const auto m = percent.match(run.value(3));
            QVERIFY2(m.hasMatch(), qPrintable(run.join(u' ')));
            const int n = m.captured(1).toInt();
            QVERIFY2(from < to ? n >= previous : n <= previous, qPrintable(run.join(u' ')));
            previous = n;
        }
        QVERIFY(rig.runner->runs.size() <= 101);
        QCOMPARE(rig.hw->volume(), last);
        QCOMPARE(rig.sliderValue("volumeSlider"), last);
    }
    void theGammaRampFollowsTheSliderAndIsPutBack_data()
    {
        QTest::addColumn<double>("to"); // where the drag ends, as a fraction of the slider
        QTest::addColumn<double>("value"); // what the slider then shows
        QTest::addColumn<double>("top"); // the ramps' top, as a fraction of full scale
        QTest::newRow("half") << 0.5 << 0.5 << 0.5;
        QTest::newRow("most") << 0.8 << 0.8 << 0.8;
        QTest::newRow("past the left end: readable still") << -0.3 << 0.02 << HardwareRules::kGammaFloor;
    }
    void theGammaRampFollowsTheSliderAndIsPutBack()
    {
        QFETCH(double, to);
        QFETCH(double, value);
        QFETCH(double, top);
        if (!screen)
            screen = std::make_unique<XRandrGamma>();
        if (!screen->isOpen())
            KELO_SKIP_OR_FAIL("no X display with RandR 1.2");
        const auto original = screen->read();
        if (!original)
            KELO_SKIP_OR_FAIL("the X server gives no gamma ramps");
        Rig rig; // no backlight: the X server's ramps are the only way to dim
        if (!rig.start(true))
            KELO_SKIP_OR_FAIL("no private D-Bus daemon or no QML module here");
        QVERIFY(rig.named("brightnessSlider")->isEnabled());
        QCOMPARE(rig.caption(), kGammaText);

        rig.drag("brightnessSlider", 0.95, to, 12);
        QVERIFY2(qAbs(rig.sliderValue("brightnessSlider") - value) < 0.01,
            qPrintable(QString::number(rig.sliderValue("brightnessSlider"))));
        QCOMPARE(rig.hw->brightness(), rig.sliderValue("brightnessSlider"));
        const auto dimmed = screen->read();
        QVERIFY(dimmed && dimmed->isValid());
        const double expected = 65535 * std::max(rig.hw->brightness(), top);
        for (const auto *channel : { &dimmed->red, &dimmed->green, &dimmed->blue })
            QVERIFY2(qAbs(channel->last() - expected) <= 2, qPrintable(QString::number(channel->last())));
        QVERIFY(qAbs(dimmed->red.last() - 65535 * top) <= 2 + 65535 * 0.01);
        QVERIFY(rig.hw->gammaTouched());
        QVERIFY(!rig.hw->brightnessIsHardware());
        QCOMPARE(rig.caption(), kGammaText);
        QVERIFY(rig.runner->runs.isEmpty());

        // Quitting puts the screen's own ramps back.
        rig.hw->restoreDisplayColors();
        const auto after = screen->read();
        QVERIFY(after);
        QCOMPARE(*after, *original);
    }
};

QTEST_MAIN(tst_SettingsHardware)
#include "tst_SettingsHardware.moc"
