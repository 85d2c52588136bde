#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QUrl>
#include <functional>

// Hands files and URLs to the host: opens them with the host's handler, and shows a file selected in
// the host's file manager (org.freedesktop.FileManager1.ShowItems, without waiting), opening its
// folder instead when no file manager answers. Local paths are bytes, as the system names them, so
// an entry whose name is not UTF-8 is reached exactly. GUI thread only.
class HostOpener : public QObject
{
    Q_OBJECT
public:
    // Hands a URL to the host; false when the host had no handler for it.
    using UrlHandler = std::function<bool(const QUrl &)>;

    // The session bus and the desktop's handler (QDesktopServices).
    explicit HostOpener(QObject *parent = nullptr);
    // Seam: the bus the file manager is asked on, and what opening a URL does.
    HostOpener(const QDBusConnection &bus, UrlHandler handler, QObject *parent = nullptr);

    // The one every surface and app shares, owned by the application object.
    static HostOpener &shared();

    bool open(const QUrl &url);
    bool openPath(const QByteArray &localPath) { return open(fileUrl(localPath)); }
    void reveal(const QByteArray &localPath);

    // The file URL of a local path, percent-encoded from its bytes (exact for any name).
    static QUrl fileUrl(const QByteArray &localPath);
    // The folder holding a local path ("/" at the top).
    static QByteArray parentOf(const QByteArray &localPath);

private:
    QDBusConnection m_bus;
    UrlHandler m_handler;
};
