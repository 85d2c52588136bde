/*
 * Drives the window chrome and its layer with synthetic mouse events, then compares what the
 * window manager recorded with what the scene shows. One scene serves the whole run: a test opens
 * windows in it at known frames, aims at named child items or fixed scene points, and reads the
 * result through frameOf and stateOf. Manager state is compared straight after an event, while
 * properties that animate are awaited with the QTRY macros. The cleanup after each test closes the
 * windows and resets the press counter, since both would otherwise carry over. Three tests need no
 * window and check the results of ChromeGeometry functions directly.
 */
#include "ChromeGeometry.h"
#include "KeloSystem.h"
#include "WindowGeometry.h"
#include "WindowLayerScene.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

// The window views on the shared window manager, driven with real mouse events.
class TestWindowViews : public WindowLayerScene
{
    Q_OBJECT

    QPoint centreOf(QQuickItem *item) const { return QmlHarness::centre(item); }

    // Presses at from, moves there in small steps, releases at to.
    void drag(QPoint from, QPoint to, int steps = 8)
    {
        // The button stays down across separate events, because a single click helper would never
        // produce the movement that starts a drag.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        // Multiplying before dividing keeps the rounding error from adding up, and the last step
        // lands exactly on the target: with 8 steps, i = 8 gives from + (to - from).
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(view.get(), from + (to - from) * i / steps);
        // The release repeats the position of the last move, so it adds no travel of its own.
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    }

