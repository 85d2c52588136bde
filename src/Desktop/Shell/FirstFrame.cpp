#include "FirstFrame.h"

#include "KeloSystem.h"

#include <QQuickWindow>

FirstFrame::FirstFrame(QQuickItem *parent)
    : QQuickItem(parent)
{ }

FirstFrame::~FirstFrame()
{
    // A desktop taken down before it was ever drawn must not hold the notices of the next one.
    if (m_holding && !m_drawn)
        KeloSystem::shared().setDesktopShown(true);
}

void FirstFrame::hold()
{
    if (m_drawn)
        return;
    m_holding = true;
    KeloSystem::shared().setDesktopShown(false);
}

void FirstFrame::classBegin()
{
    QQuickItem::classBegin();
    // Before any binding of the desktop is first evaluated: what waits for the first frame must
    // not see the hub's "shown" of a desktop not drawn yet.
    hold();
}

void FirstFrame::componentComplete()
{
    QQuickItem::componentComplete();
    hold();
    watch(window());
}

void FirstFrame::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && isComponentComplete())
        watch(data.window);
}

void FirstFrame::watch(QQuickWindow *window)
{
    QObject::disconnect(m_connection);
    if (!window || m_drawn)
        return;
    // The frame is swapped on the render thread; the hub is told on the GUI thread.
    m_connection = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrame::frameDrawn, Qt::QueuedConnection);
}

void FirstFrame::frameDrawn()
{
    if (m_drawn)
        return;
    m_drawn = true;
    QObject::disconnect(m_connection);
    KeloSystem::shared().setDesktopShown(true);
    Q_EMIT drawnChanged();
}
