#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class WindowManager;

// Sees every left or right press on the program's window before any view does, lets the manager
// raise the window under the pointer, and always hands the press on unchanged, so the click still
// reaches the view under the pointer, now in front.
class MouseMonitor : public QObject
{
    Q_OBJECT
public:
    MouseMonitor(WindowManager &manager, QQuickWindow *window);
    ~MouseMonitor() override;

    QQuickWindow *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<WindowManager> m_manager;
    QPointer<QQuickWindow> m_window;
};
