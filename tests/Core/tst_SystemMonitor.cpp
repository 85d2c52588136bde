/*
 * Runs SystemMonitor against a made-up host and checks the state it publishes and the notices it
 * says. The rule functions are checked by tables of edge values. The other tests write a sysfs and
 * procfs tree into a temporary directory, give the monitor a bus connection and a callback that
 * records notices, then wait for readings through the event loop. The order matters: files, mock
 * service and clock must be in place before the monitor is built, because it starts reading at
 * once. The tree and the recorder are declared before the monitor, so they outlive it.
 */
#include "MockNetworkManager.h"
#include "PrivateBus.h"
#include "Scheduler.h"
#include "SystemMonitor.h"

#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <linux/rfkill.h>

// Test data columns hold their values by meta type, so a type used in addColumn and QFETCH has to
// be known to Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(SystemMonitor::NetType)

namespace {
// A failed QVERIFY here records the failure but returns only from this helper; the calling test
// goes on. The file is closed when f goes out of scope, so the content is on disk before the
// caller starts or advances anything that reads it.
void writeFile(const QString &path, const QByteArray &content)
{
    // QFile creates a missing file but not its missing directories. This is also how a bare
    // directory is made: writing an empty ".keep" leaves the directory that the monitor looks for.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A host tree of the test's own: power supplies, network links, procfs files.
struct HostTree
{
    // The directory is deleted with this object, so a HostTree must live as long as a monitor that
    // reads from it.
    QTemporaryDir dir;
    QString sys() const { return dir.path() + QStringLiteral("/sys"); }
    QString proc() const { return dir.path() + QStringLiteral("/proc"); }
    // One flag drives both the battery status and the adapter's online file, so the two cannot
    // contradict each other. For example battery(21, false) writes "21", "Discharging" and "0";
    // battery(15, true) writes "15", "Charging" and "1". Calling it again overwrites the same
    // files, which is how a test changes the charge between two refreshes.
    void battery(int capacity, bool mains)
    {
        const QString ps = sys() + QStringLiteral("/class/power_supply/");
        writeFile(ps + QStringLiteral("BAT0/type"), "Battery\n");
        writeFile(ps + QStringLiteral("BAT0/capacity"), QByteArray::number(capacity) + '\n');
        writeFile(ps + QStringLiteral("BAT0/status"), mains ? "Charging\n" : "Discharging\n");
        writeFile(ps + QStringLiteral("AC/type"), "Mains\n");
        writeFile(ps + QStringLiteral("AC/online"), mains ? "1\n" : "0\n");
    }
};

// The callback from notify() holds a pointer to this object, so a Recorder must stay where it is
// and outlive the monitors that were given it. Several monitors may share one; a test then clears
// the list just before the action it wants to observe.
struct Recorder
{
    // Kept in the order they were said, with symbol and tint, which lines() leaves out and some
    // tests check on their own.
    QList<PostedNotice> notices;
    SystemMonitor::Notify notify()
    {
        return [this](const QString &t, const QString &m, const QString &s, const QColor &c) {
            notices.append({ t, m, s, c });
        };
    }
    // Joins title and message so that a single comparison checks the number of notices, their
    // order and their words, as in "Wi-Fi | Wi-Fi désactivé".
    QStringList lines() const
    {
        QStringList out;
        for (const auto &n : notices)
            out << n.title + QStringLiteral(" | ") + n.message;
        return out;
    }
};
const QString kNmService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNmManager = QStringLiteral("/org/freedesktop/NetworkManager");
} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds; a
// slot without one runs once.
class tst_SystemMonitor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void batterySymbol_data();
    void batterySymbol();
    void wifiBars_data();
    void wifiBars();
    void networkTexts_data();
    void networkTexts();
    void dbmFromStrength_data();
    void dbmFromStrength();
    void wirelessLevelAndSsid();

    void batteryNoticesFollowTheReadings();
    void fallsBackToSysfsWithoutNetworkManager();
    void rfkillSwitch();
    void noSystemBusAtAll();
    void networkManagerPathWifiAndRefusal();
    void pathBeingBroughtUpKeepsItsKind();
    void aReadingAskedBeforeASwitchNeverUndoesIt_data();
    void aReadingAskedBeforeASwitchNeverUndoesIt();
};

