/*
 * Drives the settings view with real mouse events and checks the result three ways: in the shared
 * controls, in the QML items and on a private PulseAudio server. The window, the view and the
 * server are made once and shared, so the volume and mute state left by one test are what the next
 * one starts from. Values in the controls and the items are compared at once, while the sink is
 * polled, because it follows later from another process.
 */
#include "HardwareControls.h"
#include "KeloSystem.h"
#include "PulseServer.h"
#include "QmlHarness.h"
#include "RealParts.h"
#include "TestHome.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// The display section on real parts: a PulseAudio server of the test's own with a null sink, and a
// session with neither a backlight nor gamma ramps (no X display here).
class TestSettingsDisplay : public QObject
{
    Q_OBJECT

    TestHome home;
    // Members are built in this order, so the home exists before the server and the engine, and is
    // destroyed after them.
    PulseServer pulse;
    QmlHarness::Engine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *view = nullptr;

    QQuickItem *named(const char *name) { return QmlHarness::findNamed(view, name); }
    // Turns a fraction of an item's width into a scene point at mid-height: on an item 200 wide,
    // 0.25 lies 50 from its left edge. The named item must be on show, since its geometry is read
    // directly.
    QPoint at(const char *name, double fraction)
    {
        QQuickItem *item = named(name);
        return item->mapToScene(QPointF(item->width() * fraction, item->height() / 2)).toPoint();
    }
    void choose(int section) { QmlHarness::click(QmlHarness::findNamed(view, QStringLiteral("row_%1").arg(section))); }
    // Asks the server through a separate client, so the answer doesn't pass through the code under
    // test. Only standard output is returned; a failed command leaves nothing there to match, and
    // polling callers simply ask again.
    QString pactl(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("pactl"),
            QStringList { QStringLiteral("--server=") + QString::fromLocal8Bit(pulse.server()) } + args);
        p.waitForFinished(5000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    static HardwareControls &hw() { return HardwareControls::shared(); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!pulse.waitReady())
            KELO_SKIP_OR_FAIL(
                QStringLiteral("no PulseAudio server could start here: ") + QString::fromLocal8Bit(pulse.output()));
        // The controls are made when the section first shows, on this server.
        qputenv("PULSE_SERVER", pulse.server());
        QString error;
        view = QmlHarness::create<QQuickItem>(engine,
            "import QtQuick\nimport Kelo.Apps.Settings\nSettingsAppView { width: 1000; height: 800 }\n",
            QUrl::fromLocalFile(QStringLiteral("/settings.qml")), {}, &error);
        QVERIFY2(view, qPrintable(error));
        window = QmlHarness::showInWindow(view, QSize(1000, 800));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        choose(3);
        QVERIFY(named("volumeSlider"));
        // The tests address the sink by this name, so none may run before the server reports a
        // volume for it.
        QTRY_VERIFY_WITH_TIMEOUT(pactl({ "get-sink-volume", "kelotest" }).contains(u'%'), 5000);
    }

    void aDragEndsOnTheSinkAtItsLastValue_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::newRow("up") << 0.1 << 0.7;
        QTest::newRow("down") << 0.9 << 0.25;
    }
    void aDragEndsOnTheSinkAtItsLastValue()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at("volumeSlider", start));
        // Twenty even steps, the last exactly on the end: for "up" each adds 0.03, from 0.1 to
        // 0.7.
        for (int i = 1; i <= 20; ++i)
            QTest::mouseMove(window.get(), at("volumeSlider", start + (end - start) * i / 20));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at("volumeSlider", end));
        const double last = hw().volume();
        // The pointer lands on whole pixels, so the volume can only be near the requested
        // fraction.
        QVERIFY2(qAbs(last - end) < 0.01, qPrintable(QString::number(last)));
        QCOMPARE(named("volumeSlider")->property("value").toDouble(), last);
        // With no reading, -1 stands in: against 0.7 the difference is 1.7, so the polling goes on
        // instead of passing.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(pulse.sinkVolume().value_or(-1) - last) < 0.01, 10000);
    }

    void silenceMutesTheSinkAndTheSliderReadsZero()
    {
        QTRY_VERIFY_WITH_TIMEOUT(pactl({ "get-sink-mute", "kelotest" }).endsWith(QLatin1String("no")), 5000);
        // Kept to show that muting leaves the stored volume alone, although the slider drops to 0.
        const double volume = hw().volume();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("muteSwitch", 0.2));
        QVERIFY(hw().muted());
        QVERIFY(named("muteSwitch")->property("checked").toBool());
        QCOMPARE(named("volumeSlider")->property("value").toDouble(), 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(pactl({ "get-sink-mute", "kelotest" }).endsWith(QLatin1String("yes")), 10000);
        QCOMPARE(hw().volume(), volume);

        // A volume above 0 unmutes: the switch turns off and the slider shows the new volume.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("volumeSlider", 0.4));
        QVERIFY(!hw().muted());
        QVERIFY(!named("muteSwitch")->property("checked").toBool());
        QVERIFY(qAbs(named("volumeSlider")->property("value").toDouble() - 0.4) < 0.01);
        QTRY_VERIFY_WITH_TIMEOUT(pactl({ "get-sink-mute", "kelotest" }).endsWith(QLatin1String("no")), 10000);
    }

    void showingTheSectionAgainReadsTheHost()
    {
        // The change is made behind the application's back, so only a new read of the server can
        // bring 0.3 to the slider.
        pactl({ "set-sink-volume", "kelotest", "30%" });
        choose(0);
        // Leaving the section removes its items, so the slider found afterwards is a new one.
        QVERIFY(!named("volumeSlider"));
        choose(3);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(named("volumeSlider")->property("value").toDouble() - 0.3) < 0.01, 5000);
    }

    void withNeitherBacklightNorGammaBrightnessSaysSoAndStaysStill()
    {
        QVERIFY2(!hw().brightnessAvailable(), "this test runs without an X display and without a backlight");
        QCOMPARE(named("brightnessCaption")->property("text").toString(),
            QStringLiteral("Luminosité non réglable sur cet écran."));
        QVERIFY(!named("brightnessSlider")->isEnabled());
        // The click at 0.1 must change neither the controls nor the slider, so both are compared
        // with the value held before it.
        const double before = hw().brightness();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at("brightnessSlider", 0.1));
        QCOMPARE(hw().brightness(), before);
        QCOMPARE(named("brightnessSlider")->property("value").toDouble(), before);
    }

    void volumeCaptionNamesTheServer()
    {
        // The server's name may arrive late, and the caption is built from it, so the name is
        // awaited first.
        QTRY_VERIFY(!hw().audioServer().isEmpty());
        QCOMPARE(named("volumeCaption")->property("text").toString(),
            QStringLiteral("Volume réel du périphérique de sortie par défaut (%1).").arg(hw().audioServer()));
    }

    void cleanupTestCase()
    {
        // The item goes before the window that shows it, and both go before the engine, which
        // lives as long as the test object.
        delete view;
        window.reset();
    }
};

QTEST_MAIN(TestSettingsDisplay)
#include "tst_SettingsDisplay.moc"