    // An id the manager no longer knows gives a null rectangle, so a comparison with a real frame
    // fails instead of reading an empty optional.
    QRectF frameOf(const QUuid &id) { return wm().frameOf(id).value_or(QRectF()); }
    // The window must still be open: the optional index is dereferenced without a check, so a test
    // that closes a window asks for the index itself.
    WinState stateOf(const QUuid &id) { return wm().windowStates().at(*wm().index(id)); }

private Q_SLOTS:
    // The scene is loaded once and shared by every test and data row, which is why cleanup has to
    // bring it back to its starting state.
    void initTestCase() { showScene(QStringLiteral("Layer.qml")); }
    void cleanup()
    {
        // Runs after each data row too, also when the row failed halfway and left its windows
        // open.
        closeAllWindows();
        // The scene counts the presses that reach it past the windows. The tests compare absolute
        // counts, so each one has to start from zero.
        root->setProperty("pressesBeneath", 0);
        // The override cursor belongs to the application, not to a window. Checking it here makes
        // the test that left one behind fail, rather than a later one.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
    void cleanupTestCase() { hideScene(); }

    void titleBarDrag_data()
    {
        QTest::addColumn<QString>("grab"); // where on the bar the drag starts
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("empty bar") << "bar" << QPoint(150, 80) << QPoint(150, 80);
        QTest::newRow("the title text") << "titleText" << QPoint(-60, 120) << QPoint(-60, 120);
        // One pixel each way is too little to count as a drag, so the frame must stay exactly
        // where it was, not follow by a pixel.
        QTest::newRow("below the threshold") << "bar" << QPoint(1, 1) << QPoint(0, 0);
    }
    void titleBarDrag()
    {
        QFETCH(QString, grab);
        QFETCH(QPoint, by);
        QFETCH(QPoint, moved);
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 900, 600), &id);
        QVERIFY(chrome);
        // The window's top left corner is (200, 100), so (420, 115) lies 220 along and 15 down, on
        // the bare bar. The title's place depends on its layout, so it is looked up in the live
        // item.
        const QPoint from = grab == "bar" ? QPoint(420, 115) : centreOf(findNamed(chrome, grab));
        drag(from, from + by);
        QCOMPARE(frameOf(id), QRectF(QPointF(200, 100) + moved, QSizeF(900, 600)));
        // Compared without waiting: the view has to be at the new frame as soon as the drag ends,
        // not glide after it.
        QCOMPARE(chrome->position(), QPointF(200, 100) + moved);
        // Neither drag ends near a screen edge, so a plain move must leave no snap pending.
        QVERIFY(!wm().hasSnapPreview());
    }

    void doubleClickMaximisesAndRestores()
    {
        QUuid id;
        openAt(KeloAppKind::Files, QRectF(200, 100, 900, 600), &id);
        QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(420, 115));
        QCOMPARE(stateOf(id).tiling, Tiling::Maximized);
        const QRectF max = frameOf(id);
        // The manager has the new frame at once, but the view travels to it. Mouse events hit
        // items where they are drawn, so the second double click has to wait for the view to
        // arrive.
        QTRY_COMPARE(chromeFor(id)->position(), max.topLeft());
        // Again 15 below the window's top edge, this time measured from the maximised frame.
        QTest::mouseDClick(view.get(), Qt::LeftButton, {}, (max.topLeft() + QPointF(300, 15)).toPoint());
        QCOMPARE(stateOf(id).tiling, Tiling::None);
        // The free frame survives being maximised and comes back unchanged, both position and
        // size.
        QCOMPARE(frameOf(id), QRectF(200, 100, 900, 600));
    }

    void dragToAnEdgeSnaps_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<Tiling::Value>("slot");
        QTest::newRow("left edge") << QPoint(3, 400) << Tiling::Left;
        QTest::newRow("right edge") << QPoint(1437, 400) << Tiling::Right;
        QTest::newRow("top") << QPoint(700, 30) << Tiling::Maximized;
    }
    void dragToAnEdgeSnaps()
    {
        QFETCH(QPoint, to);
        QFETCH(Tiling::Value, slot);
        QUuid id;
        openAt(KeloAppKind::Files, QRectF(300, 200, 700, 500), &id);
        // The preview item belongs to the layer and exists before any drag, so it can be looked up
        // once and followed through the test.
        QQuickItem *preview = findNamed(layer(), QStringLiteral("snapPreview"));
        QVERIFY(preview && !preview->isVisible());

        // 15 below the top edge of a window at y 200, so the press lands on the title bar.
        const QPoint from(500, 215);
        // The drag is written out instead of calling drag(), because the preview has to be
        // examined while the button is still down.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(view.get(), from + (to - from) * i / 10);
        // The slot is already chosen during the drag. The release then only applies it, as the
        // checks after it show.
        QCOMPARE(wm().snapPreview(), slot);
        // The preview shows the slot's frame, above every window.
        QTRY_VERIFY(preview->isVisible());
        // The preview is mapped to scene coordinates before the comparison, since its own position
        // is relative to its parent. The wait allows for it growing into place.
        QTRY_COMPARE(QRectF(preview->mapToScene(QPointF(0, 0)), preview->size()), wm().frameFor(slot));
        // Equal z is enough because Qt Quick paints siblings with the same z in their order, the
        // later one on top.
        QVERIFY(preview->parentItem()->z() >= layer()->property("windowsHost").value<QQuickItem *>()->z());

        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
        QCOMPARE(stateOf(id).tiling, slot);
        QCOMPARE(frameOf(id), wm().frameFor(slot));
        // The release removes the preview at once, with no fade.
        QVERIFY(!preview->isVisible());
    }

    void resizeHandles_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRectF>("expected");
        const QRectF r(200, 100, 960, 600);
        // A width of 960 less 1000 would be negative. It stops at the minimum of 420 while the
        // left edge stays at 200.
        QTest::newRow("right, past the minimum")
            << "rightHandle" << r << QPoint(-1000, 0) << QRectF(200, 100, 420, 600);
        // The edge opposite the handle is the fixed one: the right edge stays at 200 + 960 = 1160,
        // so the minimum width puts the left edge at 1160 - 420 = 740.
        QTest::newRow("left, past the minimum") << "leftHandle" << r << QPoint(1000, 0) << QRectF(740, 100, 420, 600);
        QTest::newRow("bottom, past the minimum")
            << "bottomHandle" << r << QPoint(0, -400) << QRectF(200, 100, 960, 280);
        // The bottom edge stays at 700, so the minimum height of 280 stops the top at 420.
        QTest::newRow("top, past the minimum") << "topHandle" << r << QPoint(0, 400) << QRectF(200, 420, 960, 280);
        QTest::newRow("bottom-right") << "bottomRightHandle" << r << QPoint(100, 50) << QRectF(200, 100, 1060, 650);
        // A corner moves two edges at once: the left edge goes out by 50 and the top by 30, so the
        // size grows by the same amounts to 1010 by 630.
        QTest::newRow("top-left") << "topLeftHandle" << r << QPoint(-50, -30) << QRectF(150, 70, 1010, 630);
        QTest::newRow("top-right") << "topRightHandle" << r << QPoint(50, -20) << QRectF(200, 80, 1010, 620);
        QTest::newRow("bottom-left") << "bottomLeftHandle" << r << QPoint(-20, 20) << QRectF(180, 100, 980, 620);
        // The top edge stops at the menu band; the bottom edge then moves down instead.
        QTest::newRow("top, into the menu band")
            << "topHandle" << QRectF(200, 60, 960, 600) << QPoint(0, -40) << QRectF(200, 44, 960, 640);
    }
    void resizeHandles()
    {
        QFETCH(QString, handle);
        QFETCH(QRectF, start);
        QFETCH(QPoint, by);
        QFETCH(QRectF, expected);
        QUuid other, id;
        openAt(KeloAppKind::Files, start, &id);
        // Opened second to take the focus away from the window under test. It starts at x 1200, to
        // the right of that window's edge at 1160, so it covers none of the handles.
        openAt(KeloAppKind::Notes, QRectF(1200, 600, 420, 280), &other);
        QCOMPARE(wm().focusedID(), other);
        // The view is looked up by id.
        QQuickItem *h = findNamed(chromeFor(id), handle);
        QVERIFY(h);
        const QPoint from = centreOf(h);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i) {
            // The cursor is checked after the very first step as well, which in the bottom-left
            // row is a movement of only 2 pixels each way.
            QTest::mouseMove(view.get(), from + by * i / 10);
            // The resize cursor holds for the whole resize, also off the thin handle.
            QVERIFY(QGuiApplication::overrideCursor());
        }
        // The first movement brought the window to the front.
        QCOMPARE(wm().focusedID(), id);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + by);
        // In the menu band row the pointer asks for a top of 60 - 40 = 20. The top stops at 44,
        // having used 16 of the 40, and the other 24 push the bottom from 660 to 684, which makes
        // the height 640.
        QCOMPARE(frameOf(id), expected);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void resizeResumesPastTheMinimum()
    {
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 960, 600), &id);
        const QPoint from = centreOf(findNamed(chrome, QStringLiteral("rightHandle")));
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        QList<double> widths;
        // Offsets from the press point, not from the previous step: the pointer overshoots the
        // minimum, then comes back in two stages.
        for (int dx : { -100, -600, -540, -500 }) {
            QTest::mouseMove(view.get(), from + QPoint(dx, 0));
            widths << frameOf(id).width();
        }
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(-500, 0));
        // Each width follows from the starting 960 and the whole offset: 860, then 360 and 420,
        // both shown as 420, then 460. Adding each step to the clamped width instead would give
        // 480 at the third step, and the edge would drift away from the pointer.
        QCOMPARE(widths, (QList<double> { 860, 420, 420, 460 }));
    }

    void closingMidResizeGivesTheCursorBack()
    {
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 960, 600), &id);
        const QPoint from = centreOf(findNamed(chrome, QStringLiteral("bottomRightHandle")));
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.get(), from + QPoint(5, 5));
        QTest::mouseMove(view.get(), from + QPoint(10, 10));
        QVERIFY(QGuiApplication::overrideCursor());
        // Closed with the button still down, so the handle never sees a release and the cursor has
        // to be given back by another path.
        wm().close(id);
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        // Ends the simulated press, so that the next test does not begin with a button held down.
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(10, 10));
    }

    void handleLayout()
    {
        using namespace WindowGeometry;
        // The rectangles are relative to the window's own top left corner, so negative coordinates
        // lie outside the frame.
        const auto h = ChromeGeometry::handleRects(960, 600);
        QCOMPARE(h.size(), 8);
        // Each rectangle is given by two opposite corners, not by a corner and a size. The handles
        // reach 5 outside the frame; the left, right and bottom ones go 3 inside, the top one only
        // 1. The corners are squares of 18 and overlap the ends of the edge handles by 2, from 11
        // to 13, so no gap is left between them.
        const QList<QPair<int, QRectF>> expected {
            { Left, QRectF(QPointF(-5, 11), QPointF(3, 589)) },
            { Right, QRectF(QPointF(957, 11), QPointF(965, 589)) },
            { Top, QRectF(QPointF(11, -5), QPointF(949, 1)) },
            { Bottom, QRectF(QPointF(11, 597), QPointF(949, 605)) },
            { Left | Top, QRectF(QPointF(-5, -5), QPointF(13, 13)) },
            { Right | Top, QRectF(QPointF(947, -5), QPointF(965, 13)) },
            { Left | Bottom, QRectF(QPointF(-5, 587), QPointF(13, 605)) },
            { Right | Bottom, QRectF(QPointF(947, 587), QPointF(965, 605)) },
        };
        // The order matters as well as the shapes, since the rectangles are compared by position
        // in the list.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(h[i].edges, expected[i].first);
            QCOMPARE(h[i].rect, expected[i].second);
        }
        QCOMPARE(h[0].cursor, Qt::SizeHorCursor);
        QCOMPARE(h[2].cursor, Qt::SizeVerCursor);
        QCOMPARE(h[7].cursor, Qt::CrossCursor);
    }

    // A line thinner than a device pixel is drawn one device pixel thick and fainter, showing the
    // same light; one at least a pixel thick is drawn as given.
    void hairlineKeepsItsLight_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<double>("drawnOpacity");
        // One device pixel is 1 point here, twice the line's 0.5, so the opacity halves from 0.08
        // to 0.04.
        QTest::newRow("half a point at 1x") << 0.5 << 0.08 << 1.0 << 1.0 << 0.04;
        QTest::newRow("half a point at 2x") << 0.5 << 0.08 << 2.0 << 0.5 << 0.08;
        // A device pixel is half a point at 2x. The line is drawn twice as thick as asked, so the
        // opacity is halved again to 0.04.
        QTest::newRow("a quarter point at 2x") << 0.25 << 0.08 << 2.0 << 0.5 << 0.04;
        QTest::newRow("two points at 1x") << 2.0 << 0.3 << 1.0 << 2.0 << 0.3;
        QTest::newRow("a ratio below 1 counts as 1") << 0.5 << 0.08 << 0.5 << 1.0 << 0.04;
        // Zero thickness is not raised to a device pixel, otherwise a line that was switched off
        // would still be drawn.
        QTest::newRow("no line") << 0.0 << 0.08 << 1.0 << 0.0 << 0.0;
    }
    void hairlineKeepsItsLight()
    {
        QFETCH(double, points);
        QFETCH(double, opacity);
        QFETCH(double, dpr);
        QFETCH(double, thickness);
        QFETCH(double, drawnOpacity);
        const ChromeGeometry::Hairline line = ChromeGeometry::hairline(points, opacity, dpr);
        QCOMPARE(line.thickness, thickness);
        // An absolute tolerance absorbs the rounding of the scaled opacity and also works for the
        // row that expects zero, where a relative comparison would not.
        QVERIFY(qAbs(line.opacity - drawnOpacity) < 1e-12);
    }

    // The window the layer lifts so that its glass blurs the windows beneath: the highest drawn,
    // while it overlaps another.
    void liftedWindowIsTheTopOneOverAnother_data()
    {
        // The expected value is an index into frames, or -1 when no window is to be lifted. The
        // stacking list runs parallel to it.
        QTest::addColumn<QList<QRectF>>("frames");
        QTest::addColumn<QList<double>>("stacking");
        QTest::addColumn<int>("lifted");
        QTest::newRow("no window") << QList<QRectF> {} << QList<double> {} << -1;
        QTest::newRow("one window") << QList<QRectF> { QRectF(0, 0, 100, 100) } << QList<double> { 1 } << -1;
        // The highest window comes first in the list, which shows that the stacking value decides
        // and not the position.
        QTest::newRow("the top one overlaps")
            << QList<QRectF> { QRectF(50, 50, 100, 100), QRectF(0, 0, 100, 100) } << QList<double> { 3, 2 } << 0;
        QTest::newRow("apart") << QList<QRectF> { QRectF(0, 0, 100, 100), QRectF(200, 0, 100, 100) }
                               << QList<double> { 1, 2 } << -1;
        QTest::newRow("edges touching") << QList<QRectF> { QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100) }
                                        << QList<double> { 1, 2 } << -1;
        // Only the highest window can be lifted. It overlaps nothing here, so the overlap between
        // the two below does not count.
        QTest::newRow("two lower ones overlap, the top one is apart")
            << QList<QRectF> { QRectF(0, 0, 100, 100), QRectF(50, 0, 100, 100), QRectF(400, 0, 100, 100) }
            << QList<double> { 1, 2, 3 } << -1;
        // The top window shares just the square from 90 to 100 with the first and nothing with the
        // second: one overlap with any lower window is enough.
        QTest::newRow("the top one over the lowest of three")
            << QList<QRectF> { QRectF(0, 0, 100, 100), QRectF(400, 0, 100, 100), QRectF(90, 90, 100, 100) }
            << QList<double> { 1, 2, 5 } << 2;
    }
    void liftedWindowIsTheTopOneOverAnother()
    {
        QFETCH(QList<QRectF>, frames);
        QFETCH(QList<double>, stacking);
        QFETCH(int, lifted);
        QCOMPARE(ChromeGeometry::liftedWindow(frames, stacking), lifted);
    }

    void trafficLights_data()
    {
        QTest::addColumn<QString>("light");
        QTest::addColumn<QPoint>("offset"); // from the light's centre
        QTest::addColumn<QString>("effect");
        // The window stands over a lower one, so that the layer lifts it: it is then drawn through
        // a texture of its own, and still takes every click where it is drawn.
        QTest::addColumn<bool>("overLower");
        QTest::newRow("close") << "closeLight" << QPoint(0, 0) << "closed" << false;
        QTest::newRow("minimise") << "minimizeLight" << QPoint(0, 0) << "minimised" << false;
        QTest::newRow("zoom") << "zoomLight" << QPoint(0, 0) << "maximised" << false;
        // The point is about 8.5 from the centre (6 times the root of 2), inside the square around
        // the light but outside its circle, so the click must do nothing.
        QTest::newRow("corner of the close light's square") << "closeLight" << QPoint(6, 6) << "nothing" << false;
        QTest::newRow("close, lifted") << "closeLight" << QPoint(0, 0) << "closed" << true;
        QTest::newRow("minimise, lifted") << "minimizeLight" << QPoint(0, 0) << "minimised" << true;
        QTest::newRow("zoom, lifted") << "zoomLight" << QPoint(0, 0) << "maximised" << true;
    }
    void trafficLights()
    {
        QFETCH(QString, light);
        QFETCH(QPoint, offset);
        QFETCH(QString, effect);
        QFETCH(bool, overLower);
        QUuid lower, id;
        if (overLower)
            QVERIFY(openAt(KeloAppKind::Files, QRectF(100, 50, 600, 400), &lower));
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 900, 600), &id);
        // Checks the setup before the click: without a window beneath, the layer lifts none, so
        // the two sets of rows really take different paths.
        QCOMPARE(layer()->property("topWindow").value<QQuickItem *>(), overLower ? chrome : nullptr);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(findNamed(chrome, light)) + offset);
        if (effect == "closed") {
            // The manager forgets the window at once, so stateOf can't be used in this branch.
            QVERIFY(!wm().index(id));
            // The view stays, deaf, until its exit animation ends.
            QVERIFY(chromeFor(id));
            QVERIFY(!chrome->isEnabled());
            QTRY_VERIFY(!chromeFor(id));
        } else {
            // The "nothing" row takes this branch too. It matches neither word, so the window must
            // be open, not minimised and not tiled.
            QCOMPARE(stateOf(id).isMinimized, effect == "minimised");
            QCOMPARE(stateOf(id).tiling, effect == "maximised" ? Tiling::Maximized : Tiling::None);
        }
    }

    void unfocusedWindowsAreDimmed()
    {
        QUuid back, front;
        QQuickItem *b = openAt(KeloAppKind::Files, QRectF(100, 100, 600, 400), &back);
        QQuickItem *f = openAt(KeloAppKind::Notes, QRectF(800, 300, 600, 400), &front);
        auto lightFill = [&](QQuickItem *chrome) {
            return findNamed(chrome, QStringLiteral("closeLight"))->property("fill").value<QColor>();
        };
        QCOMPARE(lightFill(f), QColor("#FF5F57"));
        // Compared with a tolerance because a colour stores its alpha in integer steps and 0.22
        // doesn't come back exactly.
        QVERIFY(qAbs(lightFill(b).alphaF() - 0.22) < 0.005);
        QCOMPARE(findNamed(b, QStringLiteral("titleButtons"))->opacity(), 0.6);
        QCOMPARE(findNamed(f, QStringLiteral("titleButtons"))->opacity(), 1.0);
        // Hovering the lights of the background window lights all three and shows their glyphs.
        QTest::mouseMove(view.get(), centreOf(findNamed(b, QStringLiteral("minimizeLight"))));
        QTRY_COMPARE(lightFill(b), QColor("#FF5F57"));
        // No wait is needed here: once the close light has its full colour, the zoom light must
        // have its own as well.
        QCOMPARE(findNamed(b, QStringLiteral("zoomLight"))->property("fill").value<QColor>(), QColor("#28C840"));
        QVERIFY(findNamed(findNamed(b, QStringLiteral("zoomLight")), QStringLiteral("glyph"))->isVisible());
        // A point outside both windows, so the hover ends and the lights have to fade back.
        QTest::mouseMove(view.get(), QPoint(1430, 20));
        QTRY_VERIFY(qAbs(lightFill(b).alphaF() - 0.22) < 0.005);
    }

    void maximiseButtonGlyphAndRadius()
    {
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 900, 600), &id);
        QQuickItem *button = findNamed(chrome, QStringLiteral("fullScreen"));
        QQuickItem *surface = chrome->property("surface").value<QQuickItem *>();
        QCOMPARE(button->property("symbol").toString(), QStringLiteral("arrow.up.left.and.arrow.down.right"));
        QCOMPARE(surface->property("radius").toDouble(), 18.0);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(stateOf(id).tiling, Tiling::Maximized);
        // Symbol and radius are bound to the window's state, so both are compared straight after
        // the click with no wait.
        QCOMPARE(button->property("symbol").toString(), QStringLiteral("arrow.down.right.and.arrow.up.left"));
        QCOMPARE(surface->property("radius").toDouble(), 14.0);
    }

    void tileButtonsToggle()
    {
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 900, 600), &id);
        QQuickItem *left = findNamed(chrome, QStringLiteral("tileLeft"));
        QQuickItem *right = findNamed(chrome, QStringLiteral("tileRight"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(right));
        QCOMPARE(stateOf(id).tiling, Tiling::Right);
        // The button's active state mirrors the tiling the manager holds.
        QVERIFY(right->property("active").toBool());
        // From the right half, "left" moves it there; pressed again it goes back to its free frame.
        QTRY_COMPARE(chrome->position(), frameOf(id).topLeft());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(left));
        QCOMPARE(stateOf(id).tiling, Tiling::Left);
        QTRY_COMPARE(chrome->position(), frameOf(id).topLeft());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(left));
        QCOMPARE(stateOf(id).tiling, Tiling::None);
        // The free frame is still the one from before the first tiling. Going from right to left
        // must not record the right half as the frame to return to.
        QCOMPARE(frameOf(id), QRectF(200, 100, 900, 600));
    }

    void minimisedWindowLetsClicksThrough()
    {
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Notes, QRectF(300, 200, 700, 500), &id);
        QVERIFY(chrome);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(findNamed(chrome, QStringLiteral("minimizeLight"))));
        QVERIFY(stateOf(id).isMinimized);
        // Disabled at once, although it stays visible until its animation ends, so a window on its
        // way out takes no clicks.
        QVERIFY(!chrome->isEnabled());
        QTRY_VERIFY(!chrome->isVisible());
        // A click where it stood reaches what lies beneath.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(600, 450));
        QCOMPARE(root->property("pressesBeneath").toInt(), 1);
        wm().restore(id);
        QTRY_VERIFY(chrome->isVisible());
        // The view is hidden and kept, not destroyed and built again, so its content survives
        // being minimised.
        QCOMPARE(chromeFor(id), chrome);
    }

    void contentComesFromTheLayersComponentForTheKind_data()
    {
        QTest::addColumn<KeloAppKind::Value>("kind");
        QTest::addColumn<QUrl>("payload");
        QTest::addColumn<QString>("standIn"); // empty: the layer has no component for the kind
        const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/some folder"));
        QTest::newRow("files on a folder") << KeloAppKind::Files << folder << "files";
        QTest::newRow("files without payload") << KeloAppKind::Files << QUrl() << "files";
        QTest::newRow("terminal") << KeloAppKind::Terminal << folder << "terminal";
        QTest::newRow("browser") << KeloAppKind::Browser << QUrl("https://example.org/") << "browser";
        QTest::newRow("notes") << KeloAppKind::Notes << QUrl() << "notes";
        QTest::newRow("a kind without a component") << KeloAppKind::Settings << QUrl() << "";
    }
    void contentComesFromTheLayersComponentForTheKind()
    {
        QFETCH(KeloAppKind::Value, kind);
        QFETCH(QUrl, payload);
        QFETCH(QString, standIn);
        QUuid id;
        QQuickItem *chrome = openAt(kind, QRectF(300, 200, 700, 500), &id, payload);
        QVERIFY(chrome);
        auto *content = chrome->property("content").value<QQuickItem *>();
        auto *app = content->property("item").value<QQuickItem *>();
        if (standIn.isEmpty()) {
            QCOMPARE(app, nullptr);
            // The window itself still opened. It just has no content, and cleanup closes it.
            return;
        }
        QVERIFY(app);
        QCOMPARE(app->property("kindName").toString(), standIn);
        QCOMPARE(app->property("payload").toUrl(), payload);
        // The id is passed as text without braces, so the comparison has to use the same form.
        QCOMPARE(app->property("windowId").toString(), id.toString(QUuid::WithoutBraces));
        // It fills the area under the title bar.
        QCOMPARE(app->size(), content->size());
        // Two empty sizes would also be equal, so this makes sure the comparison above was between
        // real ones.
        QVERIFY(content->height() > 0);

        // The same view through every change of the window but its closing.
        wm().minimize(id);
        wm().restore(id);
        wm().tile(id, Tiling::Right);
        QCOMPARE(content->property("item").value<QQuickItem *>(), app);
        // A guarded pointer turns null when the item is destroyed, which app itself would not
        // show.
        QPointer<QQuickItem> gone = app;
        wm().close(id);
        QTRY_VERIFY(!gone);
    }

    void rightClickStopsAtTheWindow()
    {
        QUuid id;
        openAt(KeloAppKind::Files, QRectF(300, 200, 700, 500), &id);
        // One click on the title bar and two on the content, as the two areas handle the mouse
        // separately.
        QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(600, 215));
        QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(600, 500));
        QTest::mouseClick(view.get(), Qt::MiddleButton, {}, QPoint(600, 500));
        QCOMPARE(root->property("pressesBeneath").toInt(), 0);
        // Outside the window the same button is counted, which proves that the zero above comes
        // from the window stopping the clicks and not from a scene that ignores right clicks.
        QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(100, 800));
        QCOMPARE(root->property("pressesBeneath").toInt(), 1);
    }
};

// The application is created before the test object and so outlives it, as the view needs a
// running QGuiApplication. The exit code is the result of qExec, which is zero only when all tests
// pass.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestWindowViews test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WindowViews.moc"
