/*
 * Builds the rows of each menu bar menu from a snapshot of the desktop. MenuContext::capture()
 * collects the windows, the focused id, the user's folders and the actions object; entries() then
 * finds the focused window in it and hands over to the builder for the menu id. Rows are plain
 * values whose closures call the actions object when pressed. Enabled and checked states are fixed
 * at building time, so a later change of windows or focus needs a new capture and new rows.
 */
#include "MenuCatalog.h"

#include "Shortcuts.h"
#include "WindowManager.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

UserFolders UserFolders::current()
{
    // writableLocation gives an empty string when the location cannot be determined, so a folder
    // here may be empty.
    const auto at = [](QStandardPaths::StandardLocation l) { return QStandardPaths::writableLocation(l); };
    return { at(QStandardPaths::DesktopLocation), at(QStandardPaths::DocumentsLocation),
        at(QStandardPaths::DownloadLocation), at(QStandardPaths::PicturesLocation), QDir::homePath() };
}

// Copies the present state, so the rows built from one context agree with each other even if
// windows change meanwhile.
MenuContext MenuContext::capture(const WindowManager &windows, std::shared_ptr<MenuActions> actions)
{
    return { windows.windowStates(), windows.focusedID(), UserFolders::current(), std::move(actions) };
}

namespace MenuCatalog {
namespace {

using Actions = std::shared_ptr<MenuActions>;

// Sets what the rows have in common. Fields not set here keep the entry's defaults, and callers
// adjust enabled, checked or destructive on the returned copy.
MenuEntry row(const QString &title, const QString &symbol, const QString &shortcut, std::function<void()> action)
{
    MenuEntry e;
    e.title = title;
    e.symbol = symbol;
    e.shortcut = shortcut;
    e.action = std::move(action);
    return e;
}

QString keys(Shortcuts::Action a)
{
    return Shortcuts::displayText(a);
}

// The closures here and in the other builders copy the shared pointer, not the reference, so the
// actions object lives as long as a row that uses it.
QList<MenuEntry> keloMenu(const Actions &a)
{
    // Built ahead of the list because its destructive mark has to be set on a named entry first.
    MenuEntry quit
        = row(QStringLiteral("Quitter Kelo OS"), QStringLiteral("power"), keys(Shortcuts::Quit), [a] { a->quit(); });
    quit.destructive = true;
    return {
        row(QStringLiteral("À propos de Kelo OS"), QStringLiteral("info.circle"), {}, [a] { a->showAboutPanel(); }),
        MenuEntry::separator(),
        row(QStringLiteral("Paramètres Kelo…"), QStringLiteral("gearshape"), keys(Shortcuts::OpenSettings),
            [a] { a->open(KeloAppKind::Settings, {}, false); }),
        row(QStringLiteral("Applications"), QStringLiteral("square.grid.3x3"), {}, [a] { a->toggleLaunchpad(); }),
        row(QStringLiteral("Recherche Spotlight"), QStringLiteral("magnifyingglass"), keys(Shortcuts::ToggleSpotlight),
            [a] { a->toggleSpotlight(); }),
        MenuEntry::separator(),
        row(QStringLiteral("Verrouiller l'écran"), QStringLiteral("lock"), keys(Shortcuts::LockScreen),
            [a] { a->lock(); }),
        MenuEntry::separator(),
        quit,
    };
}

QList<MenuEntry> fileMenu(const MenuContext &c, const std::optional<WinState> &focused)
{
    const Actions &a = c.actions;
    // The new-window row follows the focused window's kind: with a terminal focused it offers
    // another terminal. With no focus it offers a file browser.
    const KeloAppKind::Value kind = focused ? focused->kind : KeloAppKind::Files;
    MenuEntry close = row(QStringLiteral("Fermer la fenêtre"), QStringLiteral("xmark"), keys(Shortcuts::CloseWindow),
        [a] { a->closeFocused(); });
    close.enabled = focused.has_value();
    MenuEntry closeAll = row(QStringLiteral("Fermer toutes les fenêtres"), {}, {}, [a] { a->closeAll(); });
    // Depends on there being windows, not on focus, so it stays enabled when windows exist but
    // none is focused.
    closeAll.enabled = !c.windows.isEmpty();
    // The first two rows force a new window. The note row does not, so it can bring back a notes
    // window that is already there.
    return {
        row(QStringLiteral("Nouvelle fenêtre ") + KeloAppKind::shortTitle(kind), QStringLiteral("plus.rectangle"),
            keys(Shortcuts::NewWindow), [a, kind] { a->open(kind, {}, true); }),
        row(QStringLiteral("Nouveau terminal"), QStringLiteral("terminal"), {},
            [a] { a->open(KeloAppKind::Terminal, {}, true); }),
        row(QStringLiteral("Nouvelle note"), QStringLiteral("square.and.pencil"), {},
            [a] { a->open(KeloAppKind::Notes, {}, false); }),
        MenuEntry::separator(),
        close,
        closeAll,
    };
}

QList<MenuEntry> editMenu(const Actions &a)
{
    // The helper may hold the pointer by reference because it runs only inside this function. The
    // closure it returns outlives the call, so that one copies both the pointer and the command
    // name.
    const auto command = [&a](const QString &title, Shortcuts::Action key, const char *name) {
        const QByteArray cmd(name);
        return row(title, {}, keys(key), [a, cmd] { a->edit(cmd); });
    };
    // The last argument of each is the name EditCommands::send() looks up, first as a web action
    // and then as a method of the focused item. It must match exactly, including case.
    return {
        command(QStringLiteral("Annuler"), Shortcuts::Undo, "undo"),
        command(QStringLiteral("Rétablir"), Shortcuts::Redo, "redo"),
        MenuEntry::separator(),
        command(QStringLiteral("Couper"), Shortcuts::Cut, "cut"),
        command(QStringLiteral("Copier"), Shortcuts::Copy, "copy"),
        command(QStringLiteral("Coller"), Shortcuts::Paste, "paste"),
        command(QStringLiteral("Tout sélectionner"), Shortcuts::SelectAll, "selectAll"),
    };
}

QList<MenuEntry> goMenu(const MenuContext &c)
{
    const Actions &a = c.actions;
    // Every row is enabled whether or not its folder exists: the file browser says what it finds.
    const auto folder = [&a](const QString &title, const QString &symbol, const QString &path) {
        // Converted now and kept in the closure, so the row does not depend on the context after
        // building. An empty path gives an empty URL, which open() takes as no payload.
        const QUrl url = QUrl::fromLocalFile(path);
        // Forces a new window, so choosing a folder does not redirect a file browser that is
        // already open.
        return row(title, symbol, {}, [a, url] { a->open(KeloAppKind::Files, url, true); });
    };
    const UserFolders &f = c.folders;
    return {
        folder(QStringLiteral("Bureau"), QStringLiteral("menubar.dock.rectangle"), f.desktop),
        folder(QStringLiteral("Documents"), QStringLiteral("doc"), f.documents),
        folder(QStringLiteral("Téléchargements"), QStringLiteral("arrow.down.circle"), f.downloads),
        folder(QStringLiteral("Images"), QStringLiteral("photo"), f.pictures),
        MenuEntry::separator(),
        folder(QStringLiteral("Dossier de départ"), QStringLiteral("house"), f.home),
    };
}

QList<MenuEntry> windowMenu(const MenuContext &c, const std::optional<WinState> &focused)
{
    const Actions &a = c.actions;
    const bool hasFocus = focused.has_value();
    // Without focus this is a null id, which the closures below must not pass on; they check
    // hasFocus before using it.
    const QUuid f = hasFocus ? focused->id : QUuid();
    // Makes a row that is enabled only when a window has focus.
    const auto onFocused
        = [&](const QString &title, const QString &symbol, const QString &shortcut, std::function<void()> action) {
              MenuEntry e = row(title, symbol, shortcut, std::move(action));
              e.enabled = hasFocus;
              return e;
          };
    MenuEntry cascade
        = row(QStringLiteral("Disposer en cascade"), QStringLiteral("square.stack"), {}, [a] { a->cascadeAll(); });
    cascade.enabled = !c.windows.isEmpty();
    // The full-screen and tiling rows act on the window that was focused at the capture, by its
    // id. The minimise row passes no id and leaves the choice to the window manager when pressed.
    QList<MenuEntry> rows {
        onFocused(QStringLiteral("Réduire"), QStringLiteral("minus"), keys(Shortcuts::MinimizeWindow),
            [a] { a->minimizeFocused(); }),
        onFocused(QStringLiteral("Plein écran"), QStringLiteral("arrow.up.left.and.arrow.down.right"), {},
            [a, f, hasFocus] {
                // Disabling the row is left to whoever shows it, so the closure itself also
                // refuses to act without a focused window.
                if (hasFocus)
                    a->toggleMaximize(f);
            }),
        onFocused(QStringLiteral("Mosaïque à gauche"), QStringLiteral("rectangle.lefthalf.filled"), {},
            [a, f, hasFocus] {
                if (hasFocus)
                    a->tile(f, Tiling::Left);
            }),
        onFocused(QStringLiteral("Mosaïque à droite"), QStringLiteral("rectangle.righthalf.filled"), {},
            [a, f, hasFocus] {
                if (hasFocus)
                    a->tile(f, Tiling::Right);
            }),
        cascade,
        row(QStringLiteral("Fenêtre suivante"), {}, keys(Shortcuts::CycleWindows), [a] { a->cycle(); }),
    };
    // Returning here keeps a separator from ending the menu with nothing below it.
    if (c.windows.isEmpty())
        return rows;
    rows << MenuEntry::separator();
    QList<WinState> byDepth = c.windows;
    // Lists the windows front to back, the highest z first: depths 3, 7, 5 come out as 7, 5, 3.
    // Sorting a copy leaves the context's order alone, and equal depths keep that order.
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const WinState &l, const WinState &r) { return l.z > r.z; });
    for (const WinState &w : byDepth) {
        // The closure holds the id rather than the window's state, so pressing the row restores by
        // identity whatever has changed since.
        const QUuid id = w.id;
        MenuEntry e = row(KeloAppKind::title(w.kind) + (w.isMinimized ? QStringLiteral(" (réduite)") : QString()),
            KeloAppKind::symbol(w.kind), {}, [a, id] { a->restore(id); });
        // focusedID is optional: when it is empty the comparison is false and no window is
        // checked.
        e.checked = c.focusedID == id;
        rows << e;
    }
    return rows;
}

