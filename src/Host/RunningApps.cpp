/*
 * Finds which desktop entries are running and asks them to quit. snapshot() collects this user's
 * processes from /proc and, when X11 offers a window list, the windows; resolve() then matches
 * both to entries without touching the system. Quitting goes in steps: closeWindows() asks the
 * window manager, windowlessTargets() picks from a newer snapshot the processes left to signal,
 * and terminate() signals one of them. The start time recorded with each pid links these steps,
 * since a pid alone may have been reused in between.
 */
#include "RunningApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

// Programs that start other programs: a process running one of them says nothing about which entry
// it belongs to.
bool isWrapper(const QString &program)
{
    // Only the file name is compared, so "/usr/bin/env" and "env" both match.
    static const QSet<QString> wrappers = { QStringLiteral("env"), QStringLiteral("sh"), QStringLiteral("bash"),
        QStringLiteral("dash"), QStringLiteral("zsh"), QStringLiteral("flatpak"), QStringLiteral("snap"),
        QStringLiteral("gio"), QStringLiteral("xdg-open"), QStringLiteral("sudo"), QStringLiteral("pkexec"),
        QStringLiteral("python3"), QStringLiteral("x-terminal-emulator") };
    return wrappers.contains(QFileInfo(program).fileName());
}

// systemd writes "-" inside a unit name component as "\x2d".
QString unescapeUnit(const QString &name)
{
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // An escape takes four characters, so i + 3 must still be inside the name.
        // "firefox\x2desr" becomes "firefox-esr"; anything that is not valid hex is copied
        // unchanged.
        if (name.at(i) == u'\\' && i + 3 < name.size() && name.at(i + 1) == u'x') {
            bool ok = false;
            const int code = name.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += name.at(i);
    }
    return out;
}

QByteArray readSmall(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The cap bounds the memory used per file; a longer command line is cut off. A file that
    // cannot be opened, as when its process has ended, reads as empty.
    return file.read(64 * 1024);
}

// Xlib's default handler ends the whole program on such an error, so this one replaces it. The
// failed call still reports its failure to the caller.
int ignoreXErrors(Display *, XErrorEvent *)
{
    // A window may close between listing it and reading its properties.
    return 0;
}

Display *openDisplay()
{
    // The handler belongs to the process, not to one connection, so it is set once, even if
    // several threads open displays.
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(ignoreXErrors); });
    return XOpenDisplay(nullptr);
}

std::optional<QList<unsigned long>> windowList(Display *display)
{
    // With True the atom is only looked up. None means that no client has ever named it, so no
    // window manager keeps a list.
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
    if (clientList == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so up to 65536 windows are read. Xlib hands over format 32
    // items as longs, even where a long has 64 bits, hence the cast below.
    if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 1 << 16, False, XA_WINDOW, &type,
            &format, &count, &after, &data)
            != Success
        || type != XA_WINDOW || format != 32) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    // An empty list is still a list: the caller then takes it that no application has a window,
    // whereas nullopt makes it fall back to processes.
    QList<unsigned long> windows;
    const auto *ids = reinterpret_cast<const unsigned long *>(data);
    for (unsigned long i = 0; i < count; ++i)
        windows << ids[i];
    XFree(data);
    return windows;
}

