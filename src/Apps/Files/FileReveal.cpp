/*
 * Asks the desktop's file manager over D-Bus to select an entry, and hands the parent folder to
 * the caller's opener when that fails. Without a bus the opener runs before reveal() returns;
 * after a failed call it runs later, from the event loop.
 */
#include "FileReveal.h"

#include "FilesRules.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>

namespace FileReveal {

void openWithHost(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void reveal(const QString &path, const Opener &open)
{
    // A path without a parent folder stands in for itself.
    const QString parent = FilesRules::parentFolder(path).value_or(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open(QUrl::fromLocalFile(parent));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) } << QString();
    // No reply within 5000 ms counts as an error and leads to the fallback. The application owns
    // the watcher, so the caller need not outlive the call.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, open, parent] {
        if (QDBusPendingReply<>(*watcher).isError())
            open(QUrl::fromLocalFile(parent));
        watcher->deleteLater();
    });
}

} // namespace FileReveal
