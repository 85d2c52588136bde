#include "HomeFileIndex.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

Q_LOGGING_CATEGORY(lcFiles, "kelo.host.files", QtWarningMsg)

namespace {

constexpr quint32 kNone = 0xFFFFFFFFu;
constexpr quint32 kRootFolder = 0;
// One chunk of the walk: long enough to cost little in switches, short enough that a query made
// meanwhile is answered without a wait anyone sees.
constexpr qint64 kChunkNs = 6 * 1000 * 1000;
// Changes are told at most this often: a walk or a busy folder would otherwise ask every listener
// to query again for each batch.
constexpr int kNotifyCoalesceMs = 50;
// The quit waits this long for the worker at most (it stops between two names, so this is only
// reached when the file system itself hangs).
constexpr int kStopWaitMs = 2000;

constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
    | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

enum EntryFlag : quint8 {
    Alive = 1,
    IsFolder = 2,
    NameIsFold = 4, // the name's bytes are its folded bytes: kept once, in the fold arena
};

// One name: 20 bytes here and 12 in its segment. The folded bytes live in the fold arena (scanned by
// queries), the name itself in the name arena unless it is its own fold (most names are lower-case
// ASCII).
struct Entry
{
    quint32 parent = kNone; // the folder it is in
    quint32 seg = kNone; // its segment of the fold arena
    quint32 name = 0; // offset of its bytes
    quint32 next = kNone; // the next entry of the same folder
    quint8 nameLen = 0; // NAME_MAX is 255
    quint8 flags = 0;
    quint16 spare = 0;
};

// What a query needs of each segment of the fold arena, in the arena's order, so that a scan reads
// memory front to back: whose it is and when it changed.
struct Segment
{
    quint32 owner = kNone; // kNone once it is garbage
    quint32 mtimeLo = 0;
    quint32 mtimeHi = 0;

    qint64 mtime() const { return qint64((quint64(mtimeHi) << 32) | mtimeLo); }
    void setMtime(qint64 ms)
    {
        mtimeLo = quint32(quint64(ms) & 0xFFFFFFFFu);
        mtimeHi = quint32(quint64(ms) >> 32);
    }
};

struct Folder
{
    enum State : quint8 {
        Pending, // waits for the walk
        Entered,
        Unreadable, // kept as a name; entered when its permissions change
        Foreign, // on another file system: kept as a name, never entered
        OnWalkPath, // the same folder as one above it (a bind mount): never entered again
        Free,
    };
    quint32 entry = kNone; // kNone for the root
    quint32 firstChild = kNone;
    quint64 ino = 0;
    int wd = -1;
    State state = Pending;
};

qint64 mtimeMs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool isDotOrHidden(const char *name)
{
    return name[0] == '.';
}

} // namespace

// The index's data, owned by the worker thread: nothing here is touched by any other thread.
class IndexWorker : public QObject
{
public:
    IndexWorker(const InotifyHomeFileIndex::Options &options, QObject *relay, std::atomic<bool> *stopping);
    ~IndexWorker() override;

    void setUp();
    void beginWalk();
    void rescanUnwatched();
    QList<HomeFileIndex::Match> runQuery(const QByteArray &pattern, int limit) const;
    template <typename Found> void scanFor(QByteArrayView literal, Found &&found) const;

private:
    // Records.
    quint32 addEntry(quint32 folder, const char *name, size_t len, const struct stat &st);
    void removeEntry(quint32 entry);
    quint32 findChild(quint32 folder, const char *name, size_t len) const;
    void updateEntry(quint32 entry, const struct stat &st);
    quint32 newFolder(quint32 entry, quint64 ino);
    QByteArray pathOf(quint32 folder) const;
    QByteArray entryPath(quint32 entry) const;
    QByteArrayView nameOf(const Entry &e) const;
    void compactIfWasteful();

    // Walk.
    void queueFolder(quint32 folder);
    void scheduleStep();
    void step();
    bool openCurrent();
    void finishCurrent(bool reconcile = true);
    bool onWalkPath(quint32 folder, quint64 ino) const;
    void watch(quint32 folder, const QByteArray &path);
    void unwatch(quint32 folder);
    void childSeen(quint32 folder, const char *name, const struct stat &st);

    // Changes.
    void readEvents();
    void handleEvent(const inotify_event &ev);
    void rescanTree();
    void touched();
    void notify();