// The rows sit on both sides of each limit: 88 is the lowest level shown as 100, 63 as 75, 38 as
// 50 and 13 as 25, with 12 falling to 0. Two rows fix the precedence: a missing battery wins even
// with charging set, and charging wins over a level as low as 5.
void tst_SystemMonitor::batterySymbol_data()
{
    QTest::addColumn<bool>("hasBattery");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("no battery") << false << true << 50 << "powerplug.fill";
    QTest::newRow("charging") << true << true << 5 << "battery.100percent.bolt";
    QTest::newRow("88") << true << false << 88 << "battery.100";
    QTest::newRow("87") << true << false << 87 << "battery.75";
    QTest::newRow("63") << true << false << 63 << "battery.75";
    QTest::newRow("62") << true << false << 62 << "battery.50";
    QTest::newRow("38") << true << false << 38 << "battery.50";
    QTest::newRow("37") << true << false << 37 << "battery.25";
    QTest::newRow("13") << true << false << 13 << "battery.25";
    QTest::newRow("12") << true << false << 12 << "battery.0";
}

void tst_SystemMonitor::batterySymbol()
{
    QFETCH(bool, hasBattery);
    QFETCH(bool, charging);
    QFETCH(int, level);
    QFETCH(QString, symbol);
    QCOMPARE(SystemRules::batterySymbol(hasBattery, charging, level), symbol);
}

// The pairs -60/-61 and -72/-73 hold the two limits between full, 0.66 and 0.33. Zero means no
// reading yet and shows full bars, while a positive value such as +1 drops to the weakest step, so
// a plain "greater than -60" test would not pass. A type other than Wi-Fi gives 0 whatever its
// level.
void tst_SystemMonitor::wifiBars_data()
{
    QTest::addColumn<SystemMonitor::NetType>("type");
    QTest::addColumn<int>("rssi");
    QTest::addColumn<double>("bars");
    QTest::newRow("not wifi") << SystemMonitor::Ethernet << -50 << 0.0;
    QTest::newRow("0 before any reading") << SystemMonitor::Wifi << 0 << 1.0;
    QTest::newRow("-60") << SystemMonitor::Wifi << -60 << 1.0;
    QTest::newRow("-61") << SystemMonitor::Wifi << -61 << 0.66;
    QTest::newRow("-72") << SystemMonitor::Wifi << -72 << 0.66;
    QTest::newRow("-73") << SystemMonitor::Wifi << -73 << 0.33;
    QTest::newRow("+1") << SystemMonitor::Wifi << 1 << 0.33;
}

void tst_SystemMonitor::wifiBars()
{
    QFETCH(SystemMonitor::NetType, type);
    QFETCH(int, rssi);
    QFETCH(double, bars);
    // QCOMPARE compares doubles with a small relative tolerance, so 0.66 need not match to the
    // last bit.
    QCOMPARE(SystemRules::wifiBars(type, rssi), bars);
}

// The name counts only for Wi-Fi, and its absence gives a general text rather than an empty label.
// The radio's power decides only when there is no connection: Ethernet with the radio off still
// reads "Ethernet", but None splits into not connected and switched off.
void tst_SystemMonitor::networkTexts_data()
{
    QTest::addColumn<SystemMonitor::NetType>("type");
    QTest::addColumn<std::optional<QString>>("ssid");
    QTest::addColumn<bool>("powered");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("symbol");
    const std::optional<QString> none;
    QTest::newRow("wifi with name") << SystemMonitor::Wifi << std::optional<QString>(QStringLiteral("Maison")) << true
                                    << "Maison"
                                    << "wifi";
    QTest::newRow("wifi without name") << SystemMonitor::Wifi << none << true << "Wi-Fi connecté"
                                       << "wifi";
    QTest::newRow("ethernet") << SystemMonitor::Ethernet << none << false << "Ethernet"
                              << "cable.connector";
    QTest::newRow("other") << SystemMonitor::Other << none << false << "Connecté"
                           << "network";
    QTest::newRow("none, powered") << SystemMonitor::None << none << true << "Non connecté"
                                   << "wifi.exclamationmark";
    QTest::newRow("none, off") << SystemMonitor::None << none << false << "Wi-Fi désactivé"
                               << "wifi.slash";
}

