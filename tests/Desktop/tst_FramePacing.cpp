// The shared pace of reduced effects, on the manual clock: the wallpaper, Qt Quick's animations and
// the frames that input asks for all keep to one tick, and an animation still ends when and where it
// ends in full effects.

#include "MotionPace.h"
#include "Scheduler.h"
#include "Wallpaper.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Counts the frame requests that reach the window, behind the gate.
class RequestCounter : public QObject
{
public:
    int delivered = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++delivered;
        return false;
    }
};

// A dock row that magnifies under the pointer, as an input binding does, and a window that slides
// with an ease and settles with a spring, as the window layer's transitions do.
const char *kScene = R"(
import QtQuick
Item {
    width: 600; height: 300
    property real magnification: area.containsMouse ? 1 + area.mouseX / width : 1
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true }
    Rectangle { objectName: "icon"; y: 200; width: 48 * parent.magnification; height: 48; color: "orange" }
    Rectangle {
        objectName: "window"; width: 120; height: 80; color: "steelblue"
        property real springTarget: 0
        Behavior on x { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        y: springTarget
        Behavior on y { SpringAnimation { spring: 4; damping: 0.35; epsilon: 0.01 } }
    }
}
)";

struct Run
{
    qint64 endedAt = -1; // manual ms at which both animations had stopped
    double x = 0, y = 0;
    double xAt272 = -1; // a time that is a frame in both modes (16 × 17 = 34 × 8)
    double framesPerSecond = 0;
    quint64 held = 0;
    quint64 wallpaperTicks = 0, paceTicks = 0;
};

} // namespace

class tst_FramePacing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Before any window: the scene graph would install its own driver.
        QVERIFY(MotionPace::installDriver());
    }

    void cleanup() { MotionPace::setReduced(false); }

    void gateLetsOneFramePerTick_data()
    {
        QTest::addColumn<bool>("reduced");
        // r: the window asks for a frame; t: the pace ticks.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("delivered");
        QTest::newRow("full: every request") << false << "rrrtr" << 4;
        QTest::newRow("reduced: held until the tick") << true << "r" << 0;
        QTest::newRow("reduced: one at the tick") << true << "rtr" << 1;
        QTest::newRow("reduced: the second waits") << true << "rtrr" << 1;
        QTest::newRow("reduced: one per tick") << true << "rtrrtrr" << 2;
        QTest::newRow("reduced: a tick that came first") << true << "rrrtrrr" << 1;
    }

    void gateLetsOneFramePerTick()
    {
        QFETCH(bool, reduced);
        QFETCH(QString, steps);
        QFETCH(int, delivered);
        ScopedManualClock clock;
        QQuickWindow window;
        RequestCounter counter;
        window.installEventFilter(&counter); // runs after the gate, installed later
        FrameGate gate(&window);
        gate.setReduced(reduced);
        for (QChar step : steps) {
            if (step == u'r') {
                QEvent request(QEvent::UpdateRequest);
                QCoreApplication::sendEvent(&window, &request);
            } else {
                clock.advance(FramePace::kIntervalMs);
            }
        }
        QCOMPARE(counter.delivered, delivered);
        QCOMPARE(int(gate.passed()), delivered);
        QCOMPARE(int(gate.held()), int(steps.count(u'r')) - delivered);
    }

    void paceIsOneTaskWhileListened()
    {
        ScopedManualClock clock;
        QObject a, b;
        int ranA = 0, ranB = 0;
        FramePace &pace = FramePace::shared();
        QVERIFY(!pace.running());
        const auto idA = pace.listen(&a, [&] { ++ranA; });
        clock.advance(FramePace::kIntervalMs / 2);
        const auto idB = pace.listen(&b, [&] { ++ranB; });
        QCOMPARE(clock.clock().pendingCount(), 1);
        clock.advance(1000);
        // Both on the same ticks, the second from the first tick after it came.
        QCOMPARE(ranA, 1000 / FramePace::kIntervalMs);
        QCOMPARE(ranB, ranA);
        pace.remove(idA);
        QVERIFY(pace.running());
        pace.remove(idB);
        QVERIFY(!pace.running());
        clock.advance(1000);
        QCOMPARE(ranA, 29);
    }

    void animationsKeepThePace()
    {
        const Run full = run(false);
        const Run reduced = run(true);

        // Reduced: no more frames than the wallpaper's ticks, which keep their 30 a second; input
        // between ticks waited for the next one.
        QVERIFY2(reduced.framesPerSecond <= 1000.0 / FramePace::kIntervalMs + 0.5,
            qPrintable(QString::number(reduced.framesPerSecond)));
        QCOMPARE(reduced.wallpaperTicks, reduced.paceTicks);
        QVERIFY(reduced.held > 0);
        // Full effects drew a frame for every step of 16 ms.
        QVERIFY2(full.framesPerSecond > 55, qPrintable(QString::number(full.framesPerSecond)));

        // The same animation: at a moment both drew, within what it covers in one tick of each
        // other (one that advanced a fixed step a frame would be at less than half the way), the
        // same end, at most a tick later.
        const auto eased = [](double ms) { return 300 * (1 - std::pow(1 - ms / 500, 3)); };
        const double oneTick = eased(272) - eased(272 - FramePace::kIntervalMs);
        QVERIFY2(qAbs(reduced.xAt272 - full.xAt272) <= oneTick,
            qPrintable(QStringLiteral("reduced %1, full %2").arg(reduced.xAt272).arg(full.xAt272)));
        QVERIFY(qAbs(full.xAt272 - eased(272)) <= oneTick);
        QCOMPARE(reduced.x, 300.0);
        QCOMPARE(full.x, 300.0);
        QCOMPARE(reduced.y, 150.0);
        QCOMPARE(full.y, 150.0);
        QVERIFY2(qAbs(reduced.endedAt - full.endedAt) <= FramePace::kIntervalMs,
            qPrintable(QStringLiteral("reduced %1 ms, full %2 ms").arg(reduced.endedAt).arg(full.endedAt)));
        QVERIFY(full.endedAt > 500);
    }