    InotifyHomeFileIndex::Options m_options;
    QObject *m_relay;
    std::atomic<bool> *m_stopping;
    QByteArray m_root;
    dev_t m_rootDev = 0;

    std::vector<Entry> m_entries;
    std::vector<quint32> m_freeEntries;
    std::vector<char> m_folds; // each entry's folded bytes and a NUL, in segments
    std::vector<Segment> m_segments;
    std::vector<char> m_names;
    quint64 m_deadSegments = 0;
    quint64 m_deadNameBytes = 0;

    std::vector<Folder> m_folders;
    std::vector<quint32> m_freeFolders;
    QHash<quint32, quint32> m_folderOfEntry;
    QHash<int, quint32> m_folderOfWatch;
    QSet<quint32> m_retry; // folders without a watch, or unreadable: looked at again on the tick

    std::deque<quint32> m_pending;
    quint32 m_current = kNone; // the folder being read, across chunks
    DIR *m_dir = nullptr;
    QHash<QByteArray, quint32> m_unseen; // when reading a folder again: its children not yet met
    QSet<QByteArray> m_metByEvents; // names of the folder being read that inotify told of meanwhile
    bool m_stepQueued = false;

    int m_inotify = -1;
    QSocketNotifier *m_notifier = nullptr;
    int m_watchCount = 0;
    bool m_warnedWatches = false;
    QTimer *m_notifyTimer = nullptr;
    QElapsedTimer m_sinceNotify;
};

struct InotifyHomeFileIndex::Private
{
    Options options;
    QThread *thread = nullptr;
    IndexWorker *worker = nullptr;
    QObject *relay = nullptr; // lives on the GUI thread; the worker's answers pass through it
    std::atomic<bool> stopping { false };
    bool started = false;
    bool stopped = false;
};

namespace {
// What the worker posts to: the front's signals, reached only while the front lives.
class Relay : public QObject
{
public:
    QPointer<InotifyHomeFileIndex> front;
};
} // namespace

IndexWorker::IndexWorker(const InotifyHomeFileIndex::Options &options, QObject *relay, std::atomic<bool> *stopping)
    : m_options(options)
    , m_relay(relay)
    , m_stopping(stopping)
    , m_root(QFile::encodeName(options.root))
{
    while (m_root.size() > 1 && m_root.endsWith('/'))
        m_root.chop(1);
}

IndexWorker::~IndexWorker()
{
    if (m_dir)
        ::closedir(m_dir);
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void IndexWorker::setUp()
{
    // Linux keeps a nice value per thread: this one yields to the desktop whenever both want the CPU.
    ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), m_options.niceness);
    m_notifyTimer = new QTimer(this);
    m_notifyTimer->setSingleShot(true);
    QObject::connect(m_notifyTimer, &QTimer::timeout, this, [this] { notify(); });
}

void IndexWorker::notify()
{
    m_sinceNotify.start();
    QMetaObject::invokeMethod(
        m_relay,
        [relay = static_cast<Relay *>(m_relay)] {
            if (relay->front)
                emit relay->front->changed();
        },
        Qt::QueuedConnection);
}

void IndexWorker::beginWalk()
{
    if (m_inotify >= 0)
        return; // already walking
    struct stat st;
    if (::stat(m_root.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        qCWarning(lcFiles) << "the home folder cannot be read: no file is found by the search";
        return;
    }
    m_rootDev = st.st_dev;
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) {
        qCWarning(lcFiles) << "inotify is not available (" << strerror(errno)
                           << "): the search sees the home as it was at the start";
    } else {
        m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }
    m_folders.push_back(Folder { kNone, kNone, quint64(st.st_ino), -1, Folder::Pending });
    queueFolder(kRootFolder);
}

// --- Records -------------------------------------------------------------------------------------

QByteArrayView IndexWorker::nameOf(const Entry &e) const
{
    const char *base = (e.flags & NameIsFold) ? m_folds.data() : m_names.data();
    return QByteArrayView(base + e.name, e.nameLen);
}

