#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <functional>

class QSocketNotifier;

// One inotify watch per folder (create, delete, move, close-write, attrib), each folder known by
// the id its owner gives it. Events are read on the thread the watcher lives on, when inotify has
// something to tell, and told as signals on that thread; names are told as the kernel gives them.
class HomeWatcher : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Seam: the number of watches after which inotify is taken to refuse more (ENOSPC), as it
        // does at fs.inotify.max_user_watches; negative for the system's own limit.
        int watchLimit = -1;
        // Named in the warning about refused watches: how often the owner reads those folders again.
        int rescanIntervalMs = 60 * 1000;
        // Seam: runs each time inotify has something to tell, before it is read. Holding the thread
        // there lets the kernel's queue fill up and overflow, as it does behind a slow reader.
        std::function<void()> beforeReadingEvents;
    };
    // watch() when inotify refuses one more watch (ENOSPC, EMFILE): the folder is to be read again
    // on a clock instead.
    static constexpr int kRefused = -2;

    explicit HomeWatcher(Options options, QObject *parent = nullptr);
    ~HomeWatcher() override;

    // Opens inotify; false (with one warning) when the system has none for this process.
    bool open();
    bool isOpen() const { return m_fd >= 0; }
    // Watches the folder at path for folder. Returns the watch (0 or more) when folder now owns
    // one; -1 when it cannot be watched, or the same folder (a bind mount) is watched for another
    // id already, which keeps it; kRefused (with one warning for the watcher's life) when inotify
    // refuses more watches.
    int watch(quint32 folder, const QByteArray &path);
    void unwatch(int wd);
    int watchCount() const { return int(m_folderOfWatch.size()); }

Q_SIGNALS:
    // name in folder was made, changed, or moved in (gone false), or deleted or moved out (gone true).
    void nameChanged(quint32 folder, const QByteArray &name, bool gone);
    // The folder's watch ended: it was removed, moved off the file system, or unmounted.
    void watchEnded(quint32 folder);
    // The kernel's queue overflowed: events were lost, every folder may have changed.
    void eventsLost();
    // All that inotify had to tell has been told.
    void eventsRead();

private:
    void readEvents();

    Options m_options;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, quint32> m_folderOfWatch;
    bool m_warnedWatches = false;
};
