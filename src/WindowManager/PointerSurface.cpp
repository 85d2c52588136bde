#include "PointerSurface.h"

#include <QList>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Every surface alive; all live on the GUI thread.
QList<PointerSurface *> &surfaces()
{
    static QList<PointerSurface *> all;
    return all;
}

QList<const QQuickItem *> chainOf(const QQuickItem *item)
{
    QList<const QQuickItem *> chain;
    for (const QQuickItem *i = item; i; i = i->parentItem())
        chain.prepend(i);
    return chain;
}

} // namespace

bool PointerOrder::drawnAbove(const QQuickItem *a, const QQuickItem *b)
{
    if (!a || !b || a == b)
        return false;
    const QList<const QQuickItem *> ca = chainOf(a);
    const QList<const QQuickItem *> cb = chainOf(b);
    qsizetype shared = 0;
    while (shared < ca.size() && shared < cb.size() && ca[shared] == cb[shared])
        ++shared;
    if (shared == 0 || shared == ca.size() || shared == cb.size())
        return false;
    const QQuickItem *branchA = ca[shared];
    const QQuickItem *branchB = cb[shared];
    if (branchA->z() != branchB->z())
        return branchA->z() > branchB->z();
    // Equal z: drawn in the order of the children.
    const QList<QQuickItem *> children = ca[shared - 1]->childItems();
    return children.indexOf(const_cast<QQuickItem *>(branchA)) > children.indexOf(const_cast<QQuickItem *>(branchB));
}

PointerSurface::PointerSurface(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Only an item that clips is asked whether it holds the point before its children are.
    setClip(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    surfaces().append(this);
}

PointerSurface::~PointerSurface()
{
    surfaces().removeOne(this);
}

void PointerSurface::setOpaque(bool opaque)
{
    if (m_opaque == opaque)
        return;
    m_opaque = opaque;
    setAcceptedMouseButtons(opaque ? Qt::AllButtons : Qt::NoButton);
    Q_EMIT opaqueChanged();
}

bool PointerSurface::takesInput() const
{
    return m_opaque && isVisible() && isEnabled();
}

bool PointerSurface::contains(const QPointF &point) const
{
    if (!QQuickItem::contains(point))
        return false;
    const QPointF scenePoint = mapToScene(point);
    for (PointerSurface *s : surfaces()) {
        if (s == this || s->window() != window() || !s->takesInput())
            continue;
        // The cheap test first: most surfaces lie elsewhere.
        if (s->QQuickItem::contains(s->mapFromScene(scenePoint)) && PointerOrder::drawnAbove(s, this))
            return false;
    }
    return true;
}

// An opaque surface ends every press and wheel in its shape that its children left: nothing beneath
// it sees them. It takes no hover: that would keep it from the hover handlers of the items that hold
// it (the dock's), and what lies beneath it in other surfaces is held out by contains() already.
void PointerSurface::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(m_opaque);
}

void PointerSurface::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(m_opaque);
}

void PointerSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->setAccepted(m_opaque);
}

void PointerSurface::mouseMoveEvent(QMouseEvent *event)
{
    event->setAccepted(m_opaque);
}

void PointerSurface::wheelEvent(QWheelEvent *event)
{
    event->setAccepted(m_opaque);
}
