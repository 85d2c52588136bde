#pragma once

#include "ContextMenu.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class KeloSystem;
class WindowManager;

// The desktop's context menu: its rows as plain data for the host's context-menu service, each
// button's id naming the action that choosing it runs.
namespace DesktopMenu {

// The rows in order. The submenus mark no current choice.
QList<MenuRow> rows();

// Runs the action a row's id names. Returns false for an id it does not know, which then changes
// nothing.
bool perform(const QString &id, KeloSystem &system, WindowManager &windows);

} // namespace DesktopMenu

// Opens the desktop menu from QML, on the host's context-menu service, and runs the chosen row.
class DesktopContextMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    // On the shared state hub and window manager.
    explicit DesktopContextMenu(QObject *parent = nullptr);
    DesktopContextMenu(KeloSystem &system, WindowManager &windows, QObject *parent = nullptr);

    // Pops the menu at a point of over's scene without blocking.
    Q_INVOKABLE void popup(QQuickItem *over, const QPointF &scenePosition);

private:
    KeloSystem &m_system;
    WindowManager &m_windows;
    HostContextMenu m_menu;
};
