/*
 * Keeps the battery and network state of the host in properties and posts a notice when something
 * notable changes. Battery readings are polled on a timer and fetched off the GUI thread; network
 * readings arrive as signals of a backend, first the NetworkManager one and, if that reports
 * itself unavailable, the sysfs one. The apply functions compare a reading with the fields, which
 * still hold the previous state, and publish() then stores and announces each change. The
 * SystemRules functions derive labels and symbols from the fields.
 */
#include "SystemMonitor.h"

#include "OffThread.h"

#include "KeloSystem.h"
#include "Scheduler.h"
#include "SystemColors.h"

#include <QJSEngine>

namespace SystemRules {

// Wi-Fi without a known SSID gets a general label. None leaves the switch, and the radio's power
// then decides between "not connected" and "Wi-Fi off".
QString networkLabel(SystemMonitor::NetType type, const std::optional<QString> &ssid, bool wifiPowered)
{
    switch (type) {
    case SystemMonitor::Wifi: return ssid ? *ssid : QStringLiteral("Wi-Fi connecté");
    case SystemMonitor::Ethernet: return QStringLiteral("Ethernet");
    case SystemMonitor::Other: return QStringLiteral("Connecté");
    case SystemMonitor::None: break;
    }
    return wifiPowered ? QStringLiteral("Non connecté") : QStringLiteral("Wi-Fi désactivé");
}

QString networkSymbol(SystemMonitor::NetType type, bool wifiPowered)
{
    switch (type) {
    case SystemMonitor::Wifi: return QStringLiteral("wifi");
    case SystemMonitor::Ethernet: return QStringLiteral("cable.connector");
    case SystemMonitor::Other: return QStringLiteral("network");
    case SystemMonitor::None: break;
    }
    return wifiPowered ? QStringLiteral("wifi.exclamationmark") : QStringLiteral("wifi.slash");
}

// The order of the tests is the priority: a missing battery hides charging, and charging hides the
// level. The limits lie about halfway between the named steps: 88 shows 100, 87 shows 75, 62 shows
// 50, 37 shows 25 and 12 shows 0.
QString batterySymbol(bool hasBattery, bool charging, int level)
{
    if (!hasBattery)
        return QStringLiteral("powerplug.fill");
    if (charging)
        return QStringLiteral("battery.100percent.bolt");
    if (level > 87)
        return QStringLiteral("battery.100");
    if (level > 62)
        return QStringLiteral("battery.75");
    if (level > 37)
        return QStringLiteral("battery.50");
    if (level >= 13)
        return QStringLiteral("battery.25");
    return QStringLiteral("battery.0");
}

// Returns a fraction, not a count. On Wi-Fi -60 gives 1.0, -61 gives 0.66 and -73 gives 0.33; a
// positive value also gives 0.33, so a Wi-Fi link never shows as empty.
double wifiBars(SystemMonitor::NetType type, int rssi)
{
    if (type != SystemMonitor::Wifi)
        return 0;
    if (rssi >= -60 && rssi <= 0)
        return 1.0;
    if (rssi >= -72 && rssi <= -61)
        return 0.66;
    return 0.33;
}

} // namespace SystemRules

namespace {
// Maps by name, so the two enums need not number their cases alike.
SystemMonitor::NetType fromKind(NetKind k)
{
    switch (k) {
    case NetKind::Wifi: return SystemMonitor::Wifi;
    case NetKind::Ethernet: return SystemMonitor::Ethernet;
    case NetKind::Other: return SystemMonitor::Other;
    case NetKind::None: break;
    }
    return SystemMonitor::None;
}
const QColor kWifiTint(90, 200, 250);
} // namespace

SystemMonitor::SystemMonitor(Host host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    // The computed properties have no field of their own and notify through these combined
    // signals. A rule that comes to depend on another field needs that field's signal in the list,
    // or its views go stale.
    for (auto signal : { &SystemMonitor::netTypeChanged, &SystemMonitor::wifiSSIDChanged,
             &SystemMonitor::wifiPoweredChanged, &SystemMonitor::wifiRSSIChanged })
        connect(this, signal, this, &SystemMonitor::networkChanged);
    for (auto signal :
        { &SystemMonitor::hasBatteryChanged, &SystemMonitor::isChargingChanged, &SystemMonitor::batteryLevelChanged })
        connect(this, signal, this, &SystemMonitor::batteryChanged);

    // Must come before refreshWiFi(), which uses m_backend unchecked.
    useBackend(std::make_unique<NmNetworkBackend>(m_host.bus, m_host.procRoot), QStringLiteral("NetworkManager"));
    refreshBattery();
    refreshWiFi();
    // Until this is set, applyPath() updates the fields but posts no notice.
    m_didInitialRead = true;
    m_backend->start();
    Scheduler::instance().every(kRefreshMs, this, [this] {
        refreshBattery();
        refreshWiFi();
    });
}

