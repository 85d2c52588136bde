/*
 * Keeps a name store in step with a directory tree. A queue of folder ids feeds step(), which
 * reads one folder at a time and adds, updates or replaces the record of each kept name; what a
 * finished listing did not meet is removed with all below it. nameChanged() applies single changes
 * between chunks, and both ways share m_unseen and m_metByEvents, so that a folder half read and
 * the events about it agree. begin() has to succeed first, since it makes folder 0, on which paths
 * and the device check rest.
 */
#include "HomeWalk.h"

#include "FileNames.h"
#include "HomeWatcher.h"
#include "KeloLogging.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>


namespace {

constexpr quint32 kNone = HomeNameStore::kNone;
// One chunk of the walk: long enough to cost little in switches, short enough that a query made
// meanwhile is answered without a wait anyone sees.
constexpr qint64 kChunkNs = 6 * 1000 * 1000;

// Whole milliseconds, the rest cut off: 12 s and 345678901 ns give 12345.
qint64 mtimeMs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

} // namespace

// The first byte settles the dot names, "." and ".." among them, so a listing never leads back
// into itself or its parent.
bool HomeWalk::isKept(const char *name)
{
    return name[0] != '.' && FileNames::isValidUtf8(name);
}

HomeWalk::HomeWalk(HomeNameStore &store, Options options)
    : m_store(store)
    , m_options(std::move(options))
{
    // folderPath() joins with '/', so "/home/u//" is cut to "/home/u"; the size check leaves a
    // root of "/" whole.
    while (m_options.root.size() > 1 && m_options.root.endsWith('/'))
        m_options.root.chop(1);
}

HomeWalk::~HomeWalk()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool HomeWalk::begin()
{
    struct stat st;
    // stat() and not lstat(): the root itself may be a link to a folder, while folders below it
    // are looked at with lstat().
    if (::stat(m_options.root.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        qCWarning(lcFiles) << "the home folder cannot be read: no file is found by the search";
        return false;
    }
    m_rootDev = st.st_dev;
    // This must be the first folder made, so that its index is kRoot. It has no record in the
    // store, hence the kNone entry and no place in m_folderOfEntry.
    m_folders.push_back(Folder { kNone, kNone, quint64(st.st_ino), -1, Folder::Pending });
    queueFolder(kRoot);
    return true;
}

// --- Records -------------------------------------------------------------------------------------

quint32 HomeWalk::addEntry(quint32 folder, const char *name, size_t len, const struct stat &st)
{
    // The head goes in by reference: the store puts the new record at the front of this folder's
    // children.
    return m_store.add(folder, QByteArrayView(name, qsizetype(len)), S_ISDIR(st.st_mode), mtimeMs(st),
        m_folders[folder].firstChild);
}

quint32 HomeWalk::newFolder(quint32 entry, quint64 ino)
{
    quint32 index;
    if (!m_freeFolders.empty()) {
        index = m_freeFolders.back();
        m_freeFolders.pop_back();
    } else {
        index = quint32(m_folders.size());
        // Growing may move the vector: a Folder reference held across a call of newFolder() would
        // dangle.
        m_folders.emplace_back();
    }
    m_folders[index] = Folder { entry, kNone, ino, -1, Folder::Pending };
    m_folderOfEntry.insert(entry, index);
    return index;
}

// Removes an entry and, for a folder, all below it.
void HomeWalk::removeEntry(quint32 entry)
{
    // Out of its folder's list first.
    m_store.unlink(m_folders[m_store.parent(entry)].firstChild, entry);

    // A stack of ids instead of recursion, so that a deep tree costs heap and not call stack.
    std::vector<quint32> doomed { entry };
    while (!doomed.empty()) {
        const quint32 e = doomed.back();
        doomed.pop_back();
        if (m_store.isFolder(e)) {
            const auto it = m_folderOfEntry.constFind(e);
            if (it != m_folderOfEntry.constEnd()) {
                const quint32 f = *it;
                // All children are noted before any record is released, because next() reads the
                // link out of the record itself.
                for (quint32 c = m_folders[f].firstChild; c != kNone; c = m_store.next(c))
                    doomed.push_back(c);
                unwatch(f);
                m_retry.remove(f);
                // The folder being read may be among the doomed. Its stream is closed without
                // reconciling, which would call removeEntry() again from inside this loop.
                if (m_current == f)
                    finishCurrent(false); // its children go with it below
                // An id still waiting in m_pending is passed over by openCurrent(), since its
                // state is no longer Pending.
                m_folders[f] = Folder { kNone, kNone, 0, -1, Folder::Free };
                m_freeFolders.push_back(f);
                m_folderOfEntry.erase(it);
            }
        }
        m_store.release(e);
    }
    m_store.compactIfWasteful();
}

// Climbs from the folder to the root, then joins the names in reverse: for b in a below "/home/u"
// the parts are b, a and the path is "/home/u/a/b". A record's parent is a folder id, not an entry
// id, so each step goes through m_folders.
QByteArray HomeWalk::folderPath(quint32 folder) const
{
    std::vector<QByteArrayView> parts;
    for (quint32 f = folder; f != kRoot;) {
        const quint32 e = m_folders[f].entry;
        parts.push_back(m_store.name(e));
        f = m_store.parent(e);
    }
    QByteArray path = m_options.root;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        path += '/';
        path += *it;
    }
    return path;
}