quint32 IndexWorker::addEntry(quint32 folder, const char *name, size_t len, const struct stat &st)
{
    quint32 index;
    if (!m_freeEntries.empty()) {
        index = m_freeEntries.back();
        m_freeEntries.pop_back();
    } else {
        index = quint32(m_entries.size());
        m_entries.emplace_back();
    }
    const QByteArray folded = FileNames::foldUtf8(QByteArrayView(name, qsizetype(len)));
    Entry &e = m_entries[index];
    e = Entry {};
    e.parent = folder;
    e.nameLen = quint8(len);
    e.flags = Alive | (S_ISDIR(st.st_mode) ? IsFolder : 0);
    e.seg = quint32(m_segments.size());
    const quint32 foldAt = quint32(m_folds.size());
    m_folds.insert(m_folds.end(), folded.begin(), folded.end());
    m_folds.push_back('\0');
    Segment seg;
    seg.owner = index;
    seg.setMtime(mtimeMs(st));
    m_segments.push_back(seg);
    if (folded.size() == qsizetype(len) && std::memcmp(folded.constData(), name, len) == 0) {
        e.flags |= NameIsFold;
        e.name = foldAt;
    } else {
        e.name = quint32(m_names.size());
        m_names.insert(m_names.end(), name, name + len);
    }
    Folder &f = m_folders[folder];
    e.next = f.firstChild;
    f.firstChild = index;
    return index;
}

quint32 IndexWorker::findChild(quint32 folder, const char *name, size_t len) const
{
    for (quint32 c = m_folders[folder].firstChild; c != kNone; c = m_entries[c].next) {
        const Entry &e = m_entries[c];
        if (e.nameLen == len && std::memcmp(nameOf(e).data(), name, len) == 0)
            return c;
    }
    return kNone;
}

void IndexWorker::updateEntry(quint32 entry, const struct stat &st)
{
    m_segments[m_entries[entry].seg].setMtime(mtimeMs(st));
}

quint32 IndexWorker::newFolder(quint32 entry, quint64 ino)
{
    quint32 index;
    if (!m_freeFolders.empty()) {
        index = m_freeFolders.back();
        m_freeFolders.pop_back();
    } else {
        index = quint32(m_folders.size());
        m_folders.emplace_back();
    }
    m_folders[index] = Folder { entry, kNone, ino, -1, Folder::Pending };
    m_folderOfEntry.insert(entry, index);
    return index;
}

// Removes an entry and, for a folder, all below it.
void IndexWorker::removeEntry(quint32 entry)
{
    // Out of its folder's list first.
    const quint32 parent = m_entries[entry].parent;
    quint32 *link = &m_folders[parent].firstChild;
    while (*link != kNone && *link != entry)
        link = &m_entries[*link].next;
    if (*link == entry)
        *link = m_entries[entry].next;

    std::vector<quint32> doomed { entry };
    while (!doomed.empty()) {
        const quint32 e = doomed.back();
        doomed.pop_back();
        Entry &rec = m_entries[e];
        if (rec.flags & IsFolder) {
            const auto it = m_folderOfEntry.constFind(e);
            if (it != m_folderOfEntry.constEnd()) {
                const quint32 f = *it;
                for (quint32 c = m_folders[f].firstChild; c != kNone; c = m_entries[c].next)
                    doomed.push_back(c);
                unwatch(f);
                m_retry.remove(f);
                if (m_current == f)
                    finishCurrent(false); // its children go with it below
                m_folders[f] = Folder { kNone, kNone, 0, -1, Folder::Free };
                m_freeFolders.push_back(f);
                m_folderOfEntry.erase(it);
            }
        }
        m_segments[rec.seg].owner = kNone;
        ++m_deadSegments;
        if (!(rec.flags & NameIsFold))
            m_deadNameBytes += rec.nameLen;
        rec.flags = 0;
        rec.next = kNone;
        m_freeEntries.push_back(e);
    }
    compactIfWasteful();
}