qint64 windowPid(Display *display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    qint64 pid = 0;
    // Exactly one 32-bit value is accepted. Otherwise the pid stays 0, which stands for unknown.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && type == XA_CARDINAL && format == 32 && count == 1)
        pid = qint64(*reinterpret_cast<const unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

} // namespace

namespace RunningApps {

QString unitEntryId(const QString &unit, const QSet<QString> &ids)
{
    if (!unit.startsWith(QLatin1String("app-")))
        return {};
    QString name = unit.mid(4);
    if (name.endsWith(QLatin1String(".scope")))
        name.chop(6);
    else if (name.endsWith(QLatin1String(".service")))
        name.chop(8);
    else
        return {};
    // The instance part is cut before unescaping, so that an "@" written as an escape inside the
    // name does not cut it short.
    if (const qsizetype at = name.indexOf(u'@'); at >= 0)
        name.truncate(at);
    name = unescapeUnit(name);
    // The launcher's counter or random suffix: "-1234", "-a1b2c3".
    static const QRegularExpression suffix(QStringLiteral("-[0-9a-f]+$"));
    QString best;
    // The full name is tried too, because an id may itself end like a suffix: "my-cafe" would lose
    // "-cafe", which is all hex digits. For "app-gnome-firefox\x2desr-1234.scope" the second
    // candidate is "gnome-firefox-esr", which fits both the ids "esr" and "firefox-esr"; the
    // longer one is kept.
    for (const QString &candidate : { name, QString(name).remove(suffix) }) {
        for (const QString &id : ids) {
            if (id.size() <= best.size())
                continue;
            if (candidate == id || candidate.endsWith(u'-' + id))
                best = id;
        }
    }
    return best;
}

QString processEntryId(const ProcessInfo &process, const QList<DesktopEntry> &entries, const QSet<QString> &ids)
{
    for (const QString &unit : process.units) {
        const QString id = unitEntryId(unit, ids);
        if (!id.isEmpty())
            return id;
    }
    // value() gives an empty string when the argument is missing. The second argument matters for
    // scripts, where the first is the interpreter and the second the script's path.
    const QString argv0 = process.cmdline.value(0);
    const QString argv1 = process.cmdline.value(1);
    for (const DesktopEntry &e : entries) {
        // Skipping empty programs also keeps a process whose exe link could not be read from
        // matching on two empty strings.
        if (e.program.isEmpty() || isWrapper(e.program))
            continue;
        if (process.exe == e.program || argv0 == e.program || argv1 == e.program)
            return e.id;
        // Catches a program started by bare name or from another folder. Entries are tried in list
        // order and the first to pass either test wins, so the order decides between entries that
        // share a program.
        if (!argv0.isEmpty() && QFileInfo(argv0).fileName() == QFileInfo(e.program).fileName())
            return e.id;
    }
    return {};
}

QString windowEntryId(const WindowInfo &window, const QList<DesktopEntry> &entries)
{
    // A full pass of its own, so that a declared StartupWMClass beats a looser match on an entry
    // earlier in the list.
    for (const DesktopEntry &e : entries) {
        if (!e.startupWMClass.isEmpty() && e.startupWMClass == window.className)
            return e.id;
    }
    for (const DesktopEntry &e : entries) {
        for (const QString &name : { window.className, window.instance }) {
            if (name.isEmpty())
                continue;
            // Case is ignored because class names are often capitalised: "Firefox" matches the id
            // "firefox".
            if (e.id.compare(name, Qt::CaseInsensitive) == 0
                || (!e.program.isEmpty() && !isWrapper(e.program)
                    && QFileInfo(e.program).fileName().compare(name, Qt::CaseInsensitive) == 0))
                return e.id;
        }
    }
    return {};
}

RunningState resolve(const QList<DesktopEntry> &entries, const RunningSnapshot &snapshot)
{
    QSet<QString> ids;
    for (const DesktopEntry &e : entries)
        ids.insert(e.id);
    RunningState state;
    QHash<qint64, QString> processIds;
    for (const ProcessInfo &p : snapshot.processes) {
        // Kept for every process, matched or not, since a window may still tie an unmatched one to
        // an entry below.
        state.startTimes.insert(p.pid, p.startTime);
        const QString id = processEntryId(p, entries, ids);
        if (id.isEmpty())
            continue;
        processIds.insert(p.pid, id);
        state.pids[id] << p.pid;
    }
    if (!snapshot.fromWindows) {
        for (auto it = state.pids.cbegin(); it != state.pids.cend(); ++it)
            state.ids.insert(it.key());
        return state;
    }
    for (const WindowInfo &w : snapshot.windows) {
        QString id = windowEntryId(w, entries);
        // The window's class had no match, so the entry of its owning process is used, if that has
        // one.
        if (id.isEmpty())
            id = processIds.value(w.pid);
        if (id.isEmpty())
            continue;
        state.ids.insert(id);
        state.windows[id] << w.window;
        // Adds a process that could not be matched itself, such as one running under an
        // interpreter, once its window names the entry. It must be in the snapshot, because
        // terminate() refuses a pid without a start time.
        if (w.pid > 0 && !state.pids.value(id).contains(w.pid) && state.startTimes.contains(w.pid))
            state.pids[id] << w.pid;
    }
    // With a window list, an application without windows (a tray helper, a daemon) is not "running".
    for (auto it = state.pids.begin(); it != state.pids.end();) {
        if (!state.ids.contains(it.key()))
            it = state.pids.erase(it);
        else
            ++it;
    }
    return state;
}

QHash<qint64, QString> windowlessTargets(const QString &entryId, const QHash<qint64, QString> &targets,
    const QList<DesktopEntry> &entries, const RunningSnapshot &snapshot)
{
    // Resolved again from the given snapshot, so windows opened or closed since the request count.
    if (!resolve(entries, snapshot).windows.value(entryId).isEmpty())
        return {};
    // Windows of all entries count here, so a process that also shows a window for another
    // application is spared.
    QSet<qint64> owners;
    for (const WindowInfo &w : snapshot.windows)
        owners.insert(w.pid);
    QHash<qint64, QString> out;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        if (!owners.contains(it.key()))
            out.insert(it.key(), it.value());
    }
    return out;
}

} // namespace RunningApps

