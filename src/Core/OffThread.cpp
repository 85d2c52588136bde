#include "OffThread.h"

#include <QMutex>
#include <QThreadPool>

namespace {

// The pool lives from its first use to the application's end; guarded by g_mutex.
QMutex g_mutex;
QThreadPool *g_pool = nullptr;
bool g_closed = false;

void closePool()
{
    QThreadPool *pool = nullptr;
    {
        QMutexLocker lock(&g_mutex);
        pool = std::exchange(g_pool, nullptr);
        g_closed = true;
    }
    if (!pool)
        return;
    // Work that ends in time is finished and its pool freed; work that does not is left running
    // with its pool, which the process's end takes down.
    pool->clear();
    if (pool->waitForDone(OffThread::kExitWaitMs))
        delete pool;
}

} // namespace

namespace OffThread {

void start(std::function<void()> task)
{
    QMutexLocker lock(&g_mutex);
    if (g_closed)
        return;
    if (!g_pool) {
        g_pool = new QThreadPool;
        // Called by the application object's destructor, before it waits for Qt's own pool.
        qAddPostRoutine(closePool);
    }
    g_pool->start(std::move(task));
}

void waitForIdle()
{
    QThreadPool *pool = nullptr;
    {
        QMutexLocker lock(&g_mutex);
        pool = g_pool;
    }
    if (pool)
        pool->waitForDone();
}

void deliver(std::function<void()> call)
{
    // Under the lock, so that the application cannot start ending between the check and the post.
    QMutexLocker lock(&g_mutex);
    if (g_closed || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

} // namespace OffThread