// Names removed leave their bytes behind; once they are most of the arenas, the arenas are written
// again without them, so a home with much churn does not grow without end.
void IndexWorker::compactIfWasteful()
{
    const quint64 segments = m_segments.size();
    if (m_deadSegments < 65536 || m_deadSegments * 2 < segments)
        return;
    std::vector<char> folds;
    std::vector<Segment> kept;
    folds.reserve(m_folds.size());
    kept.reserve(segments - m_deadSegments);
    size_t at = 0;
    for (quint32 k = 0; k < segments; ++k) {
        const size_t end = size_t(
            static_cast<const char *>(std::memchr(m_folds.data() + at, 0, m_folds.size() - at)) - m_folds.data());
        const quint32 owner = m_segments[k].owner;
        if (owner != kNone) {
            Entry &e = m_entries[owner];
            const quint32 newAt = quint32(folds.size());
            folds.insert(folds.end(), m_folds.begin() + qsizetype(at), m_folds.begin() + qsizetype(end) + 1);
            if (e.flags & NameIsFold)
                e.name = newAt;
            e.seg = quint32(kept.size());
            kept.push_back(m_segments[k]);
        }
        at = end + 1;
    }
    std::vector<char> names;
    names.reserve(m_names.size() - m_deadNameBytes);
    for (Entry &e : m_entries) {
        if ((e.flags & Alive) && !(e.flags & NameIsFold)) {
            const quint32 newAt = quint32(names.size());
            names.insert(names.end(), m_names.begin() + e.name, m_names.begin() + e.name + e.nameLen);
            e.name = newAt;
        }
    }
    folds.shrink_to_fit();
    names.shrink_to_fit();
    m_folds = std::move(folds);
    m_segments = std::move(kept);
    m_names = std::move(names);
    m_deadSegments = 0;
    m_deadNameBytes = 0;
}

QByteArray IndexWorker::pathOf(quint32 folder) const
{
    std::vector<QByteArrayView> parts;
    for (quint32 f = folder; f != kRootFolder;) {
        const Entry &e = m_entries[m_folders[f].entry];
        parts.push_back(nameOf(e));
        f = e.parent;
    }
    QByteArray path = m_root;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        path += '/';
        path += *it;
    }
    return path;
}

QByteArray IndexWorker::entryPath(quint32 entry) const
{
    const Entry &e = m_entries[entry];
    return pathOf(e.parent) + '/' + nameOf(e).toByteArray();
}

// --- Walk ----------------------------------------------------------------------------------------

void IndexWorker::queueFolder(quint32 folder)
{
    m_folders[folder].state = Folder::Pending;
    m_pending.push_back(folder);
    scheduleStep();
}

void IndexWorker::scheduleStep()
{
    if (m_stepQueued)
        return;
    m_stepQueued = true;
    // Queued behind the queries already waiting, so each is answered between two chunks.
    QMetaObject::invokeMethod(
        this, [this] { step(); }, Qt::QueuedConnection);
}

bool IndexWorker::onWalkPath(quint32 folder, quint64 ino) const
{
    for (quint32 f = m_entries[m_folders[folder].entry].parent;; f = m_entries[m_folders[f].entry].parent) {
        if (m_folders[f].ino == ino)
            return true;
        if (f == kRootFolder)
            return false;
    }
}

void IndexWorker::watch(quint32 folder, const QByteArray &path)
{
    Folder &f = m_folders[folder];
    if (m_inotify < 0 || f.wd >= 0)
        return;
    int wd;
    if (m_options.watchLimit >= 0 && m_watchCount >= m_options.watchLimit) {
        wd = -1;
        errno = ENOSPC;
    } else {
        wd = ::inotify_add_watch(m_inotify, path.constData(), kWatchMask);
    }
    if (wd < 0) {
        const int error = errno;
        if (error == ENOSPC || error == EMFILE) {
            m_retry.insert(folder);
            if (!m_warnedWatches) {
                m_warnedWatches = true;
                qCWarning(lcFiles).noquote()
                    << QStringLiteral("inotify refuses to watch more folders (%1): raise fs.inotify.max_user_watches; "
                                      "until then the folders without a watch are read again every %2 s")
                           .arg(QString::fromLocal8Bit(strerror(error)))
                           .arg(InotifyHomeFileIndex::kRescanIntervalMs / 1000);
            }
        }
        return;
    }
    // The same folder reached twice (a bind mount) has one watch: keep the first owner.
    if (m_folderOfWatch.contains(wd))
        return;
    f.wd = wd;
    m_folderOfWatch.insert(wd, folder);
    ++m_watchCount;
    m_retry.remove(folder);
}

void IndexWorker::unwatch(quint32 folder)
{
    Folder &f = m_folders[folder];
    if (f.wd < 0)
        return;
    ::inotify_rm_watch(m_inotify, f.wd);
    m_folderOfWatch.remove(f.wd);
    --m_watchCount;
    f.wd = -1;
}

