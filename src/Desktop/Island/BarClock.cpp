#include "BarClock.h"

#include "IslandRules.h"

BarClock::BarClock(QObject *parent)
    : QObject(parent)
{
    m_seconds = IslandRules::referenceSeconds(QDateTime::currentDateTimeUtc());
}

BarClock::~BarClock()
{
    setRunning(false);
}

void BarClock::setRunning(bool on)
{
    if (on == running())
        return;
    if (on) {
        // The task is cancelled on the scheduler it was made on, even if a test swapped clocks since.
        m_scheduler = &Scheduler::instance();
        m_task = m_scheduler->every(kTickMs, this, [this] { tick(); });
        tick();
    } else {
        m_scheduler->cancel(m_task);
        m_task = 0;
        m_scheduler = nullptr;
    }
    Q_EMIT runningChanged();
}

void BarClock::tick()
{
    m_seconds = IslandRules::referenceSeconds(QDateTime::currentDateTimeUtc());
    Q_EMIT secondsChanged();
}
