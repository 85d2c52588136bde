/*
 * Holds the fixed tables behind themes, wallpapers and apps to exact values: raw names, their
 * order, titles, symbols and colours. Raw names go through fromRaw, which gives an empty optional
 * for an unknown one, and rawValue turns a case back into its name. The remaining tests walk
 * allCases or look up single entries.
 */
#include "Theme.h"

#include <QTest>

class TestTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each name is tried against the three lists at once, so a row also proves that a name from
    // one list is not accepted by another. A capital, a trailing blank or a displayed title must
    // not match.
    void rawValuesAreExactCaseNames_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("isTheme");
        QTest::addColumn<bool>("isPalette");
        QTest::addColumn<bool>("isApp");
        QTest::newRow("clear") << "clear" << true << false << false;
        QTest::newRow("capitalised") << "Clear" << false << false << false;
        QTest::newRow("trailing blank") << "clear " << false << false << false;
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("frosted") << "frosted" << true << false << false;
        QTest::newRow("palette") << "lagoon" << false << true << false;
        QTest::newRow("palette upper") << "ABYSS" << false << false << false;
        QTest::newRow("app") << "settings" << false << false << true;
        QTest::newRow("app title is not raw") << "Kelo Notes" << false << false << false;
    }
    void rawValuesAreExactCaseNames()
    {
        QFETCH(QString, raw);
        QFETCH(bool, isTheme);
        QFETCH(bool, isPalette);
        QFETCH(bool, isApp);
        QCOMPARE(GlassTheme::fromRaw(raw).has_value(), isTheme);
        QCOMPARE(WallpaperPalette::fromRaw(raw).has_value(), isPalette);
        QCOMPARE(KeloAppKind::fromRaw(raw).has_value(), isApp);
        // The optional can be read here because a failed comparison above would already have left
        // the test. The way back must give the same string.
        if (isTheme)
            QCOMPARE(GlassTheme::rawValue(*GlassTheme::fromRaw(raw)), raw);
    }

    // Whole lists are compared, so a case that is moved, added or renamed fails here, not only one
    // that is missing.
    void casesAreListedInDeclarationOrder()
    {
        QStringList themes, palettes, apps;
        for (auto t : GlassTheme::allCases())
            themes << GlassTheme::rawValue(t);
        for (auto p : WallpaperPalette::allCases())
            palettes << WallpaperPalette::rawValue(p);
        for (auto k : KeloAppKind::allCases())
            apps << KeloAppKind::rawValue(k);
        QCOMPARE(themes, QStringList({ "clear", "dark", "frosted" }));
        QCOMPARE(palettes, QStringList({ "abyss", "aurora", "nebula", "lagoon", "graphite" }));
        QCOMPARE(apps, QStringList({ "files", "terminal", "browser", "notes", "settings" }));
    }

    void meshesHaveNineOpaqueColours()
    {
        for (auto p : WallpaperPalette::allCases()) {
            const auto mesh = WallpaperPalette::mesh(p);
            // The size is checked for each palette before the fixed indexes below are used; 8 is
            // the last of nine.
            QCOMPARE(mesh.size(), 9);
            for (const QColor &c : mesh)
                QCOMPARE(c.alpha(), 255);
        }
        QCOMPARE(WallpaperPalette::mesh(WallpaperPalette::Abyss).at(4), QColor(0x2B, 0x3F, 0xA8));
        QCOMPARE(WallpaperPalette::mesh(WallpaperPalette::Graphite).at(8), QColor(0x11, 0x13, 0x17));
    }

    void displayTables()
    {
        QCOMPARE(GlassTheme::title(GlassTheme::Frosted), QString::fromUtf8("Verre Givré"));
        QCOMPARE(GlassTheme::symbol(GlassTheme::Clear), QStringLiteral("sun.max.fill"));
        // QColor equality includes alpha, and three arguments mean fully opaque, so a translucent
        // tint would fail.
        QCOMPARE(GlassTheme::tint(GlassTheme::Dark), QColor(0x04, 0x06, 0x0E));
        QVERIFY(!GlassTheme::isDark(GlassTheme::Clear));
        // Frosted counts as dark too; isDark is not simply a test for the Dark theme.
        QVERIFY(GlassTheme::isDark(GlassTheme::Frosted));
        QCOMPARE(WallpaperPalette::title(WallpaperPalette::Nebula), QString::fromUtf8("Nébuleuse"));
        QCOMPARE(WallpaperPalette::accent(WallpaperPalette::Abyss), QColor(0x5A, 0xC8, 0xFA));
        QCOMPARE(KeloAppKind::title(KeloAppKind::Settings), QStringLiteral("Kelo Settings"));
        // Counts UTF-8 bytes, not characters: an accented letter such as é takes two.
        QCOMPARE(KeloAppKind::shortTitle(KeloAppKind::Settings).toUtf8().size(), 11);
        QCOMPARE(KeloAppKind::symbol(KeloAppKind::Notes), QStringLiteral("note.text"));
        // Each app needs exactly two gradient colours, so first() below always has one to return.
        for (auto k : KeloAppKind::allCases())
            QCOMPARE(KeloAppKind::gradient(k).size(), 2);
        QCOMPARE(KeloAppKind::gradient(KeloAppKind::Files).first(), QColor(0x4F, 0xB2, 0xFF));
    }
};

// QColor works as a plain value without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestTheme)
#include "tst_Theme.moc"
