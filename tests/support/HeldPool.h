#pragma once

#include <QSemaphore>
#include <QThreadPool>

// A pool of one thread that is kept busy until release(): work handed to it cannot have run before
// then. Released at the end in any case, so that a test that fails early does not hang on it.
class HeldPool
{
public:
    HeldPool()
    {
        m_pool.setMaxThreadCount(1);
        m_pool.start([this] { m_gate.acquire(); });
    }
    ~HeldPool()
    {
        release();
        m_pool.waitForDone();
    }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

    QThreadPool *pool() { return &m_pool; }
    void release()
    {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }
    // Lets the held work and all handed in after it run, and waits until they are done.
    void drain()
    {
        release();
        m_pool.waitForDone();
    }

private:
    QSemaphore m_gate;
    QThreadPool m_pool;
    bool m_released = false;
};
