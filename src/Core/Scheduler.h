#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

// The one clock that every timer, debounce and poll of KeloOS takes its time from, so that tests can
// step time by hand instead of sleeping. Callbacks are bound to a context object: when the context is
// destroyed first, its callbacks never run.
class Scheduler
{
public:
    using TaskId = quint64;

    virtual ~Scheduler() = default;

    // Runs fn once, ms milliseconds from now, on the GUI thread.
    virtual TaskId after(int ms, QObject *context, std::function<void()> fn) = 0;
    // Runs fn every ms milliseconds until cancelled or the context dies.
    virtual TaskId every(int ms, QObject *context, std::function<void()> fn) = 0;
    virtual void cancel(TaskId id) = 0;
    // Milliseconds on this clock's own time line.
    virtual qint64 now() const = 0;

    // The scheduler in force; the real one unless a test installed another.
    static Scheduler &instance();
    static void setInstance(Scheduler *scheduler);
};

// The real clock: precise Qt timers (the default coarse timers may be 5 % late, which is visible on a
// notice of 3.8 s).
class TimerScheduler final : public Scheduler
{
public:
    TimerScheduler();
    ~TimerScheduler() override;
    TaskId after(int ms, QObject *context, std::function<void()> fn) override;
    TaskId every(int ms, QObject *context, std::function<void()> fn) override;
    void cancel(TaskId id) override;
    qint64 now() const override;

private:
    TaskId start(int ms, QObject *context, std::function<void()> fn, bool repeat);
    struct Impl;
    Impl *d;
};

// A clock that moves only when a test advances it. Tasks due at the same time run in the order they
// were scheduled; a task scheduled while advancing runs in the same advance if it falls due.
class ManualScheduler final : public Scheduler
{
public:
    TaskId after(int ms, QObject *context, std::function<void()> fn) override;
    TaskId every(int ms, QObject *context, std::function<void()> fn) override;
    void cancel(TaskId id) override;
    qint64 now() const override { return m_now; }

    void advance(int ms);
    int pendingCount() const;

private:
    struct Task
    {
        qint64 due;
        int interval; // 0 for a one-shot task
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> fn;
    };
    TaskId add(int ms, QObject *context, std::function<void()> fn, int interval);
    std::map<TaskId, Task> m_tasks;
    TaskId m_next = 1;
    qint64 m_now = 0;
};

// Installs a ManualScheduler for the lifetime of a test and puts the previous one back afterwards.
class ScopedManualClock
{
public:
    ScopedManualClock();
    ~ScopedManualClock();
    ManualScheduler &clock() { return m_clock; }
    void advance(int ms) { m_clock.advance(ms); }

private:
    ManualScheduler m_clock;
    Scheduler *m_previous;
};
