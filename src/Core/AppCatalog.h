#pragma once

#include "DesktopEntry.h"
#include "RunningApps.h"

#include <QCollator>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppLauncher;
class DesktopEntrySource;
class KeloSystem;
class QJSEngine;
class QQmlEngine;
class RunningAppsSource;

// One installed host application. Made only by the scan; `id` is the path of its desktop entry.
class HostApp
{
    Q_GADGET
    QML_VALUE_TYPE(hostApp)
    Q_PROPERTY(QUrl url MEMBER url FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString desktopId MEMBER desktopId FINAL)
    Q_PROPERTY(QString id READ id FINAL)
public:
    QUrl url; // the desktop entry file
    QString name; // its localized Name
    QString desktopId; // its desktop file id ("firefox-esr"); empty when absent

    QString id() const { return url.toLocalFile(); }
    friend bool operator==(const HostApp &, const HostApp &) = default;
};
Q_DECLARE_METATYPE(HostApp)
size_t qHash(const HostApp &app, size_t seed = 0) noexcept;

// The rules of the catalogue, apart from the host.
namespace Catalog {
// The pinned dock slots, in dock order; each lists its candidate ids, best first.
const QList<QStringList> &pinnedSlots();
// For each slot, the first installed candidate; slots with none are skipped.
QList<HostApp> pinned(const QList<HostApp> &apps);
// The collator of the host's natural order: case-insensitive, numbers by value.
QCollator naturalCollator(const QLocale &locale = QLocale());
// Sorted by name in that order; equal names keep their scan order.
QList<DesktopEntry> sortedByName(QList<DesktopEntry> entries, const QCollator &collator);
HostApp hostApp(const DesktopEntry &entry);
} // namespace Catalog

// Installed and running host applications, their icons, launching and quitting.
class AppCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<HostApp> apps READ apps NOTIFY appsChanged FINAL)
    Q_PROPERTY(QList<HostApp> pinned READ pinned NOTIFY appsChanged FINAL)
    Q_PROPERTY(QStringList runningDesktopIds READ runningDesktopIdList NOTIFY runningDesktopIdsChanged FINAL)
public:
    // Tests give their own backends and hub.
    AppCatalog(std::shared_ptr<DesktopEntrySource> source, std::shared_ptr<AppLauncher> launcher,
        std::shared_ptr<RunningAppsSource> running, KeloSystem *system, QObject *parent = nullptr);
    ~AppCatalog() override;

    static AppCatalog &shared();
    static AppCatalog *create(QQmlEngine *, QJSEngine *);

    static constexpr int kRunningPollMs = 2000;
    // How long an application may take to close its windows before its windowless processes are
    // sent SIGTERM.
    static constexpr int kQuitGraceMs = 5000;

    QList<HostApp> apps() const { return m_apps; }
    QList<HostApp> pinned() const { return Catalog::pinned(m_apps); }
    QSet<QString> runningDesktopIds() const { return m_running.ids; }
    QStringList runningDesktopIdList() const;
    bool isScanning() const { return m_scansRunning > 0; }

    // Starts the scan off the GUI thread; its result replaces `apps` in one change.
    Q_INVOKABLE void scan();
    // Reads the running applications off the GUI thread and publishes them when they changed.
    Q_INVOKABLE void refreshRunning();
    // Starts the application, with files or URLs for its field codes. A failure posts a notice.
    Q_INVOKABLE void launch(const HostApp &app, const QList<QUrl> &files = {});
    Q_INVOKABLE void launchID(const QString &desktopId) { launch(appWithDesktopId(desktopId)); }
    // Asks the application to quit: its windows are asked to close, and after a grace period its
    // processes that no longer own a window get SIGTERM; an application still showing a window is
    // left to the user. One without any window gets SIGTERM at once.
    Q_INVOKABLE void quit(const QString &desktopId);
    Q_INVOKABLE HostApp appWithDesktopId(const QString &desktopId) const;
    // "image://appicon/<id>", served by AppIconProvider.
    Q_INVOKABLE static QString iconSource(const QString &desktopId);

    // The icon of the application, cached by its path; never null.
    QImage icon(const HostApp &app);
    QImage iconForDesktopId(const QString &desktopId) { return icon(appWithDesktopId(desktopId)); }

Q_SIGNALS:
    void appsChanged();
    void runningDesktopIdsChanged();
    // Emitted when a launch or a running-apps read has been handled (tests wait for it).
    void launchFinished(bool ok);
    void runningRefreshed();

private:
    // The host's own folders, processes and windows; notices go to KeloSystem::shared(). Private so
    // that QML takes the one instance from create() instead of building a second one.
    AppCatalog();

    void publishScan(QList<DesktopEntry> entries);
    void publishRunning(const RunningState &state);
    void postFailure(const QString &message);
    void terminate(const QHash<qint64, QString> &targets);
    void terminateWindowless(const QString &desktopId, const QHash<qint64, QString> &targets);
    KeloSystem &system() const;

    std::shared_ptr<DesktopEntrySource> m_source;
    std::shared_ptr<AppLauncher> m_launcher;
    std::shared_ptr<RunningAppsSource> m_runningSource;
    KeloSystem *m_system = nullptr;

    QList<HostApp> m_apps;
    QList<DesktopEntry> m_entries;
    QHash<QString, DesktopEntry> m_entryByPath;
    RunningState m_running;
    QHash<QString, QImage> m_iconCache;
    int m_scansRunning = 0;
    bool m_runningPending = false;
    bool m_runningAgain = false;
};
