/*
 * Tests the window manager without any view: opening, stacking, focus, closing, minimising,
 * tiling, cascading, dragging and click to focus. Each test drives the manager by direct calls,
 * then reads the window states, signal counts and the transactions a recorder collected, so it
 * covers both the end state and the animation each change was published with. A new fixture for
 * each test and data row starts the z counter and placement afresh, which is why literal z values
 * and frames can be expected. After each test, cleanup also checks that the list was never reset
 * or reordered.
 */
#include "WindowManagerFixture.h"

#include <QTest>

// Lets the enum travel through the data tables, where addColumn and QFETCH handle it as a meta
// type.
Q_DECLARE_METATYPE(Tiling::Value)

namespace {
// Expected frames on the fixture's desktop. The halves share the work area with a gap of 8: (1424
// - 8) / 2 = 708 wide each, the left one ending at 716 and the right one starting at 724. A second
// window is placed 28 right of and 28 below the first.
const QRectF kArea { 8, 52, 1424, 756 };
const QRectF kFirstFiles { 180, 90, 960, 600 };
const QRectF kSecondFiles { 208, 118, 960, 600 };
const QRectF kLeft { 8, 52, 708, 756 };
const QRectF kRight { 724, 52, 708, 756 };
} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowManagerFixture> f;

private Q_SLOTS:
    // QtTest calls this before each data row as well as before each plain test, so rows can't see
    // each other's windows.
    void init() { f = std::make_unique<WindowManagerFixture>(); }
    void cleanup()
    {
        // Checked here so that it holds for each scenario, closeAll and the cascade included:
        // stacking is expressed through z alone and must never move a row. It has to come before
        // the fixture is destroyed.
        QVERIFY2(f->rowsStayed(), "the window list was reset or its rows moved");
        f.reset();
    }

    // --- open -----------------------------------------------------------------------------------

    void openMakesAFocusedFrontmostWindowInsideASpring()
    {
        // The recorder only sees what is published after it is made, so it is created right before
        // the action whose animation is checked.
        TransactionRecorder rec(f->wm);
        const QUuid id = f->wm.open(KeloAppKind::Files);
        QCOMPARE(f->wm.windowStates().size(), 1);
        const WinState w = f->of(id);
        QCOMPARE(w.frame, kFirstFiles);
        QCOMPARE(w.z, 1.0);
        QCOMPARE(f->wm.zCounter(), 1.0);
        QCOMPARE(f->wm.focusedID(), id);
        QCOMPARE(w.tiling, Tiling::None);
        QVERIFY(!w.isMinimized && !w.restoreFrame && !w.payload);
        QCOMPARE(f->wm.activeTitle(), KeloAppKind::title(KeloAppKind::Files));
        // One insert only: a new window must not enter the list twice or be published again as a
        // second row.
        QCOMPARE(rec.of("insert").size(), 1);
        QVERIFY(rec.allCarried(Transaction::spring(0.42, 0.78)));
    }

    void openBringsBackTheKindsFrontmostWindow()
    {
        // A (files), B (files), T (terminal); B is tiled and then minimised: it has the larger z, so
        // it comes back, keeping its tiling and frame.
        const QUuid a = f->wm.open(KeloAppKind::Files);
        // Forced, because a plain open would return A instead of making a second files window.
        const QUuid b = f->wm.open(KeloAppKind::Files, {}, true);
        f->wm.tile(b, Tiling::Left);
        f->wm.minimize(b);
        const QUuid t = f->wm.open(KeloAppKind::Terminal);
        QCOMPARE(f->wm.focusedID(), t);

        // Made after the setup, so the animations of the earlier opens, the tiling and the
        // minimising don't count against the spring expected below.
        TransactionRecorder rec(f->wm);
        QCOMPARE(f->wm.open(KeloAppKind::Files), b);
        QCOMPARE(f->wm.windowStates().size(), 3);
        const WinState w = f->of(b);
        QVERIFY(!w.isMinimized);
        QCOMPARE(w.tiling, Tiling::Left);
        QCOMPARE(w.frame, kLeft);
        // Coming back also raises: T had taken z 3, so B moves from 2 to 4 and is in front again.
        QCOMPARE(w.z, f->wm.zCounter());
        QCOMPARE(f->wm.focusedID(), b);
        QVERIFY(rec.allCarried(Transaction::spring(0.45, 0.78)));

        // With B closed, A is the only files window left and comes back.
        f->wm.close(b);
        // A has the lowest z and T is in front of it, so the search must go by kind and not stop
        // at the frontmost window.
        QCOMPARE(f->wm.open(KeloAppKind::Files), a);
    }

    void payloadOrForceNewAlwaysMakesAWindow_data()
    {
        // An empty URL stands for no payload. Each row has at least one of the two reasons to make
        // a new window; with neither, the second open would bring the first window back.
        QTest::addColumn<QUrl>("payload");
        QTest::addColumn<bool>("forceNew");
        QTest::newRow("payload") << QUrl::fromLocalFile(QStringLiteral("/tmp")) << false;
        QTest::newRow("force new") << QUrl() << true;
        QTest::newRow("both") << QUrl::fromLocalFile(QStringLiteral("/srv")) << true;
    }
    void payloadOrForceNewAlwaysMakesAWindow()
    {
        QFETCH(QUrl, payload);
        QFETCH(bool, forceNew);
        const QUuid first = f->wm.open(KeloAppKind::Files);
        const QUuid second = f->wm.open(KeloAppKind::Files, payload, forceNew);
        QVERIFY(second != first);
        QCOMPARE(f->wm.windowStates().size(), 2);
        // One window already exists, so placement moves on by one step, from 180, 90 to 208, 118.
        QCOMPARE(f->of(second).frame, kSecondFiles);
        QCOMPARE(f->of(second).z, 2.0);
        QCOMPARE(f->wm.focusedID(), second);
        // An empty URL must be stored as no payload at all, not as a payload that happens to be
        // empty.
        QCOMPARE(f->of(second).payload.has_value(), !payload.isEmpty());
        if (!payload.isEmpty())
            QCOMPARE(*f->of(second).payload, payload);
    }

    void openClosesAnOpenOverlayFirst_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::newRow("search panel") << "spotlight";
        QTest::newRow("launcher") << "launchpad";
        QTest::newRow("drop-down menu") << "menu";
        QTest::newRow("none") << "";
    }
    void openClosesAnOpenOverlayFirst()
    {
        QFETCH(QString, overlay);
        if (overlay == QLatin1String("spotlight"))
            f->system.toggleSpotlight();
        else if (overlay == QLatin1String("launchpad"))
            f->system.toggleLaunchpad();
        else if (overlay == QLatin1String("menu"))
            f->system.setOpenMenu(QStringLiteral("file"));
        // Proves that the setup took effect; otherwise a row could pass without an overlay ever
        // having been open.
        QCOMPARE(f->system.anyOverlay(), !overlay.isEmpty());

        // Connected after the overlay was opened, so the only change left to count is its closing:
        // one in the overlay rows and none in the last row.
        QSignalSpy overlayChanges(&f->system, &KeloSystem::anyOverlayChanged);
        Transaction atClose;
        // The transaction is read inside the handler because it matters at the moment of the
        // signal; by the time open returns, it may be another one.
        connect(&f->system, &KeloSystem::anyOverlayChanged, this, [&] { atClose = f->system.transaction(); });
        f->wm.open(KeloAppKind::Notes);
        QVERIFY(!f->system.anyOverlay());
        QCOMPARE(overlayChanges.size(), overlay.isEmpty() ? 0 : 1);
        // Without an overlay the handler never runs and atClose keeps its default value, so there
        // is nothing to compare.
        if (!overlay.isEmpty())
            QCOMPARE(atClose, Transaction::spring(0.32, 0.85));
        QCOMPARE(f->wm.windowStates().size(), 1);
    }

    // --- focus and stacking -----------------------------------------------------------------------

    void focusOfTheFrontmostFocusedWindowPublishesNothing()
    {
        // The window is both focused and at the top of the counter, the one case where focus has
        // nothing to do. Raising it anyway would use up a z and make views update for no visible
        // change.
        const QUuid a = f->wm.open(KeloAppKind::Files);
        QSignalSpy z(&f->wm, &WindowManager::zCounterChanged);
        QSignalSpy rows(f->wm.windows(), &QAbstractItemModel::dataChanged);
        QSignalSpy focus(&f->wm, &WindowManager::focusedIDChanged);
        QSignalSpy transactions(&f->wm, &WindowManager::transactionChanged);
        f->wm.focus(a);
        QVERIFY(z.isEmpty() && rows.isEmpty() && focus.isEmpty() && transactions.isEmpty());
        QCOMPARE(f->wm.zCounter(), 1.0);
    }

    void focusRaisesAboveEveryWindowWithoutAnimation()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Notes);
        const QUuid c = f->wm.open(KeloAppKind::Terminal);
        // C minimised hands the focus to B, whose z (2) is no longer the counter (3): focusing the
        // focused B still raises it.
        f->wm.minimize(c);
        QCOMPARE(f->wm.focusedID(), b);
        TransactionRecorder rec(f->wm);
        f->wm.focus(b);
        // The counter stood at 3 although the frontmost visible window had 2, so the raise takes
        // 4, above the minimised C as well.
        QCOMPARE(f->of(b).z, 4.0);
        QVERIFY(rec.allCarried(Transaction::none()));

        f->wm.focus(a);
        QCOMPARE(f->of(a).z, 5.0);
        QVERIFY(f->of(a).z > f->of(c).z);
        QCOMPARE(f->wm.focusedID(), a);
        // Every z handed out is distinct.
        QSet<double> zs;
        // A set drops duplicates, so three entries for three windows means no z is shared. The
        // values here are 5, 4 and 3 for A, B and C.
        for (const WinState &w : f->wm.windowStates())
            zs.insert(w.z);
        QCOMPARE(zs.size(), 3);
    }

    void focusedRoleFollowsTheFocus()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Browser);
        WindowList *list = f->wm.windows();
        // Rows are in opening order whatever the stacking, so row 0 stays A and row 1 stays B when
        // the focus moves.
        auto focusedAt = [list](int row) { return list->data(list->index(row), WindowList::IsFocusedRole).toBool(); };
        QVERIFY(!focusedAt(0) && focusedAt(1));
        QSignalSpy rows(list, &QAbstractItemModel::dataChanged);
        f->wm.focus(a);
        QVERIFY(focusedAt(0) && !focusedAt(1));
        // Collects rows and not signals, since one focus change may publish a row more than once.
        // Only the first row of each range is taken, so a single signal spanning both rows would
        // show up as row 0 alone and fail.
        QSet<int> touched;
        for (const auto &args : rows)
            touched.insert(args.at(0).toModelIndex().row());
        // Row 1 must be published too: B keeps its z and frame, but its focused role has turned
        // false, and a view would go on showing it as focused otherwise.
        QCOMPARE(touched, QSet<int>({ 0, 1 }));
        QCOMPARE(list->data(list->index(1), WindowList::IdRole).toString(), b.toString(QUuid::WithoutBraces));
        QCOMPARE(
            list->data(list->index(1), WindowList::TitleRole).toString(), KeloAppKind::title(KeloAppKind::Browser));
        QCOMPARE(list->data(list->index(0), WindowList::FrameRole).toRectF(), kFirstFiles);
        QCOMPARE(f->wm.focusedIDText(), a.toString(QUuid::WithoutBraces));
    }

    void focusedKindFollowsFocusAndClose_data()
    {
        // Steps: "open <kind>" (forced new), "focus <n>", "minimize <n>", "restore <n>", "close <n>"
        // with n the window's place in opening order, and "closeAll".
        QTest::addColumn<QStringList>("steps");
        // The kind expected after the last step, with -1 for no focus, and the number of change
        // signals since the empty start.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("changes");
        QTest::newRow("nothing open") << QStringList {} << -1 << 0;
        QTest::newRow("one window") << QStringList { "open files" } << int(KeloAppKind::Files) << 1;
        QTest::newRow("the last opened") << QStringList { "open files", "open notes" } << int(KeloAppKind::Notes) << 2;
        QTest::newRow("focus back") << QStringList { "open files", "open notes", "focus 0" } << int(KeloAppKind::Files)
                                    << 3;
        // The focus moves from one window to the other but the kind stays the same, so only the
        // first open counts as a change.
        QTest::newRow("another window of the same kind")
            << QStringList { "open files", "open files", "focus 0" } << int(KeloAppKind::Files) << 1;
        // Three changes: none to files, files to notes, and back to files when the notes window is
        // hidden.
        QTest::newRow("minimising hands the focus on")
            << QStringList { "open files", "open notes", "minimize 1" } << int(KeloAppKind::Files) << 3;
        QTest::newRow("closing the focused one")
            << QStringList { "open terminal", "open notes", "close 1" } << int(KeloAppKind::Terminal) << 3;
        QTest::newRow("closing the last one") << QStringList { "open terminal", "close 0" } << -1 << 2;
        QTest::newRow("minimising the only one") << QStringList { "open settings", "minimize 0" } << -1 << 2;
        // The third change goes straight from browser to none. Handing the focus to the files
        // window on the way would make it four.
        QTest::newRow("close all") << QStringList { "open files", "open browser", "closeAll" } << -1 << 3;
        QTest::newRow("brought back") << QStringList { "open settings", "minimize 0", "restore 0" }
                                      << int(KeloAppKind::Settings) << 3;
    }
    void focusedKindFollowsFocusAndClose()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, kind);
        QFETCH(int, changes);
        QSignalSpy spy(&f->wm, &WindowManager::focusedKindChanged);
        // Ids stay in this list after their window is closed, so the numbers in the steps never
        // shift.
        QList<QUuid> ids;
        for (const QString &step : steps) {
            const QStringList words = step.split(' ');
            const QString what = words.first();
            if (what == "open") {
                // Forced new, so that each open step adds a window and the numbering by opening
                // order holds even for two of the same kind.
                ids << f->wm.open(*KeloAppKind::fromRaw(words.at(1)), {}, true);
            } else if (what == "closeAll") {
                f->wm.closeAll();
            } else {
                const QUuid id = ids.at(words.at(1).toInt());
                if (what == "focus")
                    f->wm.focus(id);
                else if (what == "minimize")
                    f->wm.minimize(id);
                else if (what == "restore")
                    f->wm.restore(id);
                else if (what == "close")
                    f->wm.close(id);
            }
            // QML reads the same kind as C++ after every step.
            QCOMPARE(f->wm.property("focusedKind").toInt(), f->wm.focusedKind() ? int(*f->wm.focusedKind()) : -1);
        }
        QCOMPARE(f->wm.property("focusedKind").toInt(), kind);
        // Counted over the whole run, which also catches a kind that was published for a moment
        // and then corrected.
        QCOMPARE(spy.size(), changes);
    }

    // --- close -----------------------------------------------------------------------------------

    void closeHandsTheFocusToTheFrontmostVisibleWindow()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Notes);
        const QUuid c = f->wm.open(KeloAppKind::Terminal);
        TransactionRecorder rec(f->wm);
        // C is focused and B has the next highest z, 2 against 1 for A, so B takes over.
        f->wm.close(c);
        QCOMPARE(f->wm.focusedID(), b);
        QVERIFY(rec.allCarried(Transaction::spring(0.35, 0.85)));
        f->wm.close(a); // not focused: the focus stays
        QCOMPARE(f->wm.focusedID(), b);
        QCOMPARE(f->wm.windowStates().size(), 1);
    }

    void closingTheLastVisibleWindowLeavesNothingFocused()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Notes);
        // A stays open but hidden. Once B is closed, the only window left is one that can't take
        // the focus, so nothing is focused.
        f->wm.minimize(a);
        f->wm.closeFocused();
        QVERIFY(!f->wm.index(b));
        QVERIFY(!f->wm.focusedID());
        // With no focused window, the title falls back to the name of the system.
        QCOMPARE(f->wm.activeTitle(), QStringLiteral("Kelo OS"));
        QVERIFY(!f->wm.focused());
        QVERIFY(f->wm.hasWindows(KeloAppKind::Files)); // minimised windows count
        QVERIFY(!f->wm.hasWindows(KeloAppKind::Notes));
    }

    void closeAllEmptiesButNeverResetsTheCounter()
    {
        f->wm.open(KeloAppKind::Files);
        f->wm.open(KeloAppKind::Notes);
        QSignalSpy activeTitle(&f->wm, &WindowManager::activeTitleChanged);
        TransactionRecorder rec(f->wm);
        f->wm.closeAll();
        QVERIFY(f->wm.windowStates().isEmpty());
        QCOMPARE(f->wm.windows()->count(), 0);
        QVERIFY(!f->wm.focusedID());
        QCOMPARE(f->wm.activeTitle(), QStringLiteral("Kelo OS"));
        // A single change, from the notes title to the fallback. Closing window by window would
        // show the files title in between.
        QCOMPARE(activeTitle.size(), 1);
        QVERIFY(rec.allCarried(Transaction::spring(0.35, 0.85)));
        const QUuid next = f->wm.open(KeloAppKind::Files);
        // Two windows had used z 1 and 2, and the next one gets 3 although the list was empty.
        QCOMPARE(f->of(next).z, 3.0);
        QCOMPARE(f->of(next).frame, kFirstFiles); // placement counts the windows that exist
    }

    void commandsOnNothingFocusedDoNothing()
    {
        // A window exists but is minimised, so the commands must go by the focus and not pick
        // whatever window is left.
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.minimize(a);
        QVERIFY(!f->wm.focusedID());
        QSignalSpy rows(f->wm.windows(), &QAbstractItemModel::dataChanged);
        f->wm.closeFocused();
        f->wm.minimizeFocused();
        QCOMPARE(f->wm.windowStates().size(), 1);
        QVERIFY(rows.isEmpty());
    }

    // --- minimise and restore ----------------------------------------------------------------------

    void minimiseHandsFocusOnOnlyWhenFocused()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Notes);
        const QUuid c = f->wm.open(KeloAppKind::Terminal);
        const WinState beforeMin = f->of(c);
        TransactionRecorder rec(f->wm);
        // A isn't focused, so C keeps the focus. It also leaves B as the only visible window for
        // the next step to hand the focus to.
        f->wm.minimize(a);
        QCOMPARE(f->wm.focusedID(), c);
        QVERIFY(rec.allCarried(Transaction::spring(0.5, 0.82)));
        f->wm.minimizeFocused();
        QCOMPARE(f->wm.focusedID(), b);
        const WinState min = f->of(c);
        QVERIFY(min.isMinimized);
        // It keeps its place in the stack, its frame and its tiling.
        QCOMPARE(min.z, beforeMin.z);
        QCOMPARE(min.frame, beforeMin.frame);
        QCOMPARE(min.tiling, beforeMin.tiling);
    }

    void restoreShowsAndFocuses()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.open(KeloAppKind::Notes);
        f->wm.minimize(a);
        TransactionRecorder rec(f->wm);
        f->wm.restore(a);
        QVERIFY(!f->of(a).isMinimized);
        QCOMPARE(f->wm.focusedID(), a);
        // Restoring raises as well: A had z 1 behind the notes window and now holds the highest z
        // given out.
        QCOMPARE(f->of(a).z, f->wm.zCounter());
        QVERIFY(rec.allCarried(Transaction::spring(0.45, 0.78)));
    }

    // --- tiling ----------------------------------------------------------------------------------

    void tilingKeepsTheFirstFreeFrame()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        TransactionRecorder rec(f->wm);
        f->wm.tile(a, Tiling::Left);
        QCOMPARE(f->of(a).frame, kLeft);
        // The free frame is saved on the first tiling and marks where the window goes back to.
        QCOMPARE(f->of(a).restoreFrame, std::optional<QRectF>(kFirstFiles));
        f->wm.tile(a, Tiling::Right);
        QCOMPARE(f->of(a).frame, kRight);
        // Going from one tile to another must not save again; the stored frame would then be the
        // left half, and untiling would return the window there.
        QCOMPARE(f->of(a).restoreFrame, std::optional<QRectF>(kFirstFiles));
        f->wm.tile(a, Tiling::None);
        QCOMPARE(f->of(a).frame, kFirstFiles);
        // The saved frame is dropped once used, so the next tiling saves the free frame of that
        // moment.
        QVERIFY(!f->of(a).restoreFrame);
        QCOMPARE(f->of(a).tiling, Tiling::None);
        QVERIFY(rec.allCarried(Transaction::spring(0.42, 0.82)));
        // Untiling a free window changes nothing.
        QSignalSpy rows(f->wm.windows(), &QAbstractItemModel::dataChanged);
        f->wm.tile(a, Tiling::None);
        QCOMPARE(f->of(a).frame, kFirstFiles);
        QVERIFY(rows.isEmpty());
    }

    void tilingShowsAMinimisedWindowButLeavesTheFocus()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Notes);
        f->wm.minimize(a);
        f->wm.tile(a, Tiling::Left);
        // A tile can't be filled by a hidden window, so tiling shows it, but unlike restore it
        // doesn't take the focus from B.
        QVERIFY(!f->of(a).isMinimized);
        QCOMPARE(f->wm.focusedID(), b);
    }

    void toggleMaximizeGivesTheFreeFrameBack_data()
    {
        QTest::addColumn<Tiling::Value>("before");
        QTest::newRow("free") << Tiling::None;
        QTest::newRow("tiled left") << Tiling::Left;
    }
    void toggleMaximizeGivesTheFreeFrameBack()
    {
        QFETCH(Tiling::Value, before);
        const QUuid a = f->wm.open(KeloAppKind::Files);
        // Takes the focus and the front from A, so that toggleMaximize has a raise to publish.
        f->wm.open(KeloAppKind::Notes);
        if (before != Tiling::None)
            f->wm.tile(a, before);
        TransactionRecorder rec(f->wm);
        f->wm.toggleMaximize(a);
        QCOMPARE(f->of(a).frame, kArea);
        QCOMPARE(f->of(a).tiling, Tiling::Maximized);
        // In the left row too, the saved frame is the free one and not the left half.
        QCOMPARE(f->of(a).restoreFrame, std::optional<QRectF>(kFirstFiles));
        QCOMPARE(f->wm.focusedID(), a);
        // The frame moves inside the tiling spring; the raise that follows carries none.
        QCOMPARE(rec.seen().first().transaction, Transaction::spring(0.42, 0.82));
        QCOMPARE(rec.of("focus"), QList<Transaction> { Transaction::none() });
        f->wm.toggleMaximize(a);
        // From either start the second toggle leads to the free frame; a window that was tiled
        // left doesn't go back to the left half.
        QCOMPARE(f->of(a).frame, kFirstFiles);
        QCOMPARE(f->of(a).tiling, Tiling::None);
    }

    void tiledFramesAreNotRefittedWhenTheDesktopChanges()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.tile(a, Tiling::Maximized);
        QSignalSpy area(&f->wm, &WindowManager::workAreaChanged);
        f->wm.setDesktopSize(QSizeF(1920, 1080));
        f->system.setDockIconSize(80);
        // One signal for the new desktop size and one for the new dock icon size, as both feed
        // into the work area.
        QCOMPARE(area.size(), 2);
        // The window keeps its old frame and no longer fills the area; only a new tiling command
        // uses the new size.
        QCOMPARE(f->of(a).frame, kArea);
        // 1920 less 8 on each side gives 1904. The area ends at 52 + 908 = 960, leaving 120 of the
        // 1080 below it.
        QCOMPARE(f->wm.workArea(), QRectF(8, 52, 1904, 908));
        // The same rule as for the constants above: (1904 - 8) / 2 = 948.
        QCOMPARE(f->wm.frameFor(Tiling::Left), QRectF(8, 52, 948, 908));
    }

    // --- cycle and cascade -------------------------------------------------------------------------

    void cycleWalksThroughTheVisibleWindowsBackmostFirst()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Notes);
        const QUuid c = f->wm.open(KeloAppKind::Terminal);
        TransactionRecorder rec(f->wm);
        // The stack is A 1, B 2, C 3. Raising the backmost each time gives A 4, then B 5, then C
        // 6, which is the starting order again, so repeated calls visit each visible window in
        // turn.
        f->wm.cycle();
        QCOMPARE(f->wm.focusedID(), a);
        QCOMPARE(f->of(a).z, 4.0);
        f->wm.cycle();
        QCOMPARE(f->wm.focusedID(), b);
        QCOMPARE(f->of(b).z, 5.0);
        f->wm.cycle();
        QCOMPARE(f->wm.focusedID(), c);
        QCOMPARE(f->of(c).z, 6.0);
        QVERIFY(rec.allCarried(Transaction::none()));

        f->wm.minimize(a);
        // Now B has z 5 and C has z 6, while the hidden A holds the lowest, 4.
        f->wm.cycle(); // A is skipped: B is the backmost visible
        QCOMPARE(f->wm.focusedID(), b);
    }

    void cycleWithNoVisibleWindowDoesNothing()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.minimize(a);
        // Taken after the minimise, so the comparison shows that cycle itself used up no z.
        const double z = f->wm.zCounter();
        f->wm.cycle();
        QCOMPARE(f->wm.zCounter(), z);
        QVERIFY(!f->wm.focusedID());
    }

    void cascadeLaysOutByStackingAndKeepsTheFocus()
    {
        // Creation order A, B, C; stacking B < C < A once A is raised.
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Browser);
        const QUuid c = f->wm.open(KeloAppKind::Terminal);
        f->wm.focus(a);
        f->wm.tile(a, Tiling::Right);
        f->wm.minimize(a);
        // Minimising A handed the focus to C, and the cascade must leave it there even though A is
        // shown again on top.
        const auto focused = f->wm.focusedID();
        const double za = f->of(a).z;
        TransactionRecorder rec(f->wm);
        f->wm.cascadeAll();
        // The first window in stacking order starts 40 right and 20 below the corner of the work
        // area, and each next one is 32 further both ways: 48, 80, 112 across and 72, 104, 136
        // down. The browser's height of 604.8 is 0.8 of the area's 756.
        QCOMPARE(f->of(b).frame, QRectF(48, 72, 1120, 604.8));
        QCOMPARE(f->of(c).frame, QRectF(80, 104, 780, 480));
        QCOMPARE(f->of(a).frame, QRectF(112, 136, 960, 600));
        QVERIFY(!f->of(a).isMinimized);
        QCOMPARE(f->of(a).tiling, Tiling::None);
        QVERIFY(!f->of(a).restoreFrame);
        // The layout follows the stacking without changing it, so z must come out as it went in.
        QCOMPARE(f->of(a).z, za);
        QCOMPARE(f->wm.focusedID(), focused);
        QVERIFY(rec.allCarried(Transaction::spring(0.45, 0.82)));
    }

    // --- stray ids --------------------------------------------------------------------------------

    void strayIdsChangeNothing()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid stray = QUuid::createUuid();
        // A full copy of the states, so that a change to any compared field of a window is noticed
        // and not only a change in the count.
        const QList<WinState> before = f->wm.windowStates();
        QSignalSpy rows(f->wm.windows(), &QAbstractItemModel::dataChanged);
        f->wm.focus(stray);
        f->wm.close(stray);
        f->wm.minimize(stray);
        f->wm.restore(stray);
        f->wm.tile(stray, Tiling::Left);
        f->wm.toggleMaximize(stray);
        f->wm.setFrame(stray, QRectF(0, 0, 10, 10));
        f->wm.endDrag(stray);
        // With a QUuid, a missing window gives an empty optional. The text forms further down
        // return a plain rectangle, where an invalid one means the same.
        QVERIFY(!f->wm.beginDrag(stray, QPointF(10, 10)));
        QCOMPARE(f->wm.windowStates(), before);
        QVERIFY(rows.isEmpty());
        QCOMPARE(f->wm.focusedID(), a);
        QVERIFY(!f->wm.index(stray));
        QVERIFY(!f->wm.frameOf(stray));
        // The text forms treat a malformed id the same way.
        QCOMPARE(f->wm.indexOf(QStringLiteral("not-an-id")), -1);
        QVERIFY(!f->wm.frameOf(QStringLiteral("")).isValid());
        QVERIFY(!f->wm.beginDrag(QStringLiteral("x"), QPointF()).isValid());
        // The counterpart to the failures above: well-formed text without braces does find its
        // window.
        QCOMPARE(f->wm.indexOf(a.toString(QUuid::WithoutBraces)), 0);
    }

    // --- drag -------------------------------------------------------------------------------------

    void beginDragFocusesAndReturnsTheStartFrame()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.open(KeloAppKind::Notes);
        TransactionRecorder rec(f->wm);
        // A free window starts its drag from the frame it already has; only a tiled one is given
        // another.
        QCOMPARE(f->wm.beginDrag(a, QPointF(400, 100)), std::optional<QRectF>(kFirstFiles));
        QCOMPARE(f->wm.focusedID(), a);
        QVERIFY(rec.allCarried(Transaction::none()));
    }

    void draggingATiledWindowFreesItUnderThePointer()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.toggleMaximize(a);
        const auto start = f->wm.beginDrag(a, QPointF(700, 60));
        // The free size of 960 by 600 comes back centred on the pointer, 700 - 480 = 220, with the
        // top edge 18 above it, 60 - 18 = 42. The window would otherwise jump away from under the
        // hand when it shrinks.
        QCOMPARE(start, std::optional<QRectF>(QRectF(220, 42, 960, 600)));
        QCOMPARE(f->of(a).tiling, Tiling::None);
        QVERIFY(!f->of(a).restoreFrame);
        TransactionRecorder rec(f->wm);
        f->wm.setFrame(a, start->translated(3, 0));
        // The start frame's top of 42 is above the limit, so the first move puts it at 44 while x
        // follows the pointer by 3.
        QCOMPARE(f->of(a).frame, QRectF(223, 44, 960, 600));
        // The pointer is clear of the edges here, so the drop leaves the window free.
        f->wm.updateSnapPreview(QPointF(703, 60));
        f->wm.endDrag(a);
        QCOMPARE(f->of(a).tiling, Tiling::None);
        QCOMPARE(f->of(a).frame, QRectF(223, 44, 960, 600));
        QVERIFY(rec.allCarried(Transaction::none()));
    }

    void setFrameUntilesOnlyWhenTheSizeChanges()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.tile(a, Tiling::Left);
        // Same size, moved by 10 both ways: a plain move keeps the tiling and the saved free
        // frame.
        f->wm.setFrame(a, QRectF(18, 62, 708, 756));
        QCOMPARE(f->of(a).tiling, Tiling::Left);
        QCOMPARE(f->of(a).restoreFrame, std::optional<QRectF>(kFirstFiles));
        QCOMPARE(f->of(a).frame, QRectF(18, 62, 708, 756));
        // A resize untiles and forgets the free frame, so untiling afterwards moves nothing.
        f->wm.setFrame(a, QRectF(18, 62, 700, 756));
        QCOMPARE(f->of(a).tiling, Tiling::None);
        QVERIFY(!f->of(a).restoreFrame);
        f->wm.tile(a, Tiling::None);
        QCOMPARE(f->of(a).frame, QRectF(18, 62, 700, 756));
    }

    void setFrameHoldsOnlyTheTopEdge()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        // x may go far off the desktop and stays at -500, while a top of 10 is lowered to 44.
        f->wm.setFrame(a, QRectF(-500, 10, 960, 600));
        QCOMPARE(f->of(a).frame, QRectF(-500, 44, 960, 600));
        // A top-edge resize past the menu band: the top stays at 44, the bottom moves down.
        f->wm.setFrame(a, QRectF(100, 60, 600, 400));
        // Pulling the top up by 40 asks for a height of 440 and a top of 20. The height is kept
        // and the top stops at 44, so the bottom edge goes from 460 to 484.
        f->wm.setFrame(a, f->wm.resizedFrame(QRectF(100, 60, 600, 400), WindowGeometry::Top, QSizeF(0, -40)));
        QCOMPARE(f->of(a).frame, QRectF(100, 44, 600, 440));
    }

    void snapPreviewPublishesOncePerSlot()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.beginDrag(a, QPointF(400, 100));
        QSignalSpy preview(&f->wm, &WindowManager::snapPreviewChanged);
        TransactionRecorder rec(f->wm);
        // The first point is in the open and the other three lie near the left edge at x 3, 1 and
        // 6. Moving within the same slot must not publish again, or the preview would restart its
        // animation with each pointer move.
        for (const QPointF &p : { QPointF(400, 300), QPointF(3, 300), QPointF(1, 500), QPointF(6, 43) })
            f->wm.updateSnapPreview(p);
        QCOMPARE(preview.size(), 1);
        QCOMPARE(f->wm.snapPreview(), Tiling::Left);
        QCOMPARE(f->wm.snapPreviewRect(), kLeft);
        QVERIFY(f->wm.hasSnapPreview());
        f->wm.updateSnapPreview(QPointF(700, 20));
        QCOMPARE(preview.size(), 2);
        // The top edge previews the whole work area, since a drop there maximises.
        QCOMPARE(f->wm.snapPreviewRect(), kArea);
        QVERIFY(rec.allCarried(Transaction::easeOut(0.18)));
    }

    void droppingOnAnEdgeTilesAndFocuses_data()
    {
        QTest::addColumn<QPointF>("drop");
        // None means that the drop must leave the window exactly where the drag put it.
        QTest::addColumn<Tiling::Value>("tiling");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("top maximises") << QPointF(700, 0) << Tiling::Maximized << kArea;
        QTest::newRow("left edge") << QPointF(0, 400) << Tiling::Left << kLeft;
        QTest::newRow("right edge") << QPointF(1439, 400) << Tiling::Right << kRight;
        QTest::newRow("middle stays free") << QPointF(700, 400) << Tiling::None << QRectF(400, 300, 960, 600);
    }
    void droppingOnAnEdgeTilesAndFocuses()
    {
        QFETCH(QPointF, drop);
        QFETCH(Tiling::Value, tiling);
        QFETCH(QRectF, frame);
        const QUuid a = f->wm.open(KeloAppKind::Files);
        const QUuid b = f->wm.open(KeloAppKind::Notes);
        f->wm.beginDrag(a, QPointF(400, 100));
        // Differs from the frame the window was opened with, so the check of the saved frame can
        // tell the place of the drop from the place where the drag began.
        const QRectF dropped(400, 300, 960, 600);
        f->wm.setFrame(a, dropped);
        f->wm.updateSnapPreview(drop);
        TransactionRecorder rec(f->wm);
        f->wm.focus(b); // the pointer may cross another window's monitor; focus goes back on drop
        f->wm.endDrag(a);
        QCOMPARE(f->wm.snapPreview(), Tiling::None);
        QCOMPARE(f->of(a).tiling, tiling);
        QCOMPARE(f->of(a).frame, frame);
        if (tiling != Tiling::None) {
            // Untiling after a snap returns to the spot where the window was let go, not to where
            // it was picked up.
            QCOMPARE(f->of(a).restoreFrame, std::optional<QRectF>(dropped));
            QCOMPARE(f->wm.focusedID(), a);
            // The preview leaves without animation; the window moves inside the tiling spring.
            QCOMPARE(rec.of("preview"), QList<Transaction> { Transaction::none() });
            QVERIFY(rec.of("change").contains(Transaction::spring(0.42, 0.82)));
        } else {
            // A drop in the open tiles nothing and doesn't take the focus back, so B keeps it.
            QCOMPARE(f->wm.focusedID(), b);
        }
    }

    void endDragOfAStrayIdStillClearsThePreview()
    {
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.beginDrag(a, QPointF(400, 100));
        f->wm.updateSnapPreview(QPointF(0, 400));
        // The preview belongs to the gesture and must go even when the id matches no window. A,
        // which was the one being dragged, is not tiled by the edge it was held against.
        f->wm.endDrag(QUuid::createUuid());
        QCOMPARE(f->wm.snapPreview(), Tiling::None);
        QCOMPARE(f->of(a).tiling, Tiling::None);
    }

    // A window closed or minimised while it is dragged, or a lock during the drag, takes the preview
    // away at once, and the release that may follow tiles nothing.
    void interruptedDragLeavesNoPreview_data()
    {
        QTest::addColumn<QString>("interruption");
        QTest::newRow("close") << "close";
        QTest::newRow("close focused") << "closeFocused";
        QTest::newRow("close all") << "closeAll";
        QTest::newRow("minimise") << "minimize";
        QTest::newRow("minimise focused") << "minimizeFocused";
        QTest::newRow("lock") << "lock";
    }
    void interruptedDragLeavesNoPreview()
    {
        QFETCH(QString, interruption);
        const QUuid other = f->wm.open(KeloAppKind::Notes);
        // Opened last and therefore focused, so that closeFocused and minimizeFocused hit the
        // dragged window.
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.beginDrag(a, QPointF(400, 100));
        f->wm.updateSnapPreview(QPointF(700, 10));
        // The preview has to be showing first, or its absence after the interruption would prove
        // nothing.
        QCOMPARE(f->wm.snapPreview(), Tiling::Maximized);

        if (interruption == QLatin1String("close"))
            f->wm.close(a);
        else if (interruption == QLatin1String("closeFocused"))
            f->wm.closeFocused();
        else if (interruption == QLatin1String("closeAll"))
            f->wm.closeAll();
        else if (interruption == QLatin1String("minimize"))
            f->wm.minimize(a);
        else if (interruption == QLatin1String("minimizeFocused"))
            f->wm.minimizeFocused();
        else
            f->system.lock();
        // Checked before any further pointer move or release, since a close may mean that neither
        // ever comes.
        QCOMPARE(f->wm.snapPreview(), Tiling::None);

        // The gesture may go on (a minimised or locked-away window's view lives on) and end.
        f->wm.updateSnapPreview(QPointF(0, 400));
        // This point would preview the left half in a live drag. After the interruption it must
        // show nothing, and the release below then has nothing to tile.
        QCOMPARE(f->wm.snapPreview(), Tiling::None);
        f->wm.endDrag(a);
        QCOMPARE(f->wm.snapPreview(), Tiling::None);
        // The closed rows have no window left to look at. For the others, a late release must
        // neither tile the window nor show it again; both minimise rows share the prefix tested
        // here, and the lock row expects false.
        if (const auto i = f->wm.index(a)) {
            QCOMPARE(f->at(*i).tiling, Tiling::None);
            QCOMPARE(f->at(*i).isMinimized, interruption.startsWith(QLatin1String("minimize")));
        }

        // The next drag previews and snaps again.
        const QUuid next = f->wm.index(other) ? other : f->wm.open(KeloAppKind::Notes);
        if (f->wm.index(next) && f->of(next).isMinimized)
            f->wm.restore(next);
        // The interruption ends only the drag that was running. In the lock row the system is not
        // unlocked in between, and the new drag still previews and snaps.
        f->wm.beginDrag(next, QPointF(400, 100));
        f->wm.updateSnapPreview(QPointF(0, 400));
        QCOMPARE(f->wm.snapPreview(), Tiling::Left);
        f->wm.endDrag(next);
        QCOMPARE(f->of(next).tiling, Tiling::Left);
    }

    void dragOfAnotherWindowIsNotInterruptedByAClose()
    {
        const QUuid other = f->wm.open(KeloAppKind::Notes);
        const QUuid a = f->wm.open(KeloAppKind::Files);
        f->wm.beginDrag(a, QPointF(400, 100));
        f->wm.updateSnapPreview(QPointF(0, 400));
        // Only the loss of the dragged window ends its drag; closing another one must leave the
        // preview up and the drop working.
        f->wm.close(other);
        QCOMPARE(f->wm.snapPreview(), Tiling::Left);
        f->wm.endDrag(a);
        QCOMPARE(f->of(a).tiling, Tiling::Left);
    }

    // --- click to focus (the rule; real presses are in tst_MouseMonitor) ---------------------------

    void pressRaisesTheTopmostWindowUnderIt_data()
    {
        // A covers x 100 to 500 and y 100 to 400, B x 300 to 700 and y 200 to 500, M x 150 to 250
        // and y 44 to 84. An empty name means that the press hits no window.
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QString>("raised");
        QTest::newRow("overlap goes to the front one") << QPointF(350, 250) << "B";
        // 5 left of A's edge at 100 still counts as a hit, while 7 in the next row doesn't, so the
        // resize margin ends somewhere between the two.
        QTest::newRow("resize margin") << QPointF(95, 150) << "A";
        QTest::newRow("7 outside") << QPointF(93, 150) << "";
        // M begins exactly at 44, but a press on that line belongs to the menu band. Half a unit
        // lower it reaches the window.
        QTest::newRow("menu band edge") << QPointF(200, 44) << "";
        QTest::newRow("just below the menu band") << QPointF(200, 44.5) << "M";
        // 20 below the bottom edge of the terminal window at 780, well past its margin.
        QTest::newRow("on the desktop") << QPointF(1300, 800) << "";
    }
    void pressRaisesTheTopmostWindowUnderIt()
    {
        QFETCH(QPointF, p);
        QFETCH(QString, raised);
        QHash<QString, QUuid> ids;
        ids[QStringLiteral("A")] = f->wm.open(KeloAppKind::Files);
        ids[QStringLiteral("B")] = f->wm.open(KeloAppKind::Notes);
        ids[QStringLiteral("M")] = f->wm.open(KeloAppKind::Browser);
        // Opened last and placed away from the tested points, so it holds the focus until a press
        // raises another window.
        const QUuid front = f->wm.open(KeloAppKind::Terminal);
        // Setting a frame neither raises nor focuses, so the stacking stays in opening order and B
        // lies over A where they overlap.
        f->wm.setFrame(ids[QStringLiteral("A")], QRectF(100, 100, 400, 300));
        f->wm.setFrame(ids[QStringLiteral("B")], QRectF(300, 200, 400, 300));
        f->wm.setFrame(ids[QStringLiteral("M")], QRectF(150, 44, 100, 40));
        f->wm.setFrame(front, QRectF(900, 500, 420, 280));
        f->wm.focusWindowAt(p);
        // A press that hits nothing must leave the focus where it was, not clear it.
        QCOMPARE(f->wm.focusedID(), raised.isEmpty() ? front : ids.value(raised));
    }
};

// The manager is tested without items or windows on screen, so a core application with an event
// loop is enough.
QTEST_GUILESS_MAIN(TestWindowManager)
#include "tst_WindowManager.moc"