// Opens the next folder waiting; false when none is left.
bool IndexWorker::openCurrent()
{
    while (!m_pending.empty()) {
        const quint32 folder = m_pending.front();
        m_pending.pop_front();
        Folder &f = m_folders[folder];
        if (f.state != Folder::Pending)
            continue; // removed, or queued twice
        const QByteArray path = pathOf(folder);
        if (folder != kRootFolder) {
            struct stat st;
            if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                f.state = Folder::Unreadable;
                continue;
            }
            f.ino = st.st_ino;
            if (st.st_dev != m_rootDev) {
                f.state = Folder::Foreign;
                continue;
            }
            if (onWalkPath(folder, f.ino)) {
                f.state = Folder::OnWalkPath;
                continue;
            }
        }
        // The watch comes before the listing, so a name made while it is read is told, not missed.
        watch(folder, path);
        m_dir = ::opendir(path.constData());
        if (!m_dir) {
            // Its parent's watch tells when its permissions change (IN_ATTRIB); the tick tries too.
            m_folders[folder].state = Folder::Unreadable;
            m_retry.insert(folder);
            continue;
        }
        m_folders[folder].state = Folder::Entered;
        m_current = folder;
        m_unseen.clear();
        m_metByEvents.clear();
        for (quint32 c = m_folders[folder].firstChild; c != kNone; c = m_entries[c].next)
            m_unseen.insert(nameOf(m_entries[c]).toByteArray(), c);
        return true;
    }
    return false;
}

void IndexWorker::finishCurrent(bool reconcile)
{
    if (m_dir)
        ::closedir(m_dir);
    m_dir = nullptr;
    m_current = kNone;
    // What was in the folder before and is no longer there.
    const QList<quint32> gone = m_unseen.values();
    m_unseen.clear();
    m_metByEvents.clear();
    if (!reconcile)
        return;
    for (const quint32 e : gone) {
        if (m_entries[e].flags & Alive)
            removeEntry(e);
    }
}

void IndexWorker::childSeen(quint32 folder, const char *name, const struct stat &st)
{
    const size_t len = std::strlen(name);
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(len));
    quint32 e = kNone;
    if (!m_unseen.isEmpty()) {
        const auto it = m_unseen.find(key);
        if (it != m_unseen.end()) {
            e = *it;
            m_unseen.erase(it);
        }
    }
    if (e == kNone && !m_metByEvents.isEmpty() && m_metByEvents.contains(key))
        e = findChild(folder, name, len);
    const bool isFolder = S_ISDIR(st.st_mode);
    if (e != kNone && bool(m_entries[e].flags & IsFolder) != isFolder) {
        removeEntry(e);
        e = kNone;
    }
    if (e != kNone) {
        updateEntry(e, st);
        const auto it = m_folderOfEntry.constFind(e);
        if (it != m_folderOfEntry.constEnd() && m_folders[*it].state == Folder::Unreadable)
            queueFolder(*it);
        return;
    }
    e = addEntry(folder, name, len, st);
    if (isFolder) {
        const quint32 f = newFolder(e, st.st_ino);
        if (st.st_dev != m_rootDev)
            m_folders[f].state = Folder::Foreign;
        else
            queueFolder(f);
    }
}

