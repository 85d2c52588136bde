#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

// Runs `work` on a pool thread, then hands its result to `done` on the GUI thread, unless `owner`
// died meanwhile. The guard is only read on the GUI thread: the application object, which outlives
// every model, carries the queued call.
template <typename Work, typename Done>
void runOffThread(QObject *owner, Work work, Done done, bool lowPriority = false)
{
    QPointer<QObject> guard(owner);
    QThreadPool::globalInstance()->start(
        [guard, lowPriority, work = std::move(work), done = std::move(done)]() mutable {
            QThread *thread = QThread::currentThread();
            const QThread::Priority before = thread->priority();
            if (lowPriority)
                thread->setPriority(QThread::LowPriority);
            auto result = work();
            if (lowPriority)
                thread->setPriority(before); // pool threads are reused by other work
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, done = std::move(done), result = std::move(result)]() mutable {
                    if (guard)
                        done(std::move(result));
                },
                Qt::QueuedConnection);
        });
}
