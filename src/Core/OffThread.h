#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

namespace OffThread {

// How long the application's end waits for work still running; past it the work is left to the
// end of the process, and its result is dropped.
constexpr int kExitWaitMs = 2000;

// Starts task on the pool every piece of off-thread work shares. That is not Qt's global pool: the
// application object waits for that one without a bound as it is destroyed, so one worker stuck in
// the host (a fifo, a hung network mount, a device that never answers) would keep the program from
// ending, even on SIGTERM. Once the application is going, nothing more starts.
void start(std::function<void()> task);

// Waits until no work started so far runs any more: for tests that must see every result.
void waitForIdle();

// Queues call to the GUI thread, unless the application is ending: a worker that outlived the wait
// above must not post to an application object that is being destroyed.
void deliver(std::function<void()> call);

// Lowers the calling pool thread's priority for one piece of work and puts back what it had:
// pool threads are reused by other work.
class LowPriority
{
public:
    LowPriority()
        : m_before(QThread::currentThread()->priority())
    {
        QThread::currentThread()->setPriority(QThread::LowPriority);
    }
    ~LowPriority()
    {
        // A pool thread that was never given a priority reads as InheritPriority, which cannot be
        // set again; it ran at the normal priority.
        QThread::currentThread()->setPriority(
            m_before == QThread::InheritPriority ? QThread::NormalPriority : m_before);
    }
    LowPriority(const LowPriority &) = delete;
    LowPriority &operator=(const LowPriority &) = delete;

private:
    QThread::Priority m_before;
};

} // namespace OffThread

// Runs `work` on a pool thread, then hands its result to `done` on the GUI thread, unless `owner`
// died meanwhile. The guard is only read on the GUI thread: the application object, which outlives
// every model, carries the queued call.
template <typename Work, typename Done>
void runOffThread(QObject *owner, Work work, Done done, bool lowPriority = false)
{
    QPointer<QObject> guard(owner);
    OffThread::start([guard, lowPriority, work = std::move(work), done = std::move(done)]() mutable {
        auto result = [&] {
            if (!lowPriority)
                return work();
            const OffThread::LowPriority low;
            return work();
        }();
        // std::function needs a copyable call; the result is shared, not copied.
        auto shared = std::make_shared<decltype(result)>(std::move(result));
        OffThread::deliver([guard, done = std::move(done), shared]() mutable {
            if (guard)
                done(std::move(*shared));
        });
    });
}
