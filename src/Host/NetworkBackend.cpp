/*
 * Reports the network path and the Wi-Fi state, and switches Wi-Fi, through two interchangeable
 * backends. One asks NetworkManager over D-Bus in chains of asynchronous calls; the other reads
 * sysfs and procfs directly, listens to rtnetlink and writes to the rfkill device. Both answer
 * through the signals of their common base, and start subscribes to changes before it takes the
 * first reading. A change notice serves only as a cue to read again, its content is not used. The
 * NetworkManager side also keeps flags and tickets so that overlapping calls neither pile up nor
 * report an outdated radio state.
 */
#include "NetworkBackend.h"

#include "DBusCall.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rfkill.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerIface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDeviceIface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kWirelessIface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kApIface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString kActiveIface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
// Site connectivity (a default route) and above; a link with only local addresses is no path out.
constexpr uint kConnectedSite = 60;
constexpr uint kDeviceTypeWifi = 2;

// A file that cannot be opened reads the same as an empty one. Trimming matters because sysfs
// values end with a newline, which would defeat comparisons such as the one with "up".
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Tells an absent NetworkManager from one that answered with an error. onManagerChanged turns the
// first into unavailable, and refreshWifi passes over it without a warning.
bool isServiceMissing(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
}

// One failed call to NetworkManager, for the log: an error by its name and text, a reply of the
// wrong shape by its signature.
void warnFailed(const char *what, const QString &path, const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCWarning(lcNetwork) << "NetworkManager:" << what << path << "failed:" << reply.errorName()
                             << reply.errorMessage();
    else
        qCWarning(lcNetwork) << "NetworkManager:" << what << path << "answered with signature" << reply.signature()
                             << "instead of a{sv}";
}
} // namespace

namespace NetworkRules {

// Maps a percentage on a straight line from -100 dBm at 0 to -40 dBm at 100. For 75 it gives -40 -
// 0.6 * 25 = -55. Values outside 0 to 100 are clamped first, so the result stays in that range.
int dbmFromStrength(int percent)
{
    percent = std::clamp(percent, 0, 100);
    return int(std::lround(-40.0 - 0.6 * (100 - percent)));
}

std::optional<int> wirelessLevel(const QString &text, const QString &interface)
{
    // Two header lines, then "  wlan0: 0000   54.  -56.  -256  ..." per interface.
    const auto lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        // The whole name before the colon must match, so "wlan0" does not pick up the line of
        // "wlan01". Lines without a colon are passed over.
        if (colon < 0 || line.left(colon).trimmed() != interface)
            continue;
        const auto fields = line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 3)
            return std::nullopt;
        // After the colon the fields are status, link quality and level. In the line above, field
        // 2 is "-56.", and the dot has to go before toInt accepts it as -56.
        QString level = fields.at(2);
        if (level.endsWith(QLatin1Char('.')))
            level.chop(1);
        bool ok = false;
        const int v = level.toInt(&ok);
        return ok ? std::optional(v) : std::nullopt;
    }
    return std::nullopt;
}

// An SSID is raw bytes with no promised encoding. Bytes that are not valid UTF-8 become
// replacement characters rather than losing the whole name, and an empty SSID counts as no name.
std::optional<QString> ssidText(const QByteArray &raw)
{
    if (raw.isEmpty())
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    return QString(utf8(raw));
}

// Wi-Fi and Ethernet are named even while not connected, so a link still coming up shows its kind.
// Any other type depends on the connection: "vpn" gives Other when connected and None when not,
// and so does an empty type.
NetKind kindFromConnectionType(const QString &type, bool connected)
{
    if (type == QLatin1String("802-11-wireless"))
        return NetKind::Wifi;
    if (type == QLatin1String("802-3-ethernet"))
        return NetKind::Ethernet;
    return connected ? NetKind::Other : NetKind::None;
}

} // namespace NetworkRules

// ---- NetworkManager ----

NmNetworkBackend::NmNetworkBackend(QDBusConnection bus, QString procRoot, QObject *parent)
    : NetworkBackend(parent)
    , m_bus(std::move(bus))
    , m_procRoot(std::move(procRoot))
{ }