void tst_SystemMonitor::networkTexts()
{
    QFETCH(SystemMonitor::NetType, type);
    QFETCH(std::optional<QString>, ssid);
    QFETCH(bool, powered);
    QFETCH(QString, label);
    QFETCH(QString, symbol);
    QCOMPARE(SystemRules::networkLabel(type, ssid, powered), label);
    QCOMPARE(SystemRules::networkSymbol(type, powered), symbol);
}

// The rows fit a straight line from -100 at 0 % to -40 at 100 %, that is 0.6 dBm a percent,
// rounded to the nearest whole number: 67 gives -59.8 and so -60, 65 gives -61. An input of 180 is
// held to 100. The rows around 66 and 46 matter because they straddle the limits of wifiBars: 66 %
// still shows full bars, 65 % does not.
void tst_SystemMonitor::dbmFromStrength_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("dbm");
    QTest::newRow("100") << 100 << -40;
    QTest::newRow("67 rounds to -60") << 67 << -60;
    QTest::newRow("66") << 66 << -60;
    QTest::newRow("65") << 65 << -61;
    QTest::newRow("47") << 47 << -72;
    QTest::newRow("46") << 46 << -72;
    QTest::newRow("45") << 45 << -73;
    QTest::newRow("0") << 0 << -100;
    QTest::newRow("out of range") << 180 << -40;
}

void tst_SystemMonitor::dbmFromStrength()
{
    QFETCH(int, percent);
    QFETCH(int, dbm);
    QCOMPARE(NetworkRules::dbmFromStrength(percent), dbm);
}

void tst_SystemMonitor::wirelessLevelAndSsid()
{
    // Laid out as the kernel prints it, with two heading lines before the first interface and a
    // dot after the level. The parser has to skip the headings, match the interface name and read
    // "-56." as -56.
    const QString table
        = QStringLiteral("Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
                         " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
                         "wlp2s0: 0000   54.  -56.  -256        0      0      0      0     12        0\n");
    QCOMPARE(NetworkRules::wirelessLevel(table, QStringLiteral("wlp2s0")), std::optional(-56));
    // An interface missing from the table gives no value rather than 0, which wifiBars would draw
    // as full bars.
    QCOMPARE(NetworkRules::wirelessLevel(table, QStringLiteral("wlan0")), std::nullopt);
    // An empty name counts as no name, so the label falls back to its general text.
    QCOMPARE(NetworkRules::ssidText(QByteArray()), std::nullopt);
    // SSIDs are raw bytes, read here as UTF-8: C3 A9 becomes one é. In the next check the byte FF,
    // which is never valid UTF-8, becomes U+FFFD, so the rest of the name is kept.
    QCOMPARE(NetworkRules::ssidText(QByteArray("Caf\xc3\xa9")), std::optional(QStringLiteral("Café")));
    QCOMPARE(NetworkRules::ssidText(QByteArray("a\xff")), std::optional(QStringLiteral("a\uFFFD")));
}

