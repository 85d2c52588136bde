#include "PointerSurface.h"
#include "QmlHarness.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QWheelEvent>
#include <memory>

// Real events on two overlapping surfaces: what the upper one covers never reaches the lower one,
// whatever item or pointer handler the lower one holds.
class TestPointerSurface : public QObject
{
    Q_OBJECT
    std::unique_ptr<QmlHarness::View> view;
    QQuickItem *root = nullptr;

    int count(const char *name) const { return root->property(name).toInt(); }
    void wheel(QPoint at)
    {
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(view.get(), &e);
    }
    QQuickItem *named(const char *name) const { return root->findChild<QQuickItem *>(QLatin1String(name)); }

private Q_SLOTS:
    void init()
    {
        view = std::make_unique<QmlHarness::View>();
        const QString error = view->load(QUrl::fromLocalFile(QFINDTESTDATA("data/Surfaces.qml")));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(view->showExposed());
        root = view->rootObject();
        // Out of both surfaces first, so that every hover below starts with an entry.
        QTest::mouseMove(view.get(), QPoint(-10, -10));
    }
    void cleanup() { view.reset(); }

    // At (225, 150) the upper surface covers the lower one; at (75, 150) only the lower one lies.
    void eachEventReachesOnlyTheSurfaceOnTop_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("upperOpaque");
        QTest::addColumn<bool>("lowerSees");
        const QPoint covered(225, 150);
        const QPoint uncovered(75, 150);
        for (const char *event : {"click", "double click", "right click", "middle click", "wheel", "hover", "drag"}) {
            QTest::addRow("%s over the upper surface", event) << event << covered << true << false;
            QTest::addRow("%s beside it", event) << event << uncovered << true << true;
        }
        // A surface that is not opaque lets through what it does not take itself: the upper one's
        // tap handlers take no press, where its wheel and hover handlers would take those events.
        for (const char *event : {"click", "right click", "middle click"})
            QTest::addRow("%s over a surface that lets input through", event) << event << covered << false << true;
    }
    void eachEventReachesOnlyTheSurfaceOnTop()
    {
        QFETCH(QString, event);
        QFETCH(QPoint, at);
        QFETCH(bool, upperOpaque);
        QFETCH(bool, lowerSees);
        root->setProperty("upperOpaque", upperOpaque);
        int seen = 0;
        if (event == QLatin1String("click")) {
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
            QTRY_COMPARE(count("lowerTaps") + count("upperTaps") > 0, true);
            seen = count("lowerTaps");
        } else if (event == QLatin1String("double click")) {
            QTest::mouseDClick(view.get(), Qt::LeftButton, {}, at);
            seen = count("lowerDoubleTaps") + count("lowerTaps");
        } else if (event == QLatin1String("right click")) {
            QTest::mouseClick(view.get(), Qt::RightButton, {}, at);
            seen = count("lowerRightTaps");
            QCOMPARE(count("upperRightTaps"), at.x() > 150 ? 1 : 0);
        } else if (event == QLatin1String("middle click")) {
            QTest::mouseClick(view.get(), Qt::MiddleButton, {}, at);
            seen = count("lowerAreaClicks");
        } else if (event == QLatin1String("wheel")) {
            wheel(at);
            seen = count("lowerWheels");
            QCOMPARE(count("upperWheels"), at.x() > 150 ? 1 : 0);
        } else if (event == QLatin1String("hover")) {
            QTest::mouseMove(view.get(), at - QPoint(4, 4));
            QTest::mouseMove(view.get(), at);
            seen = root->property("lowerHovered").toBool() ? 1 : 0;
            QCOMPARE(root->property("upperHovered").toBool(), at.x() > 150);
        } else if (event == QLatin1String("drag")) {
            QTest::mousePress(view.get(), Qt::LeftButton, {}, at);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(view.get(), at + QPoint(0, 6 * i));
            QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at + QPoint(0, 60));
            seen = count("lowerDrags");
        }
        QCOMPARE(seen > 0, lowerSees);
    }

    // The surface on top follows the drawing order: by z first, then by the order of the children.
    void drawnAboveFollowsTheDrawingOrder()
    {
        QQuickItem *lower = named("lower");
        QQuickItem *upper = named("upper");
        QVERIFY(lower && upper);
        QVERIFY(PointerOrder::drawnAbove(upper, lower));
        QVERIFY(!PointerOrder::drawnAbove(lower, upper));
        // Within the branches: a child of the lower surface stays beneath the upper one.
        QQuickItem *lowerChild = lower->childItems().constFirst();
        QVERIFY(PointerOrder::drawnAbove(upper, lowerChild));
        QVERIFY(!PointerOrder::drawnAbove(lowerChild, upper));
        // One holds the other: neither is above.
        QVERIFY(!PointerOrder::drawnAbove(lower, lowerChild));
        QVERIFY(!PointerOrder::drawnAbove(lowerChild, lower));
        QVERIFY(!PointerOrder::drawnAbove(lower, lower));
        // A higher z wins over the order of the children, and then the lower one takes the click.
        lower->setZ(1);
        QVERIFY(PointerOrder::drawnAbove(lower, upper));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(225, 150));
        QTRY_COMPARE(count("lowerTaps"), 1);
        QCOMPARE(count("upperTaps"), 0);
    }

    // A hidden or disabled surface takes nothing and covers nothing.
    void aHiddenOrDisabledSurfaceCoversNothing_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("hidden") << QByteArray("visible");
        QTest::newRow("disabled") << QByteArray("enabled");
    }
    void aHiddenOrDisabledSurfaceCoversNothing()
    {
        QFETCH(QByteArray, property);
        named("upper")->setProperty(property.constData(), false);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(225, 150));
        QTRY_COMPARE(count("lowerTaps"), 1);
        QCOMPARE(count("upperTaps"), 0);
    }
};

QTEST_MAIN(TestPointerSurface)
#include "tst_PointerSurface.moc"
