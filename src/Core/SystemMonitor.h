/*
 * Declares the object that mirrors the host's battery and network state for QML and C++, with the
 * rules that word it. The properties are read-only: refresh calls and backend signals lead to the
 * private apply functions, which write the fields through publish(). Labels, symbols and bars are
 * computed at each read and announced by networkChanged or batteryChanged. The constructor takes a
 * Host that says where readings come from and notices go; shared() uses its defaults, and create()
 * gives QML that same instance.
 */
#pragma once

#include "NetworkBackend.h"
#include "PowerSupply.h"

#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

// Battery, power source, network path and Wi-Fi of the host.
class SystemMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY hasBatteryChanged)
    Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY batteryLevelChanged)
    Q_PROPERTY(bool isCharging READ isCharging NOTIFY isChargingChanged)
    Q_PROPERTY(bool onAC READ onAC NOTIFY onACChanged)
    Q_PROPERTY(bool netConnected READ netConnected NOTIFY netConnectedChanged)
    Q_PROPERTY(NetType netType READ netType NOTIFY netTypeChanged)
    Q_PROPERTY(bool wifiPowered READ wifiPowered NOTIFY wifiPoweredChanged)
    Q_PROPERTY(int wifiRSSI READ wifiRSSI NOTIFY wifiRSSIChanged)
    Q_PROPERTY(QString wifiSSID READ wifiSSIDText NOTIFY wifiSSIDChanged)
    Q_PROPERTY(QString wifiInterface READ wifiInterfaceText NOTIFY wifiInterfaceChanged)
    Q_PROPERTY(QString networkLabel READ networkLabel NOTIFY networkChanged)
    Q_PROPERTY(QString networkSymbol READ networkSymbol NOTIFY networkChanged)
    Q_PROPERTY(QString batterySymbol READ batterySymbol NOTIFY batteryChanged)
    Q_PROPERTY(double wifiBars READ wifiBars NOTIFY networkChanged)
public:
    enum NetType { Wifi, Ethernet, Other, None };
    Q_ENUM(NetType)

    using Notify
        = std::function<void(const QString &title, const QString &message, const QString &symbol, const QColor &tint)>;
    // Each default points at the running system; a caller can replace any of them, for instance to
    // read from another directory tree.
    struct Host
    {
        QString sysRoot = QStringLiteral("/sys");
        QString procRoot = QStringLiteral("/proc");
        QString rfkillDevice = QStringLiteral("/dev/rfkill");
        QDBusConnection bus = QDBusConnection::systemBus();
        Notify notify; // KeloSystem::shared().post when empty
    };

    // The first battery reading is fetched off thread, so the getters may still return the
    // defaults afterwards; batteryRefreshed tells when it has been applied.
    explicit SystemMonitor(Host host, QObject *parent = nullptr);
    static SystemMonitor &shared();
    static SystemMonitor *create(QQmlEngine *, QJSEngine *);

    // Milliseconds between two polls of battery and Wi-Fi, here 10 seconds.
    static constexpr int kRefreshMs = 10000;

    bool hasBattery() const { return m_hasBattery; }
    int batteryLevel() const { return m_batteryLevel; }
    bool isCharging() const { return m_isCharging; }
    bool onAC() const { return m_onAC; }
    bool netConnected() const { return m_netConnected; }
    NetType netType() const { return m_netType; }
    bool wifiPowered() const { return m_wifiPowered; }
    int wifiRSSI() const { return m_wifiRSSI; }
    // An empty optional means that no SSID is known, which networkLabel() words differently from a
    // name.
    std::optional<QString> wifiSSID() const { return m_wifiSSID; }
    std::optional<QString> wifiInterface() const { return m_wifiInterface; }
    // The QML properties need a plain string, so an unknown value reads as an empty one.
    QString wifiSSIDText() const { return m_wifiSSID.value_or(QString()); }
    QString wifiInterfaceText() const { return m_wifiInterface.value_or(QString()); }

    QString networkLabel() const;
    QString networkSymbol() const;
    QString batterySymbol() const;
    double wifiBars() const;

    // Returns before the reading is in; wait for batteryRefreshed. A call during a pending reading
    // starts no second one.
    Q_INVOKABLE void refreshBattery();
    Q_INVOKABLE void refreshWiFi();
    // Only a request: wifiPowered changes when the backend confirms it or a later reading shows
    // it.
    Q_INVOKABLE void setWiFi(bool on);
    // Which backend watches the network: "NetworkManager" or "sysfs".
    QString networkBackendName() const { return m_backendName; }

Q_SIGNALS:
    void hasBatteryChanged();
    void batteryLevelChanged();
    void isChargingChanged();
    void onACChanged();
    void netConnectedChanged();
    void netTypeChanged();
    void wifiPoweredChanged();
    void wifiRSSIChanged();
    void wifiSSIDChanged();
    void wifiInterfaceChanged();
    // Emitted once per changed field, so a reading with a new signal strength and a new SSID emits
    // it twice.
    void networkChanged();
    // Does not follow onAC, which batterySymbol() does not use.
    void batteryChanged();
    // A Wi-Fi reading has been published (for whoever waits on one).
    void wifiRefreshed();
    // A battery reading has been published.
    void batteryRefreshed();

private:
    void applyBattery(const PowerReading &reading);
    void useBackend(std::unique_ptr<NetworkBackend> backend, const QString &name);
    void applyPath(bool connected, NetType type);
    void applyWifi(const WifiReading &reading);
    void post(const QString &title, const QString &message, const QString &symbol, const QColor &tint);
    // Defined in the source file, so it can be used only there.
    template <class T> void publish(T &field, const T &value, void (SystemMonitor::*signal)());

    // Kept after construction because the fallback backend and each battery reading still take
    // their paths from it.
    Host m_host;
    std::unique_ptr<NetworkBackend> m_backend;
    QString m_backendName;
    bool m_hasBattery = false;
    // This and m_onAC start at the values of a full, plugged-in machine until a reading replaces
    // them.
    int m_batteryLevel = 100;
    bool m_isCharging = false;
    bool m_onAC = true;
    bool m_netConnected = false;
    NetType m_netType = None;
    bool m_wifiPowered = false;
    int m_wifiRSSI = 0;
    std::optional<QString> m_wifiSSID;
    std::optional<QString> m_wifiInterface;
    // This and m_batteryReadOnce hold back notices, for path and battery respectively, while there
    // is no earlier state to compare with.
    bool m_didInitialRead = false;
    bool m_batteryReadPending = false;
    bool m_batteryReadOnce = false;
};

// The rules that turn the readings into what the menu bar and the control center show.
namespace SystemRules {
// These rules depend on their arguments alone, so they can be called without a monitor.
QString networkLabel(SystemMonitor::NetType type, const std::optional<QString> &ssid, bool wifiPowered);
QString networkSymbol(SystemMonitor::NetType type, bool wifiPowered);
QString batterySymbol(bool hasBattery, bool charging, int level);
double wifiBars(SystemMonitor::NetType type, int rssi);
}