void tst_SystemMonitor::batteryNoticesFollowTheReadings()
{
    ScopedManualClock clock;
    PrivateBus bus;
    QVERIFY(bus.isValid());
    HostTree host;
    // One point above the 20 % warning, so the first reading sets a starting state from which the
    // next step crosses the limit.
    host.battery(21, false);
    Recorder rec;
    SystemMonitor monitor(
        { host.sys(), host.proc(), host.dir.filePath(QStringLiteral("rfkill")), bus.connect(), rec.notify() });
    // Readings are made off the GUI thread: wait for each one to be published.
    QSignalSpy readings(&monitor, &SystemMonitor::batteryRefreshed);
    // The spy is attached before the event loop runs again, and a reading made on another thread
    // is published through that loop, so the first signal cannot be missed.
    QVERIFY(readings.wait());
    QVERIFY(monitor.hasBattery());
    QCOMPARE(monitor.batteryLevel(), 21);
    QVERIFY(!monitor.onAC());
    QCOMPARE(monitor.batterySymbol(), QStringLiteral("battery.25"));

    // The notices said for one refresh; nullopt when its reading never arrived or was not the new
    // one, since "no notice" only means something once the reading has been published.
    auto step = [&](int level, bool mains) -> std::optional<QStringList> {
        // The files must change before the clock moves, because moving it by one refresh period
        // starts the reading. Notices and signals are cleared in between so that only this refresh
        // is counted.
        host.battery(level, mains);
        rec.notices.clear();
        readings.clear();
        clock.advance(SystemMonitor::kRefreshMs);
        // Level and mains are compared with what was just written to prove that the reading is the
        // new one. The nullopt returned otherwise differs even from an empty list, so a lost
        // reading cannot pass for silence.
        if (!readings.wait() || monitor.batteryLevel() != level || monitor.onAC() != mains)
            return std::nullopt;
        return rec.lines();
    };
    using Said = std::optional<QStringList>;
    const QString low20 = QStringLiteral("Batterie faible | Il reste 20 %. Branchez votre ordinateur.");
    // The sequence shows when the warning comes back. Reaching 20 warns, 19 stays quiet because
    // the warning was already given, 25 is quiet too but arms it again, and the second 20 warns
    // once more.
    QCOMPARE(step(20, false), Said(QStringList { low20 }));
    QCOMPARE(rec.notices.first().symbol, QStringLiteral("battery.25"));
    QCOMPARE(step(19, false), Said(QStringList {}));
    QCOMPARE(step(25, false), Said(QStringList {}));
    QCOMPARE(step(20, false), Said(QStringList { low20 }));
    // At 15 % with the mains plugged in only the change of supply is said, not the low level.
    // Unplugging at 15 % in the last step again gives one notice, about the supply.
    QCOMPARE(step(15, true), Said(QStringList { QStringLiteral("Alimentation connectée | Batterie à 15 %") }));
    QCOMPARE(rec.notices.first().symbol, QStringLiteral("bolt.fill"));
    QVERIFY(monitor.isCharging());
    QCOMPARE(step(15, false), Said(QStringList { QStringLiteral("Sur batterie | Batterie à 15 %") }));
}

void tst_SystemMonitor::fallsBackToSysfsWithoutNetworkManager()
{
    ScopedManualClock clock;
    PrivateBus bus;
    QVERIFY(bus.isValid());
    HostTree host;
    // The "wireless" directory is what marks wlan0 as a Wi-Fi link; the file in it only makes the
    // directory exist.
    writeFile(host.sys() + QStringLiteral("/class/net/wlan0/wireless/.keep"), "");
    writeFile(host.sys() + QStringLiteral("/class/net/wlan0/operstate"), "up\n");
    // A wired port with a device but no route. It must not be taken for the active connection
    // merely because it is there.
    writeFile(host.sys() + QStringLiteral("/class/net/eth0/type"), "1\n");
    writeFile(host.sys() + QStringLiteral("/class/net/eth0/device/.keep"), "");
    writeFile(host.sys() + QStringLiteral("/class/rfkill/rfkill0/type"), "wlan\n");
    writeFile(host.sys() + QStringLiteral("/class/rfkill/rfkill0/soft"), "0\n");
    writeFile(host.sys() + QStringLiteral("/class/rfkill/rfkill0/hard"), "0\n");
    // The first wlan0 row is only its local network. The second, with destination and mask zero,
    // is the default route, and its interface decides which link counts as the connection.
    writeFile(host.proc() + QStringLiteral("/net/route"),
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
        "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\n"
        "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\n");
    writeFile(host.proc() + QStringLiteral("/net/wireless"),
        "Inter-| sta-|   Quality        |\n face | tus | link level noise |\n wlan0: 0000   40.  -70.  -256  0 0 0 0 0 "
        "0\n");
    Recorder rec;
    SystemMonitor monitor(
        { host.sys(), host.proc(), host.dir.filePath(QStringLiteral("rfkill")), bus.connect(), rec.notify() });
    // Choosing the backend takes an answer from the bus, so the name is waited for. This bus is
    // running but nobody owns the NetworkManager name on it.
    QTRY_COMPARE(monitor.networkBackendName(), QStringLiteral("sysfs"));
    QTRY_VERIFY(monitor.netConnected());
    QCOMPARE(monitor.netType(), SystemMonitor::Wifi);
    QTRY_COMPARE(monitor.wifiInterface(), std::optional(QStringLiteral("wlan0")));
    // Once the interface is known, power and level are checked without waiting: they are expected
    // to come with it. The level -70 lies between -61 and -72, hence 0.66.
    QVERIFY(monitor.wifiPowered());
    QCOMPARE(monitor.wifiRSSI(), -70);
    QCOMPARE(monitor.wifiBars(), 0.66);
    // No network name is available from these files, so the connected label is the general one.
    QCOMPARE(monitor.networkLabel(), QStringLiteral("Wi-Fi connecté"));
    // An online host says so once, right after start.
    QCOMPARE(rec.lines(), QStringList { QStringLiteral("Connecté | Réseau Wi-Fi disponible") });

    // The radio switched off by its key: seen at the next refresh.
    writeFile(host.sys() + QStringLiteral("/class/rfkill/rfkill0/hard"), "1\n");
    // Checked right after the clock moves, with no wait, so the switch state has to be read within
    // the refresh itself, unlike the battery. The soft switch still says 0: the hard one alone is
    // enough to turn the radio off.
    clock.advance(SystemMonitor::kRefreshMs);
    QVERIFY(!monitor.wifiPowered());
}