void NmNetworkBackend::start()
{
    if (!m_bus.isConnected()) {
        // No system bus at all (a container, a bare session): queued, so the owner is not asked
        // to replace us while it is still starting us.
        qCDebug(lcNetwork) << "no system bus: NetworkManager cannot be asked";
        QMetaObject::invokeMethod(this, &NetworkBackend::unavailable, Qt::QueuedConnection);
        return;
    }
    // Newer NetworkManager signals through the standard interface, older ones (and StateChanged)
    // through its own; any of them means "read the path again".
    m_bus.connect(kService, kManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this, SLOT(onManagerChanged()));
    m_bus.connect(
        kService, kManagerPath, kManagerIface, QStringLiteral("PropertiesChanged"), this, SLOT(onManagerChanged()));
    m_bus.connect(
        kService, kManagerPath, kManagerIface, QStringLiteral("StateChanged"), this, SLOT(onManagerChanged()));
    // The first reading comes after the subscriptions, so a change that falls between the two is
    // not missed.
    onManagerChanged();
}

// Reads the manager's properties and reports connectivity and kind. m_pathPending is true from the
// first call until the last reply of the chain, so each way out has to clear it, or later changes
// would only set m_pathDirty and the path would never be read again.
void NmNetworkBackend::onManagerChanged()
{
    // One reading at a time; changes that arrive meanwhile are folded into one more reading.
    if (m_pathPending) {
        // Three signals during one reading set the same flag, and so cost one extra reading, not
        // three.
        m_pathDirty = true;
        return;
    }
    m_pathPending = true;
    DBusCall::send(m_bus, DBusCall::getAll(kService, kManagerPath, kManagerIface), this, [this](const QDBusMessage &r) {
        // The common end of a successful reading, reached directly or after the second call. The
        // pending flag falls before the signal goes out, and a noted change then starts the next
        // round.
        auto finish = [this](bool connected, NetKind kind) {
            m_pathPending = false;
            Q_EMIT pathChanged(connected, kind);
            if (m_pathDirty) {
                m_pathDirty = false;
                onManagerChanged();
            }
        };
        if (r.type() != QDBusMessage::ReplyMessage) {
            m_pathPending = false;
            m_pathDirty = false;
            if (isServiceMissing(r)) {
                qCDebug(lcNetwork) << "NetworkManager is not on the bus:" << r.errorName();
                // The flags are settled before this signal and no member is touched after it,
                // since the receiver may replace this backend in response.
                Q_EMIT unavailable();
            } else {
                warnFailed("reading the state of", kManagerPath, r);
            }
            return;
        }
        const auto reply = DBusCall::propertyMap(r);
        if (!reply) {
            warnFailed("reading the state of", kManagerPath, r);
            // Not the shape NetworkManager gives: as good as no answer, and the watch goes on.
            m_pathPending = false;
            m_pathDirty = false;
            return;
        }
        const QVariantMap &props = *reply;
        const bool connected = props.value(QStringLiteral("State")).toUInt() >= kConnectedSite;
        const QString primary = props.value(QStringLiteral("PrimaryConnectionType")).toString();
        const QString activating = props.value(QStringLiteral("ActivatingConnection")).value<QDBusObjectPath>().path();
        // The primary connection settles the kind when there is one. The second call is made only
        // when there is none and another is being activated; "/" is how D-Bus writes "no object".
        if (!primary.isEmpty() || activating.isEmpty() || activating == QLatin1String("/")) {
            finish(connected, NetworkRules::kindFromConnectionType(primary, connected));
            return;
        }
        // Not through yet: the connection being brought up still tells which interface it uses.
        DBusCall::send(m_bus, DBusCall::getAll(kService, activating, kActiveIface), this,
            [finish, connected, activating](const QDBusMessage &a) {
                const auto props = DBusCall::propertyMap(a);
                if (!props)
                    warnFailed("reading the connection", activating, a);
                // If this call fails the type is empty, and the kind falls to Other or None by the
                // connected flag. finish still runs, so the pending flag is released.
                const QString type = props.value_or(QVariantMap {}).value(QStringLiteral("Type")).toString();
                finish(connected, NetworkRules::kindFromConnectionType(type, connected));
            });
    });
}