QByteArray HomeWalk::pathOf(quint32 entry) const
{
    return folderPath(m_store.parent(entry)) + '/' + m_store.name(entry).toByteArray();
}

// --- Walk ----------------------------------------------------------------------------------------

void HomeWalk::queueFolder(quint32 folder)
{
    // Queuing a folder twice does no harm: the first turn changes its state from Pending, and the
    // second is then skipped.
    m_folders[folder].state = Folder::Pending;
    m_pending.push_back(folder);
    if (m_options.wake)
        m_options.wake();
}

// Compares the folder's inode with those of the folders above it, up to the root. The folder must
// not be the root, which has no entry to start from. Inode numbers are enough because
// openCurrent() has turned away other file systems before it asks.
bool HomeWalk::onWalkPath(quint32 folder, quint64 ino) const
{
    for (quint32 f = m_store.parent(m_folders[folder].entry);; f = m_store.parent(m_folders[f].entry)) {
        if (m_folders[f].ino == ino)
            return true;
        if (f == kRoot)
            return false;
    }
}

void HomeWalk::watch(quint32 folder, const QByteArray &path)
{
    // A folder read again keeps the watch it has. Only a refusal puts it into m_retry here; a
    // plain -1 leaves that set as it was.
    Folder &f = m_folders[folder];
    if (!m_options.watcher || !m_options.watcher->isOpen() || f.wd >= 0)
        return;
    const int wd = m_options.watcher->watch(folder, path);
    if (wd == HomeWatcher::kRefused) {
        m_retry.insert(folder);
    } else if (wd >= 0) {
        f.wd = wd;
        m_retry.remove(folder);
    }
}

void HomeWalk::unwatch(quint32 folder)
{
    Folder &f = m_folders[folder];
    if (f.wd < 0)
        return;
    m_options.watcher->unwatch(f.wd);
    f.wd = -1;
}

// The watch is gone already, so only the number is forgotten; the next watch() may then ask for a
// new one.
void HomeWalk::watchEnded(quint32 folder)
{
    m_folders[folder].wd = -1;
}

