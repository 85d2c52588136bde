#include "HardwareControls.h"
#include "KeloSystem.h"
#include "MediaMonitor.h"
#include "MockNetworkManager.h"
#include "PrivateBus.h"
#include "PulseServer.h"
#include "QmlHarness.h"
#include "RealParts.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "SystemMonitor.h"
#include "TestHome.h"
#include "TestMprisPlayer.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {
// Creates the missing parent directories and replaces any earlier content.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}
// The line end is trimmed so that numbers and words compare directly. An unreadable file gives an
// empty array, which callers turn into 0 or an empty JSON object.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// A logind that never answers yes: the fixture's backlight file is written directly.
class RefusingWriter final : public BrightnessWriter
{
public:
    // The refusal is given inside the call itself, before set() returns, so no test waits for an
    // authorization.
    void set(const QString &, int, std::function<void(bool)> done) override { done(false); }
};

// The models' refreshes, in the order the panel asks for them.
class RefreshRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool brightnessAvailable MEMBER available CONSTANT)
    Q_PROPERTY(bool brightnessIsHardware MEMBER hardware CONSTANT)
    Q_PROPERTY(double brightness MEMBER level CONSTANT)
    Q_PROPERTY(double volume MEMBER level CONSTANT)
    Q_PROPERTY(bool muted MEMBER hardware CONSTANT)
    Q_PROPERTY(bool wifiPowered MEMBER hardware CONSTANT)
    Q_PROPERTY(bool hasBattery MEMBER hardware CONSTANT)
    Q_PROPERTY(bool isCharging MEMBER hardware CONSTANT)
    Q_PROPERTY(bool onAC MEMBER available CONSTANT)
    Q_PROPERTY(int batteryLevel MEMBER percent CONSTANT)
    Q_PROPERTY(QString networkSymbol MEMBER text CONSTANT)
    Q_PROPERTY(QString networkLabel MEMBER text CONSTANT)
    Q_PROPERTY(QString batterySymbol MEMBER text CONSTANT)
public:
    // The panel calls these by name from QML. Each only notes that it was called, setMuted
    // included: the properties keep their values.
    Q_INVOKABLE void refresh() { calls << QStringLiteral("hardware"); }
    Q_INVOKABLE void refreshWiFi() { calls << QStringLiteral("wifi"); }
    Q_INVOKABLE void refreshBattery() { calls << QStringLiteral("battery"); }
    Q_INVOKABLE void setMuted(bool) { calls << QStringLiteral("mute"); }
    // One list for all calls, so when a single recorder stands in for both the hardware and the
    // monitor, the order between the two is kept.
    QStringList calls;
    bool available = true;
    bool hardware = false;
    double level = 0.5;
    int percent = 50;
    QString text = QStringLiteral("wifi");
};

const QString kNM = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNMPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.kelotest");

// The real panel on models of its own: the state hub in a temporary home, the system monitor on a
// NetworkManager mock and a fixture power tree, the controls on a PulseAudio null sink and a fixture
// backlight, the media monitor on a test player; every timer on the manual clock.
struct PanelFixture
{
    // The members are built in this order and destroyed in reverse, and the order counts: the
    // settings path needs the home, the store needs the path, the hub needs the store. The clock
    // comes first so that it is in place before any model starts a timer.
    ScopedManualClock clock;
    TestHome home;
    QString settingsFile = home.configHome() + QStringLiteral("/keloos/defaults.json");
    SettingsStore store { settingsFile };
    KeloSystem system { store, nullptr };
    QTemporaryDir tree;
    PrivateBus bus;
    // The test's own line to the bus, used to question and change the mock. The models are given
    // connections of their own.
    QDBusConnection control = bus.connect();
    // These stay null until a test makes them, so a test pays only for the backends it uses.
    std::unique_ptr<SystemMonitor> monitor;
    std::unique_ptr<PulseServer> pulse;
    std::unique_ptr<HardwareControls> hardware;
    std::unique_ptr<TestPlayer> player;
    std::unique_ptr<MediaMonitor> media;
    // Stands in for the hardware or the monitor a test leaves unmade.
    RefreshRecorder quiet;
    std::unique_ptr<QmlHarness::View> view;
    // Neither pointer owns its object. They are set by makeHardware() and makeMonitor(), by a test
    // with its own recorder, or by load() as a last resort.
    QObject *hardwareModel = nullptr;
    QObject *monitorModel = nullptr;
    // What the system monitor posted, in order.
    QStringList monitorNotices;

