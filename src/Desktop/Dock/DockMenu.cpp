/*
 * Builds the context menu of a dock slot and runs the row chosen from it. Both rows() and
 * perform() switch on the item's kind, and the ids name only an action, so perform() must be given
 * the same item the rows were built for. Actions then go to the window manager, the application
 * catalog or the state hub.
 */
#include "DockMenu.h"

#include "AppCatalog.h"
#include "KeloSystem.h"
#include "WindowManager.h"

#include <QFileInfo>

namespace DockMenu {

namespace {
// Each id has meaning only within its item's kind: "open" on a host application is refused, since
// that kind uses "launch".
const QString kOpen = QStringLiteral("open");
const QString kNewWindow = QStringLiteral("newWindow");
const QString kCloseAll = QStringLiteral("closeAll");
const QString kLaunch = QStringLiteral("launch");
const QString kReveal = QStringLiteral("reveal");
const QString kQuit = QStringLiteral("quit");
const QString kRestore = QStringLiteral("restore");
const QString kClose = QStringLiteral("close");
const QString kLaunchpad = QStringLiteral("launchpad");
} // namespace

QList<MenuRow> rows(
    const DockItem &item, const std::function<bool(KeloAppKind::Value)> &hasWindows, const QSet<QString> &running)
{
    QList<MenuRow> out;
    switch (item.kind) {
    case DockItem::Kind::Kelo:
        out << MenuRow::button(kOpen, QStringLiteral("Ouvrir ") + KeloAppKind::title(item.app))
            << MenuRow::button(kNewWindow, QStringLiteral("Nouvelle fenêtre"));
        // hasWindows is called for built-in apps only and must hold a callable then. The closing
        // row appears just when there is something to close.
        if (hasWindows(item.app))
            out << MenuRow::divider() << MenuRow::button(kCloseAll, QStringLiteral("Fermer toutes les fenêtres"));
        break;
    case DockItem::Kind::Host:
        out << MenuRow::button(kLaunch, QStringLiteral("Ouvrir"))
            << MenuRow::button(kReveal, QStringLiteral("Afficher dans Kelo Files"));
        // Quitting goes by desktop id, so an application without one gets no such row, even if it
        // is running.
        if (!item.host.desktopId.isEmpty() && running.contains(item.host.desktopId))
            out << MenuRow::divider() << MenuRow::button(kQuit, QStringLiteral("Quitter ") + item.host.name);
        break;
    case DockItem::Kind::Minimized:
        out << MenuRow::button(kRestore, QStringLiteral("Restaurer"))
            << MenuRow::button(kClose, QStringLiteral("Fermer"));
        break;
    case DockItem::Kind::Launchpad:
        out << MenuRow::button(kLaunchpad, QStringLiteral("Afficher toutes les applications"));
        break;
    // A separator has no rows, and perform() refuses any id for it.
    case DockItem::Kind::Separator: break;
    }
    return out;
}

bool perform(const QString &id, const DockItem &item, KeloSystem &system, WindowManager &windows, AppCatalog &catalog)
{
    switch (item.kind) {
    case DockItem::Kind::Kelo:
        if (id == kOpen) {
            windows.open(item.app, {}, false);
        } else if (id == kNewWindow) {
            windows.open(item.app, {}, true);
        } else if (id == kCloseAll) {
            // Ids first: each close changes the list.
            QList<QUuid> ids;
            // With two Notes windows and one Terminal, a Notes item collects two ids and leaves
            // the Terminal open. If none match, nothing closes and the result is still true.
            for (const WinState &w : windows.windowStates()) {
                if (w.kind == item.app)
                    ids << w.id;
            }
            for (const QUuid &w : ids)
                windows.close(w);
        } else {
            return false;
        }
        return true;
    case DockItem::Kind::Host:
        if (id == kLaunch) {
            catalog.launch(item.host);
        } else if (id == kReveal) {
            // The folder that holds the application's desktop entry.
            const QString folder = QFileInfo(item.host.url.toLocalFile()).absolutePath();
            // An entry at /usr/share/applications/a.desktop opens /usr/share/applications. The
            // true flag is the one the new-window row passes too.
            windows.open(KeloAppKind::Files, QUrl::fromLocalFile(folder), true);
        } else if (id == kQuit) {
            catalog.quit(item.host.desktopId);
        } else {
            return false;
        }
        return true;
    case DockItem::Kind::Minimized:
        // The item holds a copy of the window's state, so the window is addressed by its id.
        if (id == kRestore)
            windows.restore(item.window.id);
        else if (id == kClose)
            windows.close(item.window.id);
        else
            return false;
        return true;
    case DockItem::Kind::Launchpad:
        if (id != kLaunchpad)
            return false;
        // This toggles rather than opens, so choosing the row while the launcher is showing asks
        // for the opposite state.
        system.toggleLaunchpad();
        return true;
    case DockItem::Kind::Separator: break;
    }
    return false;
}

} // namespace DockMenu