void tst_SystemMonitor::rfkillSwitch()
{
    ScopedManualClock clock;
    PrivateBus bus;
    QVERIFY(bus.isValid());
    HostTree host;
    // Here "phy80211" marks the Wi-Fi link instead of the "wireless" directory used above; either
    // one has to be enough.
    writeFile(host.sys() + QStringLiteral("/class/net/wlan0/phy80211/.keep"), "");
    const QString device = host.dir.filePath(QStringLiteral("rfkill"));
    // The radio device is an ordinary file here, so the bytes the monitor writes can be read back
    // afterwards.
    writeFile(device, "");
    Recorder rec;
    SystemMonitor monitor({ host.sys(), host.proc(), device, bus.connect(), rec.notify() });
    QTRY_COMPARE(monitor.wifiInterface(), std::optional(QStringLiteral("wlan0")));
    rec.notices.clear();

    // With this backend the switch is written during the call, so the notice and the new state are
    // checked at once. Through NetworkManager the answer comes later and has to be waited for.
    monitor.setWiFi(false);
    QCOMPARE(rec.lines(), QStringList { QStringLiteral("Wi-Fi | Wi-Fi désactivé") });
    QVERIFY(!monitor.wifiPowered());
    QFile f(device);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The size is checked before the bytes are read as a structure. A 4-byte index, then type,
    // operation, soft and hard at one byte each, make the 8 bytes needed.
    QVERIFY(bytes.size() >= 8);
    const auto *event = reinterpret_cast<const rfkill_event *>(bytes.constData());
    QCOMPARE(int(event->type), int(RFKILL_TYPE_WLAN));
    // CHANGE_ALL applies to all radios of the given type, so no index has to be looked up. The
    // soft field says "blocked", the opposite sense of the argument: setWiFi(false) must write 1.
    QCOMPARE(int(event->op), int(RFKILL_OP_CHANGE_ALL));
    QCOMPARE(int(event->soft), 1);

    // No writable radio switch: the host's reason, and the power state left alone.
    SystemMonitor refused(
        { host.sys(), host.proc(), host.dir.filePath(QStringLiteral("missing/rfkill")), bus.connect(), rec.notify() });
    // The interface has to be known first. Without one setWiFi says nothing, as the last part of
    // this test shows, and the refusal would not be seen.
    QTRY_COMPARE(refused.wifiInterface(), std::optional(QStringLiteral("wlan0")));
    // The present state is read, not assumed, and its opposite is asked for, so a state changed in
    // spite of the refusal would show.
    const bool before = refused.wifiPowered();
    rec.notices.clear();
    refused.setWiFi(!before);
    QCOMPARE(rec.notices.size(), 1);
    QVERIFY(rec.notices.first().message.startsWith(QStringLiteral("Impossible de changer l'état : ")));
    // The reason after the prefix comes from the system and may vary, so only its presence is
    // checked.
    QVERIFY(rec.notices.first().message.size() > QStringLiteral("Impossible de changer l'état : ").size());
    QCOMPARE(rec.notices.first().symbol, QStringLiteral("exclamationmark.triangle.fill"));
    QCOMPARE(refused.wifiPowered(), before);

    // A host without a Wi-Fi interface: nothing to switch, nothing said.
    HostTree wired;
    // This monitor gets the writable device, so its silence comes from the missing interface and
    // not from a failed write.
    SystemMonitor noWifi({ wired.sys(), wired.proc(), device, bus.connect(), rec.notify() });
    QTRY_COMPARE(noWifi.networkBackendName(), QStringLiteral("sysfs"));
    rec.notices.clear();
    noWifi.setWiFi(true);
    QVERIFY(rec.notices.isEmpty());
    QVERIFY(!noWifi.wifiPowered());
}

