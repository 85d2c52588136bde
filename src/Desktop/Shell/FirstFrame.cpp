#include "FirstFrame.h"

#include "KeloSystem.h"

#include <QQuickWindow>

FirstFrame::FirstFrame(QQuickItem *parent)
    : QQuickItem(parent)
{ }

FirstFrame::~FirstFrame()
{
    unwatch();
    // A desktop taken down before it was ever drawn must not hold the notices of the next one.
    if (m_holding && !m_drawn)
        KeloSystem::shared().setDesktopShown(true);
}

void FirstFrame::setWhole(bool whole)
{
    if (m_whole == whole)
        return;
    m_whole = whole;
    arm();
    Q_EMIT wholeChanged();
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

void FirstFrame::unwatch()
{
    QObject::disconnect(m_synced);
    QObject::disconnect(m_swappedThere);
    QObject::disconnect(m_swapped);
    m_frames.reset();
}

void FirstFrame::watch(QQuickWindow *window)
{
    unwatch();
    if (!window || m_drawn)
        return;
    // The render thread synchronises and swaps; the state it writes is its own copy's, and the hub
    // is told on the GUI thread. The two connections on the swap run in the order they were made.
    m_frames = std::make_shared<Frames>();
    m_synced = connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [frames = m_frames] { frames->advance(Frames::Armed, Frames::Synced); }, Qt::DirectConnection);
    m_swappedThere = connect(
        window, &QQuickWindow::frameSwapped, window,
        [frames = m_frames] { frames->advance(Frames::Synced, Frames::Swapped); }, Qt::DirectConnection);
    m_swapped = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrame::frameSwapped, Qt::QueuedConnection);
    arm();
}

void FirstFrame::arm()
{
    // The GUI thread is held while a frame is synchronised, so a synchronisation that ends after
    // this has seen the desktop whole.
    if (m_frames && m_whole)
        m_frames->advance(Frames::Waiting, Frames::Armed);
}

void FirstFrame::frameSwapped()
{
    if (!m_frames)
        return;
    if (!m_started) {
        m_started = true;
        Q_EMIT startedChanged();
    }
    if (m_drawn || m_frames->stage.load() != Frames::Swapped)
        return;
    m_drawn = true;
    unwatch();
    KeloSystem::shared().setDesktopShown(true);
    Q_EMIT drawnChanged();
}