private:
    Run run(bool reduced)
    {
        ScopedManualClock clock;
        MotionPace::setReduced(reduced);
        QQmlEngine engine;
        QQuickView view(&engine, nullptr);
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto *root = qobject_cast<QQuickItem *>(made.get());
        if (!root)
            qFatal("scene: %s", qPrintable(component.errorString()));
        view.setContent(QUrl(), &component, made.release());
        FrameGate *gate = MotionPace::attach(&view);
        WallpaperClock wallpaper;
        wallpaper.setWallClock([&] { return clock.clock().now(); });
        wallpaper.setReduced(reduced);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("no window");
        QSignalSpy frames(&view, &QQuickWindow::frameSwapped);
        frames.wait(5000);

        QQuickItem *window = root->findChild<QQuickItem *>(QStringLiteral("window"));
        QQuickItem *icon = root->findChild<QQuickItem *>(QStringLiteral("icon"));
        const quint64 paceTicks0 = FramePace::shared().ticks();
        const quint64 wallpaperTicks0 = wallpaper.ticks();
        const quint64 held0 = gate->held();
        const qint64 start = clock.clock().now();
        const int step = reduced ? 1 : 16;
        window->setProperty("x", 300);
        window->setProperty("springTarget", 150);
        QCoreApplication::processEvents();
        Run r;
        int framesAtStart = int(frames.count());
        for (qint64 t = step; t <= 3000 && r.endedAt < 0; t += step) {
            clock.advance(step);
            const quint64 held = gate->held();
            const qsizetype drawn = frames.count();
            if (t % 8 == 0) {
                // The pointer along the row: handled at once, drawn at the next tick.
                const int px = int(t % 600);
                QTest::mouseMove(&view, QPoint(px, 220));
                const double expected = 1 + double(px) / 600;
                if (!qFuzzyCompare(root->property("magnification").toDouble(), expected))
                    qFatal("input was not handled at once at %lld ms", qlonglong(t));
                if (!qFuzzyCompare(icon->width(), 48 * expected))
                    qFatal("the icon did not follow the pointer at %lld ms", qlonglong(t));
            }
            const bool frameTime = reduced ? FramePace::shared().ticks() != paceTicks0 + quint64(r.paceTicks) : true;
            if (reduced && !frameTime && t % 8 == 0) {
                // The frame the move asks for, whenever the platform delivers the request, is held
                // until the tick; none is drawn meanwhile.
                const quint64 passed = gate->passed();
                QEvent request(QEvent::UpdateRequest);
                QCoreApplication::sendEvent(&view, &request);
                if (gate->held() <= held || gate->passed() != passed || frames.count() != drawn)
                    qFatal("a frame between ticks at %lld ms", qlonglong(t));
            }
            if (reduced && frameTime) {
                r.paceTicks = FramePace::shared().ticks() - paceTicks0;
                // Something moves at this tick, so it draws one frame.
                const int before = int(frames.count());
                if (!frames.wait(5000) && int(frames.count()) == before)
                    qFatal("no frame at %lld ms", qlonglong(t));
            } else if (!reduced) {
                // In full effects the frames advance the animations: wait for one that begins
                // after this step, not one already under way.
                QSignalSpy animated(&view, &QQuickWindow::afterAnimating);
                if (!animated.wait(5000))
                    qFatal("no frame at %lld ms", qlonglong(t));
            } else {
                QCoreApplication::processEvents();
            }
            if (t == 272)
                r.xAt272 = window->x();
            const bool moving = window->x() != 300 || window->y() != 150;
            if (!moving)
                r.endedAt = clock.clock().now() - start;
        }
        r.x = window->x();
        r.y = window->y();
        const double seconds = double(clock.clock().now() - start) / 1000;
        r.framesPerSecond = (frames.count() - framesAtStart) / seconds;
        r.held = gate->held() - held0;
        r.paceTicks = FramePace::shared().ticks() - paceTicks0;
        r.wallpaperTicks = wallpaper.ticks() - wallpaperTicks0;
        view.close();
        return r;
    }
};

QTEST_MAIN(tst_FramePacing)
#include "tst_FramePacing.moc"
