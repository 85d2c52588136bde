#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace OffThread {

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
    QThreadPool::globalInstance()->start(
        [guard, lowPriority, work = std::move(work), done = std::move(done)]() mutable {
            auto result = [&] {
                if (!lowPriority)
                    return work();
                const OffThread::LowPriority low;
                return work();
            }();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, done = std::move(done), result = std::move(result)]() mutable {
                    if (guard)
                        done(std::move(result));
                },
                Qt::QueuedConnection);
        });
}
