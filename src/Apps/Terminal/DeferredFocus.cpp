/*
 * Schedules a delayed focus change whose target is looked up when the delay ends, not when it
 * starts.
 */
#include "DeferredFocus.h"

DeferredFocus::DeferredFocus(QObject *parent)
    : QObject(parent)
{ }

void DeferredFocus::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
}

void DeferredFocus::setDelay(int ms)
{
    if (ms == m_delay)
        return;
    m_delay = ms;
    Q_EMIT delayChanged();
}

void DeferredFocus::start()
{
    // Each call takes a new number, so an earlier callback finds a mismatch and does nothing.
    const quint64 started = ++m_started;
    Scheduler::instance().after(m_delay, this, [this, started] {
        if (started == m_started && m_target)
            m_target->forceActiveFocus(Qt::OtherFocusReason);
    });
}
