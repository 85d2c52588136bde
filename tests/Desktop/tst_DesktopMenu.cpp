/*
 * Checks the desktop's context menu at three levels: the row descriptions, a real QMenu built from
 * them, and the popup as a recording presenter receives it. A chosen row travels as an id to
 * DesktopMenu::perform, which acts on the state hub or the window manager, and the tests read the
 * outcome from those two. Tests that act on state build their own MenuFixture, so they share
 * nothing and can run in any order. The last test is apart from the menu and pins the overlay
 * positions that DesktopLayout computes.
 */
#include "DesktopLayout.h"
#include "DesktopMenu.h"
#include "FakeMenuPresenter.h"
#include "KeloSystem.h"
#include "SettingsStore.h"
#include "TestHome.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QApplication>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The desktop menu on its own state hub, window manager and settings file.
struct MenuFixture
{
    // Each member is built from the ones above it, so the declaration order is also the required
    // construction order. Destruction runs backwards: the window manager goes first and the home
    // last.
    TestHome home;
    QString file = home.configHome() + QStringLiteral("/keloos/defaults.json");
    SettingsStore store { file };
    KeloSystem system { store, nullptr };
    WindowManager wm { system };
};

namespace {
// Searches one level only and compares the whole text, accents and "…" included. To reach a row in
// a submenu, callers find the parent's action first and search its menu().
QAction *find(QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == title)
            return a;
    }
    return nullptr;
}
// The desktop's rows as the host draws them, each choice running its action on the fixture.
QMenu *buildMenu(MenuFixture &f)
{
    // The callback keeps a reference to the fixture, so the fixture must outlive the menu. The
    // tests get this by declaring the fixture before the menu.
    return QMenuPresenter::build(
        DesktopMenu::rows(), [&f](const QString &id) { DesktopMenu::perform(id, f.system, f.wm); });
}
int count(WindowManager &wm, KeloAppKind::Value kind)
{
    int n = 0;
    // The comparison adds 1 for a window of this kind and 0 for another.
    for (const WinState &w : wm.windowStates())
        n += w.kind == kind;
    return n;
}
} // namespace

class TestDesktopMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsInOrder()
    {
        const QList<MenuRow> rows = DesktopMenu::rows();
        QStringList titles;
        // A dash stands for the separator, so its position is checked along with the titles.
        for (const auto &r : rows)
            titles << (r.separator ? QStringLiteral("—") : r.title);
        QCOMPARE(titles,
            (QStringList { "Paramètres du fond d'écran…", "Palette", "Apparence du verre", "—", "Nouvelle note",
                "Nouveau terminal", "Disposer les fenêtres en cascade" }));
        QStringList palettes, themes;
        // The comparison above ends the test on a mismatch, so rows 1 and 2 are known to be the
        // palette and glass entries here.
        for (const auto &r : rows[1].submenu)
            palettes << r.title;
        for (const auto &r : rows[2].submenu)
            themes << r.title;
        QCOMPARE(palettes, (QStringList { "Abysse", "Aurore", "Nébuleuse", "Lagon", "Graphite" }));
        QCOMPARE(themes, (QStringList { "Verre Clair", "Verre Sombre", "Verre Givré" }));
        // Submenus carry no action of their own; every button carries one.
        QVERIFY(rows[1].id.isEmpty() && rows[2].id.isEmpty());
        for (const auto &r : rows)
            QCOMPARE(r.id.isEmpty(), r.separator || !r.submenu.isEmpty());
    }

    void hostMenuMarksNoChoice()
    {
        MenuFixture f;
        std::unique_ptr<QMenu> menu(buildMenu(f));
        // Six titled entries and the separator, which is the fourth at index 3.
        QCOMPARE(menu->actions().size(), 7);
        QVERIFY(menu->actions()[3]->isSeparator());
        QMenu *palettes = find(menu.get(), "Palette")->menu();
        QVERIFY(palettes);
        QCOMPARE(palettes->actions().size(), 5);
        for (QAction *a : palettes->actions())
            QVERIFY(!a->isCheckable() && !a->isChecked());
    }

    void choosingAPaletteStoresItAndRecolours()
    {
        MenuFixture f;
        std::unique_ptr<QMenu> menu(buildMenu(f));
        // trigger() runs the action before it returns, so the results can be read without waiting.
        find(find(menu.get(), "Palette")->menu(), "Nébuleuse")->trigger();
        QCOMPARE(f.system.palette(), WallpaperPalette::Nebula);
        QCOMPARE(f.system.accentColor(), WallpaperPalette::accent(WallpaperPalette::Nebula));
        // A second store on the same file must see the choice, which shows that it went beyond the
        // fixture's own store object. What is stored is the raw value "nebula", not the title
        // shown in the menu.
        QCOMPARE(SettingsStore(f.file).text(KeloSystem::kPalette), QStringLiteral("nebula"));

        find(find(menu.get(), "Apparence du verre")->menu(), "Verre Givré")->trigger();
        QCOMPARE(f.system.theme(), GlassTheme::Frosted);
    }

    void windowActions()
    {
        MenuFixture f;
        std::unique_ptr<QMenu> menu(buildMenu(f));
        // A second "Nouvelle note" brings the first back; every "Nouveau terminal" is a new one.
        find(menu.get(), "Nouvelle note")->trigger();
        find(menu.get(), "Nouvelle note")->trigger();
        QCOMPARE(count(f.wm, KeloAppKind::Notes), 1);
        find(menu.get(), "Nouveau terminal")->trigger();
        find(menu.get(), "Nouveau terminal")->trigger();
        QCOMPARE(count(f.wm, KeloAppKind::Terminal), 2);
        find(menu.get(), "Paramètres du fond d'écran…")->trigger();
        find(menu.get(), "Paramètres du fond d'écran…")->trigger();
        QCOMPARE(count(f.wm, KeloAppKind::Settings), 1);
        QCOMPARE(f.wm.focusedKind(), KeloAppKind::Settings);

        // Cascading lays the windows out diagonally, back to front.
        f.wm.setFrame(f.wm.windowStates()[0].id, QRectF(600, 400, 500, 300));
        find(menu.get(), "Disposer les fenêtres en cascade")->trigger();
        QList<WinState> byZ = f.wm.windowStates();
        // Sorting by z makes the check independent of the order in which the manager lists its
        // windows.
        std::sort(byZ.begin(), byZ.end(), [](const WinState &a, const WinState &b) { return a.z < b.z; });
        // Each window is compared with the one just beneath it. Four are open here (one note, two
        // terminals, the settings), which gives three pairs.
        for (qsizetype i = 1; i < byZ.size(); ++i) {
            QVERIFY(byZ[i].frame.x() > byZ[i - 1].frame.x());
            QVERIFY(byZ[i].frame.y() > byZ[i - 1].frame.y());
        }
    }

    void unknownActionsChangeNothing_data()
    {
        // The rows go from no id at all, through an unknown word, to known prefixes with a value
        // that names nothing.
        QTest::addColumn<QString>("action");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << QStringLiteral("reboot");
        QTest::newRow("unknown palette") << QStringLiteral("palette:sunset");
        QTest::newRow("palette title instead of raw value") << QStringLiteral("palette:Nébuleuse");
        QTest::newRow("unknown theme") << QStringLiteral("theme:");
    }
    void unknownActionsChangeNothing()
    {
        QFETCH(QString, action);
        MenuFixture f;
        const auto palette = f.system.palette();
        const auto theme = f.system.theme();
        QVERIFY(!DesktopMenu::perform(action, f.system, f.wm));
        QCOMPARE(f.system.palette(), palette);
        QCOMPARE(f.system.theme(), theme);
        // The fixture is new and opens no window itself, so zero means that the action opened
        // none.
        QCOMPARE(f.wm.windows()->count(), 0);
    }

    void theChosenRowOfThePopupRuns_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("a palette") << "palette:aurora";
        QTest::newRow("a new terminal") << "newTerminal";
        QTest::newRow("the settings") << "settings";
    }
    void theChosenRowOfThePopupRuns()
    {
        QFETCH(QString, row);
        MenuFixture f;
        // Nothing is handed this presenter: the popup finds it by itself, so it must be alive
        // before popup() is called.
        FakeMenuPresenter presenter;
        DesktopContextMenu menu(f.system, f.wm);
        QQuickWindow window;
        window.setGeometry(200, 100, 800, 600);
        menu.popup(window.contentItem(), QPointF(40, 60));
        // The desktop's rows, at the point of the press on the screen, over the desktop's window.
        QCOMPARE(presenter.presented, 1);
        QCOMPARE(presenter.lastRows, DesktopMenu::rows());
        // With the window at (200, 100), the press at (40, 60) is (240, 160) on the screen.
        QCOMPARE(presenter.lastPos, window.mapToGlobal(QPoint(40, 60)));
        QCOMPARE(presenter.lastParent.data(), &window);

        presenter.pick(row);
        if (row == "palette:aurora") {
            QCOMPARE(f.system.palette(), WallpaperPalette::Aurora);
        } else if (row == "newTerminal") {
            QCOMPARE(count(f.wm, KeloAppKind::Terminal), 1);
        } else {
            QCOMPARE(f.wm.focusedKind(), KeloAppKind::Settings);
        }
    }

    void closingThePopupRunsNothing()
    {
        MenuFixture f;
        FakeMenuPresenter presenter;
        DesktopContextMenu menu(f.system, f.wm);
        QQuickWindow window;
        menu.popup(window.contentItem(), QPointF(10, 10));
        // Read after the popup opens, so the comparison below covers the closing alone.
        const auto palette = f.system.palette();
        presenter.dismiss();
        QCOMPARE(f.system.palette(), palette);
        QCOMPARE(f.wm.windows()->count(), 0);
        // An item in no window has nowhere to show a menu.
        QQuickItem loose;
        menu.popup(&loose, QPointF(10, 10));
        // Still the one request from the first popup.
        QCOMPARE(presenter.presented, 1);
    }

    void overlayPlacements()
    {
        // A title 2 from the left edge: the drop-down stays 8 from it, 10 below the title.
        QCOMPARE(DesktopLayout::dropdownOrigin(QRectF(2, 6, 40, 20)), QPointF(8, 36));
        // Away from the edge the drop-down starts 4 left of its title: 100 − 4 = 96. The same
        // offset would give −2 for the title above, where the minimum of 8 applies instead.
        QCOMPARE(DesktopLayout::dropdownOrigin(QRectF(100, 6, 40, 20)), QPointF(96, 36));
        // This is the panel's top right corner, 8 in from the right edge: 1440 − 8 = 1432.
        QCOMPARE(DesktopLayout::controlCenterTopRight(QSizeF(1440, 900)), QPointF(1432, 50));
        QCOMPARE(DesktopLayout::spotlightTop(QSizeF(1440, 900)), 180.0);
    }
};

// QMenu is a widget and needs a QApplication, which QTEST_MAIN creates when the widgets module is
// in use.
QTEST_MAIN(TestDesktopMenu)
#include "tst_DesktopMenu.moc"