// The uid is read once, and both the process listing and terminate() compare against it.
LinuxRunningApps::LinuxRunningApps(QString procRoot, bool useX11)
    : m_procRoot(std::move(procRoot))
    , m_useX11(useX11)
    , m_uid(::getuid())
{ }

std::optional<uint> LinuxRunningApps::ownerUid(const QString &pidDir) const
{
    // The real uid of the process: the one the kernel checks before it lets us signal it.
    const QByteArray status = readSmall(pidDir + QStringLiteral("/status"));
    for (const QByteArray &line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // The line holds tab-separated ids, real uid first: "Uid:\t1000\t1000..." is simplified to
        // "1000 1000...", and field 0 is taken.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        const uint uid = fields.value(0).toUInt(&ok);
        if (ok)
            return uid;
    }
    // An absent uid compares unequal to m_uid, so a process that has vanished is treated like
    // someone else's.
    return std::nullopt;
}

QString LinuxRunningApps::startTimeOf(const QString &pidDir) const
{
    const QByteArray stat = readSmall(pidDir + QStringLiteral("/stat"));
    // The command name in parentheses may hold spaces and ")": fields start after the last ")".
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    // Skipping two characters passes the ")" and the space, so index 0 is field 3 and the start
    // time is at index 19. Text that is too short gives an empty string, meaning unknown.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Fields after the name start at 3 (state); the start time is field 22.
    return QString::fromLatin1(fields.value(22 - 3)).trimmed();
}

