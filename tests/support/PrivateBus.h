#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>
#include <QUuid>
#include <memory>
#include <vector>

// A dbus-daemon of the test's own, and the helper services started on it; all stop with the object.
class PrivateBus
{
public:
    PrivateBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments(
            { QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork") });
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000))
            return;
        while (m_address.isEmpty() && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (auto &p : m_services) {
            p->terminate();
            p->waitForFinished(3000);
        }
        for (const QString &name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    bool isValid() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // A fresh client connection of its own (each can own names of its own).
    QDBusConnection connect()
    {
        const QString name = QUuid::createUuid().toString();
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Starts program with this bus as both session and system bus.
    QProcess *spawn(const QString &program, const QStringList &args)
    {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, args);
        m_services.push_back(std::move(p));
        return m_services.back().get();
    }

    bool waitForName(QDBusConnection &bus, const QString &name, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (bus.interface()->isServiceRegistered(name))
                return true;
            QTest::qWait(20); // waiting on another process coming up, not on a timer of ours
        }
        return false;
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
    std::vector<std::unique_ptr<QProcess>> m_services;
};

struct PostedNotice
{
    QString title, message, symbol;
    QColor tint;
};
