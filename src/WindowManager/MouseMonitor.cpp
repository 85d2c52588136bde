#include "MouseMonitor.h"

#include "WindowManager.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QThread>

MouseMonitor::MouseMonitor(WindowManager &manager, QQuickWindow *window)
    : QObject(&manager)
    , m_manager(&manager)
    , m_window(window)
{
    if (window)
        window->installEventFilter(this);
}

MouseMonitor::~MouseMonitor()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool MouseMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // A double click's first press has already raised the window; only plain presses count.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (!m_manager || !m_window || watched != m_window)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    if (me->button() != Qt::LeftButton && me->button() != Qt::RightButton)
        return false;
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // The desktop fills the window from its top-left corner, and both grow downwards, so the press's
    // window position is its desktop position.
    m_manager->focusWindowAt(me->position());
    return false;
}
