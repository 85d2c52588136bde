/*
 * Draws a context menu and compares the colour of its highlighted row with the accent of the
 * chosen palette. Each row sets theme and palette on a KeloSystem, then builds the menu, renders
 * it to an image and samples one pixel. The menu is not given the system, so the accent reaches it
 * through application-wide state and must be set before the menu is built.
 */
#include "ContextMenu.h"
#include "KeloSystem.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

// The host-drawn context menus take the desktop's accent as the highlight of their rows.
class TestHostMenuAccent : public QObject
{
    Q_OBJECT
    static QColor highlightedRowColour()
    {
        const QList<MenuRow> rows { MenuRow::button("open", "Ouvrir"), MenuRow::button("copy", "Copier") };
        std::unique_ptr<QMenu> menu(QMenuPresenter::build(rows, [](const QString &) {}));
        // The menu is never shown, so style and size are forced here; the row geometry and the
        // picture depend on them.
        menu->ensurePolished();
        menu->adjustSize();
        QAction *first = menu->actions().constFirst();
        menu->setActiveAction(first);
        const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Right of the title, inside the row: the highlight alone.
        const QRect row = menu->actionGeometry(first);
        return picture.pixelColor(row.right() - 4, row.center().y());
    }
    static bool near(const QColor &a, const QColor &b)
    {
        // Allows 6 steps per channel: 100 against 106 passes, 100 against 107 does not.
        return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
    }

private Q_SLOTS:
    void rowsAreHighlightedInTheAccent_data()
    {
        QTest::addColumn<WallpaperPalette::Value>("palette");
        QTest::addColumn<GlassTheme::Value>("theme");
        QTest::newRow("abyss, dark") << WallpaperPalette::Abyss << GlassTheme::Dark;
        QTest::newRow("aurora, dark") << WallpaperPalette::Aurora << GlassTheme::Dark;
        QTest::newRow("lagoon, clear") << WallpaperPalette::Lagoon << GlassTheme::Clear;
        QTest::newRow("graphite, frosted") << WallpaperPalette::Graphite << GlassTheme::Frosted;
    }
    void rowsAreHighlightedInTheAccent()
    {
        QFETCH(WallpaperPalette::Value, palette);
        QFETCH(GlassTheme::Value, theme);
        // Destroyed in reverse order: the system goes before its store, and the store before the
        // folder holding its file.
        TestHome home;
        SettingsStore store(home.configHome() + QStringLiteral("/keloos/defaults.json"));
        KeloSystem system(store, nullptr);
        system.setTheme(theme);
        // A change of palette alone re-colours the menus.
        system.setPalette(palette);
        const QColor accent = WallpaperPalette::accent(palette);
        const QColor seen = highlightedRowColour();
        QVERIFY2(near(seen, accent), qPrintable(seen.name() + QStringLiteral(" for ") + accent.name()));
    }
};

QTEST_MAIN(TestHostMenuAccent)
#include "tst_HostMenuAccent.moc"
