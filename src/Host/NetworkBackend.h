#pragma once

#include "KeloLogging.h"

#include "CommandEpoch.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

// The kinds of network path the desktop tells apart.
enum class NetKind { Wifi, Ethernet, Other, None };

struct WifiReading
{
    std::optional<QString> interface; // absent: the host has no Wi-Fi interface
    bool powered = false;
    int rssi = 0; // dBm
    std::optional<QString> ssid;
};

namespace NetworkRules {
// NetworkManager gives a signal quality in percent; its own mapping from dBm is linear between
// -100 and -40 dBm. This inverts it, rounding half away from zero.
int dbmFromStrength(int percent);
// The "level" column of /proc/net/wireless for one interface ("-56." → -56).
std::optional<int> wirelessLevel(const QString &procNetWireless, const QString &interface);
// An SSID is raw bytes; shown as UTF-8 with invalid sequences replaced, absent when empty.
std::optional<QString> ssidText(const QByteArray &raw);
NetKind kindFromConnectionType(const QString &type, bool connected);
}

// The host's network path and Wi-Fi radio. Readings and outcomes arrive as signals on the GUI
// thread; no method waits for the host.
class NetworkBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Begins watching the path; pathChanged follows once the first reading is in.
    virtual void start() = 0;
    virtual void refreshWifi() = 0;
    virtual void setWifi(bool on) = 0;

Q_SIGNALS:
    void pathChanged(bool connected, NetKind kind);
    void wifiRead(const WifiReading &reading);
    void wifiSwitched(bool on);
    void wifiSwitchFailed(const QString &error);
    // The service behind this backend is not on the host; the owner may use another backend.
    void unavailable();
};

// NetworkManager on the given bus (the system bus in the desktop, a private one in tests).
class NmNetworkBackend final : public NetworkBackend
{
    Q_OBJECT
public:
    NmNetworkBackend(QDBusConnection bus, QString procRoot, QObject *parent = nullptr);
    void start() override;
    void refreshWifi() override;
    void setWifi(bool on) override;

private Q_SLOTS:
    void onManagerChanged();

private:
    void findWifiDevice(QStringList devices, std::function<void(QString path, QString iface)> done);
    void readAccessPoint(const QString &apPath, WifiReading reading, CommandEpoch::Ticket asked);
    // Hands on a reading that still speaks for the radio, else asks again once no switch is under way.
    void deliverWifi(const WifiReading &reading, CommandEpoch::Ticket asked);
    QDBusConnection m_bus;
    QString m_procRoot;
    bool m_pathPending = false;
    bool m_pathDirty = false;
    CommandEpoch m_wifiSwitches;
    bool m_wifiReadAgain = false;
};

// Without NetworkManager: the default route and the link kinds from procfs/sysfs, kept current by
// rtnetlink; Wi-Fi power from rfkill.
class SysfsNetworkBackend final : public NetworkBackend
{
    Q_OBJECT
public:
    SysfsNetworkBackend(QString sysRoot, QString procRoot, QString rfkillDevice, QObject *parent = nullptr);
    ~SysfsNetworkBackend() override;
    void start() override;
    void refreshWifi() override;
    void setWifi(bool on) override;
    // Re-reads the path now (also run on each netlink message).
    void readPath();

private:
    std::optional<QString> wifiInterface() const;
    QString m_sysRoot, m_procRoot, m_rfkillDevice;
    int m_netlink = -1;
};
