#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// The names under the user's home folder, kept in memory only (the list of a user's files is never
// written anywhere). A query matches the pattern "*" + text + "*" against each folded name (the
// user's own `*` and `?` are wildcards) and answers with the newest entries first. Queries are
// answered from what is indexed so far, so a query made during the first walk has an answer at
// once; `changed` says when asking again would give another answer.
class HomeFileIndex : public QObject
{
    Q_OBJECT
public:
    struct Match
    {
        QString path; // absolute
        bool isFolder = false;
        qint64 modifiedMSecs = 0; // since the epoch, UTC
        friend bool operator==(const Match &, const Match &) = default;
    };
    using Reply = std::function<void(const QList<Match> &newestFirst)>;

    using QObject::QObject;
    ~HomeFileIndex() override = default;

    // Starts building, if it has not yet. Returns at once.
    virtual void start() = 0;
    // Returns at once. reply is called once, on the GUI thread, with at most limit matches, unless
    // context was destroyed meanwhile.
    virtual void query(const QString &text, int limit, QObject *context, Reply reply) = 0;

Q_SIGNALS:
    // The indexed names changed: a batch of the walk, its end, or a change under the home.
    void changed();
};

// The real index: one low-priority worker thread walks the folder in chunks (a query waits at most
// one chunk), keeps every name in compact records over one name arena, and follows changes with
// one inotify watch per folder. Hidden (dot) entries and all below them are left out, links are
// kept by name and never followed, the walk stays on the folder's own file system and never enters
// a folder again below itself, an unreadable folder is kept as a name (and entered once its
// permissions change), and a name that is not UTF-8 is left out with everything below it.
class InotifyHomeFileIndex final : public HomeFileIndex
{
    Q_OBJECT
public:
    // Runs tick every ms milliseconds on the GUI thread while context lives.
    using Ticker = std::function<void(int ms, QObject *context, std::function<void()> tick)>;
    struct Options
    {
        QString root; // the folder indexed, the home
        // The clock of the rescan of folders inotify would not watch; a QTimer when empty.
        Ticker ticker;
        // Seam: the number of watches after which inotify is taken to refuse more (ENOSPC), as it
        // does at fs.inotify.max_user_watches; negative for the system's own limit.
        int watchLimit = -1;
        // The worker's nice value: 19 yields the CPU to everything else the user runs.
        int niceness = 19;
        // Seams, run on the worker thread. beforeReadingEvents runs each time inotify has something
        // to tell, before it is read: holding the worker there lets the kernel's queue fill up and
        // overflow, as it does behind a slow worker.
        std::function<void()> beforeReadingEvents;
        // When above 0, a chunk of the walk ends after this many names instead of its time budget,
        // and chunkEnded runs before the next chunk is queued (what is asked meanwhile is answered
        // between the two).
        int chunkNames = 0;
        std::function<void()> chunkEnded;
    };
    static constexpr int kRescanIntervalMs = 60 * 1000;

    explicit InotifyHomeFileIndex(Options options, QObject *parent = nullptr);
    // Stops the worker and waits for it a bounded time: quitting never hangs on a slow disk.
    ~InotifyHomeFileIndex() override;

    void start() override;
    void query(const QString &text, int limit, QObject *context, Reply reply) override;
    // Ends the work at once and for good; later queries are answered empty. Safe to call twice.
    void stop();

Q_SIGNALS:
    // The walk has nothing left to read: the first build, or a later rescan, has ended.
    void walked();

private:
    struct Private;
    Private *d;
};