void tst_SystemMonitor::noSystemBusAtAll()
{
    ScopedManualClock clock;
    HostTree host;
    // Nothing listens at that path, so the connection object exists but is not connected. The
    // monitor must still settle on sysfs instead of waiting for a service.
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + host.dir.filePath(QStringLiteral("no-bus")), QStringLiteral("kelo-no-bus"));
    QVERIFY(!none.isConnected());
    Recorder rec;
    SystemMonitor monitor({ host.sys(), host.proc(), host.dir.filePath(QStringLiteral("rfkill")), none, rec.notify() });
    QTRY_COMPARE(monitor.networkBackendName(), QStringLiteral("sysfs"));
    QVERIFY(!monitor.netConnected());
    QCOMPARE(monitor.netType(), SystemMonitor::None);
    // connectToBus keeps the connection under its name for the whole process; this gives the name
    // up, while copies still held stay valid until they are destroyed.
    QDBusConnection::disconnectFromBus(QStringLiteral("kelo-no-bus"));
}

void tst_SystemMonitor::networkManagerPathWifiAndRefusal()
{
    ScopedManualClock clock;
    PrivateBus bus;
    QVERIFY(bus.isValid());
    // The test drives the service over its own connection. What the monitor learns of these
    // changes has to reach it over the bus, as it would from a real service.
    QDBusConnection control = bus.connect();
    QProcess *nm = MockNetworkManager::startConnected(bus, control);
    QVERIFY(nm);
    const QString service = kNmService;
    const QString manager = kNmManager;
    QDBusInterface mock(service, manager, QStringLiteral("org.freedesktop.DBus.Mock"), control);
    QDBusMessage r;

    HostTree host; // no /proc/net/wireless: the dBm comes from the access point's strength
    Recorder rec;
    SystemMonitor monitor(
        { host.sys(), host.proc(), host.dir.filePath(QStringLiteral("rfkill")), bus.connect(), rec.notify() });
    QTRY_VERIFY(monitor.netConnected());
    QCOMPARE(monitor.netType(), SystemMonitor::Wifi);
    QTRY_COMPARE(monitor.wifiSSID(), std::optional(QStringLiteral("Maison")));
    QCOMPARE(monitor.wifiInterface(), std::optional(QStringLiteral("wlan0")));
    QVERIFY(monitor.wifiPowered());
    // On the scale of dbmFromStrength, -51 is what a strength of 81 or 82 % gives.
    QCOMPARE(monitor.wifiRSSI(), -51);
    QCOMPARE(monitor.networkLabel(), QStringLiteral("Maison"));
    QCOMPARE(monitor.networkBackendName(), QStringLiteral("NetworkManager"));
    QCOMPARE(rec.lines(), QStringList { QStringLiteral("Connecté | Réseau Wi-Fi disponible") });

    rec.notices.clear();
    // The u suffix makes this a D-Bus unsigned integer; a plain int would be sent as another type.
    // The notices are cleared before the call because the new one may arrive at any moment after
    // it.
    mock.call(QStringLiteral("SetGlobalConnectionState"), 20u); // disconnected
    QTRY_VERIFY(!monitor.netConnected());
    QTRY_COMPARE(rec.lines(), QStringList { QStringLiteral("Hors ligne | Aucune connexion réseau") });
    QCOMPARE(rec.notices.first().symbol, QStringLiteral("wifi.slash"));
    rec.notices.clear();
    // The full connection state brings the connection back, and the notice is said a second time:
    // it follows each change to online, not only the start.
    mock.call(QStringLiteral("SetGlobalConnectionState"), 70u);
    QTRY_VERIFY(monitor.netConnected());
    QTRY_COMPARE(rec.lines(), QStringList { QStringLiteral("Connecté | Réseau Wi-Fi disponible") });

    // Asks the service itself, so that the monitor's own idea of the radio is compared with what
    // was really set.
    auto wirelessEnabled = [&] {
        QDBusInterface props(service, manager, QStringLiteral("org.freedesktop.DBus.Properties"), control);
        QDBusReply<QDBusVariant> v = props.call(QStringLiteral("Get"), service, QStringLiteral("WirelessEnabled"));
        return v.value().variant().toBool();
    };
    rec.notices.clear();
    monitor.setWiFi(false);
    // The notice is waited for because it follows the service's answer; by then the monitor's own
    // state must already have changed.
    QTRY_COMPARE(rec.lines(), QStringList { QStringLiteral("Wi-Fi | Wi-Fi désactivé") });
    QVERIFY(!monitor.wifiPowered());
    QVERIFY(!wirelessEnabled());
    rec.notices.clear();
    monitor.setWiFi(true);
    QTRY_COMPARE(rec.lines(), QStringList { QStringLiteral("Wi-Fi | Wi-Fi activé") });
    QCOMPARE(rec.notices.first().tint, QColor(90, 200, 250));
    QVERIFY(wirelessEnabled());
    QTRY_VERIFY(monitor.wifiPowered());

    // The host's policy refuses the switch: its own words, and the power state left as it was.
    r = mock.call(QStringLiteral("AddMethod"), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
        QStringLiteral("ssv"), QString(),
        QStringLiteral("raise dbus.exceptions.DBusException('Not authorized to control networking.', "
                       "name='org.freedesktop.NetworkManager.PermissionDenied')"));
    // From here a property Set on the mock raises an error, while Get still works for
    // wirelessEnabled. If adding the method had failed, Set would succeed and the refusal below
    // would never be tried.
    QVERIFY2(r.type() == QDBusMessage::ReplyMessage, qPrintable(r.errorMessage()));
    rec.notices.clear();
    monitor.setWiFi(false);
    // The notice carries the text of the D-Bus error after the prefix, without the error's name.
    QTRY_COMPARE(rec.lines(),
        QStringList { QStringLiteral("Wi-Fi | Impossible de changer l'état : Not authorized to control networking.") });
    QCOMPARE(rec.notices.first().symbol, QStringLiteral("exclamationmark.triangle.fill"));
    QVERIFY(monitor.wifiPowered());
    QVERIFY(wirelessEnabled());

    // The service goes away: the switch is refused by the bus, and nothing pretends it worked.
    nm->terminate();
    QVERIFY(nm->waitForFinished(5000));
    // The end of the process and the release of its name on the bus are two events. Waiting for
    // the second makes sure the next switch finds no owner.
    QTRY_VERIFY(!control.interface()->isServiceRegistered(service));
    rec.notices.clear();
    monitor.setWiFi(false);
    // Only the count and the prefix are checked, since the words now come from the bus.
    QTRY_COMPARE(rec.notices.size(), 1);
    QVERIFY(rec.notices.first().message.startsWith(QStringLiteral("Impossible de changer l'état : ")));
    QVERIFY(monitor.wifiPowered());
}

