#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <tuple>

// systemd-logind as far as the backlight goes, on a bus the test owns: it hands every caller one
// session and sets a backlight under a fixture sysfs root the way logind does, by writing its
// `brightness` file. It can refuse the session or the change, as logind does for a remote session.
class FakeLogind final : public QDBusVirtualObject
{
public:
    static constexpr const char *kService = "org.freedesktop.login1";
    static constexpr const char *kRoot = "/org/freedesktop/login1";
    static constexpr const char *kSession = "/org/freedesktop/login1/session/_31";

    // Serves on bus, which must be a connection of its own (it takes logind's name).
    FakeLogind(QDBusConnection bus, QString sysRoot)
        : m_bus(std::move(bus))
        , m_sysRoot(std::move(sysRoot))
    {
        m_registered = m_bus.registerVirtualObject(QLatin1String(kRoot), this, QDBusConnection::SubPath)
            && m_bus.registerService(QLatin1String(kService));
    }
    ~FakeLogind() override
    {
        m_bus.unregisterService(QLatin1String(kService));
        m_bus.unregisterObject(QLatin1String(kRoot), QDBusConnection::UnregisterTree);
    }
    bool isRegistered() const { return m_registered; }

    bool refuseSession = false; // no session for this process
    bool refuseBrightness = false; // the session may not set the backlight
    // Each SetBrightness asked: subsystem, device, raw value.
    QList<std::tuple<QString, QString, uint>> sets;

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        if (message.path() == QLatin1String(kRoot)
            && (member == QLatin1String("GetSession") || member == QLatin1String("GetSessionByPID"))) {
            if (refuseSession)
                return connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.login1.NoSessionForPID"), QStringLiteral("no session")));
            return connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kSession))));
        }
        if (message.path() == QLatin1String(kSession) && member == QLatin1String("SetBrightness")
            && message.signature() == QLatin1String("ssu")) {
            const QVariantList args = message.arguments();
            const QString subsystem = args.at(0).toString(), device = args.at(1).toString();
            const uint raw = args.at(2).toUInt();
            sets.append({ subsystem, device, raw });
            if (refuseBrightness || !write(subsystem, device, raw))
                return connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("not allowed")));
            return connection.send(message.createReply());
        }
        return connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), QStringLiteral("not in this fake")));
    }

private:
    bool write(const QString &subsystem, const QString &device, uint raw) const
    {
        // logind's own checks: a known subsystem and a plain device name.
        if (subsystem != QLatin1String("backlight") || device.isEmpty() || device.contains(QLatin1Char('/')))
            return false;
        QFile f(QDir(m_sysRoot).filePath(QStringLiteral("class/%1/%2/brightness").arg(subsystem, device)));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray::number(raw)) > 0;
    }

    QDBusConnection m_bus;
    QString m_sysRoot;
    bool m_registered = false;
};