// Installs and connects a backend but does not start it; that is left to the caller.
void SystemMonitor::useBackend(std::unique_ptr<NetworkBackend> backend, const QString &name)
{
    // release() empties the pointer, so the assignment below does not delete the old backend on
    // the spot.
    if (m_backend)
        m_backend.release()->deleteLater(); // it may be inside one of its own signals now
    m_backend = std::move(backend);
    m_backendName = name;
    NetworkBackend *b = m_backend.get();
    connect(b, &NetworkBackend::pathChanged, this,
        [this](bool connected, NetKind kind) { applyPath(connected, fromKind(kind)); });
    connect(b, &NetworkBackend::wifiRead, this, &SystemMonitor::applyWifi);
    // The new power state is published at once, without waiting for the next reading.
    connect(b, &NetworkBackend::wifiSwitched, this, [this](bool on) {
        publish(m_wifiPowered, on, &SystemMonitor::wifiPoweredChanged);
        post(QStringLiteral("Wi-Fi"), on ? QStringLiteral("Wi-Fi activé") : QStringLiteral("Wi-Fi désactivé"),
            on ? QStringLiteral("wifi") : QStringLiteral("wifi.slash"), kWifiTint);
    });
    connect(b, &NetworkBackend::wifiSwitchFailed, this, [this](const QString &error) {
        post(QStringLiteral("Wi-Fi"), QStringLiteral("Impossible de changer l'état : ") + error,
            QStringLiteral("exclamationmark.triangle.fill"), SystemColors::orange());
    });
    // Only the first backend has a fallback, so the swap happens once at most. The replacement
    // needs its own start() and Wi-Fi reading.
    if (name == QLatin1String("NetworkManager")) {
        connect(b, &NetworkBackend::unavailable, this, [this] {
            qCDebug(lcNetwork) << "NetworkManager is absent: the path comes from netlink and sysfs";
            useBackend(std::make_unique<SysfsNetworkBackend>(m_host.sysRoot, m_host.procRoot, m_host.rfkillDevice),
                QStringLiteral("sysfs"));
            m_backend->start();
            refreshWiFi();
        });
    }
}

SystemMonitor &SystemMonitor::shared()
{
    // Never deleted, so no destructor runs during program exit.
    static auto *instance = new SystemMonitor(Host {});
    return *instance;
}

SystemMonitor *SystemMonitor::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take ownership and delete the instance that C++ code
    // shares.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

// Stores before it emits, so a handler that reads the property sees the new value. An equal value
// emits nothing, which keeps the regular polling from waking the views.
template <class T> void SystemMonitor::publish(T &field, const T &value, void (SystemMonitor::*signal)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*signal)();
}

void SystemMonitor::post(const QString &title, const QString &message, const QString &symbol, const QColor &tint)
{
    if (m_host.notify)
        m_host.notify(title, message, symbol, tint);
    else
        KeloSystem::shared().post(title, message, symbol, tint);
}

QString SystemMonitor::networkLabel() const
{
    return SystemRules::networkLabel(m_netType, m_wifiSSID, m_wifiPowered);
}
QString SystemMonitor::networkSymbol() const
{
    return SystemRules::networkSymbol(m_netType, m_wifiPowered);
}
QString SystemMonitor::batterySymbol() const
{
    return SystemRules::batterySymbol(m_hasBattery, m_isCharging, m_batteryLevel);
}
double SystemMonitor::wifiBars() const
{
    return SystemRules::wifiBars(m_netType, m_wifiRSSI);
}

void SystemMonitor::refreshBattery()
{
    // The battery's sysfs files are answered by the firmware, which can take its time: read them off
    // the GUI thread, one reading at a time.
    if (m_batteryReadPending)
        return;
    // A request made while a reading is under way is dropped, not queued; the callback below
    // clears the flag.
    m_batteryReadPending = true;
    // The root path is captured by copy, so the worker uses no member of this object.
    runOffThread(
        this, [root = m_host.sysRoot] { return PowerSupply::read(root); },
        [this](PowerReading reading) {
            m_batteryReadPending = false;
            // Must run before m_batteryReadOnce is set: the first reading then fills the fields
            // silently. Otherwise a start on battery at 15 % would be compared with the defaults,
            // mains power and 100 %, and post two notices.
            applyBattery(reading);
            m_batteryReadOnce = true;
            Q_EMIT batteryRefreshed();
        });
}

