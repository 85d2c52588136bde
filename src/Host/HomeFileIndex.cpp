#include "HomeFileIndex.h"

#include "FileNames.h"
#include "HomeNameStore.h"
#include "HomeWalk.h"
#include "HomeWatcher.h"
#include "KeloLogging.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>


namespace {

// Changes are told at most this often: a walk or a busy folder would otherwise ask every listener
// to query again for each batch.
constexpr int kNotifyCoalesceMs = 50;
// The quit waits this long for the worker at most (it stops between two names, so this is only
// reached when the file system itself hangs).
constexpr int kStopWaitMs = 2000;

// What the worker posts to: the front's signals, reached only while the front lives.
class Relay : public QObject
{
public:
    QPointer<InotifyHomeFileIndex> front;
};

} // namespace

// The index on its worker thread: the store, the walk that fills it and the watcher that keeps it
// in step, with the pacing of the walk's chunks and of the change notices. Nothing here is touched
// by any other thread.
class IndexWorker : public QObject
{
public:
    IndexWorker(const InotifyHomeFileIndex::Options &options, Relay *relay, std::atomic<bool> *stopping);

    void setUp();
    void beginWalk();
    void rescanUnwatched() { m_walk.rescanUnwatched(); }
    QList<HomeFileIndex::Match> runQuery(const QByteArray &pattern, int limit) const;

private:
    void scheduleStep();
    void step();
    void touched();
    void notify();
    template <typename Signal> void tellFront(Signal signal);

    InotifyHomeFileIndex::Options m_options;
    Relay *m_relay;
    HomeNameStore m_store;
    HomeWatcher *m_watcher;
    HomeWalk m_walk;
    bool m_begun = false;
    bool m_stepQueued = false;
    QTimer *m_notifyTimer = nullptr;
    QElapsedTimer m_sinceNotify;
};

struct InotifyHomeFileIndex::Private
{
    Options options;
    QThread *thread = nullptr;
    IndexWorker *worker = nullptr;
    Relay *relay = nullptr; // lives on the GUI thread; the worker's answers pass through it
    std::atomic<bool> stopping { false };
    bool started = false;
    bool stopped = false;
};

IndexWorker::IndexWorker(const InotifyHomeFileIndex::Options &options, Relay *relay, std::atomic<bool> *stopping)
    : m_options(options)
    , m_relay(relay)
    , m_watcher(new HomeWatcher(
          { options.watchLimit, InotifyHomeFileIndex::kRescanIntervalMs, options.beforeReadingEvents }, this))
    , m_walk(m_store, { QFile::encodeName(options.root), m_watcher, options.chunkNames, stopping, [this] { scheduleStep(); } })
{
    connect(m_watcher, &HomeWatcher::nameChanged, this,
        [this](quint32 folder, const QByteArray &name, bool gone) { m_walk.nameChanged(folder, name, gone); });
    connect(m_watcher, &HomeWatcher::watchEnded, this, [this](quint32 folder) { m_walk.watchEnded(folder); });
    connect(m_watcher, &HomeWatcher::eventsLost, this, [this] { m_walk.rescanAll(); });
    connect(m_watcher, &HomeWatcher::eventsRead, this, [this] { touched(); });
}

void IndexWorker::setUp()
{
    // Linux keeps a nice value per thread: this one yields to the desktop whenever both want the CPU.
    ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), m_options.niceness);
    m_notifyTimer = new QTimer(this);
    m_notifyTimer->setSingleShot(true);
    QObject::connect(m_notifyTimer, &QTimer::timeout, this, [this] { notify(); });
}

template <typename Signal> void IndexWorker::tellFront(Signal signal)
{
    QMetaObject::invokeMethod(
        m_relay,
        [relay = m_relay, signal] {
            if (relay->front)
                Q_EMIT(relay->front.data()->*signal)();
        },
        Qt::QueuedConnection);
}

void IndexWorker::notify()
{
    m_sinceNotify.start();
    tellFront(&HomeFileIndex::changed);
}

void IndexWorker::beginWalk()
{
    if (m_begun)
        return; // already walking
    if (!m_walk.begin())
        return;
    m_begun = true;
    // Opened before the first step runs: the walk watches each folder before it reads it.
    m_watcher->open();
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

void IndexWorker::step()
{
    // m_stepQueued stays set until the chunk ends: a folder met on the way queues no step of its
    // own, which would go ahead of the queries asked during this chunk and make them wait two.
    const HomeWalk::Step done = m_walk.step();
    if (done == HomeWalk::Step::More) {
        touched();
        if (m_options.chunkEnded)
            m_options.chunkEnded();
        m_stepQueued = false;
        scheduleStep();
        return;
    }
    m_stepQueued = false;
    if (done == HomeWalk::Step::Ran) {
        // Growing the arenas left freed blocks behind in the heap: give their pages back.
        ::malloc_trim(0);
        touched();
        tellFront(&InotifyHomeFileIndex::walked);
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

QList<HomeFileIndex::Match> IndexWorker::runQuery(const QByteArray &pattern, int limit) const
{
    QList<HomeFileIndex::Match> out;
    for (const FileNames::Ranked &r : m_store.query(pattern, limit))
        out.append({ QString::fromUtf8(m_walk.pathOf(r.id)), m_store.isFolder(r.id), r.modifiedMSecs });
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
    d->relay->front = nullptr;
    const QPointer<IndexWorker> worker = d->worker;
    d->thread->quit();
    if (d->thread->wait(kStopWaitMs)) {
        // The deferred delete posted when the thread finished is not run when the process is
        // quitting; the worker, and the calls still queued for it, go here with their thread.
        delete worker.data();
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
