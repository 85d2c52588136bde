/*
 * Drives the dock's row model against a real state hub, window manager and catalogue, and checks
 * both the rows it holds and the signals it sends on the way there. Each test builds a fixture,
 * scans its catalogue, and only then constructs the model, which takes references to the fixture's
 * parts and so is declared after it. Changes go in through the window manager, the settings, the
 * catalogue or the model's own setters, and come out as row ids, roles and signal counts. Bounces
 * run on a manual clock, so their ends are checked to the millisecond, while catalogue scans
 * arrive in real time and are waited for.
 */
#include "DockFixture.h"
#include "DockModel.h"
#include "Scheduler.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QTest>

namespace {

// Reads the ids through data() in row order, as a view would, so a comparison covers both the
// content and the order of the dock.
QStringList rowIDs(const DockModel &model)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out << model.data(model.index(i), DockModel::ItemIdRole).toString();
    return out;
}

// Counts the structural changes of a model.
struct ChangeSpy
{
    // Counting starts at construction: build it after the setup, or the setup's own changes are
    // counted too. The counts are of signals, not rows, so a signal that covers two rows counts
    // once.
    explicit ChangeSpy(QAbstractItemModel *m)
        : inserted(m, &QAbstractItemModel::rowsInserted)
        , removed(m, &QAbstractItemModel::rowsRemoved)
        , moved(m, &QAbstractItemModel::rowsMoved)
        , resets(m, &QAbstractItemModel::modelReset)
        , layouts(m, &QAbstractItemModel::layoutChanged)
    { }
    QSignalSpy inserted, removed, moved, resets, layouts;
};

} // namespace

class TestDockModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScopedManualClock> clock;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the clock is in place
    // before a model exists and no time carries over from one row to the next.
    void init() { clock = std::make_unique<ScopedManualClock>(); }
    // Runs after the test function has returned, so its local model is gone before the clock is.
    void cleanup() { clock.reset(); }

    void windowChangesInsertAndRemoveRows()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        // Checks the model's consistency on its changes and reports a violation as a failure of
        // the running test. Declared after the model, it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QUuid a = f.wm.open(KeloAppKind::Files, {}, true);
        const QUuid b = f.wm.open(KeloAppKind::Notes, {}, true);
        // A persistent index follows its row through properly announced inserts, removals and
        // moves, and turns invalid if the row is removed or the model is reset. That makes it the
        // witness that the row survived.
        const QPersistentModelIndex files = model.index(1);
        QCOMPARE(files.data(DockModel::ItemIdRole).toString(), QStringLiteral("kelo.files"));
        QVERIFY(files.data(DockModel::RunningRole).toBool());
        ChangeSpy spy(&model);

        // A minimise changes the window's row in place; the dock inserts the section and the tile.
        f.wm.minimize(b);
        // Separator and tile are announced one by one, hence two signals for one minimise.
        QCOMPARE(spy.inserted.size(), 2);
        // Six rows stand before the section, so it starts at row 6. Tile ids carry the window's id
        // in upper case without braces, and the comparison is case-sensitive.
        QCOMPARE(rowIDs(model).mid(6),
            (QStringList {
                QStringLiteral("sep.min"), QStringLiteral("min.") + b.toString(QUuid::WithoutBraces).toUpper() }));
        f.wm.minimize(a);
        // The separator is already there, so the second tile adds one signal: 2 + 1 = 3. It lands
        // at row 7, ahead of the tile of b.
        QCOMPARE(spy.inserted.size(), 3);
        QCOMPARE(rowIDs(model).at(7), QStringLiteral("min.") + a.toString(QUuid::WithoutBraces).toUpper());
        // The other rows lived on.
        QVERIFY(files.isValid());
        QCOMPARE(files.row(), 1);

        f.wm.restore(a);
        f.wm.restore(b);
        // Two tiles and the separator, which leaves with the last tile: 9 rows less 3 gives the 6
        // checked next.
        QCOMPARE(spy.removed.size(), 3);
        QCOMPARE(model.rowCount(), 6);
        QVERIFY(files.isValid());
        // A reset or a layout change could end in the same rows, but views would lose their
        // delegates or state, so the final order alone is not enough.
        QVERIFY(spy.resets.isEmpty());
        QVERIFY(spy.layouts.isEmpty());
        QVERIFY(spy.moved.isEmpty());
    }

    void renamedAppsMoveTheirRows()
    {
        DockFixture f;
        f.writeEntry(QStringLiteral("alpha"), "Name=Alpha\nExec=/opt/kelo-alpha/alpha\n");
        f.writeEntry(QStringLiteral("beta"), "Name=Beta\nExec=/opt/kelo-beta/beta\n");
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The process paths equal the Exec lines of the entries written above, which ties the
        // processes to the two apps.
        QVERIFY(
            f.setRunning({ ProcessInfo { 11, QStringLiteral("/opt/kelo-alpha/alpha"), {}, {}, QStringLiteral("1") },
                             ProcessInfo { 12, QStringLiteral("/opt/kelo-beta/beta"), {}, {}, QStringLiteral("1") } },
                QStringLiteral("beta")));
        // The wait above ends once the catalogue lists "beta"; this one polls until the model
        // shows both apps: 6 rows, the separator and 2 hosts make 9.
        QTRY_COMPARE(model.rowCount(), 9);
        // A host row's id is built from the path of its desktop file, not from its name, so it
        // stays the same through the rename below.
        const QString alpha = QStringLiteral("host.") + f.appsDir() + QStringLiteral("/alpha.desktop");
        const QString beta = QStringLiteral("host.") + f.appsDir() + QStringLiteral("/beta.desktop");
        QCOMPARE(rowIDs(model).mid(6), (QStringList { QStringLiteral("sep.host"), alpha, beta }));
        const QPersistentModelIndex alphaRow = model.index(7);
        ChangeSpy spy(&model);

        // Renamed, "alpha" now sorts after "beta": its row moves, nothing is reset.
        f.writeEntry(QStringLiteral("alpha"), "Name=Zeta\nExec=/opt/kelo-alpha/alpha\n");
        // Attached before the scan starts, so its report cannot be missed.
        QSignalSpy scanned(f.catalog.get(), &AppCatalog::appsChanged);
        f.catalog->scan();
        QVERIFY(scanned.wait(5000));
        QCOMPARE(rowIDs(model).mid(6), (QStringList { QStringLiteral("sep.host"), beta, alpha }));
        QCOMPARE(spy.moved.size(), 1);
        QVERIFY(spy.inserted.isEmpty());
        QVERIFY(spy.removed.isEmpty());
        QVERIFY(spy.resets.isEmpty());
        QVERIFY(alphaRow.isValid());
        // Alpha started at row 7 with beta at 8; after the single move they have changed places,
        // and the persistent index has gone along.
        QCOMPARE(alphaRow.row(), 8);
        QCOMPARE(alphaRow.data(DockModel::LabelRole).toString(), QStringLiteral("Zeta"));

        // The host section goes when the option is turned off.
        f.system.setDockShowsHostApps(false);
        QCOMPARE(model.rowCount(), 6);
        // The separator and both host rows go in one signal each, which takes 9 rows back to 6.
        QCOMPARE(spy.removed.size(), 3);
    }

    void bounceEndsAfterItsTime_data()
    {
        // Times are in milliseconds. The second click is counted from the first, and so is the
        // end: a click at 300 that bounces for 280 ends at 580.
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("secondAfterMs"); // -1: no second click
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("endsAtMs");
        QTest::newRow("one bounce") << QStringLiteral("kelo.files") << -1 << QString() << 280;
        // The first bounce's end clears whatever bounces then: the second ends early.
        QTest::newRow("overlapping pair")
            << QStringLiteral("kelo.files") << 100 << QStringLiteral("kelo.terminal") << 280;
        QTest::newRow("second after the first ended")
            << QStringLiteral("kelo.files") << 300 << QStringLiteral("kelo.terminal") << 580;
    }
    void bounceEndsAfterItsTime()
    {
        QFETCH(QString, first);
        QFETCH(int, secondAfterMs);
        QFETCH(QString, second);
        QFETCH(int, endsAtMs);
        DockFixture f;
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        // The row that bounces says so, and no other.
        const auto bouncingRows = [&] {
            QStringList out;
            for (int i = 0; i < model.rowCount(); ++i)
                if (model.data(model.index(i), DockModel::BouncingRole).toBool())
                    out << model.data(model.index(i), DockModel::ItemIdRole).toString();
            return out;
        };
        model.activate(first);
        QCOMPARE(model.bouncingID(), first);
        QCOMPARE(bouncingRows(), QStringList { first });
        // The app had no window, so the click opened one; that is the case that bounces.
        QCOMPARE(f.wm.windowStates().size(), 1);
        int now = 0;
        if (secondAfterMs >= 0) {
            clock->advance(secondAfterMs);
            now = secondAfterMs;
            model.activate(second);
            QCOMPARE(model.bouncingID(), second);
            QCOMPARE(bouncingRows(), QStringList { second });
        }
        // Stops one millisecond short of the end. For the overlapping pair that is 280 - 100 - 1 =
        // 179, so the bounce must still run at 279 and be over at 280.
        clock->advance(endsAtMs - now - 1);
        QVERIFY(!model.bouncingID().isEmpty());
        clock->advance(1);
        QCOMPARE(model.bouncingID(), QString());
        QCOMPARE(bouncingRows(), QStringList());
        // Runs past the time at which the second click's own bounce would have ended, 380 for the
        // overlapping pair: nothing may start bouncing again.
        clock->advance(1000);
        QCOMPARE(model.bouncingID(), QString());
    }

    void clicksThatDoNotBounce_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("withWindow");
        QTest::addColumn<int>("windowsAfter");
        QTest::addColumn<bool>("launchpadAfter");
        QTest::newRow("app with a window comes back") << QStringLiteral("kelo.files") << true << 1 << false;
        QTest::newRow("launcher") << QStringLiteral("launchpad") << false << 0 << true;
        // No window is minimised in this case, so the model has no such row at the time of the
        // click.
        QTest::newRow("separator or unknown id") << QStringLiteral("sep.min") << false << 0 << false;
    }
    void clicksThatDoNotBounce()
    {
        QFETCH(QString, id);
        QFETCH(bool, withWindow);
        QFETCH(int, windowsAfter);
        QFETCH(bool, launchpadAfter);
        DockFixture f;
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        if (withWindow) {
            // Minimised first, so that the click has something to bring back: the window count
            // must stay at 1 and the window must no longer be minimised.
            const QUuid w = f.wm.open(KeloAppKind::Files, {}, true);
            f.wm.minimize(w);
        }
        // Spying on the signal also catches a bounce that starts and ends within the click, which
        // reading bouncingID() afterwards would miss.
        QSignalSpy bounces(&model, &DockModel::bouncingIDChanged);
        model.activate(id);
        QVERIFY(bounces.isEmpty());
        QCOMPARE(f.wm.windowStates().size(), windowsAfter);
        if (withWindow)
            QVERIFY(!f.wm.windowStates().first().isMinimized);
        QCOMPARE(f.system.showLaunchpad(), launchpadAfter);
    }

    void minimisedTileRestores()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        const QUuid w = f.wm.open(KeloAppKind::Notes, {}, true);
        f.wm.minimize(w);
        const QString tile = QStringLiteral("min.") + w.toString(QUuid::WithoutBraces).toUpper();
        QCOMPARE(rowIDs(model).last(), tile);
        // Clicking the tile restores its window, which removes the tile and its separator, so the
        // model is back to 6 rows.
        model.activate(tile);
        QVERIFY(!f.wm.windowStates().first().isMinimized);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.bouncingID(), QString());
    }

    void noInputWhileLocked()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        f.system.lock();
        QVERIFY(f.system.isLocked());
        // The same click opens a window and bounces when unlocked; under the lock it must do
        // neither.
        model.activate(QStringLiteral("kelo.files"));
        QVERIFY(f.wm.windowStates().isEmpty());
        QCOMPARE(model.bouncingID(), QString());
    }

    void baseShrinksWhenTheRowWouldNotFit()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        const double setting = f.system.dockIconSize();
        QCOMPARE(model.baseSize(), setting);
        // Twelve minimised windows bring the dock to 6 + 1 + 12 = 19 rows, too many for a desktop
        // 600 wide at the set icon size.
        f.wm.setDesktopSize(QSizeF(600, 800));
        for (int i = 0; i < 12; ++i)
            f.wm.minimize(f.wm.open(KeloAppKind::Terminal, {}, true));
        QVERIFY(model.baseSize() < setting);
        // The row must fit the desktop's width less 16, which is 584 here; the tiny allowance
        // absorbs floating-point rounding.
        QVERIFY(model.contentWidth() <= 600 - 16 + 1e-9);
        QCOMPARE(model.data(model.index(1), DockModel::SlotWidthRole).toDouble(), model.baseSize());
        f.wm.closeAll();
        // The shrinking is derived from the current rows and leaves the setting alone, so the size
        // returns once the tiles are gone.
        QCOMPARE(model.baseSize(), setting);
    }

    // The pointer and its influence give every row its magnification; the views are told of the
    // rows whose magnification moved, in one change of that role alone.
    void thePointerMagnifiesTheRowsNearIt()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        f.system.setDockMagnification(2);
        // Minimised before the model exists, so the model has to pick up the section while it is
        // being built.
        f.wm.minimize(f.wm.open(KeloAppKind::Files, {}, true));
        DockModel model(f.system, f.wm, *f.catalog);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto magnified = [&](int row) { return model.data(model.index(row), DockModel::MagnifiedRole).toDouble(); };
        const auto centre = [&](int row) { return model.data(model.index(row), DockModel::BaseCenterRole).toDouble(); };
        const int separator = int(rowIDs(model).indexOf(QStringLiteral("sep.min")));
        // Also catches the -1 of a missing id, and makes row separator - 1 valid below. The tile
        // after the separator provides the other neighbour.
        QVERIFY(separator > 0);
        const int last = model.rowCount() - 1;
        for (int row = 0; row <= last; ++row)
            QCOMPARE(magnified(row), 1.0);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Over the separator: its neighbours swell, it stays as it is.
        model.setPointerX(centre(separator));
        QVERIFY(changed.isEmpty()); // no influence yet
        model.setInfluence(1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int> { DockModel::MagnifiedRole });
        QCOMPARE(magnified(separator), 1.0);
        QVERIFY(magnified(separator - 1) > 1.5);
        QVERIFY(magnified(separator + 1) > 1.5);
        QCOMPARE(magnified(0), 1.0); // three base sizes away and more

        // Right under the pointer, the setting's full magnification; half the influence, half
        // the swell. A move that changes nobody's tells nobody.
        model.setPointerX(centre(last));
        // The swell is the setting's excess over 1, scaled by the influence: 1 + (2 - 1) × 1 = 2
        // here, and 1 + (2 - 1) × 0.5 = 1.5 after the next step.
        QCOMPARE(magnified(last), 2.0);
        model.setInfluence(0.5);
        QCOMPARE(magnified(last), 1.5);
        changed.clear();
        // Ten base sizes away is out of reach, so the last row falls from 1.5 to 1 and is
        // reported. The move to eleven changes no row, so the count stays at 1.
        model.setPointerX(centre(last) + 10 * model.baseSize());
        model.setPointerX(centre(last) + 11 * model.baseSize());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), last);
        QCOMPARE(magnified(last), 1.0);

        // A change of the setting reaches the rows under a still pointer.
        model.setPointerX(centre(last));
        f.system.setDockMagnification(1.5);
        // Under the pointer at half influence: 1 + (1.5 - 1) × 0.5 = 1.25.
        QCOMPARE(magnified(last), 1.25);

        // A window moved on the desktop rebuilds the rows and changes none: no view is told of a
        // magnification again (a window drag does this at every step).
        const QUuid moved = f.wm.open(KeloAppKind::Notes, {}, true);
        // Opening the window may change other roles of its app's row; those signals are dropped so
        // that the loop judges the two moves alone.
        changed.clear();
        f.wm.setFrame(moved, QRectF(40, 60, 500, 400));
        f.wm.setFrame(moved, QRectF(80, 90, 500, 400));
        // Other roles may be reported, and no signal at all passes too; just the magnification
        // must stay out of it.
        for (const QList<QVariant> &change : std::as_const(changed))
            QVERIFY(!change.at(2).value<QList<int>>().contains(DockModel::MagnifiedRole));
        QCOMPARE(magnified(last), 1.25);
    }

    // The pointer moving from one icon onto the next tells those two rows, and no other.
    void theHoveredItemIsTheOnlyHoveredRow()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        DockModel model(f.system, f.wm, *f.catalog);
        // Taken once and used by position in the lambda below, which works because hovering adds
        // and moves no rows.
        const QStringList ids = rowIDs(model);
        const auto hovered = [&] {
            QStringList out;
            for (int i = 0; i < model.rowCount(); ++i)
                if (model.data(model.index(i), DockModel::HoveredRole).toBool())
                    out << ids.at(i);
            return out;
        };
        QVERIFY(hovered().isEmpty());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setHoveredID(ids.at(1));
        QCOMPARE(hovered(), QStringList { ids.at(1) });
        model.setHoveredID(ids.at(2));
        QCOMPARE(hovered(), QStringList { ids.at(2) });
        model.setHoveredID(QString());
        QVERIFY(hovered().isEmpty());
        // One row told when one comes or goes, two when it passes from one to the next.
        QCOMPARE(changed.size(), 4);
        for (const QList<QVariant> &change : std::as_const(changed)) {
            // First and last index are equal, so each signal covers a single row. Rows 1 and 2 are
            // adjacent, yet they are not merged into one range.
            QCOMPARE(change.at(0).value<QModelIndex>(), change.at(1).value<QModelIndex>());
            QCOMPARE(change.at(2).value<QList<int>>(), QList<int> { DockModel::HoveredRole });
        }
    }
};

QTEST_MAIN(TestDockModel)
#include "tst_DockModel.moc"
