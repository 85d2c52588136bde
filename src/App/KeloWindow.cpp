/*
 * Sets up the host window and, each time it is asked, picks a connected screen and covers it.
 */
#include "KeloWindow.h"

#include "RenderMode.h"

#include <QGuiApplication>
#include <QScreen>

KeloWindow::KeloWindow(QQmlEngine *engine)
    : QQuickView(engine, nullptr)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setColor(Qt::black);
    setTitle(QStringLiteral("Kelo OS"));
    setResizeMode(QQuickView::SizeRootObjectToView);
    // The effects budget follows the GL renderer, known once the scene graph is up.
    RenderMode::shared()->watch(this);
}

QScreen *KeloWindow::targetScreen(QScreen *own, QScreen *primary, const QList<QScreen *> &all)
{
    // The list check drops a screen that is no longer connected; own is only compared, not
    // dereferenced.
    if (own && all.contains(own))
        return own;
    if (primary)
        return primary;
    return all.isEmpty() ? nullptr : all.first();
}

void KeloWindow::fitToScreen()
{
    QScreen *target = targetScreen(screen(), QGuiApplication::primaryScreen(), QGuiApplication::screens());
    if (!target)
        return;
    if (screen() != target)
        setScreen(target);
    setGeometry(target->geometry());
    // A hidden window stays hidden here; bringToFront() shows it once the geometry is already that
    // of the target.
    if (isVisible() && windowState() != Qt::WindowFullScreen)
        showFullScreen();
}

void KeloWindow::bringToFront()
{
    fitToScreen();
    showFullScreen();
    raise();
    requestActivate();
}
