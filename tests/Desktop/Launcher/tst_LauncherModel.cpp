/*
 * Tests the launcher's rules as plain functions, then its model over a catalogue that reads real
 * desktop entries. The first two tests call LauncherRules with lists and widths. The others take
 * the system, window manager and catalogue from a DockFixture, create the catalogue with
 * makeCatalog() and build the LauncherModel on top of them. Results are read back from the model's
 * rows and signals, the window states, or a file that a launched command creates. An entry written
 * after makeCatalog() shows up after a scan() and the appsChanged that follows it.
 */
#include "../Dock/DockFixture.h"
#include "LauncherModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
// Fills in just the url and the name, so "Safari" gets the path /apps/Safari.desktop. The filter
// test launches nothing, so no such file has to exist.
QList<HostApp> apps(const QStringList &names)
{
    QList<HostApp> out;
    for (const QString &n : names) {
        HostApp a;
        a.url = QUrl::fromLocalFile(QStringLiteral("/apps/") + n + QStringLiteral(".desktop"));
        a.name = n;
        out << a;
    }
    return out;
}
// One overload for a plain list and one for the model, so that both kinds of result compare with
// the same QStringList.
QStringList names(const QList<HostApp> &list)
{
    QStringList out;
    for (const HostApp &a : list)
        out << a.name;
    return out;
}
// The names of the tiles, as the grid reads them.
QStringList names(const LauncherModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data(LauncherModel::NameRole).toString();
    return out;
}
} // namespace

class TestLauncherModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theFilterKeepsNamesThatContainIt_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("kept");
        // The test below builds the same list again as its input, so a change to one needs the
        // same change to the other.
        const QStringList all { "Calculatrice", "Éditeur de texte", "Firefox", "Kelorama", "Safari", "Safe Box" };
        QTest::newRow("nothing typed keeps all, in order") << "" << all;
        QTest::newRow("case ignored") << "saf" << QStringList { "Safari", "Safe Box" };
        QTest::newRow("capitals typed") << "SAFA" << QStringList { "Safari" };
        // Two of the six names contain a space. A trimmed filter would be empty and keep all six.
        QTest::newRow("a single space is not trimmed") << " " << QStringList { "Éditeur de texte", "Safe Box" };
        QTest::newRow("a trailing space counts") << "safe " << QStringList { "Safe Box" };
        // A plain e does not match an accented one, while the next row shows that upper and lower
        // case of the accented letter do match.
        QTest::newRow("accents kept") << "editeur" << QStringList {};
        QTest::newRow("accented capital typed in lower case") << "éditeur" << QStringList { "Éditeur de texte" };
        QTest::newRow("kelo is only a host name here") << "kelo" << QStringList { "Kelorama" };
        QTest::newRow("nothing matches") << "zzz" << QStringList {};
    }
    void theFilterKeepsNamesThatContainIt()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, kept);
        const QStringList all { "Calculatrice", "Éditeur de texte", "Firefox", "Kelorama", "Safari", "Safe Box" };
        QCOMPARE(names(LauncherRules::filtered(apps(all), filter)), kept);
    }

    void columnsFitTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        // With tiles of 112 and gaps of 18, n columns take n * 112 + (n - 1) * 18, so the expected
        // count is (width + 18) / 130 rounded down: 1298 / 130 gives 9.
        QTest::newRow("1280") << 1280.0 << 9;
        QTest::newRow("1280 - 160") << 1120.0 << 8;
        QTest::newRow("exactly one") << 112.0 << 1;
        // No tile fits whole here, yet the count stays at 1, as it does at width 0.
        QTest::newRow("narrower than one") << 111.0 << 1;
        // Two tiles and the gap between them take 112 + 18 + 112 = 242; one unit less loses the
        // second column.
        QTest::newRow("just two") << 242.0 << 2;
        QTest::newRow("just under two") << 241.0 << 1;
        QTest::newRow("no width") << 0.0 << 1;
    }
    void columnsFitTheWidth()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(LauncherRules::columns(width, 112, 18), columns);
    }

    void tilesCloseTheOverlaysFirst()
    {
        DockFixture f;
        // The command creates a file, which proves that it really ran and not just that launch()
        // was called.
        f.writeEntry(
            QStringLiteral("outil"), "Name=Outil\nExec=touch " + QFile::encodeName(f.home.path()) + "/launched\n");
        f.writeEntry(QStringLiteral("autre"), "Name=Autre outil\nExec=true\n");
        QVERIFY(f.makeCatalog());
        LauncherModel model(f.system, f.wm, *f.catalog);
        QCOMPARE(model.count(), 2);
        QVERIFY(model.showsKelo());
        QSignalSpy filters(&model, &LauncherModel::textChanged);
        model.setText(QStringLiteral("outil"));
        QVERIFY(!model.showsKelo());
        QCOMPARE(filters.size(), 1);
        // Both names contain the filter once case is ignored. They come sorted by name, not in the
        // order they were written, which puts "Outil" in row 1.
        QCOMPARE(names(model), (QStringList { "Autre outil", "Outil" }));
        // Only the case of the filter changes, so the same rows stay. Row 1 is the one launched
        // below, and its name is confirmed first.
        model.setText(QStringLiteral("Outil"));
        QCOMPARE(model.data(model.index(1, 0), LauncherModel::NameRole).toString(), QStringLiteral("Outil"));

        f.system.toggleLaunchpad();
        // Made before launch(), so that the signal of a command that ends quickly is not missed.
        QSignalSpy launched(f.catalog.get(), &AppCatalog::launchFinished);
        model.launch(1);
        // Checked with no event loop in between: launch() has to close the launchpad before it
        // returns, while the command may still be running.
        QVERIFY(!f.system.showLaunchpad());
        QVERIFY(launched.wait(5000));
        QTRY_VERIFY(QFile::exists(f.home.path() + QStringLiteral("/launched")));

        f.system.toggleLaunchpad();
        model.open(KeloAppKind::Notes);
        QVERIFY(!f.system.showLaunchpad());
        // Notes is open already, so opening it again must not add a second window.
        model.open(KeloAppKind::Notes);
        QCOMPARE(f.wm.windowStates().size(), 1);
        QCOMPARE(f.wm.windowStates().first().kind, KeloAppKind::Notes);
        // Out of range: nothing.
        model.launch(5);
        model.open(42);
        QCOMPARE(f.wm.windowStates().size(), 1);
    }

    void theCatalogueFillingFillsTheGrid()
    {
        DockFixture f;
        // No entry has been written yet, so the model starts over an empty catalogue and has to
        // pick up the later scan by itself.
        QVERIFY(f.makeCatalog());
        LauncherModel model(f.system, f.wm, *f.catalog);
        QCOMPARE(model.count(), 0);
        f.writeEntry(QStringLiteral("nouveau"), "Name=Nouveau\nExec=true\n");
        QSignalSpy counts(&model, &LauncherModel::countChanged);
        QSignalSpy scanned(f.catalog.get(), &AppCatalog::appsChanged);
        // The scan finishes after this call returns, so the count is read only once appsChanged
        // has arrived.
        f.catalog->scan();
        QVERIFY(scanned.wait(5000));
        QCOMPARE(model.count(), 1);
        QCOMPARE(counts.size(), 1);
    }

    // Typing and a new scan change the tiles that change; the grid is never reset, so the tiles
    // that stay keep their views.
    void filterAndScanChangeRowsNotTheGrid()
    {
        DockFixture f;
        f.writeEntry(QStringLiteral("outil"), "Name=Outil\nExec=true\n");
        f.writeEntry(QStringLiteral("autre"), "Name=Autre outil\nExec=true\n");
        f.writeEntry(QStringLiteral("carte"), "Name=Carte\nExec=true\n");
        QVERIFY(f.makeCatalog());
        LauncherModel model(f.system, f.wm, *f.catalog);
        // Checks at the model's signals that it keeps the contract of QAbstractItemModel, such as
        // row counts that agree with the announced changes. In QtTest mode a breach fails this
        // test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(names(model), (QStringList { "Autre outil", "Carte", "Outil" }));
        // A persistent index follows its row through inserts and removals but becomes invalid on a
        // reset, so it shows whether the tile itself was kept.
        const QPersistentModelIndex outil = model.index(2, 0);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        model.setText(QStringLiteral("outil"));
        QCOMPARE(names(model), (QStringList { "Autre outil", "Outil" }));
        // "Carte" is the one name without the filter text. Its removal from row 1 moves "Outil"
        // from row 2 to row 1.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(outil.row(), 1);

        // This name contains the filter and sorts between the two tiles shown, so the scan must
        // insert one row and push "Outil" back to row 2. "Carte" stays filtered out.
        f.writeEntry(QStringLiteral("boite"), "Name=Boîte à outils\nExec=true\n");
        QSignalSpy scanned(f.catalog.get(), &AppCatalog::appsChanged);
        f.catalog->scan();
        QVERIFY(scanned.wait(5000));
        QCOMPARE(names(model), (QStringList { "Autre outil", "Boîte à outils", "Outil" }));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(outil.row(), 2);
        QCOMPARE(outil.data(LauncherModel::NameRole).toString(), QStringLiteral("Outil"));
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_MAIN(TestLauncherModel)
#include "tst_LauncherModel.moc"