void tst_SystemMonitor::pathBeingBroughtUpKeepsItsKind()
{
    ScopedManualClock clock;
    PrivateBus bus;
    QVERIFY(bus.isValid());
    QDBusConnection control = bus.connect();
    bus.spawn(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
            QStringLiteral("networkmanager"), QStringLiteral("-p"), QStringLiteral("{\"State\": 40}") });
    // The script below talks to the service at once and would fail if the name were not yet taken.
    QVERIFY(bus.waitForName(control, QStringLiteral("org.freedesktop.NetworkManager")));
    // A wired connection on its way up: no path yet, but its kind is known.
    QProcess *setup = bus.spawn(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QStringLiteral(R"(
import dbus
bus = dbus.SystemBus()
nm = bus.get_object('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager')
mock = dbus.Interface(nm, 'org.freedesktop.DBus.Mock')
mock.AddObject('/org/freedesktop/NetworkManager/ActiveConnection/1', 'org.freedesktop.NetworkManager.Connection.Active',
               {'Type': '802-3-ethernet'}, dbus.Array([], signature='(ssss)'))
mock.AddProperty('org.freedesktop.NetworkManager', 'ActivatingConnection',
                 dbus.ObjectPath('/org/freedesktop/NetworkManager/ActiveConnection/1'))
mock.AddProperty('org.freedesktop.NetworkManager', 'PrimaryConnectionType', '')
)") });
    // The script must finish before the monitor is built, so that its first reading finds the
    // added objects. The primary connection type is left empty; the kind can be found only by
    // following ActivatingConnection to the object whose Type is 802-3-ethernet.
    QVERIFY(setup->waitForFinished(10000));
    // A Python exception gives a nonzero exit code, so a half-built setup stops the test here.
    QCOMPARE(setup->exitCode(), 0);

    HostTree host;
    Recorder rec;
    SystemMonitor monitor(
        { host.sys(), host.proc(), host.dir.filePath(QStringLiteral("rfkill")), bus.connect(), rec.notify() });
    // Type and connection are separate facts: the kind is already Ethernet, and so is the label,
    // while netConnected stays false. Nothing is said until the path is really up.
    QTRY_COMPARE(monitor.netType(), SystemMonitor::Ethernet);
    QVERIFY(!monitor.netConnected());
    QCOMPARE(monitor.networkLabel(), QStringLiteral("Ethernet"));
    QVERIFY(rec.notices.isEmpty());
}