// The terminal row does not force a new window, unlike the one in the file menu.
QList<MenuEntry> helpMenu(const Actions &a)
{
    return {
        row(QStringLiteral("Raccourcis & aide Kelo OS"), QStringLiteral("questionmark.circle"), {},
            [a] { a->showAboutPanel(); }),
        row(QStringLiteral("Ouvrir le Terminal Kelo"), QStringLiteral("terminal"), {},
            [a] { a->open(KeloAppKind::Terminal, {}, false); }),
    };
}

} // namespace

// The ids that entries() answers to. An id added here needs a branch there too, or its menu comes
// out empty.
QStringList menuIds()
{
    return { QStringLiteral("kelo"), QStringLiteral("file"), QStringLiteral("edit"), QStringLiteral("go"),
        QStringLiteral("window"), QStringLiteral("help") };
}

QList<MenuEntry> entries(QStringView id, const MenuContext &context)
{
    // The closures call the actions object without checking it, so no rows are built without one.
    if (!context.actions)
        return {};
    // Stays empty when nothing is focused, and also when the focused id matches no window in the
    // snapshot. The rows that need focus are disabled in both cases.
    std::optional<WinState> focused;
    if (context.focusedID) {
        for (const WinState &w : context.windows) {
            if (w.id == *context.focusedID)
                focused = w;
        }
    }
    if (id == u"kelo")
        return keloMenu(context.actions);
    if (id == u"file")
        return fileMenu(context, focused);
    if (id == u"edit")
        return editMenu(context.actions);
    if (id == u"go")
        return goMenu(context);
    if (id == u"window")
        return windowMenu(context, focused);
    if (id == u"help")
        return helpMenu(context.actions);
    // An unknown id gives an empty menu rather than an error.
    return {};
}

} // namespace MenuCatalog
