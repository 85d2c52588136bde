#pragma once

#include "HomeNameStore.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <atomic>
#include <deque>
#include <dirent.h>
#include <functional>
#include <sys/types.h>
#include <vector>

class HomeWatcher;

// The folders of the home, read into a name store in chunks and kept in step with what a watcher
// tells. Left out: dot entries and all below them, names that are not UTF-8 and all below them.
// Links are names, never followed; the walk stays on the root's file system and never enters a
// folder that is already on its path (a bind mount); an unreadable folder is kept as a name and
// entered again when it is seen to change (or at the next rescan). A folder read again is
// compared with what is kept: names no longer there are removed with all below them.
//
// Nothing here is thread-safe: the walk, its store and its watcher live on one thread.
class HomeWalk
{
public:
    struct Options
    {
        QByteArray root; // the folder walked, the home
        // When set, each folder is watched before it is read, so a name made while it is read is
        // told, not missed.
        HomeWatcher *watcher = nullptr;
        // When above 0, a chunk ends after this many names instead of its time budget.
        int chunkNames = 0;
        // Read between two names: once true, a chunk ends at once and no other begins.
        const std::atomic<bool> *stopping = nullptr;
        // Called when a folder is queued for reading: step() has work again.
        std::function<void()> wake;
    };
    enum class Step {
        Idle, // nothing was waiting
        More, // a chunk was read; more waits
        Ran, // what was waiting has been read: the walk ran dry
    };

    // The id of the root folder, as the walk names it to its watcher.
    static constexpr quint32 kRoot = 0;

    HomeWalk(HomeNameStore &store, Options options);
    ~HomeWalk();
    HomeWalk(const HomeWalk &) = delete;
    HomeWalk &operator=(const HomeWalk &) = delete;

    // Queues the root; false (with a warning) when it is not a folder that can be looked at.
    bool begin();
    // Reads names for one chunk: about 6 ms, or chunkNames names.
    Step step();

    // Queues again the folders without a watch and those that were unreadable.
    void rescanUnwatched();
    // Queues again every folder read so far: events were lost.
    void rescanAll();
    // What the watcher tells of a name in a folder.
    void nameChanged(quint32 folder, const QByteArray &name, bool gone);
    void watchEnded(quint32 folder);

    // The absolute path of a record of the store.
    QByteArray pathOf(quint32 entry) const;

    // Whether a name read from a folder is kept: not hidden, and UTF-8.
    static bool isKept(const char *name);

private:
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
        quint32 entry = HomeNameStore::kNone; // kNone for the root
        quint32 firstChild = HomeNameStore::kNone;
        quint64 ino = 0;
        int wd = -1;
        State state = Pending;
    };
    quint32 addEntry(quint32 folder, const char *name, size_t len, const struct stat &st);
    void removeEntry(quint32 entry);
    quint32 newFolder(quint32 entry, quint64 ino);
    QByteArray folderPath(quint32 folder) const;
    void queueFolder(quint32 folder);
    bool openCurrent();
    void finishCurrent(bool reconcile = true);
    bool onWalkPath(quint32 folder, quint64 ino) const;
    void watch(quint32 folder, const QByteArray &path);
    void unwatch(quint32 folder);
    void childSeen(quint32 folder, const char *name, const struct stat &st);

    HomeNameStore &m_store;
    Options m_options;
    dev_t m_rootDev = 0;

    std::vector<Folder> m_folders;
    std::vector<quint32> m_freeFolders;
    QHash<quint32, quint32> m_folderOfEntry;
    QSet<quint32> m_retry; // folders without a watch, or unreadable: looked at again on the tick

    std::deque<quint32> m_pending;
    quint32 m_current = HomeNameStore::kNone; // the folder being read, across chunks
    DIR *m_dir = nullptr;
    QHash<QByteArray, quint32> m_unseen; // when reading a folder again: its children not yet met
    QSet<QByteArray> m_metByEvents; // names of the folder being read that the watcher told of meanwhile
};