// Starts a QCoreApplication, so no display is needed but the event loop for bus answers and timers
// is there. The moc file is included because the Q_OBJECT class is declared in this source file;
// it needs the declarations above, not the bodies, so slots may be defined below.
QTEST_GUILESS_MAIN(tst_SystemMonitor)
#include "tst_SystemMonitor.moc"

void tst_SystemMonitor::aReadingAskedBeforeASwitchNeverUndoesIt_data()
{
    // The flag is also the expected end state: a refused switch leaves the radio on, an accepted
    // one turns it off.
    QTest::addColumn<bool>("refused");
    QTest::newRow("switched off") << false;
    QTest::newRow("refused") << true;
}

// A reading takes several calls to the service; one asked just before a switch carries the old
// radio state and comes back after the switch's answer. The bus keeps each peer's order, so this
// happens on every run, not only on a slow machine.
void tst_SystemMonitor::aReadingAskedBeforeASwitchNeverUndoesIt()
{
    QFETCH(bool, refused);
    ScopedManualClock clock;
    PrivateBus bus;
    QVERIFY(bus.isValid());
    QDBusConnection control = bus.connect();
    QVERIFY(MockNetworkManager::startConnected(bus, control));
    QDBusInterface mock(kNmService, kNmManager, QStringLiteral("org.freedesktop.DBus.Mock"), control);
    if (refused) {
        const QDBusMessage r = mock.call(QStringLiteral("AddMethod"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Set"), QStringLiteral("ssv"), QString(),
            QStringLiteral("raise dbus.exceptions.DBusException('Not authorized to control networking.', "
                           "name='org.freedesktop.NetworkManager.PermissionDenied')"));
        // The refusal must be in place before the monitor is built; otherwise the second row would
        // repeat the first.
        QVERIFY2(r.type() == QDBusMessage::ReplyMessage, qPrintable(r.errorMessage()));
    }

    HostTree host;
    Recorder rec;
    SystemMonitor monitor(
        { host.sys(), host.proc(), host.dir.filePath(QStringLiteral("rfkill")), bus.connect(), rec.notify() });
    // Waits for the first reading, so that the changes recorded below come from the calls made
    // here and not from start-up.
    QTRY_COMPARE(monitor.wifiSSID(), std::optional(QStringLiteral("Maison")));
    QVERIFY(monitor.wifiPowered());
    QList<bool> shown;
    // Each change is recorded, not just the last value. A radio that went off, on and off again
    // would end in the right state, but the list would show it.
    connect(&monitor, &SystemMonitor::wifiPoweredChanged, this, [&] { shown << monitor.wifiPowered(); });
    QSignalSpy refreshed(&monitor, &SystemMonitor::wifiRefreshed);

    rec.notices.clear();
    // Both calls are made without returning to the event loop, so the reading is asked while the
    // radio is still on and its answers cannot be handled before the switch is sent.
    monitor.refreshWiFi();
    monitor.setWiFi(false);
    QTRY_COMPARE(rec.notices.size(), 1);
    // Every reading asked so far lands before one asked now: once that one is in, none is left
    // that could still flip the radio back.
    refreshed.clear();
    monitor.refreshWiFi();
    QTRY_VERIFY(!refreshed.isEmpty());
    // Accepted, the state changes once, to off. Refused, it never changes, so no signal may come
    // at all, not even one that is taken back.
    QCOMPARE(shown, refused ? QList<bool> {} : QList<bool> { false });
    QCOMPARE(monitor.wifiPowered(), refused);
}
