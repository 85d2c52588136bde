/*
 * Supplies the time source that the rest of the program schedules against, either real Qt timers
 * or a clock stepped by hand. Callers reach it through instance(), which prefers the installed
 * override to the real clock, built on first use. The real clock gives each task its own QTimer;
 * the manual one keeps tasks in a map and runs them inside advance(). Tasks stay with the clock
 * that took them, so switching clocks moves none.
 */
#include "Scheduler.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
Scheduler *g_override = nullptr;
}

Scheduler &Scheduler::instance()
{
    if (g_override)
        return *g_override;
    static TimerScheduler real;
    return real;
}

void Scheduler::setInstance(Scheduler *scheduler)
{
    // Ownership stays with the caller; null brings the real clock back.
    g_override = scheduler;
}

struct TimerScheduler::Impl
{
    QElapsedTimer elapsed;
    std::map<TaskId, QPointer<QTimer>> timers;
    TaskId next = 1;
};

TimerScheduler::TimerScheduler()
    : d(new Impl)
{
    d->elapsed.start();
}

TimerScheduler::~TimerScheduler()
{
    delete d;
}

Scheduler::TaskId TimerScheduler::start(int ms, QObject *context, std::function<void()> fn, bool repeat)
{
    const TaskId id = d->next++;
    // The timer is a child of the context, so it dies with it; without a context it lives until it
    // fires (one-shot) or is cancelled.
    auto *timer = new QTimer(context);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, repeat, fn = std::move(fn)] {
        // The entry goes before fn runs, so a cancel of this id from inside fn finds nothing. The
        // timer is still emitting its signal, hence deleteLater.
        if (!repeat) {
            d->timers.erase(id);
            timer->deleteLater();
        }
        fn();
    });
    d->timers[id] = timer;
    timer->start();
    return id;
}

Scheduler::TaskId TimerScheduler::after(int ms, QObject *context, std::function<void()> fn)
{
    return start(ms, context, std::move(fn), false);
}

Scheduler::TaskId TimerScheduler::every(int ms, QObject *context, std::function<void()> fn)
{
    return start(ms, context, std::move(fn), true);
}

void TimerScheduler::cancel(TaskId id)
{
    auto it = d->timers.find(id);
    if (it == d->timers.end())
        return;
    if (QTimer *timer = it->second) {
        timer->stop();
        timer->deleteLater();
    }
    d->timers.erase(it);
}

qint64 TimerScheduler::now() const
{
    return d->elapsed.elapsed();
}

Scheduler::TaskId ManualScheduler::add(int ms, QObject *context, std::function<void()> fn, int interval)
{
    const TaskId id = m_next++;
    // hadContext tells a task given no context, which still runs, from one whose context has died.
    m_tasks.emplace(id, Task { m_now + qMax(0, ms), interval, context, context != nullptr, std::move(fn) });
    return id;
}

Scheduler::TaskId ManualScheduler::after(int ms, QObject *context, std::function<void()> fn)
{
    return add(ms, context, std::move(fn), 0);
}

Scheduler::TaskId ManualScheduler::every(int ms, QObject *context, std::function<void()> fn)
{
    // An interval of 0 would mark the task as one-shot, so it is at least 1.
    return add(ms, context, std::move(fn), qMax(1, ms));
}

void ManualScheduler::cancel(TaskId id)
{
    m_tasks.erase(id);
}

int ManualScheduler::pendingCount() const
{
    // Tasks whose context died count until advance() reaches their due time.
    return int(m_tasks.size());
}

void ManualScheduler::advance(int ms)
{
    const qint64 target = m_now + ms;
    for (;;) {
        // The earliest due task; ties go to the one scheduled first (smallest id).
        auto best = m_tasks.end();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            if (it->second.due <= target && (best == m_tasks.end() || it->second.due < best->second.due))
                best = it;
        }
        if (best == m_tasks.end())
            break;
        Task &task = best->second;
        m_now = qMax(m_now, task.due);
        if (task.hadContext && !task.context) {
            m_tasks.erase(best);
            continue;
        }
        // fn is copied and the task rescheduled or erased first, because fn may cancel its own
        // task. With every(34), advance(100) runs it at 34 and 68, leaving it due at 102.
        std::function<void()> fn = task.fn;
        if (task.interval > 0)
            task.due += task.interval;
        else
            m_tasks.erase(best);
        fn();
    }
    m_now = target;
}

ScopedManualClock::ScopedManualClock()
    : m_previous(&Scheduler::instance())
{
    Scheduler::setInstance(&m_clock);
}

ScopedManualClock::~ScopedManualClock()
{
    Scheduler::setInstance(m_previous == &m_clock ? nullptr : m_previous);
}
