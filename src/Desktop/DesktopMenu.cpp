#include "DesktopMenu.h"

#include "KeloSystem.h"
#include "Theme.h"
#include "WindowManager.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>

namespace DesktopMenu {

namespace {
constexpr auto kSettings = "settings";
constexpr auto kNewNote = "newNote";
constexpr auto kNewTerminal = "newTerminal";
constexpr auto kCascade = "cascade";
const QString kPalettePrefix = QStringLiteral("palette:");
const QString kThemePrefix = QStringLiteral("theme:");
} // namespace

QList<Row> rows()
{
    Row palettes { QStringLiteral("Palette"), false, {}, {} };
    for (WallpaperPalette::Value p : WallpaperPalette::allCases())
        palettes.submenu << Row { WallpaperPalette::title(p), false, {},
            kPalettePrefix + WallpaperPalette::rawValue(p) };
    Row themes { QStringLiteral("Apparence du verre"), false, {}, {} };
    for (GlassTheme::Value t : GlassTheme::allCases())
        themes.submenu << Row { GlassTheme::title(t), false, {}, kThemePrefix + GlassTheme::rawValue(t) };
    return {
        Row { QStringLiteral("Paramètres du fond d'écran…"), false, {}, QString::fromLatin1(kSettings) },
        palettes,
        themes,
        Row { {}, true, {}, {} },
        Row { QStringLiteral("Nouvelle note"), false, {}, QString::fromLatin1(kNewNote) },
        Row { QStringLiteral("Nouveau terminal"), false, {}, QString::fromLatin1(kNewTerminal) },
        Row { QStringLiteral("Disposer les fenêtres en cascade"), false, {}, QString::fromLatin1(kCascade) },
    };
}

bool perform(const QString &action, KeloSystem &system, WindowManager &windows)
{
    if (action == QLatin1String(kSettings)) {
        windows.open(KeloAppKind::Settings, {}, false);
    } else if (action == QLatin1String(kNewNote)) {
        windows.open(KeloAppKind::Notes, {}, false);
    } else if (action == QLatin1String(kNewTerminal)) {
        windows.open(KeloAppKind::Terminal, {}, true);
    } else if (action == QLatin1String(kCascade)) {
        windows.cascadeAll();
    } else if (action.startsWith(kPalettePrefix)) {
        const auto p = WallpaperPalette::fromRaw(action.mid(kPalettePrefix.size()));
        if (!p)
            return false;
        system.setPalette(*p);
    } else if (action.startsWith(kThemePrefix)) {
        const auto t = GlassTheme::fromRaw(action.mid(kThemePrefix.size()));
        if (!t)
            return false;
        system.setTheme(*t);
    } else {
        return false;
    }
    return true;
}

QMenu *buildMenu(const QList<Row> &rows, KeloSystem &system, WindowManager &windows, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    for (const Row &row : rows) {
        if (row.separator) {
            menu->addSeparator();
        } else if (!row.submenu.isEmpty()) {
            QMenu *sub = buildMenu(row.submenu, system, windows, menu);
            sub->setTitle(row.title);
            menu->addMenu(sub);
        } else {
            QAction *a = menu->addAction(row.title);
            const QString action = row.action;
            QObject::connect(
                a, &QAction::triggered, menu, [action, &system, &windows] { perform(action, system, windows); });
        }
    }
    return menu;
}

} // namespace DesktopMenu

DesktopMenuPresenter::DesktopMenuPresenter(QObject *parent)
    : QObject(parent)
{ }

DesktopMenuPresenter::~DesktopMenuPresenter()
{
    delete m_menu;
}

bool DesktopMenuPresenter::isOpen() const
{
    return m_menu && m_menu->isVisible();
}

void DesktopMenuPresenter::popup(QQuickItem *over)
{
    // Host-drawn menus need the widgets application; without one (a view test) there is nothing to
    // draw them with.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    delete m_menu;
    m_menu = DesktopMenu::buildMenu(DesktopMenu::rows(), KeloSystem::shared(), WindowManager::shared());
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    if (over && over->window()) {
        // Wayland places a popup only relative to its parent surface.
        m_menu->winId();
        if (QWindow *handle = m_menu->windowHandle())
            handle->setTransientParent(over->window());
    }
    m_menu->popup(QCursor::pos());
}