    QString sys() const { return tree.path() + QStringLiteral("/sys"); }
    // Ends in a slash, so that file names can be appended directly.
    QString backlight() const { return sys() + QStringLiteral("/class/backlight/panel/"); }

    // The view goes first because its bindings use the models. The monitor is ended by hand
    // because its callback writes to monitorNotices, which is declared after it and would
    // otherwise be destroyed before it. The media monitor's callback uses only the hub, which
    // outlives it by declaration order.
    ~PanelFixture()
    {
        view.reset();
        hardware.reset();
        monitor.reset();
    }

    // NetworkManager with one Wi-Fi device, switched on.
    bool startNetwork() { return MockNetworkManager::start(bus, control) != nullptr; }
    // Asks the mock itself with a blocking call, so the answer does not depend on what the monitor
    // believes. A failed call reads as false.
    bool wirelessEnabled()
    {
        QDBusInterface props(kNM, kNMPath, QStringLiteral("org.freedesktop.DBus.Properties"), control);
        QDBusReply<QDBusVariant> v = props.call(QStringLiteral("Get"), kNM, QStringLiteral("WirelessEnabled"));
        return v.value().variant().toBool();
    }
    // Replaces the mock's property setter with one that raises a D-Bus error. The signature "ssv"
    // is that of Properties.Set: interface, property name, value. Reading the property still
    // works, so wirelessEnabled() can be used afterwards.
    bool refuseWiFi()
    {
        QDBusInterface mock(kNM, kNMPath, QStringLiteral("org.freedesktop.DBus.Mock"), control);
        const QDBusMessage r = mock.call(QStringLiteral("AddMethod"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Set"), QStringLiteral("ssv"), QString(),
            QStringLiteral("raise dbus.exceptions.DBusException('Not authorized to control networking.', "
                           "name='org.freedesktop.NetworkManager.PermissionDenied')"));
        // An error message here means that the mock did not take the new method.
        return r.type() == QDBusMessage::ReplyMessage;
    }

    // The power tree is written before the monitor is made, so its first read already finds a
    // battery at 42 %, discharging, with the adapter offline.
    void makeMonitor()
    {
        writeFile(sys() + QStringLiteral("/class/power_supply/BAT0/type"), "Battery\n");
        writeFile(sys() + QStringLiteral("/class/power_supply/BAT0/capacity"), "42\n");
        writeFile(sys() + QStringLiteral("/class/power_supply/BAT0/status"), "Discharging\n");
        writeFile(sys() + QStringLiteral("/class/power_supply/AC/type"), "Mains\n");
        writeFile(sys() + QStringLiteral("/class/power_supply/AC/online"), "0\n");
        monitor = std::make_unique<SystemMonitor>(
            SystemMonitor::Host { sys(), tree.path() + QStringLiteral("/proc"), tree.filePath(QStringLiteral("rfkill")),
                bus.connect(), [this](const QString &t, const QString &m, const QString &s, const QColor &c) {
                    // Noted before it is passed on, so a test sees what the monitor posted whether
                    // or not the hub shows it.
                    monitorNotices << m;
                    system.post(t, m, s, c);
                } });
        monitorModel = monitor.get();
    }

    // The controls; with a backlight of 0..100 at 40, or with nothing to dim the screen by.
    bool makeHardware(bool withBacklight)
    {
        if (withBacklight) {
            writeFile(backlight() + QStringLiteral("type"), "raw\n");
            writeFile(backlight() + QStringLiteral("max_brightness"), "100\n");
            writeFile(backlight() + QStringLiteral("brightness"), "40\n");
        }
        // Returns false when the server does not start or when no first refresh ends within five
        // seconds. The tests hand that case to KELO_SKIP_OR_FAIL.
        pulse = std::make_unique<PulseServer>();
        if (!pulse->waitReady())
            return false;
        HardwareControls::Host host;
        host.audio = std::make_unique<PulseAudioBackend>(pulse->server());
        host.find = [](const QString &) { return QString(); }; // no command may touch another server
        host.sysRoot = sys();
        host.brightness = std::make_unique<RefusingWriter>();
        // Closes the software route for dimming. The backlight files are then the only control,
        // and without them there is none.
        host.gamma = [] { return nullptr; };
        host.gammaPossible = [] { return false; };
        // Kept in the temporary tree, so no file of the user's is involved.
        host.gammaBackupPath = tree.filePath(QStringLiteral("gamma.json"));
        hardware = std::make_unique<HardwareControls>(std::move(host));
        hardwareModel = hardware.get();
        // The spy can only be attached once the object exists, so this counts on the first refresh
        // ending on a later turn of the event loop.
        QSignalSpy refreshed(hardware.get(), &HardwareControls::refreshed);
        return refreshed.wait(5000);
    }

    void makeMedia()
    {
        media = std::make_unique<MediaMonitor>(std::make_unique<MprisPlayers>(bus.connect()),
            [this](const QString &t, const QString &m, const QString &s, const QColor &c) { system.post(t, m, s, c); });
    }
    // Needs makeMedia() first, since it polls that monitor. Returns true only when the poll has
    // ended and the track was found.
    bool startTrack(bool playing)
    {
        player = std::make_unique<TestPlayer>(bus.connect(), kPlayer);
        player->title = QStringLiteral("Chanson");
        player->artists = { QStringLiteral("Artiste") };
        player->status = playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
        // The poll is asked for by hand because the timers run on the manual clock. The spy is set
        // up before it so that the signal cannot be missed.
        QSignalSpy polled(media.get(), &MediaMonitor::polled);
        media->poll();
        return polled.wait(5000) && media->hasNowPlaying();
    }

    // Shows the panel in a window with a text field beside it, as the desktop shows it over a note;
    // the hardware and the monitor a test did not make are quiet stand-ins.
    bool load()
    {
        // The gaps are filled before the view is made, because the panel gets its models as
        // initial properties. A test has to set its own models before calling this.
        if (!media)
            makeMedia();
        if (!hardwareModel)
            hardwareModel = &quiet;
        if (!monitorModel)
            monitorModel = &quiet;
        // On a second call this destroys the earlier panel and its window, so the next load starts
        // from a new one.
        view = std::make_unique<QmlHarness::View>();
        // The window follows the panel's size, which changes when the now-playing row appears.
        view->setResizeMode(QQuickView::SizeViewToRootObject);
        const QString error
            = view->load(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Desktop/ControlCenter/ControlCenterView.qml")),
                { { QStringLiteral("system"), QVariant::fromValue(&system) },
                    { QStringLiteral("monitor"), QVariant::fromValue(monitorModel) },
                    { QStringLiteral("hardware"), QVariant::fromValue(hardwareModel) },
                    { QStringLiteral("media"), QVariant::fromValue(media.get()) } });
        // The window is shown only if the QML loaded without an error.
        return error.isEmpty() && view->showExposed();
    }
    QQuickItem *root() const { return view->rootObject(); }
    QQuickItem *named(const QString &name) const { return find(root(), name); }
    static QQuickItem *find(QQuickItem *in, const QString &name) { return QmlHarness::findNamed(in, name); }
    // Clicks at a fraction of the item's width and half its height: on an item 200 wide, fx = 0.25
    // lands 50 from its left edge. A missing item marks the test as failed but returns only from
    // this helper, not from the test that called it.
    void click(const QString &name, double fx = 0.5)
    {
        QQuickItem *item = named(name);
        QVERIFY2(item, qPrintable(name));
        const QPoint at = item->mapToScene(QPointF(item->width() * fx, item->height() / 2)).toPoint();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    }
    // Read from disk at each call, so it shows what is stored and not what the hub holds in
    // memory.
    QJsonObject settings() const { return QJsonDocument::fromJson(readFile(settingsFile)).object(); }
    // Several tiles hold an item called tileSubtitle, so the search starts inside the named tile,
    // which must exist.
    QString tileSubtitle(const QString &tile) const
    {
        return find(named(tile), QStringLiteral("tileSubtitle"))->property("text").toString();
    }
};

// Asks the server through pactl instead of trusting the model. An empty optional means that no
// answer came: it equals neither true nor false, so a waiting comparison simply tries again.
std::optional<bool> sinkMuted(const PulseServer &server)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
        { QStringLiteral("--server=") + QString::fromLocal8Bit(server.server()), QStringLiteral("get-sink-mute"),
            QStringLiteral("kelotest") });
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return std::nullopt;
    const QString out = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    // pactl translates its output, so the French word is accepted beside the English one.
    return out.contains(QStringLiteral("yes")) || out.contains(QStringLiteral("oui"));
}
} // namespace