void IndexWorker::step()
{
    // m_stepQueued stays set until the chunk ends: a folder met on the way queues no step of its
    // own, which would go ahead of the queries asked during this chunk and make them wait two.
    QElapsedTimer timer;
    timer.start();
    int sinceCheck = 0;
    bool any = false;
    while (!m_stopping->load(std::memory_order_relaxed)) {
        if (!m_dir && !openCurrent())
            break;
        any = true;
        errno = 0;
        const dirent *d = ::readdir(m_dir);
        if (!d) {
            finishCurrent();
            continue;
        }
        const char *name = d->d_name;
        if (isDotOrHidden(name) || !FileNames::isValidUtf8(name))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(m_dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        childSeen(m_current, name, st);
        bool chunkFull;
        if (m_options.chunkNames > 0) {
            chunkFull = ++sinceCheck == m_options.chunkNames;
        } else {
            chunkFull = ++sinceCheck == 64 && timer.nsecsElapsed() > kChunkNs;
            if (sinceCheck == 64)
                sinceCheck = 0;
        }
        if (chunkFull) {
            touched();
            if (m_options.chunkEnded)
                m_options.chunkEnded();
            m_stepQueued = false;
            scheduleStep();
            return;
        }
    }
    m_stepQueued = false;
    if (any) {
        // Growing the arenas left freed blocks behind in the heap: give their pages back.
        ::malloc_trim(0);
        touched();
        QMetaObject::invokeMethod(
            m_relay,
            [relay = static_cast<Relay *>(m_relay)] {
                if (relay->front)
                    emit relay->front->walked();
            },
            Qt::QueuedConnection);
    }
}

void IndexWorker::rescanUnwatched()
{
    const QSet<quint32> folders = m_retry;
    for (const quint32 f : folders) {
        if (m_folders[f].state != Folder::Free && m_folders[f].state != Folder::Pending)
            queueFolder(f);
    }
}

void IndexWorker::rescanTree()
{
    // Events were lost: every folder is read again and compared with what is kept.
    if (m_folders.empty())
        return;
    for (quint32 f = 0; f < m_folders.size(); ++f) {
        const Folder::State s = m_folders[f].state;
        if (s == Folder::Entered || s == Folder::Unreadable)
            queueFolder(f);
    }
}

// --- Changes -------------------------------------------------------------------------------------

void IndexWorker::readEvents()
{
    if (m_options.beforeReadingEvents)
        m_options.beforeReadingEvents();
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buffer + at);
            handleEvent(*ev);
            at += ssize_t(sizeof(inotify_event) + ev->len);
        }
    }
    touched();
}

void IndexWorker::handleEvent(const inotify_event &ev)
{
    if (ev.mask & IN_Q_OVERFLOW) {
        rescanTree();
        return;
    }
    const auto it = m_folderOfWatch.constFind(ev.wd);
    if (it == m_folderOfWatch.constEnd())
        return;
    const quint32 folder = *it;
    if (ev.mask & IN_IGNORED) {
        m_folders[folder].wd = -1;
        m_folderOfWatch.erase(it);
        --m_watchCount;
        return;
    }
    if (ev.len == 0 || m_folders[folder].state == Folder::Free)
        return;
    const char *name = ev.name;
    if (isDotOrHidden(name) || !FileNames::isValidUtf8(name))
        return;
    const size_t len = std::strlen(name);
    const QByteArray key(name, qsizetype(len));
    const bool reading = folder == m_current;
    QByteArray path = pathOf(folder);
    path += '/';
    path += key;
    struct stat st;
    if ((ev.mask & (IN_DELETE | IN_MOVED_FROM)) || ::lstat(path.constData(), &st) != 0) {
        if (reading) {
            // The listing under way keeps its own account of who is gone: settle it here.
            m_unseen.remove(key);
            m_metByEvents.remove(key);
        }
        const quint32 e = findChild(folder, name, len);
        if (e != kNone)
            removeEntry(e);
        return;
    }
    if (reading) {
        // The listing may still meet the name: it then finds the entry made here.
        m_unseen.remove(key);
        m_metByEvents.insert(key);
    }
    const quint32 e = findChild(folder, name, len);
    if (e != kNone && bool(m_entries[e].flags & IsFolder) == S_ISDIR(st.st_mode)) {
        updateEntry(e, st);
        const auto f = m_folderOfEntry.constFind(e);
        if (f != m_folderOfEntry.constEnd() && m_folders[*f].state == Folder::Unreadable)
            queueFolder(*f); // its permissions changed: it may open now
        return;
    }
    if (e != kNone)
        removeEntry(e);
    const quint32 added = addEntry(folder, name, len, st);
    if (S_ISDIR(st.st_mode)) {
        const quint32 f = newFolder(added, st.st_ino);
        if (st.st_dev != m_rootDev)
            m_folders[f].state = Folder::Foreign;
        else
            queueFolder(f);
    }
}

void IndexWorker::touched()
{
    // The first change after a quiet spell is told at once; those that follow it closely wait for
    // the end of the spell, and are told together.
    if (m_notifyTimer->isActive())
        return;
    const qint64 since = m_sinceNotify.isValid() ? m_sinceNotify.elapsed() : kNotifyCoalesceMs;
    if (since >= kNotifyCoalesceMs)
        notify();
    else
        m_notifyTimer->start(int(kNotifyCoalesceMs - since));
}

// --- Queries -------------------------------------------------------------------------------------