QList<ProcessInfo> LinuxRunningApps::processes() const
{
    QList<ProcessInfo> out;
    const QDir proc(m_procRoot);
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric || pid <= 0)
            continue;
        const QString dir = proc.filePath(name);
        if (ownerUid(dir) != m_uid)
            continue;
        ProcessInfo p;
        p.pid = pid;
        char target[4096];
        const QByteArray exePath = QFile::encodeName(dir + QStringLiteral("/exe"));
        // readlink() adds no terminating zero, so the length it returns marks the end. On failure
        // exe stays empty and the command line is left to identify the program.
        const ssize_t len = ::readlink(exePath.constData(), target, sizeof target - 1);
        if (len > 0) {
            p.exe = QFile::decodeName(QByteArray(target, len));
            // The kernel adds this mark when the file was removed or replaced while running, as an
            // update does. Its 10 characters must go for the path to equal the entry's program.
            if (p.exe.endsWith(QLatin1String(" (deleted)")))
                p.exe.chop(10);
        }
        // Arguments are separated by zero bytes. Empty ones are dropped, so positions in cmdline
        // count only the non-empty arguments.
        for (const QByteArray &arg : readSmall(dir + QStringLiteral("/cmdline")).split('\0')) {
            if (!arg.isEmpty())
                p.cmdline << QFile::decodeName(arg);
        }
        // A line such as "0::/user.slice/app-foo-12.scope" has its path after the last colon, and
        // each path component may be a unit.
        for (const QByteArray &line : readSmall(dir + QStringLiteral("/cgroup")).split('\n')) {
            const qsizetype colon = line.lastIndexOf(':');
            if (colon < 0)
                continue;
            for (const QByteArray &part : line.mid(colon + 1).split('/')) {
                if (part.startsWith("app-"))
                    p.units << QString::fromUtf8(part);
            }
        }
        p.startTime = startTimeOf(dir);
        out << p;
    }
    return out;
}

RunningSnapshot LinuxRunningApps::snapshot() const
{
    RunningSnapshot s;
    // Needed even with a window list: windows refer to processes by pid, and quitting needs their
    // start times.
    s.processes = processes();
    if (!m_useX11 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return s;
    Display *display = openDisplay();
    if (!display) {
        qCDebug(lcApps) << "cannot open the X display: running applications from /proc";
        return s;
    }
    if (const auto windows = windowList(display)) {
        s.fromWindows = true;
        for (unsigned long w : *windows) {
            WindowInfo info;
            info.window = w;
            info.pid = windowPid(display, w);
            // Xlib allocates both strings, so they are freed here. A window without a class is
            // still kept, because its pid may identify it.
            XClassHint hint = { nullptr, nullptr };
            if (XGetClassHint(display, w, &hint)) {
                info.instance = QString::fromLocal8Bit(hint.res_name);
                info.className = QString::fromLocal8Bit(hint.res_class);
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
            s.windows << info;
        }
    } else {
        qCDebug(lcApps) << "no window list on the X display: running applications from /proc";
    }
    XCloseDisplay(display);
    return s;
}

void LinuxRunningApps::closeWindows(const QList<quint64> &windows) const
{
    if (!m_useX11 || windows.isEmpty())
        return;
    Display *display = openDisplay();
    if (!display) {
        qCWarning(lcApps) << "cannot open the X display to close" << windows.size() << "windows";
        return;
    }
    const Atom close = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    for (quint64 w : windows) {
        // The window manager closes the window as its own close button does: the application may
        // still ask to save its work.
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(w);
        event.xclient.message_type = close;
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // sent on the user's behalf by a pager-like tool
        // The event goes to the root window with the masks a window manager listens on; the target
        // is named only by the event's window field.
        XSendEvent(
            display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    // Nothing here waits for an answer, so the windows may still be open when this returns.
    XFlush(display);
    XCloseDisplay(display);
}

bool LinuxRunningApps::terminate(qint64 pid, const QString &startTime) const
{
    // To kill(), 0 and negative pids mean whole process groups, and 1 is the init process. An
    // empty start time is refused because startTimeOf() also returns one for a vanished process,
    // and the two would compare equal.
    if (pid <= 1 || startTime.isEmpty() || pid == qint64(::getpid()))
        return false;
    const QString dir = m_procRoot + u'/' + QString::number(pid);
    // Never another user's process, and never a later process that reuses the pid.
    if (ownerUid(dir) != m_uid || startTimeOf(dir) != startTime) {
        qCDebug(lcApps) << "process" << pid << "is gone or no longer the one asked to quit";
        return false;
    }
    if (::kill(pid_t(pid), SIGTERM) != 0) {
        qCWarning(lcApps) << "cannot send SIGTERM to" << pid << ':' << std::strerror(errno);
        return false;
    }
    // True means the signal was sent, not that the process has ended; it may handle or ignore
    // SIGTERM.
    return true;
}
