/*
 * Checks the conversion of a spring given as response and damping ratio into the numbers Qt's
 * animations take. A small simulation of Qt's stepping is run with the converted numbers and
 * compared with the exact curve from Motion::stepResponse(). The rest covers easing curves and the
 * one-shot Bézier curve that stands in for a spring, which is held to a much looser limit.
 */
#include "Motion.h"

#include <QTest>
#include <cmath>

// Runs Qt's SpringAnimation update rule (16 ms steps) from 0 towards 1.
static QList<double> qtSpring(const Motion::SpringParams &p, int steps)
{
    // The first value stored is the one after a full step, so index i belongs to time (i + 1) * 16
    // ms.
    QList<double> values;
    double value = 0, velocity = 0;
    for (int i = 0; i < steps; ++i) {
        // Velocity is updated before the value, and the order matters. With spring 7.625 and
        // damping 0.4305 the first step gives velocity 7.625 and value 0.122; the second gives
        // about 11.04 and 0.299.
        velocity = velocity + p.spring * (1 - value) - qMin(p.damping, 1.0) * velocity;
        value += velocity * 16.0 / 1000.0;
        values << value;
    }
    return values;
}

class TestMotion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Damping below 1 overshoots, 1 is critical and 1.4 creeps in, so the conversion is tried in
    // all three regimes.
    void springFollowsTheContinuousStepResponse_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::newRow("close overlays") << 0.32 << 0.85;
        QTest::newRow("restore") << 0.45 << 0.78;
        QTest::newRow("open") << 0.42 << 0.78;
        QTest::newRow("minimise") << 0.5 << 0.82;
        QTest::newRow("button press") << 0.25 << 0.7;
        QTest::newRow("tilt return") << 0.45 << 0.7;
        QTest::newRow("critically damped") << 0.3 << 1.0;
        QTest::newRow("over-damped") << 0.3 << 1.4;
    }
    void springFollowsTheContinuousStepResponse()
    {
        QFETCH(double, response);
        QFETCH(double, damping);
        const Motion::SpringParams p = Motion::springParams(response, damping);
        QVERIFY(p.damping > 0 && p.damping <= 1); // Qt clamps damping to 1
        // 200 steps cover 3.2 s, which leaves time to settle.
        const QList<double> discrete = qtSpring(p, 200);

        // Every value Qt shows is one the continuous spring takes within one frame of that moment
        // (the discrete start differs from the continuous one by less than a step).
        double worst = 0, peakD = 0, peakC = 0;
        for (int i = 0; i < discrete.size(); ++i) {
            const double t = (i + 1) * 0.016;
            double nearest = 1;
            // Tries 17 moments, 2 ms apart, from 16 ms before t to 16 ms after. For the first
            // value this starts at time 0, so the curve is not asked for a negative time.
            for (int k = -8; k <= 8; ++k)
                nearest = qMin(nearest, std::abs(discrete[i] - Motion::stepResponse(response, damping, t + k * 0.002)));
            worst = qMax(worst, nearest);
            peakD = qMax(peakD, discrete[i]);
            peakC = qMax(peakC, Motion::stepResponse(response, damping, t));
        }
        QVERIFY2(worst < 0.01, qPrintable(QString::number(worst)));
        // The time tolerance above could hide a wrong height, so the overshoot is compared
        // separately.
        QVERIFY2(std::abs(peakD - peakC) < 0.005, qPrintable(QStringLiteral("%1 vs %2").arg(peakD).arg(peakC)));

        // Settling within 1 % happens within one frame of the continuous spring's settle time.
        int settledAt = -1;
        // Searches from the end because an overshooting spring can enter the 1 % band and leave it
        // again. The step after the last value outside is where it settles for good.
        for (int i = discrete.size() - 1; i >= 0; --i) {
            if (std::abs(1 - discrete[i]) > 0.01) {
                settledAt = i + 1;
                break;
            }
        }
        // The limit is one 16 ms step plus a small margin, as the simulation can only settle on a
        // whole step.
        QVERIFY(std::abs((settledAt + 1) * 0.016 - Motion::settleTime(response, damping)) <= 0.0161 + 0.001);
    }

    void naiveConversionWouldLoseTheOvershoot()
    {
        // Guards the reason for the pole matching: k·dt and c·dt undershoot the peak visibly.
        const double response = 0.25, zeta = 0.7;
        // Gives k of about 632 and c of about 35.2, so the naive pair is 10.1 and 0.563, against
        // the matched 7.625 and 0.4305.
        const double k = std::pow(2 * M_PI / response, 2), c = 4 * M_PI * zeta / response;
        const QList<double> naive = qtSpring({ k * 0.016, c * 0.016 }, 200);
        const QList<double> matched = qtSpring(Motion::springParams(response, zeta), 200);
        // The overshoot formula for an under-damped spring; a ratio of 0.7 gives a peak of about
        // 1.046.
        const double analyticPeak = 1 + std::exp(-zeta * M_PI / std::sqrt(1 - zeta * zeta));
        QVERIFY(std::abs(*std::max_element(matched.begin(), matched.end()) - analyticPeak) < 0.005);
        QVERIFY(std::abs(*std::max_element(naive.begin(), naive.end()) - analyticPeak) > 0.01);
    }

    void publishedValuesForTheKit()
    {
        // The figures the views are tuned with, to three decimals.
        const Motion::SpringParams press = Motion::springParams(0.25, 0.7);
        // Scaled integers fix the number of decimals compared: 7625 means 7.625, and 4305 below
        // means 0.4305.
        QCOMPARE(qRound(press.spring * 1000), 7625);
        QCOMPARE(qRound(press.damping * 10000), 4305);
        const Motion::SpringParams close = Motion::springParams(0.35, 0.85);
        QCOMPARE(qRound(close.spring * 1000), 4052);
        QCOMPARE(qRound(close.damping * 10000), 3863);
    }

    void noResponseMeansNoAnimation()
    {
        const Motion::SpringParams p = Motion::springParams(0, 0.8);
        QCOMPARE(p.spring, 0.0); // SpringAnimation with spring 0 jumps to its target
        // A negative response is treated like zero.
        QCOMPARE(Motion::springParams(-1, 0.8).spring, 0.0);
    }

    void easeParams_data()
    {
        QTest::addColumn<Transaction>("transaction");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QList<qreal>>("curve");
        // Seconds become milliseconds, and the curve holds two control points followed by the end
        // point 1, 1, the layout of a QML bezierCurve.
        QTest::newRow("ease out 0.3 s") << Transaction::easeOut(0.3) << 300 << QList<qreal> { 0, 0, 0.58, 1, 1, 1 };
        QTest::newRow("ease in-out 0.25 s")
            << Transaction::easeInOut(0.25) << 250 << QList<qreal> { 0.42, 0, 0.58, 1, 1, 1 };
        QTest::newRow("none") << Transaction::none() << 0 << QList<qreal> { 0, 0, 1, 1, 1, 1 };
    }
    void easeParams()
    {
        QFETCH(Transaction, transaction);
        QFETCH(int, duration);
        QFETCH(QList<qreal>, curve);
        const Motion::EaseParams e = Motion::easeParams(transaction);
        QCOMPARE(e.duration, duration);
        QCOMPARE(e.bezierCurve, curve);
    }

    void easeOutMatchesItsCurve()
    {
        // (0, 0, 0.58, 1) is ease-out: fast at the start, halfway well before half the time.
        QVERIFY(Motion::bezierAt(0, 0, 0.58, 1, 0.5) > 0.65);
        // Fuzzy comparison is relative and gives no slack around zero, so the start must be exact;
        // the end is allowed a tiny error.
        QCOMPARE(Motion::bezierAt(0, 0, 0.58, 1, 0), 0.0);
        QVERIFY(std::abs(Motion::bezierAt(0, 0, 0.58, 1, 1) - 1) < 1e-9);
    }

    void springAsOneShotStaysNearItsStepResponse_data() { springFollowsTheContinuousStepResponse_data(); }
    void springAsOneShotStaysNearItsStepResponse()
    {
        QFETCH(double, response);
        QFETCH(double, damping);
        // The rows are shared with the test above, so those with damping 1.0 and 1.4 are skipped
        // here.
        if (damping >= 1)
            QSKIP("one-shot curves are for the under-damped springs the desktop uses");
        const Motion::EaseParams e = Motion::easeParams(Transaction::spring(response, damping));
        QCOMPARE(e.duration, qRound(Motion::settleTime(response, damping) * 1000));
        const auto &b = e.bezierCurve;
        for (int i = 0; i <= 50; ++i) {
            const double u = i / 50.0;
            const double eased = Motion::bezierAt(b[0], b[1], b[2], b[3], u);
            // u is a fraction of the duration, so it is turned back into seconds before asking the
            // spring: at u = 0.5 and 400 ms that is 0.2 s.
            const double spring = Motion::stepResponse(response, damping, u * e.duration / 1000.0);
            // The limit is wide because a single Bézier segment can only approximate a spring that
            // overshoots and swings back.
            QVERIFY2(std::abs(eased - spring) < 0.17,
                qPrintable(QStringLiteral("at %1: %2 vs %3").arg(u).arg(eased).arg(spring)));
        }
    }
};

// These tests are plain arithmetic and need no application object or event loop.
QTEST_APPLESS_MAIN(TestMotion)
#include "tst_Motion.moc"
