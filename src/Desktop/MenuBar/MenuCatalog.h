#pragma once

#include "MenuActions.h"
#include "MenuEntry.h"
#include "WinState.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

class WindowManager;

// The user's folders that the "go" menu opens, as absolute paths.
struct UserFolders
{
    QString desktop;
    QString documents;
    QString downloads;
    QString pictures;
    QString home;

    // The XDG user folders, as the rest of the program finds them (QStandardPaths, which reads
    // user-dirs.dirs, so a French home's "Bureau" is its desktop).
    static UserFolders current();
};

// What the menus are built from: a copy of the window model's state, the user's folders, and where
// the rows send their operations.
struct MenuContext
{
    QList<WinState> windows;
    std::optional<QUuid> focusedID;
    UserFolders folders;
    std::shared_ptr<MenuActions> actions;

    // The window model's state now, with the current user's folders.
    static MenuContext capture(const WindowManager &windows, std::shared_ptr<MenuActions> actions);
};

// The rows of the six menu-bar menus: "kelo", "file", "edit", "go", "window", "help". A pure function
// of the context: every row's action holds the values it was built from (the focused window, its
// kind, the window list, the folders), so a row acts on what the menu showed.
namespace MenuCatalog {
QStringList menuIds();
QList<MenuEntry> entries(QStringView id, const MenuContext &context);
} // namespace MenuCatalog