// Walks the device list one call at a time and stops at the first Wi-Fi device, in
// NetworkManager's order. The list is taken by value because each step removes its head and hands
// the rest to the next step. done is called with the path and interface name, or with two empty
// strings once the list runs out. A device that cannot be read is passed over like one of another
// type.
void NmNetworkBackend::findWifiDevice(QStringList devices, std::function<void(QString, QString)> done)
{
    if (devices.isEmpty()) {
        done({}, {});
        return;
    }
    const QString path = devices.takeFirst();
    DBusCall::send(m_bus, DBusCall::getAll(kService, path, kDeviceIface), this,
        [this, path, devices, done](const QDBusMessage &r) {
            const auto props = DBusCall::propertyMap(r);
            if (!props)
                warnFailed("reading the device", path, r);
            const QVariantMap p = props.value_or(QVariantMap {});
            if (p.value(QStringLiteral("DeviceType")).toUInt() == kDeviceTypeWifi)
                done(path, p.value(QStringLiteral("Interface")).toString());
            else
                findWifiDevice(devices, done);
        });
}

// Starts a chain of calls: the manager's properties, its devices until one is Wi-Fi, that device's
// active access point, then the access point itself. The reading is filled in along the way and
// handed on by value, so two refreshes under way at once do not mix their data.
void NmNetworkBackend::refreshWifi()
{
    // Taken before the first call goes out, so that deliverWifi can tell whether a switch has
    // overtaken any part of the chain.
    const CommandEpoch::Ticket asked = m_wifiSwitches.ticket();
    DBusCall::send(m_bus, DBusCall::getAll(kService, kManagerPath, kManagerIface), this, [this, asked](const QDBusMessage &r) {
        const auto reply = DBusCall::propertyMap(r);
        if (!reply) {
            // Keep what is shown; the path watch reports a vanished service.
            if (!isServiceMissing(r))
                warnFailed("reading the Wi-Fi state of", kManagerPath, r);
            return;
        }
        const QVariantMap &manager = *reply;
        WifiReading reading;
        // The radio counts as powered only if both the software and the hardware switch allow it.
        // A missing hardware property counts as allowed.
        reading.powered = manager.value(QStringLiteral("WirelessEnabled")).toBool()
            && manager.value(QStringLiteral("WirelessHardwareEnabled"), true).toBool();
        QStringList devices;
        const auto paths = DBusCall::objectPaths(manager.value(QStringLiteral("Devices")));
        if (!paths && manager.contains(QStringLiteral("Devices")))
            qCWarning(lcNetwork) << "NetworkManager: Devices is not a list of object paths";
        for (const auto &p : paths.value_or(QList<QDBusObjectPath> {}))
            devices << p.path();
        findWifiDevice(devices, [this, reading, asked](const QString &path, const QString &iface) mutable {
            if (path.isEmpty()) {
                // With no Wi-Fi device a fresh WifiReading goes out, not the one that already
                // holds the power state.
                deliverWifi(WifiReading {}, asked);
                return;
            }
            reading.interface = iface.isEmpty() ? std::nullopt : std::optional(iface);
            auto msg = QDBusMessage::createMethodCall(
                kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            msg << kWirelessIface << QStringLiteral("ActiveAccessPoint");
            DBusCall::send(m_bus, msg, this, [this, reading, path, asked](const QDBusMessage &ap) {
                QString apPath;
                if (ap.type() != QDBusMessage::ReplyMessage)
                    warnFailed("reading the access point of", path, ap);
                if (ap.type() == QDBusMessage::ReplyMessage && !ap.arguments().isEmpty())
                    apPath
                        = ap.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
                // A failed call leaves apPath empty, which readAccessPoint treats as not
                // associated; the power state and interface are still delivered.
                readAccessPoint(apPath, reading, asked);
            });
        });
    });
}

// Completes the reading with the network's name and signal. If the access point cannot be read,
// for instance because the device has just roamed away, the reading goes out without a name.
void NmNetworkBackend::readAccessPoint(const QString &apPath, WifiReading reading, CommandEpoch::Ticket asked)
{
    if (apPath.isEmpty() || apPath == QLatin1String("/")) {
        deliverWifi(reading, asked); // not associated: no network name, no signal
        return;
    }
    DBusCall::send(m_bus, DBusCall::getAll(kService, apPath, kApIface), this,
        [this, reading, apPath, asked](const QDBusMessage &r) mutable {
            const auto props = DBusCall::propertyMap(r);
            if (!props)
                warnFailed("reading the access point", apPath, r);
            const QVariantMap ap = props.value_or(QVariantMap {});
            reading.ssid = NetworkRules::ssidText(ap.value(QStringLiteral("Ssid")).toByteArray());
            const int strength = ap.value(QStringLiteral("Strength")).toInt();
            std::optional<int> level;
            if (reading.interface)
                level = NetworkRules::wirelessLevel(
                    readText(m_procRoot + QStringLiteral("/net/wireless")), *reading.interface);
            // The kernel's own level comes first. Otherwise the percentage is converted, so a
            // Strength of 80 gives -52. With neither, the value is 0, which is not confused with a
            // converted one as those end at -40.
            reading.rssi = level
                ? *level
                : (ap.contains(QStringLiteral("Strength")) ? NetworkRules::dbmFromStrength(strength) : 0);
            deliverWifi(reading, asked);
        });
}

// The chain ends here with or without a device or an access point. A dropped reading leads to a
// new one, either at once or from the reply handler in setWifi.
void NmNetworkBackend::deliverWifi(const WifiReading &reading, CommandEpoch::Ticket asked)
{
    if (m_wifiSwitches.speaksFor(asked)) {
        Q_EMIT wifiRead(reading);
        return;
    }
    // Asked before a switch was answered: it tells the radio as it was. Read it again, once the
    // switches under way have answered (asking during a switch would only be as stale).
    qCDebug(lcNetwork) << "a Wi-Fi reading older than a switch is dropped";
    if (m_wifiSwitches.underWay())
        m_wifiReadAgain = true;
    else
        refreshWifi();
}

void NmNetworkBackend::setWifi(bool on)
{
    auto msg = QDBusMessage::createMethodCall(
        kService, kManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    msg << kManagerIface << QStringLiteral("WirelessEnabled") << QVariant::fromValue(QDBusVariant(on));
    // The host's policy agent may ask the user to confirm.
    msg.setInteractiveAuthorizationAllowed(true);
    // Counted before the call is sent, so the switch is already known to be under way when a
    // reading comes in.
    m_wifiSwitches.sent();
    // The reply may have to wait for a person to confirm, hence 30 seconds.
    DBusCall::send(
        m_bus, msg, this,
        [this, on](const QDBusMessage &r) {
            // Must come before the signals: a receiver that asks for a new reading in response
            // then gets a ticket taken after this answer.
            m_wifiSwitches.answered();
            if (r.type() == QDBusMessage::ReplyMessage)
                Q_EMIT wifiSwitched(on);
            else {
                warnFailed(on ? "switching Wi-Fi on at" : "switching Wi-Fi off at", kManagerPath, r);
                Q_EMIT wifiSwitchFailed(r.errorMessage().isEmpty() ? r.errorName() : r.errorMessage());
            }
            // With two switches sent, the first answer leaves one under way and nothing is read
            // yet; the second starts the reading. The exchange clears the flag, so several dropped
            // readings are made up for by one.
            if (!m_wifiSwitches.underWay() && std::exchange(m_wifiReadAgain, false))
                refreshWifi();
        },
        30000);
}

// ---- sysfs, procfs, rtnetlink, rfkill ----

SysfsNetworkBackend::SysfsNetworkBackend(QString sysRoot, QString procRoot, QString rfkillDevice, QObject *parent)
    : NetworkBackend(parent)
    , m_sysRoot(std::move(sysRoot))
    , m_procRoot(std::move(procRoot))
    , m_rfkillDevice(std::move(rfkillDevice))
{ }

SysfsNetworkBackend::~SysfsNetworkBackend()
{
    if (m_netlink >= 0)
        ::close(m_netlink);
}

void SysfsNetworkBackend::start()
{
    m_netlink = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (m_netlink >= 0) {
        sockaddr_nl addr = {};
        addr.nl_family = AF_NETLINK;
        // Links as well as routes are watched, because an interface going up or down can change
        // the kind even when there is no default route.
        addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
        if (::bind(m_netlink, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
            auto *notifier = new QSocketNotifier(m_netlink, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this] {
                char buffer[8192];
                // The messages are thrown away; they only say that something changed. Emptying the
                // socket turns a burst into one reading and keeps the notifier from firing again
                // for the same data. The loop ends because the socket is non-blocking.
                while (::recv(m_netlink, buffer, sizeof buffer, 0) > 0) { }
                readPath();
            });
        } else {
            qCWarning(lcNetwork) << "rtnetlink: cannot listen for route changes:" << std::strerror(errno);
            ::close(m_netlink);
            // Marks the descriptor as gone, so the destructor does not close it a second time.
            m_netlink = -1;
        }
    } else {
        qCWarning(lcNetwork) << "rtnetlink: no socket:" << std::strerror(errno);
    }
    // Runs whether or not the socket could be set up, so there is a first answer in either case.
    readPath();
}

// Looks for a default route, IPv4 before IPv6, and reports the interface that carries it. Only
// without one does it look at the interfaces that are up. It emits pathChanged exactly once per
// call.
void SysfsNetworkBackend::readPath()
{
    auto kindOf = [this](const QString &iface) {
        const QString base = m_sysRoot + QStringLiteral("/class/net/") + iface;
        if (QFile::exists(base + QStringLiteral("/wireless")) || QFile::exists(base + QStringLiteral("/phy80211")))
            return NetKind::Wifi;
        // Type 1 is the kernel's number for Ethernet framing, which bridges and other virtual
        // interfaces report too. The "device" entry exists only with hardware behind the
        // interface, so the virtual ones end up as Other.
        if (readText(base + QStringLiteral("/type")) == QLatin1String("1")
            && QFile::exists(base + QStringLiteral("/device")))
            return NetKind::Ethernet;
        return NetKind::Other;
    };

    QString routeIface;
    // IPv4: "Iface Destination Gateway Flags ..."; the default route has destination 0 and is up.
    const auto v4 = readText(m_procRoot + QStringLiteral("/net/route")).split(QLatin1Char('\n'));
    for (const QString &line : v4) {
        const auto f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Flags are hexadecimal and bit 0 means the route is up: "0003" passes, "0002" does not.
        // The header line fails the destination test, and the first match wins.
        if (f.size() >= 4 && f[1] == QLatin1String("00000000") && (f[3].toUInt(nullptr, 16) & 1u)) {
            routeIface = f[0];
            break;
        }
    }
    if (routeIface.isEmpty()) {
        // IPv6: destination, prefix length, …, device last; ::/0 is the default route.
        const auto v6 = readText(m_procRoot + QStringLiteral("/net/ipv6_route")).split(QLatin1Char('\n'));
        for (const QString &line : v6) {
            const auto f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            // The address is 32 hexadecimal digits without colons. Routes on lo are left out
            // because the kernel lists unreachable default entries there, which lead nowhere.
            if (f.size() >= 10 && f[0] == QString(32, QLatin1Char('0')) && f[1] == QLatin1String("00")
                && f.last() != QLatin1String("lo")) {
                routeIface = f.last();
                break;
            }
        }
    }
    if (!routeIface.isEmpty()) {
        Q_EMIT pathChanged(true, kindOf(routeIface));
        return;
    }
    // No way out; an interface that is up still tells the kind.
    NetKind kind = NetKind::None;
    const auto ifaces
        = QDir(m_sysRoot + QStringLiteral("/class/net")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &iface : ifaces) {
        if (readText(m_sysRoot + QStringLiteral("/class/net/") + iface + QStringLiteral("/operstate"))
            != QLatin1String("up"))
            continue;
        // Wi-Fi wins over Ethernet in whatever order they come: eth0 sets Ethernet and wlan0 then
        // replaces it, while the reverse order leaves Wi-Fi in place. Other kinds are ignored, so
        // with only those up the result is None.
        const NetKind k = kindOf(iface);
        if (k == NetKind::Wifi)
            kind = NetKind::Wifi;
        else if (k == NetKind::Ethernet && kind == NetKind::None)
            kind = NetKind::Ethernet;
    }
    Q_EMIT pathChanged(false, kind);
}

// With several Wi-Fi interfaces the first by name is taken, so repeated readings speak of the same
// one.
std::optional<QString> SysfsNetworkBackend::wifiInterface() const
{
    const QString dir = m_sysRoot + QStringLiteral("/class/net/");
    const auto ifaces = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &iface : ifaces) {
        if (QFile::exists(dir + iface + QStringLiteral("/wireless"))
            || QFile::exists(dir + iface + QStringLiteral("/phy80211")))
            return iface;
    }
    return std::nullopt;
}

// Takes the whole reading from files within the call, so it needs no tickets, and emits wifiRead
// once. The network's name is not filled in here.
void SysfsNetworkBackend::refreshWifi()
{
    WifiReading r;
    r.interface = wifiInterface();
    if (!r.interface) {
        Q_EMIT wifiRead(r);
        return;
    }
    // Powered unless a Wi-Fi radio switch is blocked; a driver without rfkill is always on.
    r.powered = true;
    const QString dir = m_sysRoot + QStringLiteral("/class/rfkill/");
    const auto switches = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    bool sawWlan = false, anyOn = false;
    for (const QString &s : switches) {
        if (readText(dir + s + QStringLiteral("/type")) != QLatin1String("wlan"))
            continue;
        sawWlan = true;
        // One radio with neither a software nor a hardware block is enough. With one switch at
        // soft 1 and another at 0 and 0, Wi-Fi counts as powered. A file that cannot be read gives
        // an empty text and counts as blocked.
        if (readText(dir + s + QStringLiteral("/soft")) == QLatin1String("0")
            && readText(dir + s + QStringLiteral("/hard")) == QLatin1String("0"))
            anyOn = true;
    }
    if (sawWlan)
        r.powered = anyOn;
    r.rssi
        = NetworkRules::wirelessLevel(readText(m_procRoot + QStringLiteral("/net/wireless")), *r.interface).value_or(0);
    Q_EMIT wifiRead(r);
}

// Writes a single event to the rfkill device and signals the outcome before returning. It sets the
// software block only; a hardware switch stays as the user left it.
void SysfsNetworkBackend::setWifi(bool on)
{
    rfkill_event event = {};
    event.type = RFKILL_TYPE_WLAN;
    // Applies to all radios of the given type, so no device index has to be filled in.
    event.op = RFKILL_OP_CHANGE_ALL;
    event.soft = on ? 0 : 1;
    const int fd = ::open(QFile::encodeName(m_rfkillDevice).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Copied at once, since the logging that follows may change errno.
        const int err = errno;
        qCWarning(lcNetwork) << "rfkill: cannot open" << m_rfkillDevice << ':' << std::strerror(err);
        Q_EMIT wifiSwitchFailed(QString::fromLocal8Bit(std::strerror(err)));
        return;
    }
    const ssize_t n = ::write(fd, &event, sizeof event);
    // Saved before close, which can overwrite it; the value is used only when the write failed.
    const int err = errno;
    ::close(fd);
    if (n < 0) {
        qCWarning(lcNetwork) << "rfkill: cannot switch Wi-Fi:" << std::strerror(err);
        Q_EMIT wifiSwitchFailed(QString::fromLocal8Bit(std::strerror(err)));
    } else {
        Q_EMIT wifiSwitched(on);
    }
}
