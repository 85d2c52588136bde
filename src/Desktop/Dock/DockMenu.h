#pragma once

#include "ContextMenu.h"
#include "DockItem.h"

#include <QList>
#include <QSet>
#include <functional>

class AppCatalog;
class KeloSystem;
class WindowManager;

// The context menu of one dock item: its rows as data for the host's context-menu service, each
// button's id naming what choosing it does to the item the menu was opened on.
namespace DockMenu {

QList<MenuRow> rows(
    const DockItem &item, const std::function<bool(KeloAppKind::Value)> &hasWindows, const QSet<QString> &running);

// Runs a row of item's menu. An item that went away meanwhile (an uninstalled application, a closed
// window) is handled by the operation it names: the catalogue posts its notice, a window operation
// does nothing. Returns false for an id the item's menu does not have.
bool perform(const QString &id, const DockItem &item, KeloSystem &system, WindowManager &windows, AppCatalog &catalog);

} // namespace DockMenu
