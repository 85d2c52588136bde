/*
 * Gathers reported and removed frames in a pending map and copies it to the applied one in a
 * single queued step, so many reports in one turn emit framesChanged at most once.
 */
#include "MenuAnchors.h"

MenuAnchors::MenuAnchors(QObject *parent)
    : QObject(parent)
{ }

void MenuAnchors::report(const QString &id, const QRectF &frame)
{
    m_pending.insert(id, frame);
    schedule();
}

void MenuAnchors::remove(const QString &id)
{
    m_pending.remove(id);
    schedule();
}

void MenuAnchors::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &MenuAnchors::apply, Qt::QueuedConnection);
}

void MenuAnchors::apply()
{
    m_scheduled = false;
    if (m_pending == m_applied)
        return;
    m_applied = m_pending;
    Q_EMIT framesChanged();
}
