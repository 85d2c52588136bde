#pragma once

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QString>
#include <QtDebug>

// NetworkManager on a private bus: python3-dbusmock's template (run with Debian's own Python, where
// the module is installed), with one Wi-Fi device.
namespace MockNetworkManager {

inline QString service()
{
    return QStringLiteral("org.freedesktop.NetworkManager");
}
inline QString managerPath()
{
    return QStringLiteral("/org/freedesktop/NetworkManager");
}

// Starts the service with a switched-on Wi-Fi device, wlan0, and waits until it is on the bus. The
// device's object path in *device when given; null when it did not come up.
inline QProcess *start(PrivateBus &bus, QDBusConnection &control, QString *device = nullptr)
{
    QProcess *nm = bus.spawn(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
            QStringLiteral("networkmanager") });
    if (!bus.waitForName(control, service()))
        return nullptr;
    QDBusInterface mock(service(), managerPath(), QStringLiteral("org.freedesktop.DBus.Mock"), control);
    QDBusReply<QString> dev
        = mock.call(QStringLiteral("AddWiFiDevice"), QStringLiteral("mock_WiFi"), QStringLiteral("wlan0"), 100u);
    if (!dev.isValid()) {
        qWarning() << dev.error().message();
        return nullptr;
    }
    if (device)
        *device = dev.value();
    return nm;
}

// The same, connected through the device to an access point "Maison" at a strength of 82, with
// Wi-Fi as the primary connection.
inline QProcess *startConnected(PrivateBus &bus, QDBusConnection &control)
{
    QString device;
    QProcess *nm = start(bus, control, &device);
    if (!nm)
        return nullptr;
    QDBusInterface mock(service(), managerPath(), QStringLiteral("org.freedesktop.DBus.Mock"), control);
    QDBusReply<QString> ap
        = mock.call(QStringLiteral("AddAccessPoint"), device, QStringLiteral("Mock_AP"), QStringLiteral("Maison"),
            QStringLiteral("00:11:22:33:44:55"), 2u, 2425u, 5400u, QVariant::fromValue(uchar(82)), 1u);
    if (!ap.isValid()) {
        qWarning() << ap.error().message();
        return nullptr;
    }
    // The template's device has no associated access point; give it one.
    QDBusInterface devMock(service(), device, QStringLiteral("org.freedesktop.DBus.Mock"), control);
    QDBusMessage r = devMock.call(QStringLiteral("AddProperty"),
        QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless"), QStringLiteral("ActiveAccessPoint"),
        QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(ap.value())))));
    if (r.type() != QDBusMessage::ReplyMessage) {
        qWarning() << r.errorMessage();
        return nullptr;
    }
    r = mock.call(QStringLiteral("AddProperty"), service(), QStringLiteral("PrimaryConnectionType"),
        QVariant::fromValue(QDBusVariant(QStringLiteral("802-11-wireless"))));
    if (r.type() != QDBusMessage::ReplyMessage) {
        qWarning() << r.errorMessage();
        return nullptr;
    }
    return nm;
}

} // namespace MockNetworkManager
