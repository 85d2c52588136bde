/*
 * Checks the functions of IslandRules against tables of expected values: which mode the inputs
 * select, what geometry a mode has, how a corner radius follows from a height, how high a level
 * bar stands at a given time, and how a moment becomes a number of seconds. Each test takes its
 * rows from the _data method of the same name, except the range sweep, which loops over bars and
 * times by itself. No state passes from one test to another, so their order does not matter.
 */
#include "IslandRules.h"

#include <QTest>
#include <QTimeZone>
#include <cmath>

using IslandRules::Mode;
// Mode goes through the data table as a meta type, which is what addColumn and QFETCH work with.
Q_DECLARE_METATYPE(IslandRules::Mode)

// The island's mode, its size in each mode and its level bars.
class TestIslandRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modeFollowsNoticeThenTrackThenPointer_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("track");
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<Mode>("mode");
        QTest::newRow("nothing") << false << false << false << Mode::Idle;
        QTest::newRow("nothing, pointer over") << false << false << true << Mode::IdleExpanded;
        QTest::newRow("track") << false << true << false << Mode::Media;
        QTest::newRow("track, pointer over") << false << true << true << Mode::MediaExpanded;
        QTest::newRow("notice beats track") << true << true << false << Mode::Notice;
        QTest::newRow("notice ignores pointer") << true << true << true << Mode::Notice;
        // Without a track a hover would give IdleExpanded, so this row shows that the notice wins
        // over the pointer in that case too.
        QTest::newRow("notice alone, pointer over") << true << false << true << Mode::Notice;
    }
    void modeFollowsNoticeThenTrackThenPointer()
    {
        QFETCH(bool, notice);
        QFETCH(bool, track);
        QFETCH(bool, hovering);
        QFETCH(Mode, mode);
        QCOMPARE(IslandRules::mode(notice, track, hovering), mode);
    }

    void eachModeHasItsSizeAndRadius_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("shadow");
        QTest::newRow("idle") << Mode::Idle << 126.0 << 26.0 << 13.0 << 4.0;
        QTest::newRow("idle expanded") << Mode::IdleExpanded << 300.0 << 52.0 << 26.0 << 18.0;
        QTest::newRow("media") << Mode::Media << 230.0 << 26.0 << 13.0 << 4.0;
        // Half of 92 is 46 and half of 66 is 33, both above the cap of 28, so the radius stops
        // there. The expanded idle island is 52 high and stays just under the cap with 26.
        QTest::newRow("media expanded: 28, not 46") << Mode::MediaExpanded << 380.0 << 92.0 << 28.0 << 18.0;
        QTest::newRow("notice: 28, not 33") << Mode::Notice << 400.0 << 66.0 << 28.0 << 18.0;
    }
    void eachModeHasItsSizeAndRadius()
    {
        QFETCH(Mode, mode);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, radius);
        QFETCH(double, shadow);
        // Filled by position, so the order here must follow the order of the fields in Geometry.
        const IslandRules::Geometry expected { width, height, radius, shadow };
        QCOMPARE(IslandRules::geometry(mode), expected);
    }

    void radiusIsHalfTheHeightAtMost28_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("radius");
        QTest::newRow("small") << 26.0 << 13.0;
        // Half of 56 is exactly 28, so the half and the cap agree here. At 57 the half would be
        // 28.5 and the cap decides.
        QTest::newRow("at the cap") << 56.0 << 28.0;
        QTest::newRow("above the cap") << 57.0 << 28.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }
    void radiusIsHalfTheHeightAtMost28()
    {
        QFETCH(double, height);
        QFETCH(double, radius);
        QCOMPARE(IslandRules::cornerRadius(height), radius);
    }

    void barsSwingBetweenThreeTenthsAndFull_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("scale");
        // t·(1.3i + 3.1) + i = 0: the sine is 0.
        QTest::newRow("bar 0 at t 0") << 0 << 0.0 << 0.3;
        // Bar 1 has the factor 1.3 + 3.1 = 4.4, so this time gives -1 + 1 = 0 and the bar stands
        // at its floor of 0.3.
        QTest::newRow("bar 1 where the sine is 0") << 1 << -1.0 / 4.4 << 0.3;
        // The sine peaks at pi / 2. Bar 0 has the factor 3.1 and no phase; bar 2 has 2 * 1.3 + 3.1
        // = 5.7 and a phase of 2, which is taken off before the division. The scale there is 1 *
        // 0.7 + 0.3 = 1.
        QTest::newRow("bar 0 at its peak") << 0 << M_PI / 2 / 3.1 << 1.0;
        QTest::newRow("bar 2 at its peak") << 2 << (M_PI / 2 - 2) / 5.7 << 1.0;
        // Bar 3 has the factor 3 * 1.3 + 3.1 = 7. A time this large needs double precision
        // throughout: a float of this size moves in steps of 64 seconds.
        QTest::newRow("bar 3, a moment in 2026")
            << 3 << 819'000'000.25 << std::abs(std::sin(819'000'000.25 * 7.0 + 3)) * 0.7 + 0.3;
    }
    void barsSwingBetweenThreeTenthsAndFull()
    {
        QFETCH(int, bar);
        QFETCH(double, t);
        QFETCH(double, scale);
        // An absolute tolerance, because the rows at a zero or a peak of the sine reach it only up
        // to rounding.
        QVERIFY(qAbs(IslandRules::barScale(bar, t, true) - scale) < 1e-9);
    }

    void barsNeverLeaveTheirRange()
    {
        for (int i = 0; i < 4; ++i) {
            // About 730 samples per bar. Even bar 0, the slowest, turns through 31 radians in
            // these ten seconds, so it comes near both ends of its range several times.
            for (double t = 800'000'000.0; t < 800'000'010.0; t += 0.0137) {
                const double h = IslandRules::barScale(i, t, true);
                QVERIFY2(h >= 0.3 - 1e-12 && h <= 1.0 + 1e-12, qPrintable(QString::number(h)));
            }
        }
    }

    void stillBarsStandAtAQuarter_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<double>("t");
        QTest::newRow("bar 0") << 0 << 0.0;
        QTest::newRow("bar 3 at a peak moment") << 3 << M_PI / 2 / 7.0;
        QTest::newRow("bar 1 later") << 1 << 819'000'000.5;
    }
    void stillBarsStandAtAQuarter()
    {
        QFETCH(int, bar);
        QFETCH(double, t);
        // With false as the last argument neither the bar nor the time counts. The result lies
        // below the 0.3 that is the lowest height of a moving bar.
        QCOMPARE(IslandRules::barScale(bar, t, false), 0.25);
    }

    void timeCountsFromTheStartOf2001_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<double>("seconds");
        QTest::newRow("the reference") << QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC) << 0.0;
        QTest::newRow("a second and a half later") << QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC) << 1.5;
        // From 1970 to 2001 there are 31 years with 8 leap days: 11323 days of 86400 seconds,
        // counted as negative because they come before the reference.
        QTest::newRow("Unix epoch") << QDateTime::fromSecsSinceEpoch(0, Qt::UTC) << -978307200.0;
        // Paris is one hour ahead of UTC in January, so 01:00 there is the reference itself: the
        // instant counts, not the wall clock.
        QTest::newRow("another time zone, same moment")
            << QDateTime(QDate(2001, 1, 1), QTime(1, 0), QTimeZone("Europe/Paris")) << 0.0;
    }
    void timeCountsFromTheStartOf2001()
    {
        QFETCH(QDateTime, moment);
        QFETCH(double, seconds);
        QCOMPARE(IslandRules::referenceSeconds(moment), seconds);
    }
};

// Makes a QCoreApplication without a GUI, which is enough for tests that handle values and no
// windows.
QTEST_GUILESS_MAIN(TestIslandRules)
#include "tst_IslandRules.moc"
