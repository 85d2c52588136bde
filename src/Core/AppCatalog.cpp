/*
 * Keeps the installed applications and the running ones, and starts or quits them on request. A
 * scan reads and sorts the desktop entries on a worker, then publishScan() replaces the stored
 * lists and asks for a new reading of the running applications, because processes are matched
 * against those entries. Workers get copies and shared pointers; the members change in the
 * callbacks that runOffThread() is given. Launching looks the entry up in the latest scan, and
 * quitting relies on the latest published running state.
 */
#include "AppCatalog.h"

#include "OffThread.h"

#include "AppIcons.h"
#include "AppLauncher.h"
#include "DesktopEntry.h"
#include "KeloSystem.h"
#include "RunningApps.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace {

const QString kFailureTitle = QStringLiteral("Lancement impossible");
const QString kFailureSymbol = QStringLiteral("exclamationmark.triangle.fill");
const QColor kHostOrange(0xFF, 0x95, 0x00);
constexpr int kIconPixels = 256;

} // namespace

// Hashes the same three fields that the defaulted operator== compares, so equal apps get equal
// hashes.
size_t qHash(const HostApp &app, size_t seed) noexcept
{
    return qHashMulti(seed, app.url, app.name, app.desktopId);
}

namespace Catalog {

const QList<QStringList> &pinnedSlots()
{
    static const QList<QStringList> table = {
        { QStringLiteral("org.gnome.Nautilus"), QStringLiteral("org.kde.dolphin"), QStringLiteral("thunar"),
            QStringLiteral("pcmanfm") },
        { QStringLiteral("firefox-esr"), QStringLiteral("firefox"), QStringLiteral("chromium"),
            QStringLiteral("org.gnome.Epiphany") },
        { QStringLiteral("org.gnome.Evolution"), QStringLiteral("thunderbird") },
        { QStringLiteral("org.gnome.Rhythmbox3"), QStringLiteral("org.gnome.Music"), QStringLiteral("vlc") },
        { QStringLiteral("org.gnome.Calendar") },
        { QStringLiteral("org.gnome.Software"), QStringLiteral("org.kde.discover") },
        { QStringLiteral("org.gnome.Settings"), QStringLiteral("gnome-control-center"),
            QStringLiteral("systemsettings") },
    };
    return table;
}

QList<HostApp> pinned(const QList<HostApp> &apps)
{
    QList<HostApp> out;
    for (const QStringList &slot : pinnedSlots()) {
        // The first match ends the slot: with "firefox" and "chromium" installed but not
        // "firefox-esr", the second slot gives "firefox" alone.
        for (const QString &id : slot) {
            const auto it = std::find_if(apps.begin(), apps.end(), [&](const HostApp &a) { return a.desktopId == id; });
            if (it != apps.end()) {
                out << *it;
                break;
            }
        }
    }
    return out;
}

QCollator naturalCollator(const QLocale &locale)
{
    // The C locale compares bytes: no numbers by value, no case folding, accents after "z". Hosts
    // that run with LANG=C still get the natural order, from the neutral English rules.
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QList<DesktopEntry> sortedByName(QList<DesktopEntry> entries, const QCollator &collator)
{
    // The collator ignores case, so "Files" and "files" compare equal; the stable sort then leaves
    // them in scan order.
    std::stable_sort(entries.begin(), entries.end(),
        [&](const DesktopEntry &a, const DesktopEntry &b) { return collator.compare(a.name, b.name) < 0; });
    return entries;
}

HostApp hostApp(const DesktopEntry &entry)
{
    return HostApp { QUrl::fromLocalFile(entry.path), entry.name, entry.id };
}

} // namespace Catalog

AppCatalog::AppCatalog()
    : AppCatalog(std::make_shared<XdgDesktopEntrySource>(), std::make_shared<DetachedLauncher>(),
        std::make_shared<LinuxRunningApps>(), nullptr)
{ }

AppCatalog::AppCatalog(std::shared_ptr<DesktopEntrySource> source, std::shared_ptr<AppLauncher> launcher,
    std::shared_ptr<RunningAppsSource> running, KeloSystem *system, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_launcher(std::move(launcher))
    , m_runningSource(std::move(running))
    , m_system(system)
{
    AppIcons::prepareTheme();
    // No scan has been published yet, so this first reading is resolved against an empty entry
    // list; publishScan() asks for another once there are entries.
    refreshRunning();
    // Linux tells no one when an application starts or ends: look at a modest rate instead.
    Scheduler::instance().every(kRunningPollMs, this, [this] { refreshRunning(); });
}

AppCatalog::~AppCatalog() = default;

AppCatalog &AppCatalog::shared()
{
    // Created on first use and not deleted, so its destructor does not run among those of other
    // static objects at exit.
    static auto *instance = new AppCatalog;
    return *instance;
}

AppCatalog *AppCatalog::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership and delete the instance that C++ callers
    // share.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

KeloSystem &AppCatalog::system() const
{
    // The shared hub is looked up at the time of use, not in the constructor, when none was given.
    return m_system ? *m_system : KeloSystem::shared();
}

QStringList AppCatalog::runningDesktopIdList() const
{
    // A set has no fixed order; sorting gives the same list for the same ids.
    QStringList ids(m_running.ids.begin(), m_running.ids.end());
    ids.sort();
    return ids;
}

void AppCatalog::scan()
{
    // A count, not a flag, because scans may overlap: after two calls isScanning() stays true
    // until both results are published, and the later result to arrive is the one kept.
    ++m_scansRunning;
    runOffThread(
        this, [source = m_source] { return Catalog::sortedByName(source->scan(), Catalog::naturalCollator()); },
        [this](QList<DesktopEntry> entries) { publishScan(std::move(entries)); }, true);
}

void AppCatalog::publishScan(QList<DesktopEntry> entries)
{
    --m_scansRunning;
    QList<HostApp> apps;
    QHash<QString, DesktopEntry> byPath;
    apps.reserve(entries.size());
    for (const DesktopEntry &e : entries) {
        apps << Catalog::hostApp(e);
        byPath.insert(e.path, e);
    }
    // The three members are replaced before the signal, so a handler that reads the apps and
    // launches one finds its entry from the same scan. The map is keyed by entry path, which is
    // also what HostApp::id() returns.
    m_entries = std::move(entries);
    m_entryByPath = std::move(byPath);
    m_apps = std::move(apps);
    Q_EMIT appsChanged();
    // The entries decide which processes are applications.
    refreshRunning();
}

void AppCatalog::refreshRunning()
{
    // One reading runs at a time. Calls made meanwhile merge into a single further reading: three
    // calls during one reading cause one more, not three. That one also picks up entries published
    // after the running one took its copy.
    if (m_runningPending) {
        m_runningAgain = true;
        return;
    }
    m_runningPending = true;
    runOffThread(
        this,
        [source = m_runningSource, entries = m_entries] { return RunningApps::resolve(entries, source->snapshot()); },
        [this](RunningState state) { publishRunning(state); }, true);
}

void AppCatalog::publishRunning(const RunningState &state)
{
    m_runningPending = false;
    // Only a change in the ids is signalled, but the whole state is stored each time, since quit()
    // needs current pids, windows and start times even when the same applications are running.
    const bool changed = state.ids != m_running.ids;
    m_running = state;
    if (changed)
        Q_EMIT runningDesktopIdsChanged();
    Q_EMIT runningRefreshed();
    // The pending flag is already cleared above, so this call starts a reading instead of just
    // setting the flag again.
    if (m_runningAgain) {
        m_runningAgain = false;
        refreshRunning();
    }
}

HostApp AppCatalog::appWithDesktopId(const QString &desktopId) const
{
    // An unknown id gives an empty HostApp; launch() then looks up an empty path and takes its
    // branch for a missing application.
    const auto it
        = std::find_if(m_apps.begin(), m_apps.end(), [&](const HostApp &a) { return a.desktopId == desktopId; });
    return it != m_apps.end() ? *it : HostApp {};
}

QString AppCatalog::iconSource(const QString &desktopId)
{
    // Encoding keeps an id with a space or slash within one path segment: "my app" becomes
    // "my%20app". The encoded form is plain ASCII, so Latin-1 conversion loses nothing.
    return QStringLiteral("image://appicon/") + QString::fromLatin1(QUrl::toPercentEncoding(desktopId));
}

QImage AppCatalog::icon(const HostApp &app)
{
    const QString key = app.id();
    if (const auto it = m_iconCache.constFind(key); it != m_iconCache.cend())
        return *it;
    const QImage image = AppIcons::render(m_entryByPath.value(key).icon, kIconPixels);
    m_iconCache.insert(key, image);
    return image;
}

void AppCatalog::postFailure(const QString &message)
{
    system().post(kFailureTitle, message, kFailureSymbol, kHostOrange);
}

void AppCatalog::launch(const HostApp &app, const QList<QUrl> &files)
{
    // The caller's HostApp may come from an earlier scan, so the entry is looked up again by path.
    // The two early failures emit launchFinished(false) before this method returns; otherwise the
    // signal follows the worker's result.
    const auto it = m_entryByPath.constFind(app.id());
    if (it == m_entryByPath.cend()) {
        qCWarning(lcApps) << "not starting" << app.id() << "- no such application any more";
        postFailure(QStringLiteral("L'application « %1 » n'est plus installée.").arg(app.name));
        Q_EMIT launchFinished(false);
        return;
    }
    const auto arguments = DesktopEntries::commandLine(*it, files);
    if (!arguments) {
        // A line this grammar cannot split was written for a shell; it is never handed to one.
        qCWarning(lcApps) << "not starting" << it->path << "- its Exec line is malformed";
        postFailure(QStringLiteral("La commande de « %1 » est mal formée.").arg(it->name));
        Q_EMIT launchFinished(false);
        return;
    }
    struct Outcome
    {
        bool ok = false;
        QString error;
    };
    // Arguments and folder are copied into the worker, because a scan published meanwhile replaces
    // the map that the iterator points into.
    runOffThread(
        this,
        [launcher = m_launcher, arguments = *arguments, dir = it->workingDirectory] {
            Outcome outcome;
            qint64 pid = 0;
            outcome.ok = launcher->start(arguments, dir, &outcome.error, &pid);
            return outcome;
        },
        [this](Outcome outcome) {
            if (!outcome.ok)
                postFailure(outcome.error);
            Q_EMIT launchFinished(outcome.ok);
        },
        true);
}

void AppCatalog::quit(const QString &desktopId)
{
    // This checks the last published state, which may lag behind the host by about one poll; an
    // application not yet seen running is ignored.
    if (!m_running.ids.contains(desktopId))
        return;
    // The start times are taken now: by the end of the grace period a new process may have the pid of
    // one that quit, and it must not be signalled.
    QHash<qint64, QString> targets;
    // Each pid is paired with its start time, and the pair goes along to the moment of signalling.
    for (qint64 pid : m_running.pids.value(desktopId))
        targets.insert(pid, m_running.startTimes.value(pid));
    const QList<quint64> windows = m_running.windows.value(desktopId);
    if (windows.isEmpty()) {
        terminate(targets);
        return;
    }
    OffThread::start([source = m_runningSource, windows] { source->closeWindows(windows); });
    // An application that keeps a window open (it asks about an unsaved document) is left alone: a
    // signal now would lose that work. One that closed meanwhile is gone, and its pid fails the
    // start-time check.
    Scheduler::instance().after(
        kQuitGraceMs, this, [this, desktopId, targets] { terminateWindowless(desktopId, targets); });
}

void AppCatalog::terminateWindowless(const QString &desktopId, const QHash<qint64, QString> &targets)
{
    runOffThread(
        this,
        [source = m_runningSource, entries = m_entries, desktopId, targets] {
            // A new snapshot is taken after the grace period, since the windows known to quit()
            // are out of date by then. Only the processes recorded at the request can be
            // signalled, so a process started during the wait is not a target.
            const auto left = RunningApps::windowlessTargets(desktopId, targets, entries, source->snapshot());
            int sent = 0;
            for (auto it = left.cbegin(); it != left.cend(); ++it)
                sent += source->terminate(it.key(), it.value()) ? 1 : 0;
            return sent;
        },
        [this](int) { refreshRunning(); }, true);
}

// Used when quit() finds no window to ask: the recorded targets are signalled without a new
// snapshot, with their start times passed along. The refresh afterwards spares waiting for the
// next poll.
void AppCatalog::terminate(const QHash<qint64, QString> &targets)
{
    runOffThread(
        this,
        [source = m_runningSource, targets] {
            int sent = 0;
            for (auto it = targets.cbegin(); it != targets.cend(); ++it)
                sent += source->terminate(it.key(), it.value()) ? 1 : 0;
            return sent;
        },
        [this](int) { refreshRunning(); }, true);
}
