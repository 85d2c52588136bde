/*
 * Opens URLs through a handler and asks the session bus's file manager to show a file. Without a
 * bus, or when that call comes back as an error, reveal opens the enclosing folder through open,
 * so an injected handler sees the fallback too. Paths stay bytes until fileUrl turns them into a
 * URL. open reports its result at once, while reveal returns before the file manager has answered.
 */
#include "HostOpener.h"

#include "KeloLogging.h"

#include "DBusCall.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>

namespace {
// A file manager that is started by the bus on demand takes a moment to answer.
constexpr int kShowItemsTimeoutMs = 5000;
} // namespace

HostOpener::HostOpener(QObject *parent)
    : HostOpener(QDBusConnection::sessionBus(), &QDesktopServices::openUrl, parent)
{ }

HostOpener::HostOpener(const QDBusConnection &bus, UrlHandler handler, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_handler(std::move(handler))
{ }

HostOpener &HostOpener::shared()
{
    // The QPointer turns null when the application object deletes its child, so the next call
    // makes a new opener instead of returning a dangling reference.
    static QPointer<HostOpener> instance;
    if (!instance)
        instance = new HostOpener(QCoreApplication::instance());
    return *instance;
}

bool HostOpener::open(const QUrl &url)
{
    if (!url.isValid()) {
        qCWarning(lcOpener) << "not opening an invalid URL";
        return false;
    }
    // An empty std::function throws when called, so a missing handler is tested first and counts
    // as a refusal.
    if (m_handler && m_handler(url))
        return true;
    qCWarning(lcOpener) << "the host has no handler for" << url.toString(QUrl::FullyEncoded);
    return false;
}

void HostOpener::reveal(const QByteArray &localPath)
{
    if (localPath.isEmpty())
        return;
    const QUrl parent = fileUrl(parentOf(localPath));
    if (!m_bus.isConnected()) {
        qCDebug(lcOpener) << "no session bus: opening the folder instead";
        open(parent);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs, so even one file travels as a list.
    call << QStringList { fileUrl(localPath).toString(QUrl::FullyEncoded) } << QString();
    DBusCall::send(
        m_bus, call, this,
        [this, parent](const QDBusMessage &reply) {
            if (reply.type() != QDBusMessage::ErrorMessage)
                return;
            qCDebug(lcOpener) << "no file manager showed the item (" << reply.errorName()
                              << "): opening the folder instead";
            open(parent);
        },
        kShowItemsTimeoutMs);
}

QUrl HostOpener::fileUrl(const QByteArray &localPath)
{
    if (localPath.isEmpty())
        return {};
    if (QByteArrayView(localPath).isValidUtf8())
        return QUrl::fromLocalFile(QString::fromUtf8(localPath));
    // Percent-encoded from the bytes: QUrl keeps sequences that are not UTF-8 as they are.
    return QUrl::fromEncoded("file://" + localPath.toPercentEncoding("/"), QUrl::StrictMode);
}

QByteArray HostOpener::parentOf(const QByteArray &localPath)
{
    QByteArray path = localPath;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // For "/home/a/" the trailing slash is already gone, and the cut at 5 leaves "/home". "/a"
    // (slash at 0) and a name without a slash (-1) both give "/".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}
