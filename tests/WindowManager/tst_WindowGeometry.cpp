/*
 * Checks the pure geometry functions against tables of exact frames: the work area left by the
 * dock, the placing of new, cascaded and tiled windows, snapping, resizing, the clamp at the top
 * and hit testing. Each _data() slot fills the rows for the test of the same name, which makes one
 * call and compares the result. Most of the expected frames build on the work area of a 1440 by
 * 900 desktop, so a change to its margins shifts many rows at once.
 */
#include "WindowGeometry.h"

#include <QTest>

using namespace WindowGeometry;

// Makes the enums and the edge flags usable as table columns, which are stored as QVariant.
Q_DECLARE_METATYPE(KeloAppKind::Value)
Q_DECLARE_METATYPE(Tiling::Value)
Q_DECLARE_METATYPE(WindowGeometry::Edges)

namespace {
const QRectF kArea1440 { 8, 52, 1424, 756 }; // 1440 × 900 with the default dock
}

class TestWindowGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workAreaLeavesRoomForMenuBarAndDock_data()
    {
        QTest::addColumn<QSizeF>("desktop");
        QTest::addColumn<double>("dock");
        QTest::addColumn<QRectF>("area");
        // The area starts at (8, 52) and leaves 8 at the right, so its width is 1440 - 16 = 1424.
        // Its height is 900 - 52 - 52 for the dock - 40 = 756.
        QTest::newRow("default desktop") << QSizeF(1440, 900) << 52.0 << kArea1440;
        QTest::newRow("large dock is 28 lower") << QSizeF(1440, 900) << 80.0 << QRectF(8, 52, 1424, 728);
        QTest::newRow("small dock") << QSizeF(1440, 900) << 36.0 << QRectF(8, 52, 1424, 772);
        QTest::newRow("800x600") << QSizeF(800, 600) << 52.0 << QRectF(8, 52, 784, 456);
        // The plain result would be 284 by 56, so both floors apply, 400 by 300, even though the
        // area is then larger than the desktop.
        QTest::newRow("tiny desktop takes the floors") << QSizeF(300, 200) << 52.0 << QRectF(8, 52, 400, 300);
        QTest::newRow("zero size") << QSizeF(0, 0) << 52.0 << QRectF(8, 52, 400, 300);
        // Each side has its own floor: 415 - 16 = 399 is raised to 400, while the height, 535 -
        // 144 = 391, stays as computed.
        QTest::newRow("width floor binds below 416") << QSizeF(415, 535) << 52.0 << QRectF(8, 52, 400, 391);
        QTest::newRow("at the floors exactly") << QSizeF(416, 444) << 52.0 << QRectF(8, 52, 400, 300);
        QTest::newRow("full hd") << QSizeF(1920, 1080) << 52.0 << QRectF(8, 52, 1904, 936);
    }
    void workAreaLeavesRoomForMenuBarAndDock()
    {
        QFETCH(QSizeF, desktop);
        QFETCH(double, dock);
        QFETCH(QRectF, area);
        QCOMPARE(workArea(desktop, dock), area);
    }

    void newWindowIsPlacedNearTheCentreAndStepsDownRight_data()
    {
        QTest::addColumn<KeloAppKind::Value>("kind");
        QTest::addColumn<int>("existing");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRectF>("frame");
        // Centring gives x = 8 + (1424 - 960) / 2 = 240 and y = 52 + (756 - 600) / 2 = 130; the
        // first window then sits 60 to the left of that and 40 above it.
        QTest::newRow("first files") << KeloAppKind::Files << 0 << kArea1440 << QRectF(180, 90, 960, 600);
        QTest::newRow("second files") << KeloAppKind::Files << 1 << kArea1440 << QRectF(208, 118, 960, 600);
        // Each existing window adds 28 both ways. Six give x = 180 + 168 = 348, but y = 90 + 168 =
        // 258 would pass the bottom, so it is held at 808 - 600 = 208.
        QTest::newRow("clamped at the bottom") << KeloAppKind::Files << 6 << kArea1440 << QRectF(348, 208, 960, 600);
        // The step count wraps at seven, so the eighth window lands where the first one did.
        QTest::newRow("eighth starts over") << KeloAppKind::Files << 7 << kArea1440 << QRectF(180, 90, 960, 600);
        // Here y would be 52 + 18 - 40 = 30, above the area, so it is raised to 52. Room for a
        // shift down is only 756 - 720 = 36, which is why rows 3 and 6 both stop at 88.
        QTest::newRow("browser clamped to the top")
            << KeloAppKind::Browser << 0 << kArea1440 << QRectF(100, 52, 1120, 720);
        QTest::newRow("browser 3") << KeloAppKind::Browser << 3 << kArea1440 << QRectF(184, 88, 1120, 720);
        QTest::newRow("browser 6") << KeloAppKind::Browser << 6 << kArea1440 << QRectF(268, 88, 1120, 720);
        QTest::newRow("terminal") << KeloAppKind::Terminal << 0 << kArea1440 << QRectF(270, 150, 780, 480);
        QTest::newRow("terminal 6") << KeloAppKind::Terminal << 6 << kArea1440 << QRectF(438, 318, 780, 480);
        QTest::newRow("notes") << KeloAppKind::Notes << 0 << kArea1440 << QRectF(230, 100, 860, 580);
        QTest::newRow("settings") << KeloAppKind::Settings << 0 << kArea1440 << QRectF(220, 80, 880, 620);
        // The default size is cut to the area, 960 to 784 and 600 to 456. With no room left, the
        // clamp also cancels every step, as the next row shows.
        QTest::newRow("fills a small area")
            << KeloAppKind::Files << 0 << QRectF(8, 52, 784, 456) << QRectF(8, 52, 784, 456);
        QTest::newRow("fills it whatever n")
            << KeloAppKind::Files << 3 << QRectF(8, 52, 784, 456) << QRectF(8, 52, 784, 456);
        QTest::newRow("floor area") << KeloAppKind::Files << 0 << QRectF(8, 52, 400, 300) << QRectF(8, 52, 400, 300);
        QTest::newRow("full hd") << KeloAppKind::Files << 0 << QRectF(8, 52, 1904, 936) << QRectF(420, 180, 960, 600);
    }
    void newWindowIsPlacedNearTheCentreAndStepsDownRight()
    {
        QFETCH(KeloAppKind::Value, kind);
        QFETCH(int, existing);
        QFETCH(QRectF, area);
        QFETCH(QRectF, frame);
        const QRectF got = newWindowFrame(kind, existing, area);
        QCOMPARE(got, frame);
        // Contains counts shared edges as inside, so a frame that fills the area exactly passes.
        QVERIFY(area.contains(got));
    }

    void cascadeRunsDiagonallyUnclamped_data()
    {
        QTest::addColumn<KeloAppKind::Value>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("frame");
        // The cascade starts 40 to the right and 20 below the area's corner and adds 32 both ways
        // for each index: index 3 gives 48 + 96 = 144 and 72 + 96 = 168.
        QTest::newRow("backmost files") << KeloAppKind::Files << 0 << QRectF(48, 72, 960, 600);
        // The height is capped at 0.8 × 756 = 604.8, which cuts the browser's 720 but leaves the
        // 600 of Files alone.
        QTest::newRow("browser takes 0.8 of the height") << KeloAppKind::Browser << 0 << QRectF(48, 72, 1120, 604.8);
        QTest::newRow("terminal 1") << KeloAppKind::Terminal << 1 << QRectF(80, 104, 780, 480);
        QTest::newRow("files 3") << KeloAppKind::Files << 3 << QRectF(144, 168, 960, 600);
        // There is no wrap and no clamp here: y = 72 + 320 = 392, and the bottom at 996.8 lies
        // well below the area's 808.
        QTest::newRow("past the bottom") << KeloAppKind::Settings << 10 << QRectF(368, 392, 880, 604.8);
    }
    void cascadeRunsDiagonallyUnclamped()
    {
        QFETCH(KeloAppKind::Value, kind);
        QFETCH(int, index);
        QFETCH(QRectF, frame);
        QCOMPARE(cascadeFrame(kind, index, kArea1440), frame);
    }

    void tileSlotsSplitTheWorkArea_data()
    {
        QTest::addColumn<Tiling::Value>("slot");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRectF>("frame");
        // A gap of 8 separates the halves: (1424 - 8) / 2 = 708 each, with the right one starting
        // at 8 + 708 + 8 = 724 and ending at 1432, the area's own edge.
        QTest::newRow("left") << Tiling::Left << kArea1440 << QRectF(8, 52, 708, 756);
        QTest::newRow("right ends at the area's edge") << Tiling::Right << kArea1440 << QRectF(724, 52, 708, 756);
        QTest::newRow("maximized") << Tiling::Maximized << kArea1440 << kArea1440;
        QTest::newRow("none is the area") << Tiling::None << kArea1440 << kArea1440;
        QTest::newRow("large dock") << Tiling::Left << QRectF(8, 52, 1424, 728) << QRectF(8, 52, 708, 728);
        // Nothing is rounded: (1425 - 8) / 2 = 708.5, so both halves stay equal and the gap stays
        // 8.
        QTest::newRow("odd width") << Tiling::Right << QRectF(8, 52, 1425, 756) << QRectF(724.5, 52, 708.5, 756);
    }
    void tileSlotsSplitTheWorkArea()
    {
        QFETCH(Tiling::Value, slot);
        QFETCH(QRectF, area);
        QFETCH(QRectF, frame);
        QCOMPARE(tileFrame(slot, area), frame);
    }

    void snapSlotFollowsThePointer_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<Tiling::Value>("slot");
        // The top zone includes y = 42 and is tested before the sides, so a corner maximises.
        // Below it, x up to 6 snaps left and x from 1440 - 6 = 1434 snaps right.
        QTest::newRow("top, anywhere") << QPointF(700, 42) << Tiling::Maximized;
        QTest::newRow("top wins over left") << QPointF(0, 42) << Tiling::Maximized;
        QTest::newRow("top corner") << QPointF(3, 10) << Tiling::Maximized;
        QTest::newRow("left edge") << QPointF(6, 43) << Tiling::Left;
        QTest::newRow("just off the left") << QPointF(7, 43) << Tiling::None;
        QTest::newRow("right edge") << QPointF(1434, 43) << Tiling::Right;
        QTest::newRow("right, low") << QPointF(1440, 500) << Tiling::Right;
        QTest::newRow("just off the right") << QPointF(1433, 43) << Tiling::None;
        QTest::newRow("middle") << QPointF(700, 43) << Tiling::None;
        // A pointer beyond the desktop still counts as being at that edge, so a fast drag does not
        // miss the slot.
        QTest::newRow("dragged off the left") << QPointF(-30, 400) << Tiling::Left;
    }
    void snapSlotFollowsThePointer()
    {
        QFETCH(QPointF, pointer);
        QFETCH(Tiling::Value, slot);
        QCOMPARE(snapSlot(pointer, 1440), slot);
    }

    void resizeKeepsTheOppositeEdgeAndTheMinimum_data()
    {
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<WindowGeometry::Edges>("edges");
        QTest::addColumn<QSizeF>("translation");
        QTest::addColumn<QRectF>("frame");
        const QRectF r(100, 100, 600, 400);
        QTest::newRow("right grows") << r << Edges(Right) << QSizeF(50, 30) << QRectF(100, 100, 650, 400);
        QTest::newRow("right stops at 420, left edge stays")
            << r << Edges(Right) << QSizeF(-1000, 0) << QRectF(100, 100, 420, 400);
        QTest::newRow("left moves x") << r << Edges(Left) << QSizeF(-50, 0) << QRectF(50, 100, 650, 400);
        // The right edge stays at 100 + 600 = 700, so at the minimum width x stops at 700 - 420 =
        // 280 instead of following the pointer to 500.
        QTest::newRow("left stops at 420, right edge stays")
            << r << Edges(Left) << QSizeF(400, 0) << QRectF(280, 100, 420, 400);
        QTest::newRow("bottom stops at 280") << r << Edges(Bottom) << QSizeF(0, -500) << QRectF(100, 100, 600, 280);
        QTest::newRow("top keeps the bottom") << r << Edges(Top) << QSizeF(0, -40) << QRectF(100, 60, 600, 440);
        // The bottom stays at 500, so the top stops at 500 - 280 = 220.
        QTest::newRow("top stops at 280") << r << Edges(Top) << QSizeF(0, 300) << QRectF(100, 220, 600, 280);
        // resize() knows nothing of the menu band and returns y = 20 here; clampTop() has to run
        // on the result.
        QTest::newRow("top past the menu band is left to the clamp")
            << QRectF(100, 60, 600, 400) << Edges(Top) << QSizeF(0, -40) << QRectF(100, 20, 600, 440);
        QTest::newRow("corner") << r << (Left | Top) << QSizeF(-10, -20) << QRectF(90, 80, 610, 420);
        // With both side flags set the left one decides: x moves by -10 and the width grows by 10.
        // The right edge does not move.
        QTest::newRow("both sides follow the left rule")
            << r << (Left | Right) << QSizeF(-10, 0) << QRectF(90, 100, 610, 400);
        // The minimum holds for the result, not for the change: 400 + 1 = 401 is below 420, so one
        // pixel of drag widens the window by 20.
        QTest::newRow("a smaller window jumps to the minimum")
            << QRectF(8, 52, 400, 300) << Edges(Right) << QSizeF(1, 0) << QRectF(8, 52, 420, 300);
    }
    void resizeKeepsTheOppositeEdgeAndTheMinimum()
    {
        QFETCH(QRectF, start);
        QFETCH(WindowGeometry::Edges, edges);
        QFETCH(QSizeF, translation);
        QFETCH(QRectF, frame);
        QCOMPARE(resize(start, edges, translation), frame);
    }

    void clampTopHoldsOnlyTheTopEdge_data()
    {
        QTest::addColumn<QRectF>("in");
        QTest::addColumn<QRectF>("out");
        // Only y changes, to at least 44; size and x are kept, so a window may still hang off the
        // other sides.
        QTest::newRow("above the band") << QRectF(223, 42, 960, 600) << QRectF(223, 44, 960, 600);
        QTest::newRow("left and up off screen") << QRectF(-500, 10, 960, 600) << QRectF(-500, 44, 960, 600);
        QTest::newRow("on the band") << QRectF(10, 44, 100, 100) << QRectF(10, 44, 100, 100);
        QTest::newRow("below the desktop") << QRectF(2000, 1500, 100, 100) << QRectF(2000, 1500, 100, 100);
        // The clamp shifts the whole frame instead of shortening it, so the bottom goes from 460
        // to 484.
        QTest::newRow("top resize moves the bottom down") << QRectF(100, 20, 600, 440) << QRectF(100, 44, 600, 440);
    }
    void clampTopHoldsOnlyTheTopEdge()
    {
        QFETCH(QRectF, in);
        QFETCH(QRectF, out);
        QCOMPARE(clampTop(in), out);
    }

    void dragOutCentresTheFreeFrameOnThePointer()
    {
        // The pointer is centred across the width, 700 - 960 / 2 = 220, and sits 18 below the top,
        // 60 - 18 = 42. That is above the band at 44, so this function does not clamp either.
        QCOMPARE(dragOutFrame(QPointF(700, 60), QSizeF(960, 600)), QRectF(220, 42, 960, 600));
    }

    void hitTestIsHalfOpenOnTheGrownFrame_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("hit");
        // A window at (100, 100, 400, 300): grown by 6, x in [94, 506), y in [94, 406).
        QTest::newRow("inside") << QPointF(300, 200) << true;
        QTest::newRow("on the resize handle, 5 outside") << QPointF(95, 150) << true;
        QTest::newRow("min edge of the margin") << QPointF(94, 150) << true;
        QTest::newRow("7 outside") << QPointF(93, 150) << false;
        QTest::newRow("max edge excluded") << QPointF(506, 150) << false;
        // The largest edges, 506 and 406, are excluded, so the fractional point shows that the
        // test works on real numbers and not on whole pixels.
        QTest::newRow("just inside the max edge") << QPointF(505.9, 405.9) << true;
        QTest::newRow("bottom max edge excluded") << QPointF(300, 406) << false;
        QTest::newRow("top min edge") << QPointF(300, 94) << true;
    }
    void hitTestIsHalfOpenOnTheGrownFrame()
    {
        QFETCH(QPointF, p);
        QFETCH(bool, hit);
        QCOMPARE(hitsWindow(QRectF(100, 100, 400, 300), p), hit);
    }

    void tilingRawValuesAreTheCaseNames()
    {
        for (Tiling::Value v : { Tiling::None, Tiling::Left, Tiling::Right, Tiling::Maximized })
            QCOMPARE(Tiling::fromRaw(Tiling::rawValue(v)), std::optional<Tiling::Value>(v));
        QCOMPARE(Tiling::rawValue(Tiling::Maximized), QStringLiteral("maximized"));
        // Raw values are matched with their case; an unknown string gives an empty optional and
        // not None.
        QVERIFY(!Tiling::fromRaw(QStringLiteral("Left")));
    }

    void emptyRectContainsNothing()
    {
        // With no width, x would have to be at least 10 and below 10 at once, so even the
        // rectangle's own corner is outside.
        QVERIFY(!containsHalfOpen(QRectF(10, 10, 0, 0), QPointF(10, 10)));
        QVERIFY(containsHalfOpen(QRectF(10, 10, 1, 1), QPointF(10, 10)));
    }
};

// Only numbers are compared, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestWindowGeometry)
#include "tst_WindowGeometry.moc"
