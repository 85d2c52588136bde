#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <functional>
#include <optional>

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

// The a{sv} of a GetAll reply; absent for an error and for a reply of any other shape. Any program on
// the bus can answer in our place, and reading a map of other types (a{ss}, a{iv}) as a{sv} takes the
// reader down, so the signature is checked before anything is read.
std::optional<QVariantMap> propertyMap(const QDBusMessage &reply);
// A value nested in a variant (an a{sv} inside a{sv}) as a plain map; absent when it is anything else.
std::optional<QVariantMap> nestedMap(const QVariant &value);
// The same for an array of strings (as) and of object paths (ao).
std::optional<QStringList> stringList(const QVariant &value);
std::optional<QList<QDBusObjectPath>> objectPaths(const QVariant &value);

} // namespace DBusCall