void SystemMonitor::applyBattery(const PowerReading &r)
{
    // An unavailable reading only withdraws the battery; level, charging and power source keep
    // their last values.
    if (!r.available) {
        publish(m_hasBattery, false, &SystemMonitor::hasBatteryChanged);
        return;
    }
    if (r.hasBattery) {
        // Decided against what was shown before this reading.
        if (m_batteryReadOnce) {
            const QString level = QString::number(r.level);
            if (r.onAC != m_onAC) {
                if (r.onAC)
                    post(QStringLiteral("Alimentation connectée"), QStringLiteral("Batterie à %1 %").arg(level),
                        QStringLiteral("bolt.fill"), SystemColors::green());
                else
                    post(QStringLiteral("Sur batterie"), QStringLiteral("Batterie à %1 %").arg(level),
                        QStringLiteral("battery.75"), SystemColors::yellow());
            }
            // Fires on the crossing only: 21 to 20 posts, 20 to 19 does not, and a jump from 30 to
            // 15 posts once. The level must be seen at 21 or more before it can post again.
            if (r.level <= 20 && !r.onAC && m_batteryLevel >= 21)
                post(QStringLiteral("Batterie faible"),
                    QStringLiteral("Il reste %1 %. Branchez votre ordinateur.").arg(level),
                    QStringLiteral("battery.25"), SystemColors::red());
        }
        publish(m_batteryLevel, r.level, &SystemMonitor::batteryLevelChanged);
        publish(m_isCharging, r.charging, &SystemMonitor::isChargingChanged);
        publish(m_onAC, r.onAC, &SystemMonitor::onACChanged);
    }
    // Published last, so whoever reacts to a battery appearing finds its level and charging state
    // already set.
    publish(m_hasBattery, r.hasBattery, &SystemMonitor::hasBatteryChanged);
    if (!r.hasBattery)
        publish(m_onAC, r.onAC, &SystemMonitor::onACChanged);
}

void SystemMonitor::refreshWiFi()
{
    m_backend->refreshWifi();
}

void SystemMonitor::applyWifi(const WifiReading &reading)
{
    // Without an interface the SSID and signal strength keep their last values; only power and
    // interface are cleared.
    if (!reading.interface) {
        publish(m_wifiPowered, false, &SystemMonitor::wifiPoweredChanged);
        // The empty optional is spelled out because publish() deduces T from both arguments, which
        // std::nullopt would not allow.
        publish(m_wifiInterface, std::optional<QString>(), &SystemMonitor::wifiInterfaceChanged);
    } else {
        publish(m_wifiInterface, reading.interface, &SystemMonitor::wifiInterfaceChanged);
        publish(m_wifiPowered, reading.powered, &SystemMonitor::wifiPoweredChanged);
        publish(m_wifiRSSI, reading.rssi, &SystemMonitor::wifiRSSIChanged);
        publish(m_wifiSSID, reading.ssid, &SystemMonitor::wifiSSIDChanged);
    }
    // Emitted even when no value changed, so a waiting caller gets its answer.
    Q_EMIT wifiRefreshed();
}

void SystemMonitor::setWiFi(bool on)
{
    // Also drops requests made before a reading has reported an interface.
    if (!m_wifiInterface)
        return;
    m_backend->setWifi(on);
}

void SystemMonitor::applyPath(bool connected, NetType type)
{
    // Saved before publish() overwrites it, for the comparison below.
    const bool was = m_netConnected;
    publish(m_netConnected, connected, &SystemMonitor::netConnectedChanged);
    publish(m_netType, type, &SystemMonitor::netTypeChanged);
    refreshWiFi();
    // Only going on or off line is announced: a move from Wi-Fi to Ethernet while connected
    // changes the type without a notice.
    if (connected == was || !m_didInitialRead)
        return;
    if (connected)
        post(QStringLiteral("Connecté"),
            type == Wifi ? QStringLiteral("Réseau Wi-Fi disponible") : QStringLiteral("Connexion réseau rétablie"),
            QStringLiteral("wifi"), SystemColors::green());
    else
        post(QStringLiteral("Hors ligne"), QStringLiteral("Aucune connexion réseau"), QStringLiteral("wifi.slash"),
            SystemColors::orange());
}
