/*
 * Turns inotify's events into signals that carry the owner's folder ids. open() comes first;
 * watch() then ties a watch number to a folder in m_folderOfWatch, and readEvents(), run by the
 * socket notifier, looks each event up there. Events whose watch is no longer in that table are
 * dropped.
 */
#include "HomeWatcher.h"

#include "KeloLogging.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>


namespace {
// Writes are told once, when the file is closed. The last three flags refuse anything but a
// folder, do not follow a link, and silence children already unlinked.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
    | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;
} // namespace

HomeWatcher::HomeWatcher(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

HomeWatcher::~HomeWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool HomeWatcher::open()
{
    if (m_fd >= 0)
        return true;
    // Non-blocking is needed: readEvents() reads until nothing is left, and would otherwise hang
    // its thread on the last read.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcFiles) << "inotify is not available (" << strerror(errno)
                           << "): the search sees the home as it was at the start";
        return false;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    return true;
}

int HomeWatcher::watch(quint32 folder, const QByteArray &path)
{
    if (m_fd < 0)
        return -1;
    int wd;
    // The set limit takes the same way as a refusal by the kernel, down to errno.
    if (m_options.watchLimit >= 0 && m_folderOfWatch.size() >= m_options.watchLimit) {
        wd = -1;
        errno = ENOSPC;
    } else {
        wd = ::inotify_add_watch(m_fd, path.constData(), kWatchMask);
    }
    if (wd < 0) {
        const int error = errno;
        if (error != ENOSPC && error != EMFILE)
            return -1;
        if (!m_warnedWatches) {
            m_warnedWatches = true;
            qCWarning(lcFiles).noquote()
                << QStringLiteral("inotify refuses to watch more folders (%1): raise fs.inotify.max_user_watches; "
                                  "until then the folders without a watch are read again every %2 s")
                       .arg(QString::fromLocal8Bit(strerror(error)))
                       .arg(m_options.rescanIntervalMs / 1000);
        }
        return kRefused;
    }
    // The same folder reached twice (a bind mount) has one watch: keep the first owner.
    if (m_folderOfWatch.contains(wd))
        return -1;
    m_folderOfWatch.insert(wd, folder);
    return wd;
}

void HomeWatcher::unwatch(int wd)
{
    // A number already dropped by IN_IGNORED is not removed twice. Taking it out first also means
    // that its own IN_IGNORED brings no watchEnded().
    if (wd < 0 || !m_folderOfWatch.remove(wd))
        return;
    ::inotify_rm_watch(m_fd, wd);
}

void HomeWatcher::readEvents()
{
    if (m_options.beforeReadingEvents)
        m_options.beforeReadingEvents();
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto &ev = *reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + ev.len);
            // Tested before the lookup, because an overflow event belongs to no watch (its wd is
            // -1).
            if (ev.mask & IN_Q_OVERFLOW) {
                Q_EMIT eventsLost();
                continue;
            }
            const auto it = m_folderOfWatch.constFind(ev.wd);
            if (it == m_folderOfWatch.constEnd())
                continue;
            const quint32 folder = *it;
            if (ev.mask & IN_IGNORED) {
                m_folderOfWatch.erase(it);
                Q_EMIT watchEnded(folder);
                continue;
            }
            if (ev.len == 0)
                continue;
            // ev.len counts the padding zeros too, so the name ends at its first zero byte.
            const QByteArray name(ev.name, qsizetype(std::strlen(ev.name)));
            Q_EMIT nameChanged(folder, name, (ev.mask & (IN_DELETE | IN_MOVED_FROM)) != 0);
        }
    }
    Q_EMIT eventsRead();
}
