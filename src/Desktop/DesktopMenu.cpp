/*
 * Builds the desktop's context menu as plain rows and turns a chosen row's id back into an action.
 * popup() hands fresh rows to the host menu, whose `chosen` signal later brings an id to
 * perform(), which acts on the window manager or the state hub. The ids are the only link between
 * the two halves, so rows() and perform() must agree on them.
 */
#include "DesktopMenu.h"

#include "KeloSystem.h"
#include "Theme.h"
#include "WindowManager.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace DesktopMenu {

namespace {
// Plain ASCII, so that fromLatin1 in rows() and QLatin1String in perform() read the same text.
constexpr auto kSettings = "settings";
constexpr auto kNewNote = "newNote";
constexpr auto kNewTerminal = "newTerminal";
constexpr auto kCascade = "cascade";
const QString kPalettePrefix = QStringLiteral("palette:");
const QString kThemePrefix = QStringLiteral("theme:");
} // namespace

QList<MenuRow> rows()
{
    QList<MenuRow> palettes;
    // The id carries the raw value, not the title, because perform() parses it with fromRaw; a
    // title can thus change freely.
    for (WallpaperPalette::Value p : WallpaperPalette::allCases())
        palettes << MenuRow::button(kPalettePrefix + WallpaperPalette::rawValue(p), WallpaperPalette::title(p));
    QList<MenuRow> themes;
    for (GlassTheme::Value t : GlassTheme::allCases())
        themes << MenuRow::button(kThemePrefix + GlassTheme::rawValue(t), GlassTheme::title(t));
    return {
        MenuRow::button(QString::fromLatin1(kSettings), QStringLiteral("Paramètres du fond d'écran…")),
        MenuRow::menu(QStringLiteral("Palette"), palettes),
        MenuRow::menu(QStringLiteral("Apparence du verre"), themes),
        MenuRow::divider(),
        MenuRow::button(QString::fromLatin1(kNewNote), QStringLiteral("Nouvelle note")),
        MenuRow::button(QString::fromLatin1(kNewTerminal), QStringLiteral("Nouveau terminal")),
        MenuRow::button(QString::fromLatin1(kCascade), QStringLiteral("Disposer les fenêtres en cascade")),
    };
}

bool perform(const QString &id, KeloSystem &system, WindowManager &windows)
{
    if (id == QLatin1String(kSettings)) {
        windows.open(KeloAppKind::Settings, {}, false);
    } else if (id == QLatin1String(kNewNote)) {
        windows.open(KeloAppKind::Notes, {}, false);
    } else if (id == QLatin1String(kNewTerminal)) {
        // The last argument is true here, as for the dock's new-window row, and false for the
        // settings and notes rows.
        windows.open(KeloAppKind::Terminal, {}, true);
    } else if (id == QLatin1String(kCascade)) {
        windows.cascadeAll();
    } else if (id.startsWith(kPalettePrefix)) {
        const auto p = WallpaperPalette::fromRaw(id.mid(kPalettePrefix.size()));
        if (!p)
            return false;
        system.setPalette(*p);
    } else if (id.startsWith(kThemePrefix)) {
        // "theme:dark" loses its six-character prefix and "dark" gives Dark. An unknown remainder
        // returns false before the hub is touched.
        const auto t = GlassTheme::fromRaw(id.mid(kThemePrefix.size()));
        if (!t)
            return false;
        system.setTheme(*t);
    } else {
        return false;
    }
    return true;
}

} // namespace DesktopMenu

DesktopContextMenu::DesktopContextMenu(QObject *parent)
    : DesktopContextMenu(KeloSystem::shared(), WindowManager::shared(), parent)
{ }

// Both objects are held by reference and must outlive this menu. The signal is connected once
// here, so repeated popups do not run an action twice.
DesktopContextMenu::DesktopContextMenu(KeloSystem &system, WindowManager &windows, QObject *parent)
    : QObject(parent)
    , m_system(system)
    , m_windows(windows)
{
    connect(&m_menu, &HostContextMenu::chosen, this,
        [this](const QString &id) { DesktopMenu::perform(id, m_system, m_windows); });
}

void DesktopContextMenu::popup(QQuickItem *over, const QPointF &scenePosition)
{
    // An item that is null or not in a window has no place on screen, so no menu opens.
    QQuickWindow *window = over ? over->window() : nullptr;
    if (!window)
        return;
    m_menu.popup(DesktopMenu::rows(), window->mapToGlobal(scenePosition.toPoint()), window);
}
