#pragma once

#include "DesktopEntry.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One process of the user, as /proc shows it.
struct ProcessInfo
{
    qint64 pid = 0;
    QString exe; // target of the exe link, " (deleted)" removed
    QStringList cmdline;
    QStringList units; // systemd units of its cgroups: "app-gnome-firefox\x2desr-1234.scope"
    QString startTime; // field 22 of stat: tells a pid apart from a later process with the same pid
};

// One top-level window of the X11 window list.
struct WindowInfo
{
    quint64 window = 0;
    qint64 pid = 0;
    QString instance; // WM_CLASS res_name
    QString className; // WM_CLASS res_class
};

// What the host runs now. fromWindows says whether the window manager keeps a window list: then the
// windows decide which applications run, otherwise the processes do.
struct RunningSnapshot
{
    bool fromWindows = false;
    QList<WindowInfo> windows;
    QList<ProcessInfo> processes;
};

// The running applications, matched to the desktop entries, with what quitting them needs.
struct RunningState
{
    QSet<QString> ids;
    QHash<QString, QList<qint64>> pids;
    QHash<QString, QList<quint64>> windows;
    QHash<qint64, QString> startTimes;
};

namespace RunningApps {

// The id of the entry a systemd unit was started for: "app-gnome-org.gnome.Nautilus-1234.scope" and
// "app-org.gnome.Terminal@x.service" name their entry. Empty when no id fits; the longest id wins.
QString unitEntryId(const QString &unit, const QSet<QString> &ids);
// The entry one process belongs to: its unit first, then its program. Empty when none.
QString processEntryId(const ProcessInfo &process, const QList<DesktopEntry> &entries, const QSet<QString> &ids);
// The entry one window belongs to: StartupWMClass, then the id or program named by WM_CLASS.
QString windowEntryId(const WindowInfo &window, const QList<DesktopEntry> &entries);
RunningState resolve(const QList<DesktopEntry> &entries, const RunningSnapshot &snapshot);
// Of the processes asked to quit (pid to start time), those to signal once the grace period is
// over: none while the application still shows a window (it may be asking about unsaved work),
// else those that own no window of the snapshot.
QHash<qint64, QString> windowlessTargets(const QString &entryId, const QHash<qint64, QString> &targets,
    const QList<DesktopEntry> &entries, const RunningSnapshot &snapshot);

} // namespace RunningApps

// Reads what runs and asks applications to quit. snapshot() runs on a worker thread.
class RunningAppsSource
{
public:
    virtual ~RunningAppsSource() = default;
    virtual RunningSnapshot snapshot() const = 0;
    // Asks the windows to close, as their close button would.
    virtual void closeWindows(const QList<quint64> &windows) const = 0;
    // Sends SIGTERM to pid when it is still the process that started at startTime and belongs to this
    // user. Returns whether the signal was sent.
    virtual bool terminate(qint64 pid, const QString &startTime) const = 0;
};

class LinuxRunningApps final : public RunningAppsSource
{
public:
    // procRoot is "/proc" on the host; useX11 = false ignores any X display.
    explicit LinuxRunningApps(QString procRoot = QStringLiteral("/proc"), bool useX11 = true);
    RunningSnapshot snapshot() const override;
    void closeWindows(const QList<quint64> &windows) const override;
    bool terminate(qint64 pid, const QString &startTime) const override;

    // The processes of this user under procRoot.
    QList<ProcessInfo> processes() const;

private:
    std::optional<uint> ownerUid(const QString &pidDir) const;
    QString startTimeOf(const QString &pidDir) const;

    QString m_procRoot;
    bool m_useX11;
    uint m_uid;
};
