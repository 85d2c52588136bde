#include "FirstFrame.h"

#include "KeloSystem.h"

#include <QQuickWindow>

FirstFrame::FirstFrame(QQuickItem *parent)
    : QQuickItem(parent)
{ }

FirstFrame::~FirstFrame()
{
    // A desktop taken down before it was ever drawn must not hold the notices of the next one.
    if (isComponentComplete() && !m_drawn)
        KeloSystem::shared().setDesktopShown(true);
}

void FirstFrame::componentComplete()
{
    QQuickItem::componentComplete();
    if (!m_drawn)
        KeloSystem::shared().setDesktopShown(false);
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
