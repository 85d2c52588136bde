#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <functional>

namespace DBusCall {

// Sends msg without waiting and hands the reply (or the error message) to done on the GUI thread.
// done never runs after context is destroyed.
inline void send(const QDBusConnection &bus, const QDBusMessage &msg, QObject *context,
    std::function<void(const QDBusMessage &)> done, int timeoutMs = 2000)
{
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->reply());
    });
}

inline QDBusMessage getAll(const QString &service, const QString &path, const QString &interface)
{
    auto msg = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    msg << interface;
    return msg;
}

// The a{sv} of a GetAll reply; empty for an error.
QVariantMap propertyMap(const QDBusMessage &reply);
// A value nested in a variant (an a{sv} inside a{sv}) as a plain map.
QVariantMap nestedMap(const QVariant &value);

} // namespace DBusCall
