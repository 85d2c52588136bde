/*
 * Checks the wallpaper's arithmetic against numbers worked out here, then drives a WallpaperClock
 * in hand-moved time. The arithmetic runs in a chain: wall-clock milliseconds become reference
 * seconds, these times the speed's rate give the phase, and the phase with the unit pointer places
 * the mesh points and blobs. The clock tests join these parts, checking when it ticks, which phase
 * it holds and which pointer it reports.
 */
#include "Scheduler.h"
#include "Wallpaper.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace WallpaperMath;

class TestWallpaper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rate is 0.15 + 0.85 × speed, without clamping: 0.009 gives 0.15 + 0.00765 = 0.15765, and
    // -1 gives -0.7. Pausing is a separate answer that turns over at 0.01, so a paused speed still
    // has a rate.
    void rateAndPause_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<double>("rate");
        QTest::newRow("0") << 0.0 << true << 0.15;
        QTest::newRow("0.009") << 0.009 << true << 0.15765;
        QTest::newRow("0.01") << 0.01 << false << 0.1585;
        QTest::newRow("0.5") << 0.5 << false << 0.575;
        QTest::newRow("1") << 1.0 << false << 1.0;
        QTest::newRow("negative") << -1.0 << true << -0.7;
        QTest::newRow("NaN pauses") << std::nan("") << true << std::nan("");
    }
    void rateAndPause()
    {
        QFETCH(double, speed);
        QFETCH(bool, paused);
        QFETCH(double, rate);
        QCOMPARE(WallpaperMath::paused(speed), paused);
        // NaN compares false with everything, so the tolerance check would fail on that row; only
        // its pause flag is tested.
        if (!std::isnan(rate))
            QVERIFY(std::abs(WallpaperMath::rate(speed) - rate) < 1e-12);
    }

    void phaseIsAProductOfWallClockAndRate()
    {
        const double d = referenceSeconds(1'700'000'000'123);
        // 1700000000.123 - 978307200 = 721692800.123. Doubles of that size lie about 1.2e-7 apart,
        // so the tolerance of 1e-6 leaves room for a few roundings.
        QVERIFY(std::abs(d - (1'700'000'000.123 - 978307200.0)) < 1e-6);
        // A speed change jumps the phase, it does not continue from the last one.
        QCOMPARE(phase(d, 1.0), d);
        // Speed 0 still gives a phase that grows with the time, at 0.15 of it. Standing still is
        // the pause's work, not the rate's.
        QVERIFY(std::abs(phase(d, 0.0) - 0.15 * d) < 1e-6);
        QCOMPARE(referenceSeconds(978307200000), 0.0);
    }

    void frameIntervalsStayUnderTheCaps()
    {
        // The interval is rounded up to whole milliseconds: 1000 / 120 = 8.33 becomes 9, about 111
        // frames a second. Rounding down to 8 would give 125 and break the cap.
        QCOMPARE(intervalMs(kFullFps), 9);
        QCOMPARE(intervalMs(kReducedFps), 34);
        QVERIFY(1000.0 / intervalMs(kFullFps) <= 120.0);
        QVERIFY(1000.0 / intervalMs(kReducedFps) <= 30.0);
    }

    void meshPoints_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QPointF>("mouse");
        QTest::newRow("origin, centred pointer") << 0.0 << QPointF(0.5, 0.5);
        QTest::newRow("pointer at top-left") << 0.0 << QPointF(0, 0);
        QTest::newRow("late clock") << 8.1e8 << QPointF(0.25, 0.9);
    }
    void meshPoints()
    {
        QFETCH(double, t);
        QFETCH(QPointF, mouse);
        // Nine points, row by row from the top left: 0 to 2 are the top edge, 4 is the centre, 6
        // to 8 the bottom edge.
        const auto p = WallpaperMath::meshPoints(t, mouse);
        // The corners never move; the edge midpoints slide along their own edge.
        QCOMPARE(p[0], QPointF(0, 0));
        QCOMPARE(p[2], QPointF(1, 0));
        QCOMPARE(p[6], QPointF(0, 1));
        QCOMPARE(p[8], QPointF(1, 1));
        QCOMPARE(p[1].y(), 0.0);
        QCOMPARE(p[3].x(), 0.0);
        QCOMPARE(p[5].x(), 1.0);
        QCOMPARE(p[7].y(), 1.0);
        const double cx = 0.5 + 0.17 * std::sin(0.47 * t) + 0.14 * (mouse.x() - 0.5);
        const double cy = 0.5 + 0.15 * std::cos(0.59 * t) + 0.14 * (mouse.y() - 0.5);
        // The expected values go through float as well, to match the precision of the points. At t
        // 0 with the pointer at the middle the centre is (0.5, 0.65), as cos 0 adds 0.15.
        QCOMPARE(p[4], QPointF(double(float(cx)), double(float(cy))));
        QCOMPARE(p[1].x(), double(float(0.5 + 0.12 * std::sin(0.53 * t))));
    }

    void pointerShiftsCentreAndBlobs()
    {
        // At the top-left the mesh centre moves 0.07 and every blob 0.04 of the size, up and left.
        const auto centred = WallpaperMath::meshPoints(0, { 0.5, 0.5 });
        const auto corner = WallpaperMath::meshPoints(0, { 0, 0 });
        QVERIFY(std::abs((corner[4].x() - centred[4].x()) + 0.07) < 1e-6);
        QVERIFY(std::abs((corner[4].y() - centred[4].y()) + 0.07) < 1e-6);
        const QSizeF size(1000, 500);
        const auto a = blobCircles(123.0, { 0.5, 0.5 }, size);
        const auto b = blobCircles(123.0, { 0, 0 }, size);
        for (size_t i = 0; i < a.size(); ++i) {
            // Each axis shifts by its own side of the size: 0.04 × 1000 = 40 px left and 0.04 ×
            // 500 = 20 px up. The radius, in z, must not react to the pointer.
            QVERIFY(std::abs((b[i].x() - a[i].x()) + 0.04 * 1000) < 1e-3);
            QVERIFY(std::abs((b[i].y() - a[i].y()) + 0.04 * 500) < 1e-3);
            QCOMPARE(a[i].z(), b[i].z());
        }
    }

    void blobsFollowTheTable()
    {
        const QSizeF size(1440, 900);
        const auto c = blobCircles(0, { 0.5, 0.5 }, size);
        // At t 0: sin 0 = 0 and cos 0 = 1, so each centre is the table's point moved down 0.12.
        for (size_t i = 0; i < c.size(); ++i) {
            const Blob &b = blobTable()[i];
            QCOMPARE(c[i].x(), float(b.x * 1440));
            QCOMPARE(c[i].y(), float((0.12 + b.y) * 900));
            QCOMPARE(c[i].z(), float(b.radius * 1440));
        }
        // The loop takes its expected values from the table itself and would pass with altered
        // entries, so two of them are pinned here.
        QCOMPARE(blobTable()[0].colorIndex, 4);
        QCOMPARE(blobTable()[4].speed, 0.61);
    }

    void lateClockStaysContinuous()
    {
        // Two frames 1/120 s apart around today's clock move the blobs by a fraction of a pixel;
        // a float phase would make them jump around the screen.
        const double t0 = phase(referenceSeconds(1'765'000'000'000), 1.0);
        // The phase is about 7.9e8, where neighbouring floats are 64 apart: 1/120 would vanish in
        // a float, while a double keeps it.
        const double t1 = t0 + 1.0 / 120;
        const auto a = blobCircles(t0, { 0.5, 0.5 }, { 1440, 900 });
        const auto b = blobCircles(t1, { 0.5, 0.5 }, { 1440, 900 });
        for (size_t i = 0; i < a.size(); ++i) {
            const float d = std::hypot(a[i].x() - b[i].x(), a[i].y() - b[i].y());
            QVERIFY2(d < 2.0f, qPrintable(QString::number(d)));
        }
        // A picture that stood still would also pass the distance check, so the two frames must
        // differ.
        QVERIFY(a[0] != b[0]);
    }

    void unitPointer_data()
    {
        QTest::addColumn<QPointF>("global");
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<int>("main");
        QTest::addColumn<QPointF>("expected");
        // Two screens side by side, of different sizes, so that dividing by the wrong screen
        // shows: (1250, 750) is (250 / 500, 750 / 1000) on the second.
        const QList<QRectF> two { QRectF(0, 0, 1000, 500), QRectF(1000, 0, 500, 1000) };
        QTest::newRow("first screen") << QPointF(250, 250) << two << 0 << QPointF(0.25, 0.5);
        QTest::newRow("second screen") << QPointF(1250, 750) << two << 0 << QPointF(0.5, 0.75);
        QTest::newRow("max edge belongs to the next") << QPointF(1000, 0) << two << 0 << QPointF(0, 0);
        // The point lies below the first screen and left of the second. It is measured against the
        // main one and not clamped: 750 / 500 = 1.5.
        QTest::newRow("outside: main screen, beyond 1") << QPointF(500, 750) << two << 0 << QPointF(0.5, 1.5);
        QTest::newRow("no screen") << QPointF(10, 10) << QList<QRectF> {} << -1 << QPointF(0.5, 0.5);
    }
    void unitPointer()
    {
        QFETCH(QPointF, global);
        QFETCH(QList<QRectF>, screens);
        QFETCH(int, main);
        QFETCH(QPointF, expected);
        QCOMPARE(WallpaperMath::unitPointer(global, screens, main), expected);
    }

    void clockPacesAndPauses()
    {
        // Two times are in play: the manual clock paces the ticks, and wall feeds the phase. Both
        // are declared before the WallpaperClock, so they outlive it and the reference its lambda
        // holds.
        ScopedManualClock manual;
        qint64 wall = 1'765'000'000'000;
        WallpaperClock clock;
        clock.setWallClock([&] { return wall; });
        clock.setPointer([] { return QPointF(0.2, 0.8); });
        QSignalSpy ticks(&clock, &WallpaperClock::ticked);
        QVERIFY(clock.running());

        // One second of the full cap: no more than 120 ticks.
        for (int i = 0; i < 1000; ++i) {
            // The wall time moves first, so that a tick fired by the advance reads the new time.
            wall += 1;
            manual.advance(1);
        }
        QVERIFY2(ticks.size() <= 120 && ticks.size() >= 100, qPrintable(QString::number(ticks.size())));
        QCOMPARE(clock.mouse(), QPointF(0.2, 0.8));

        // Reduced effects: at most 30.
        clock.setReduced(true);
        ticks.clear();
        // One advance has to deliver every tick that falls due within it: 1000 / 34 gives about
        // 29. The wall time stands still, which must not affect the pacing.
        manual.advance(1000);
        QVERIFY2(ticks.size() <= 30 && ticks.size() >= 25, qPrintable(QString::number(ticks.size())));

        // Below 0.01 the clock stops: no tick, no new phase.
        clock.setSpeed(0.009);
        QVERIFY(!clock.running());
        ticks.clear();
        const double frozen = clock.t();
        wall += 5000;
        manual.advance(5000);
        QCOMPARE(ticks.size(), 0);
        QCOMPARE(clock.t(), frozen);

        // Back at 0.01 it runs again, with the phase of the new rate at once.
        clock.setSpeed(0.01);
        QVERIFY(clock.running());
        // No time has been advanced since setSpeed, so the phase must have been worked out by the
        // call itself.
        QVERIFY(std::abs(clock.t() - phase(referenceSeconds(wall), 0.01)) < 1e-6);

        // A hidden wallpaper does not tick either.
        clock.setActive(false);
        ticks.clear();
        manual.advance(1000);
        QCOMPARE(ticks.size(), 0);
    }

    void pointerIgnoredWhenNotReacting()
    {
        ScopedManualClock manual;
        WallpaperClock clock;
        clock.setPointer([] { return QPointF(0.9, 0.1); });
        clock.setReactsToMouse(false);
        // Ticked by hand: the manual time never advances here, so each tick is the test's own.
        clock.tick();
        QCOMPARE(clock.mouse(), QPointF(0.5, 0.5));
        clock.setReactsToMouse(true);
        clock.tick();
        QCOMPARE(clock.mouse(), QPointF(0.9, 0.1));
    }
};

QTEST_GUILESS_MAIN(TestWallpaper)
#include "tst_Wallpaper.moc"