namespace {
// Without a popcnt instruction in the baseline the builtin is a library call: this stays inline.
inline unsigned bitCount(quint64 x)
{
#if defined(__POPCNT__)
    return unsigned(__builtin_popcountll(x));
#else
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return unsigned((x * 0x0101010101010101ull) >> 56);
#endif
}
// The bits above bit j.
inline quint64 above(unsigned j)
{
    return j >= 63 ? 0 : ~((2ull << j) - 1);
}
} // namespace

// Calls found(k, start) for each segment k that holds the literal, in the arena's order, in one
// pass that also counts the separators it goes by. Sixty-four places are tried at a time: those
// where the literal's first and last bytes both stand (the rest of it is compared only there). A
// segment found is left at its next separator, taken from the same masks: no byte is read twice.
template <typename Found> void IndexWorker::scanFor(QByteArrayView literal, Found &&found) const
{
    const char *const base = m_folds.data();
    const size_t size = m_folds.size();
    const size_t len = size_t(literal.size());
    const char *const lit = literal.data();
    size_t at = 0; // the place tried next
    size_t k = 0; // the separators before `at`: the segment `at` is in
    size_t segStart = 0; // where that segment starts
    bool skipSegment = false; // the segment `at` is in was found already
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(lit[0]);
    const __m128i last = _mm_set1_epi8(lit[len - 1]);
    const __m128i zero = _mm_setzero_si128();
    for (; at + 64 + len - 1 <= size; at += 64) {
        quint64 candidates = 0;
        quint64 nuls = 0;
        for (unsigned b = 0; b < 4; ++b) {
            const char *p = base + at + 16 * b;
            const __m128i blockFirst = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i blockLast = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + len - 1));
            candidates |= quint64(unsigned(_mm_movemask_epi8(
                              _mm_and_si128(_mm_cmpeq_epi8(blockFirst, first), _mm_cmpeq_epi8(blockLast, last)))))
                << (16 * b);
            nuls |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(blockFirst, zero)))) << (16 * b);
        }
        if (skipSegment) {
            if (!nuls)
                candidates = 0;
            else
                candidates &= above(unsigned(__builtin_ctzll(nuls)));
            skipSegment = nuls == 0;
        }
        while (candidates) {
            const unsigned j = unsigned(__builtin_ctzll(candidates));
            if (len > 2 && std::memcmp(base + at + j + 1, lit + 1, len - 2) != 0) {
                candidates &= candidates - 1;
                continue;
            }
            const quint64 before = nuls & ((1ull << j) - 1);
            const size_t start = before ? at + (63 - unsigned(__builtin_clzll(before))) + 1 : segStart;
            found(k + bitCount(before), base + start);
            // On after the segment: one hit is enough.
            const quint64 after = nuls & above(j);
            if (!after) {
                skipSegment = true;
                candidates = 0;
            } else {
                candidates &= above(unsigned(__builtin_ctzll(after)));
            }
        }
        if (nuls) {
            k += bitCount(nuls);
            segStart = at + (63 - unsigned(__builtin_clzll(nuls))) + 1;
        }
    }
#endif
    if (skipSegment) {
        const char *end = static_cast<const char *>(std::memchr(base + at, 0, size - at));
        if (!end)
            return;
        at = size_t(end - base) + 1;
        ++k;
        segStart = at;
    }
    // The last few places, one at a time.
    while (at + len <= size) {
        const char *hit = static_cast<const char *>(::memmem(base + at, size - at, lit, len));
        if (!hit)
            return;
        const size_t place = size_t(hit - base);
        for (size_t i = at; i < place; ++i) {
            if (base[i] == '\0') {
                ++k;
                segStart = i + 1;
            }
        }
        found(k, base + segStart);
        const char *end = static_cast<const char *>(std::memchr(hit, 0, size - place));
        at = size_t(end - base) + 1;
        ++k;
        segStart = at;
    }
}