// Opens the next folder waiting; false when none is left.
bool HomeWalk::openCurrent()
{
    while (!m_pending.empty()) {
        const quint32 folder = m_pending.front();
        m_pending.pop_front();
        Folder &f = m_folders[folder];
        if (f.state != Folder::Pending)
            continue; // removed, or queued twice
        const QByteArray path = folderPath(folder);
        if (folder != kRoot) {
            // The name may have come to mean something else since it was queued, so it is looked
            // at again and its inode taken anew; a link in its place is not a folder to lstat().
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
        // With a and b kept and a listing of b and c, b is taken out of m_unseen and updated, c is
        // added, and a is left over for finishCurrent() to remove.
        for (quint32 c = m_folders[folder].firstChild; c != kNone; c = m_store.next(c))
            m_unseen.insert(m_store.name(c).toByteArray(), c);
        return true;
    }
    return false;
}

void HomeWalk::finishCurrent(bool reconcile)
{
    if (m_dir)
        ::closedir(m_dir);
    m_dir = nullptr;
    // Cleared before the removals below, so that removeEntry() finds no current folder to finish.
    m_current = kNone;
    // What was in the folder before and is no longer there.
    const QList<quint32> gone = m_unseen.values();
    m_unseen.clear();
    m_metByEvents.clear();
    if (!reconcile)
        return;
    for (const quint32 e : gone) {
        if (m_store.isAlive(e))
            removeEntry(e);
    }
}

void HomeWalk::childSeen(quint32 folder, const char *name, const struct stat &st)
{
    const size_t len = std::strlen(name);
    // The key borrows the caller's bytes without a copy: good for lookups, but it must not be
    // stored in a container.
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(len));
    quint32 e = kNone;
    if (!m_unseen.isEmpty()) {
        const auto it = m_unseen.find(key);
        if (it != m_unseen.end()) {
            e = *it;
            m_unseen.erase(it);
        }
    }
    // An event may have made the record during this reading, and adding it again would double it.
    // The list is searched only for such names, as a search for each new one would make large
    // folders slow.
    if (e == kNone && !m_metByEvents.isEmpty() && m_metByEvents.contains(key))
        e = m_store.find(m_folders[folder].firstChild, key);
    const bool isFolder = S_ISDIR(st.st_mode);
    // A file that became a folder, or the reverse, cannot keep its record: the old one goes with
    // all below it and a new one is made.
    if (e != kNone && m_store.isFolder(e) != isFolder) {
        removeEntry(e);
        e = kNone;
    }
    if (e != kNone) {
        m_store.setModified(e, mtimeMs(st));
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

// The open stream outlives the call, so the next chunk goes on at the next name of the same
// folder. More can also come back after the very last name; the following call then meets the end
// of the listing and returns Ran.
HomeWalk::Step HomeWalk::step()
{
    QElapsedTimer timer;
    timer.start();
    int sinceCheck = 0;
    bool any = false;
    while (!(m_options.stopping && m_options.stopping->load(std::memory_order_relaxed))) {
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
        if (!isKept(name))
            continue;
        struct stat st;
        // Looked up relative to the open folder. A name that vanished since it was listed is
        // skipped, stays in m_unseen if it was kept before, and is removed at the end.
        if (::fstatat(::dirfd(m_dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        childSeen(m_current, name, st);
        bool chunkFull;
        if (m_options.chunkNames > 0) {
            chunkFull = ++sinceCheck == m_options.chunkNames;
        } else {
            // The clock is read only at every 64th name. If 5 ms have passed at name 64 and 7 ms
            // at name 128, the chunk ends at 128.
            chunkFull = ++sinceCheck == 64 && timer.nsecsElapsed() > kChunkNs;
            if (sinceCheck == 64)
                sinceCheck = 0;
        }
        if (chunkFull)
            return Step::More;
    }
    return any ? Step::Ran : Step::Idle;
}

void HomeWalk::rescanUnwatched()
{
    const QSet<quint32> folders = m_retry;
    for (const quint32 f : folders) {
        if (m_folders[f].state != Folder::Free && m_folders[f].state != Folder::Pending)
            queueFolder(f);
    }
}

void HomeWalk::rescanAll()
{
    if (m_folders.empty())
        return;
    // Pending folders wait already, and foreign ones or those on their own path are not entered. A
    // folder being read now is queued too: its listing runs on, then it is read once more.
    for (quint32 f = 0; f < m_folders.size(); ++f) {
        const Folder::State s = m_folders[f].state;
        if (s == Folder::Entered || s == Folder::Unreadable)
            queueFolder(f);
    }
}

// --- Changes -------------------------------------------------------------------------------------

void HomeWalk::nameChanged(quint32 folder, const QByteArray &name, bool gone)
{
    if (m_folders[folder].state == Folder::Free || !isKept(name.constData()))
        return;
    const bool reading = folder == m_current;
    QByteArray path = folderPath(folder);
    path += '/';
    path += name;
    struct stat st;
    // A name that cannot be looked at counts as gone, as when a file is made and deleted before
    // its first event is read.
    if (gone || ::lstat(path.constData(), &st) != 0) {
        // An id left in m_unseen could be given to a later name, which finishCurrent() would then
        // take for one that is gone.
        if (reading) {
            // The listing under way keeps its own account of who is gone: settle it here.
            m_unseen.remove(name);
            m_metByEvents.remove(name);
        }
        const quint32 e = m_store.find(m_folders[folder].firstChild, name);
        if (e != kNone)
            removeEntry(e);
        return;
    }
    if (reading) {
        // The listing may still meet the name: it then finds the entry made here.
        m_unseen.remove(name);
        m_metByEvents.insert(name);
    }
    // Same kind as before: only the time changes. Otherwise the old record is removed and the name
    // added afresh.
    const quint32 e = m_store.find(m_folders[folder].firstChild, name);
    if (e != kNone && m_store.isFolder(e) == S_ISDIR(st.st_mode)) {
        m_store.setModified(e, mtimeMs(st));
        const auto f = m_folderOfEntry.constFind(e);
        if (f != m_folderOfEntry.constEnd() && m_folders[*f].state == Folder::Unreadable)
            queueFolder(*f); // its permissions changed: it may open now
        return;
    }
    if (e != kNone)
        removeEntry(e);
    const quint32 added = addEntry(folder, name.constData(), size_t(name.size()), st);
    if (S_ISDIR(st.st_mode)) {
        const quint32 f = newFolder(added, st.st_ino);
        if (st.st_dev != m_rootDev)
            m_folders[f].state = Folder::Foreign;
        else
            queueFolder(f);
    }
}
