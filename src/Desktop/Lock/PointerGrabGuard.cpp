/*
 * Takes pointer grabs away from everything outside one item while the guard is active. The guard
 * follows the item from window to window and sits as an event filter on its current window. On
 * each pointer event seen there, it walks the event's points and drops the grabs that mayKeep()
 * refuses, then lets the event continue.
 */
#include "PointerGrabGuard.h"

#include <QEvent>
#include <QEventPoint>
#include <QPointerEvent>
#include <QQuickWindow>

PointerGrabGuard::PointerGrabGuard(QObject *parent)
    : QObject(parent)
{ }

PointerGrabGuard::~PointerGrabGuard()
{
    // The window pointer is a QPointer, so it reads null if the window was destroyed first.
    if (m_window)
        m_window->removeEventFilter(this);
}

void PointerGrabGuard::setKeep(QQuickItem *keep)
{
    if (m_keep == keep)
        return;
    // The old item's window changes must no longer steer the filter. On the first call the
    // connection is empty and this does nothing.
    disconnect(m_windowChanged);
    m_keep = keep;
    if (m_keep)
        m_windowChanged = connect(m_keep, &QQuickItem::windowChanged, this, &PointerGrabGuard::watchWindow);
    // windowChanged reports later moves only, so the item's present window is picked up here.
    watchWindow();
    Q_EMIT keepChanged();
}

void PointerGrabGuard::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void PointerGrabGuard::watchWindow()
{
    QQuickWindow *window = m_keep ? m_keep->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool PointerGrabGuard::mayKeep(const QObject *grabber, const QQuickItem *keep)
{
    // A handler is a child of the item it sits on.
    const QObject *o = grabber;
    while (o && !qobject_cast<const QQuickItem *>(o))
        o = o->parent();
    const auto *item = qobject_cast<const QQuickItem *>(o);
    if (!keep)
        return false;
    // Tested before ancestry, since an item in another window is outside `keep` yet keeps its
    // grab. A grabber with no item above it reaches the last line with a null item and is refused.
    if (item && item->window() && item->window() != keep->window())
        return true;
    return item && (item == keep || keep->isAncestorOf(item));
}

void PointerGrabGuard::releaseForeignGrabs(QPointerEvent *event, const QQuickItem *keep)
{
    for (const QEventPoint &point : event->points()) {
        if (QObject *grabber = event->exclusiveGrabber(point); grabber && !mayKeep(grabber, keep))
            event->setExclusiveGrabber(point, nullptr);
        // A copy: giving up a grab changes the list.
        const QList<QPointer<QObject>> passive = event->passiveGrabbers(point);
        for (const QPointer<QObject> &grabber : passive) {
            if (grabber && !mayKeep(grabber, keep))
                event->removePassiveGrabber(point, grabber);
        }
    }
}

bool PointerGrabGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (m_active && watched == m_window && event->isPointerEvent())
        releaseForeignGrabs(static_cast<QPointerEvent *>(event), m_keep);
    // The event is not consumed, so delivery goes on with the foreign grabs already gone.
    return false;
}