QList<HomeFileIndex::Match> IndexWorker::runQuery(const QByteArray &pattern, int limit) const
{
    // No name holds a NUL, and in the arena it is the separator: such a pattern would match across names.
    if (pattern.contains('\0'))
        return {};
    FileNames::TopNewest top(limit);
    const QByteArrayView literal = FileNames::longestLiteral(pattern);
    // "*" + literal + "*": every name that holds the literal matches; no need to try the pattern.
    const bool plain = literal.size() + 2 == pattern.size() && pattern.startsWith('*') && pattern.endsWith('*');
    const char *const base = m_folds.data();
    const size_t size = m_folds.size();
    auto consider = [&](size_t k, const char *start) {
        const Segment &seg = m_segments[k];
        if (seg.owner == kNone)
            return;
        if (!plain && !FileNames::globMatchUtf8(pattern, QByteArrayView(start, qsizetype(std::strlen(start)))))
            return;
        top.offer({ seg.mtime(), seg.owner });
    };
    if (literal.isEmpty()) {
        size_t k = 0;
        for (size_t at = 0; at < size; ++k) {
            const char *end = static_cast<const char *>(std::memchr(base + at, 0, size - at));
            consider(k, base + at);
            at = size_t(end - base) + 1;
        }
    } else {
        scanFor(literal, consider);
    }

    QList<HomeFileIndex::Match> out;
    for (const FileNames::Ranked &r : top.take()) {
        const Entry &e = m_entries[r.id];
        out.append({ QString::fromUtf8(entryPath(r.id)), bool(e.flags & IsFolder), r.modifiedMSecs });
    }
    return out;
}

// --- The front, on the GUI thread ----------------------------------------------------------------

InotifyHomeFileIndex::InotifyHomeFileIndex(Options options, QObject *parent)
    : HomeFileIndex(parent)
    , d(new Private)
{
    d->options = std::move(options);
    auto *relay = new Relay;
    relay->front = this;
    d->relay = relay;
    d->thread = new QThread;
    d->thread->setObjectName(QStringLiteral("kelo-home-index"));
    d->worker = new IndexWorker(d->options, relay, &d->stopping);
    d->worker->moveToThread(d->thread);
    QObject::connect(d->thread, &QThread::started, d->worker, [w = d->worker] { w->setUp(); });
    QObject::connect(d->thread, &QThread::finished, d->worker, &QObject::deleteLater);
    d->thread->start(QThread::LowestPriority);

    // The clock may tick after stop(), when the worker is gone.
    auto rescan = [this] {
        if (IndexWorker *w = d->worker)
            QMetaObject::invokeMethod(
                w, [w] { w->rescanUnwatched(); }, Qt::QueuedConnection);
    };
    if (d->options.ticker) {
        d->options.ticker(kRescanIntervalMs, this, rescan);
    } else {
        auto *timer = new QTimer(this);
        timer->setInterval(kRescanIntervalMs);
        connect(timer, &QTimer::timeout, this, rescan);
        timer->start();
    }
}

InotifyHomeFileIndex::~InotifyHomeFileIndex()
{
    stop();
    delete d;
}

void InotifyHomeFileIndex::start()
{
    if (d->started || d->stopped)
        return;
    d->started = true;
    QMetaObject::invokeMethod(
        d->worker, [w = d->worker] { w->beginWalk(); }, Qt::QueuedConnection);
}

void InotifyHomeFileIndex::query(const QString &text, int limit, QObject *context, Reply reply)
{
    QPointer<QObject> guard(context);
    if (d->stopped) {
        QMetaObject::invokeMethod(
            this,
            [guard, reply = std::move(reply)] {
                if (guard)
                    reply({});
            },
            Qt::QueuedConnection);
        return;
    }
    const QByteArray pattern = FileNames::patternFor(text).toUtf8();
    QMetaObject::invokeMethod(
        d->worker,
        [w = d->worker, relay = d->relay, pattern, limit, guard = std::move(guard),
            reply = std::move(reply)]() mutable {
            QList<Match> found = w->runQuery(pattern, limit);
            QMetaObject::invokeMethod(
                relay,
                [guard = std::move(guard), reply = std::move(reply), found = std::move(found)] {
                    if (guard)
                        reply(found);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void InotifyHomeFileIndex::stop()
{
    if (d->stopped)
        return;
    d->stopped = true;
    d->stopping.store(true);
    static_cast<Relay *>(d->relay)->front = nullptr;
    d->thread->quit();
    if (d->thread->wait(kStopWaitMs)) {
        delete d->thread;
        delete d->relay;
    } else {
        // Stuck in the file system: leave the worker to the end of the process rather than hang the quit.
        qCWarning(lcFiles) << "the home index did not stop in time; left to the end of the process";
    }
    d->thread = nullptr;
    d->worker = nullptr;
    d->relay = nullptr;
}