// Each test, and each data row, makes its own PanelFixture, so no setting, volume or track carries
// over and the order of the tests is free.
class TestControlCenterView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachShowingRefreshesHardwareThenWiFiThenBattery()
    {
        PanelFixture f;
        RefreshRecorder recorder;
        // The same recorder takes both places, which puts the hardware and monitor calls in one
        // list and makes their order visible.
        f.hardwareModel = &recorder;
        f.monitorModel = &recorder;
        const QStringList once { QStringLiteral("hardware"), QStringLiteral("wifi"), QStringLiteral("battery") };
        QVERIFY(f.load());
        QCOMPARE(recorder.calls, once);
        // Made anew at the next showing, it asks again.
        QVERIFY(f.load());
        QCOMPARE(recorder.calls, once + once);
        QCOMPARE(f.root()->width(), 350.0);
    }

    void wifiTileSwitchesThroughNetworkManager()
    {
        PanelFixture f;
        QVERIFY(f.bus.isValid());
        QVERIFY(f.startNetwork());
        // Made after the mock is running, so the monitor finds NetworkManager from the start.
        f.makeMonitor();
        QTRY_VERIFY(f.monitor->wifiPowered());
        QVERIFY(f.load());
        QQuickItem *tile = f.named(QStringLiteral("wifiTile"));
        QTRY_VERIFY(tile->property("on").toBool());

        // The switch is followed in three places: the monitor, the mock's own property and the
        // tile. The same is then done for switching back on, which leaves the Wi-Fi on for the
        // refusal below.
        f.click(QStringLiteral("wifiTile"));
        QTRY_VERIFY(!f.monitor->wifiPowered());
        QVERIFY(!f.wirelessEnabled());
        QTRY_VERIFY(!tile->property("on").toBool());

        f.click(QStringLiteral("wifiTile"));
        QTRY_VERIFY(f.monitor->wifiPowered());
        QVERIFY(f.wirelessEnabled());
        QTRY_VERIFY(tile->property("on").toBool());

        // Refused: the monitor's failure notice, and the disc stays as the host has it.
        QVERIFY(f.refuseWiFi());
        // Once the interface is known again: without one, a click does nothing.
        QTRY_VERIFY(f.monitor->wifiInterface().has_value());
        // Emptied so that a notice from the two earlier switches cannot be taken for the refusal.
        f.monitorNotices.clear();
        f.click(QStringLiteral("wifiTile"));
        QTRY_VERIFY2(std::any_of(f.monitorNotices.cbegin(), f.monitorNotices.cend(),
                         [](const QString &m) { return m.startsWith(QStringLiteral("Impossible de changer l'état")); }),
            qPrintable(f.monitorNotices.join(QStringLiteral(" / "))));
        QVERIFY(f.monitor->wifiPowered());
        QVERIFY(f.wirelessEnabled());
        QVERIFY(tile->property("on").toBool());
    }

    void powerTileReadsTheBattery()
    {
        PanelFixture f;
        QVERIFY(f.bus.isValid());
        // No NetworkManager is started here: the power tile only needs the fixture's power tree.
        f.makeMonitor();
        QVERIFY(f.load());
        QTRY_COMPARE(f.named(QStringLiteral("powerTile"))->property("title").toString(), QStringLiteral("42 %"));
        QCOMPARE(f.tileSubtitle(QStringLiteral("powerTile")), QStringLiteral("Sur batterie"));
        QCOMPARE(f.tileSubtitle(QStringLiteral("lockTile")), QStringLiteral("Ctrl+L"));
    }

    // Two distant targets, so a starting volume that happens to be near one of them cannot satisfy
    // both rows.
    void soundReachesTheServer_data()
    {
        QTest::addColumn<double>("at");
        QTest::newRow("a quarter") << 0.25;
        QTest::newRow("three quarters") << 0.75;
    }
    void soundReachesTheServer()
    {
        QFETCH(double, at);
        PanelFixture f;
        QVERIFY(f.bus.isValid());
        if (!f.makeHardware(true))
            KELO_SKIP_OR_FAIL(QStringLiteral("no PulseAudio server could start here"));
        QVERIFY(f.load());
        QQuickItem *slider = f.named(QStringLiteral("volumeSlider"));
        f.click(QStringLiteral("volumeSlider"), at);
        // The click lands on a whole pixel, so the volume is only near the fraction asked for. The
        // value read back then becomes the reference for the slider and the server.
        const double asked = f.hardware->volume();
        QVERIFY2(qAbs(asked - at) < 0.05, qPrintable(QString::number(asked)));
        // The slider follows at once; the server ends at the value.
        QCOMPARE(slider->property("value").toDouble(), asked);
        // The server is another process and may not have an answer yet, so the optional is tested
        // before it is read, again and again for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(f.pulse->sinkVolume() && qAbs(*f.pulse->sinkVolume() - asked) < 0.01, 10000);

        f.click(QStringLiteral("muteButton"));
        QVERIFY(f.hardware->muted());
        QTRY_VERIFY_WITH_TIMEOUT(sinkMuted(*f.pulse) == std::optional(true), 10000);
        // The slider falls to 0 because a muted output shows no volume. After the second click its
        // glyph is the sounding one again, which also needs a volume above 0.
        QCOMPARE(slider->property("value").toDouble(), 0.0);
        QCOMPARE(slider->property("symbol").toString(), QStringLiteral("speaker.slash.fill"));
        QCOMPARE(f.named(QStringLiteral("muteButton"))->property("active").toBool(), true);
        f.click(QStringLiteral("muteButton"));
        QTRY_VERIFY_WITH_TIMEOUT(sinkMuted(*f.pulse) == std::optional(false), 10000);
        QCOMPARE(slider->property("symbol").toString(), QStringLiteral("speaker.wave.2.fill"));
    }

    void brightnessReachesTheBacklight_data()
    {
        QTest::addColumn<double>("at");
        QTest::newRow("a third") << 0.33;
        QTest::newRow("most") << 0.9;
    }
    void brightnessReachesTheBacklight()
    {
        QFETCH(double, at);
        PanelFixture f;
        QVERIFY(f.bus.isValid());
        if (!f.makeHardware(true))
            KELO_SKIP_OR_FAIL(QStringLiteral("no PulseAudio server could start here"));
        QVERIFY(f.load());
        QVERIFY(f.hardware->brightnessIsHardware());
        QVERIFY(!f.named(QStringLiteral("brightnessCaption"))->isVisible());
        f.click(QStringLiteral("brightnessSlider"), at);
        const double asked = f.hardware->brightness();
        QVERIFY2(qAbs(asked - at) < 0.05, qPrintable(QString::number(asked)));
        // The fixture's max_brightness is 100, so 0.33 is stored as 33. Rounding matters: 0.29 *
        // 100 is slightly below 29 in floating point and would be cut to 28.
        QTRY_COMPARE(readFile(f.backlight() + QStringLiteral("brightness")).toInt(), int(std::lround(asked * 100)));
    }

    void noBrightnessControlDisablesTheSlider()
    {
        PanelFixture f;
        QVERIFY(f.bus.isValid());
        // Without backlight files and with gamma ruled out, the controls have no means of changing
        // the brightness.
        if (!f.makeHardware(false))
            KELO_SKIP_OR_FAIL(QStringLiteral("no PulseAudio server could start here"));
        QVERIFY(f.load());
        QVERIFY(!f.hardware->brightnessAvailable());
        QQuickItem *caption = f.named(QStringLiteral("brightnessCaption"));
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Luminosité non réglable sur cet écran."));
        QVERIFY(!f.named(QStringLiteral("brightnessSlider"))->isEnabled());
        const double before = f.hardware->brightness();
        // A click on a disabled slider must change nothing, and must not raise a failure notice
        // either.
        f.click(QStringLiteral("brightnessSlider"), 0.2);
        QCOMPARE(f.hardware->brightness(), before);
        QVERIFY(!f.system.hasActiveNotice());
    }

    void themeAndDoNotDisturbAreStored_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("clear") << "clear";
        QTest::newRow("frosted") << "frosted";
    }
    void themeAndDoNotDisturbAreStored()
    {
        QFETCH(QString, theme);
        PanelFixture f;
        QVERIFY(f.load());
        f.click(QStringLiteral("theme-") + theme);
        // Compared without waiting, so the click has to have stored the theme before it returns.
        // The highlight checked next reaches 1.0 gradually and is waited for.
        QCOMPARE(f.settings().value(QStringLiteral("theme")).toString(), theme);
        QTRY_COMPARE(f.named(QStringLiteral("theme-") + theme)->property("light").toReal(), 1.0);

        // A new home starts with do-not-disturb off, so the first click switches it on.
        QCOMPARE(f.tileSubtitle(QStringLiteral("dndTile")), QStringLiteral("Désactivé"));
        f.click(QStringLiteral("dndTile"));
        QCOMPARE(f.settings().value(QStringLiteral("dnd")).toBool(), true);
        QVERIFY(f.system.hasActiveNotice());
        QCOMPARE(f.system.activeNotice()->title, QStringLiteral("Concentration"));
        QCOMPARE(f.tileSubtitle(QStringLiteral("dndTile")), QStringLiteral("Activé"));
        f.click(QStringLiteral("dndTile"));
        QCOMPARE(f.settings().value(QStringLiteral("dnd")).toBool(), false);
        // The notice from switching on may still be showing, so the queue is checked instead:
        // switching off must have added nothing to it.
        QCOMPARE(f.system.queuedNoticeCount(), 0);
    }

    void nowPlayingRowSendsTransport_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("method");
        QTest::newRow("previous") << "ccPrevious"
                                  << "Previous";
        QTest::newRow("play or pause") << "ccPlayPause"
                                       << "PlayPause";
        QTest::newRow("next") << "ccNext"
                              << "Next";
    }
    void nowPlayingRowSendsTransport()
    {
        QFETCH(QString, button);
        QFETCH(QString, method);
        PanelFixture f;
        QVERIFY(f.bus.isValid());
        f.makeMedia();
        // Loaded before any player exists, so the panel first shows no transport buttons and its
        // height then is the one to compare with.
        QVERIFY(f.load());
        QCOMPARE(f.named(QStringLiteral("ccPlayPause")), nullptr);
        const double shorter = f.root()->height();
        QVERIFY(f.startTrack(false));
        QTRY_VERIFY(f.named(QStringLiteral("ccPlayPause")));
        QTRY_VERIFY(f.root()->height() > shorter);
        QCOMPARE(f.named(QStringLiteral("ccPlayPause"))->property("symbol").toString(), QStringLiteral("play.fill"));
        QCOMPARE(f.named(QStringLiteral("ccTrackTitle"))->property("text").toString(), QStringLiteral("Chanson"));
        // The window grows after the panel does. Until it has, a click could fall outside it and
        // miss the button.
        QTRY_VERIFY(f.view->height() >= f.root()->height());
        f.click(button);
        // The call travels over the bus, hence the wait; the count must be exactly 1, so a doubled
        // call fails.
        QTRY_COMPARE(f.player->count(method), 1);
    }

    // A click on the panel's buttons leaves the keyboard with the note being typed in.
    void textFieldKeepsItsFocus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("mute") << "muteButton";
        QTest::newRow("play or pause") << "ccPlayPause";
    }
    void textFieldKeepsItsFocus()
    {
        QFETCH(QString, button);
        PanelFixture f;
        QVERIFY(f.bus.isValid());
        f.makeMedia();
        QVERIFY(f.startTrack(true));
        QVERIFY(f.load());
        QQmlComponent editor(f.view->engine());
        editor.setData("import QtQuick\nTextInput { width: 100; height: 20; text: \"note\" }", QUrl());
        auto *field = qobject_cast<QQuickItem *>(editor.create());
        QVERIFY(field);
        // This places the field in the window but does not give ownership of it, which is why it
        // is deleted by hand at the end, while the view and its engine still exist.
        field->setParentItem(f.view->contentItem());
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        f.click(button);
        QVERIFY(field->hasActiveFocus());
        // The click did reach the button.
        QTRY_VERIFY(
            f.quiet.calls.contains(QStringLiteral("mute")) || f.player->count(QStringLiteral("PlayPause")) == 1);
        delete field;
    }
};

// Makes a GUI application, which the panel's window and the mouse clicks need.
QTEST_MAIN(TestControlCenterView)
#include "tst_ControlCenterView.moc"
