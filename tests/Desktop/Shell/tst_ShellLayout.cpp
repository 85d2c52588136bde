/*
 * Checks the geometry that places overlays and sizes a grid, then the store of menu-title frames
 * that overlays are anchored to. The two DesktopLayout functions are pure and tested from tables.
 * MenuAnchors gathers reports and removals and publishes them together on the next turn of the
 * event loop, so its test must let that turn run before reading frames().
 */
#include "DesktopLayout.h"
#include "MenuAnchors.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// The placement rules of the overlays and the menu-title frames they are placed under.
class TestShellLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void topLeftForAnOrigin_data()
    {
        QTest::addColumn<int>("origin");
        // The origin's own offset in the item is subtracted from (700, 50): 0, 100 or 200 across
        // and 0, 50 or 100 down. The centre gives 700 - 100 = 600 and 50 - 50 = 0.
        QTest::addColumn<QPointF>("topLeft");
        // A 200 × 100 item whose origin lies at (700, 50).
        QTest::newRow("top left") << int(QQuickItem::TopLeft) << QPointF(700, 50);
        QTest::newRow("top") << int(QQuickItem::Top) << QPointF(600, 50);
        QTest::newRow("top right") << int(QQuickItem::TopRight) << QPointF(500, 50);
        QTest::newRow("left") << int(QQuickItem::Left) << QPointF(700, 0);
        QTest::newRow("centre") << int(QQuickItem::Center) << QPointF(600, 0);
        QTest::newRow("right") << int(QQuickItem::Right) << QPointF(500, 0);
        // 50 - 100 = -50: the result is not clamped, so an item may start above the top edge.
        QTest::newRow("bottom left") << int(QQuickItem::BottomLeft) << QPointF(700, -50);
        QTest::newRow("bottom") << int(QQuickItem::Bottom) << QPointF(600, -50);
        QTest::newRow("bottom right") << int(QQuickItem::BottomRight) << QPointF(500, -50);
    }
    void topLeftForAnOrigin()
    {
        QFETCH(int, origin);
        QFETCH(QPointF, topLeft);
        QCOMPARE(DesktopLayout::topLeftFor(origin, QPointF(700, 50), QSizeF(200, 100)), topLeft);
    }

    void smoothGridHasSquareCellsAlongTheLongerSide_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QSize>("grid");
        // The longer side sets the cell: 1440 / 45 = 32. The shorter one takes 900 / 32 = 28.125
        // cells, rounded up to 29 so that the edge is covered.
        QTest::newRow("landscape, the last row cut by the edge") << QSizeF(1440, 900) << 45 << QSize(45, 29);
        QTest::newRow("portrait") << QSizeF(900, 1440) << 45 << QSize(29, 45);
        QTest::newRow("square") << QSizeF(300, 300) << 3 << QSize(3, 3);
        // 10 / 32 is less than one cell and still rounds up to 1.
        QTest::newRow("a side shorter than one cell") << QSizeF(1440, 10) << 45 << QSize(45, 1);
        // Neither a zero size nor a zero cell count may lead to a division by zero or an empty
        // grid; 1 × 1 is the least returned.
        QTest::newRow("no size yet") << QSizeF(0, 0) << 45 << QSize(1, 1);
        QTest::newRow("no cells") << QSizeF(1440, 900) << 0 << QSize(1, 1);
    }
    void smoothGridHasSquareCellsAlongTheLongerSide()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, cells);
        QFETCH(QSize, grid);
        QCOMPARE(DesktopLayout::smoothGrid(size, cells), grid);
    }

    void anchorsApplyOnTheNextTurn()
    {
        MenuAnchors anchors;
        QSignalSpy changed(&anchors, &MenuAnchors::framesChanged);
        anchors.report(QStringLiteral("file"), QRectF(2, 6, 40, 20));
        anchors.report(QStringLiteral("edit"), QRectF(50, 6, 40, 20));
        // Not inside the update that reported them.
        QVERIFY(anchors.frames().isEmpty());
        // Runs the event loop until the signal comes. Two reports made in one turn give one
        // signal, not two.
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(anchors.frames().value(QStringLiteral("file")).toRectF(), QRectF(2, 6, 40, 20));
        QCOMPARE(anchors.frames().value(QStringLiteral("edit")).toRectF(), QRectF(50, 6, 40, 20));

        // The same frames reported again change nothing.
        anchors.report(QStringLiteral("file"), QRectF(2, 6, 40, 20));
        // Delivers the queued call by hand. A QTRY_COMPARE would pass at once here, because the
        // count is already 1, and would prove nothing.
        QCoreApplication::sendPostedEvents(&anchors, QEvent::MetaCall);
        QCOMPARE(changed.size(), 1);

        // A title that goes away takes its frame with it; a moved one reports its new frame.
        anchors.remove(QStringLiteral("edit"));
        anchors.report(QStringLiteral("file"), QRectF(4, 6, 40, 20));
        QCoreApplication::sendPostedEvents(&anchors, QEvent::MetaCall);
        // The removal and the move fall in one turn and so add a single signal, from 1 to 2.
        QCOMPARE(changed.size(), 2);
        // Comparing the whole key list shows that "edit" is gone, not merely left with an empty
        // frame.
        QCOMPARE(anchors.frames().keys(), QStringList { QStringLiteral("file") });
        QCOMPARE(anchors.frames().value(QStringLiteral("file")).toRectF(), QRectF(4, 6, 40, 20));
    }
};

QTEST_GUILESS_MAIN(TestShellLayout)
#include "tst_ShellLayout.moc"
