/*
 * Checks the French date and time texts, the arithmetic that finds the next minute, and the clock
 * object that publishes both. The plain ShellTime functions are tested on fixed times; a
 * ShellClock is then run on a ManualScheduler, where advance() moves the wall clock and the timers
 * together, so no test waits for real time. Signal spies count what the clock announces, and the
 * scheduler's pending count shows that one wake-up is kept armed while the clock lives. One test
 * uses the process-wide clock instead and compares it with what QML reads.
 */
#include "QmlHarness.h"
#include "Scheduler.h"
#include "ShellClock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace {
// Gives a local time. Seconds and milliseconds default to zero, which puts the result exactly on a
// minute.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}
} // namespace

// The shell clock on the manual clock: the wall clock is a fixed start plus the manual clock's time,
// shifted by a drift when a test wants the timers to fire early.
class TestShellClock : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        explicit Fixture(const QDateTime &start, int driftMs = 0)
            : start(start)
            , drift(driftMs)
        { }
        // The member order matters. The clock's function reads scheduler, start and drift, and the
        // clock arms a wake-up while it is constructed, so all three must exist first. Destruction
        // runs the other way: the spies go, then the clock, and the scheduler is still there when
        // the clock drops its wake-up.
        ManualScheduler scheduler;
        QDateTime start;
        int drift;
        // The function captures this, so a Fixture has to stay where it was built. It reads the
        // scheduler on each call, which is why advance() is enough to change the time the clock
        // sees.
        ShellClock clock { [this] { return start.addMSecs(scheduler.now() - drift); }, &scheduler };
        QSignalSpy now { &clock, &ShellClock::nowChanged };
        QSignalSpy menuBar { &clock, &ShellClock::menuBarTextChanged };
        QSignalSpy menuBarDate { &clock, &ShellClock::menuBarDateChanged };
        QSignalSpy longDate { &clock, &ShellClock::longDateChanged };
        QSignalSpy time { &clock, &ShellClock::timeChanged };

        // One sum over the five spies, for asserting that nothing at all was announced.
        int signalsSeen() const
        {
            return int(now.size() + menuBar.size() + menuBarDate.size() + longDate.size() + time.size());
        }
    };

private Q_SLOTS:
    void textsAtFixedTimes_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("menuBar");
        QTest::addColumn<QString>("menuBarDate");
        QTest::addColumn<QString>("longDate");
        QTest::addColumn<QString>("time");
        // The menu bar text is the short date, two spaces, then the time; the long date has full
        // names and no time.
        QTest::newRow("a Monday morning") << at(2026, 12, 14, 9, 5) << "Lun. 14 Déc.  09:05"
                                          << "Lun. 14 Déc."
                                          << "Lundi 14 Décembre"
                                          << "09:05";
        // 09:05:59.999 still reads 09:05: the time is cut to the minute, not rounded up to 09:06.
        QTest::newRow("seconds never show") << at(2026, 12, 14, 9, 5, 59, 999) << "Lun. 14 Déc.  09:05"
                                            << "Lun. 14 Déc."
                                            << "Lundi 14 Décembre"
                                            << "09:05";
        // The day has no leading zero, while the hour and minute keep two digits.
        QTest::newRow("midnight, first of the month") << at(2026, 1, 1, 0, 0) << "Jeu. 1 Janv.  00:00"
                                                      << "Jeu. 1 Janv."
                                                      << "Jeudi 1 Janvier"
                                                      << "00:00";
        // Short month names end with a dot only when they are cut short: "Août" is whole, "Déc."
        // is not.
        QTest::newRow("a month without a dot") << at(2026, 8, 15, 23, 59) << "Sam. 15 Août  23:59"
                                               << "Sam. 15 Août"
                                               << "Samedi 15 Août"
                                               << "23:59";
        QTest::newRow("afternoon, 24-hour clock") << at(2026, 2, 9, 13, 7) << "Lun. 9 Févr.  13:07"
                                                  << "Lun. 9 Févr."
                                                  << "Lundi 9 Février"
                                                  << "13:07";
        QTest::newRow("a Sunday") << at(2026, 5, 31, 18, 30) << "Dim. 31 Mai  18:30"
                                  << "Dim. 31 Mai"
                                  << "Dimanche 31 Mai"
                                  << "18:30";
    }
    void textsAtFixedTimes()
    {
        QFETCH(QDateTime, t);
        QFETCH(QString, menuBar);
        QFETCH(QString, menuBarDate);
        QFETCH(QString, longDate);
        QFETCH(QString, time);
        QCOMPARE(ShellTime::menuBarText(t), menuBar);
        QCOMPARE(ShellTime::menuBarDate(t), menuBarDate);
        QCOMPARE(ShellTime::longDate(t), longDate);
        QCOMPARE(ShellTime::timeText(t), time);

        // The clock shows the same texts at that time.
        Fixture f(t);
        QCOMPARE(f.clock.menuBarText(), menuBar);
        QCOMPARE(f.clock.menuBarDate(), menuBarDate);
        QCOMPARE(f.clock.longDate(), longDate);
        QCOMPARE(f.clock.time(), time);
        // The clock's now() is cut to the minute as well: a start of 09:05:59.999 gives
        // 09:05:00.000. Code bound to it therefore sees one value for the whole minute.
        QCOMPARE(f.clock.now(), QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())));
    }

    void capitalizeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capitalized");
        QTest::newRow("menu bar") << "lun. 14 déc.  09:05"
                                  << "Lun. 14 Déc.  09:05";
        QTest::newRow("long date") << "lundi 14 décembre"
                                   << "Lundi 14 Décembre";
        QTest::newRow("accented first letter") << "été"
                                               << "Été";
        // Letters after the first are lowered, so "ÉTÉ" becomes "Été" rather than staying in
        // capitals.
        QTest::newRow("the rest lower case") << "ÉTÉ INDIEN"
                                             << "Été Indien";
        // Leading, double and trailing spaces survive. Splitting on spaces and joining again would
        // lose the two spaces that the menu bar text has before the time.
        QTest::newRow("spaces kept") << "  a  b "
                                     << "  A  B ";
        QTest::newRow("digits unchanged") << "14 09:05"
                                          << "14 09:05";
        QTest::newRow("empty") << ""
                               << "";
    }
    void capitalizeWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, capitalized);
        QCOMPARE(ShellTime::capitalizeWords(text), capitalized);
    }

    void msUntilNextMinute_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<int>("ms");
        // The result runs from 1 to 60000. Exactly on a minute it is a full minute, not 0, since a
        // delay of 0 would wake the clock again at once without the minute having changed.
        QTest::newRow("on the minute") << at(2026, 12, 14, 9, 5) << 60000;
        // 37 s and 250 ms are gone, so 60000 - 37250 = 22750 are left.
        QTest::newRow("mid-minute") << at(2026, 12, 14, 9, 5, 37, 250) << 22750;
        QTest::newRow("last millisecond") << at(2026, 12, 14, 9, 5, 59, 999) << 1;
        // Needs no date handling: 30 s remain, whether or not the next minute falls in a new year.
        QTest::newRow("before midnight") << at(2026, 12, 31, 23, 59, 30) << 30000;
    }
    void msUntilNextMinute()
    {
        QFETCH(QDateTime, t);
        QFETCH(int, ms);
        QCOMPARE(ShellTime::msUntilNextMinute(t), ms);
    }

    void theMinuteTurnsOnTheWallClocksMinute()
    {
        // 22750 ms before 09:06. The two advances below, 22749 and then 1, stop just before the
        // minute and exactly on it.
        Fixture f(at(2026, 12, 14, 9, 5, 37, 250));
        QCOMPARE(f.clock.time(), QStringLiteral("09:05"));
        // One wake-up pending, aimed at 09:06:00.000.
        QCOMPARE(f.scheduler.pendingCount(), 1);
        f.scheduler.advance(22749);
        QCOMPARE(f.clock.time(), QStringLiteral("09:05"));
        // Checked one millisecond early, so a wake-up aimed too soon would show up here as a stray
        // signal.
        QCOMPARE(f.signalsSeen(), 0);
        f.scheduler.advance(1);
        QCOMPARE(f.clock.time(), QStringLiteral("09:06"));
        QCOMPARE(f.clock.menuBarText(), QStringLiteral("Lun. 14 Déc.  09:06"));
        QCOMPARE(f.time.size(), 1);
        QCOMPARE(f.menuBar.size(), 1);
        // One change of minute gives one signal for each property that changed.
        QCOMPARE(f.now.size(), 1);
        // The date did not change: neither did its texts, and they said nothing.
        QCOMPARE(f.longDate.size(), 0);
        QCOMPARE(f.menuBarDate.size(), 0);
        // And every minute after that, one wake-up each.
        f.scheduler.advance(60000);
        QCOMPARE(f.clock.time(), QStringLiteral("09:07"));
        QCOMPARE(f.time.size(), 2);
        // The wake-up that fired has armed the next one and no more; a second one pending would
        // mean double work each minute.
        QCOMPARE(f.scheduler.pendingCount(), 1);
    }

    void midnightChangesTheDateTexts()
    {
        // One second before midnight, so a single wake-up changes the time and both dates.
        Fixture f(at(2026, 12, 14, 23, 59, 59));
        f.scheduler.advance(1000);
        QCOMPARE(f.clock.longDate(), QStringLiteral("Mardi 15 Décembre"));
        QCOMPARE(f.clock.menuBarDate(), QStringLiteral("Mar. 15 Déc."));
        QCOMPARE(f.clock.time(), QStringLiteral("00:00"));
        // Each date text is announced once, in the same turn as the time, so the bar does not pair
        // the new day with the old hour.
        QCOMPARE(f.longDate.size(), 1);
        QCOMPARE(f.menuBarDate.size(), 1);
        QCOMPARE(f.time.size(), 1);
    }

    void anEarlyWakeUpSaysNothingAndAimsAgain()
    {
        // The timers fire 3 ms before the wall clock's minute turns.
        Fixture f(at(2026, 12, 14, 9, 5, 30), 3);
        f.scheduler.advance(30000);
        QCOMPARE(f.clock.time(), QStringLiteral("09:05"));
        QCOMPARE(f.signalsSeen(), 0);
        QCOMPARE(f.scheduler.pendingCount(), 1);
        f.scheduler.advance(3);
        QCOMPARE(f.clock.time(), QStringLiteral("09:06"));
        QCOMPARE(f.time.size(), 1);
    }

    void qmlReadsTheProcesssClock()
    {
        QmlHarness::Engine engine;
        QString error;
        // The unique_ptr owns the created object and is declared after the engine, so the object
        // is destroyed before the engine it runs in.
        std::unique_ptr<QObject> o(QmlHarness::create(engine, R"(
            import QtQml
            import Kelo.Desktop.Shell
            QtObject {
                readonly property string time: ShellClock.time
                readonly property string longDate: ShellClock.longDate
                readonly property string menuBarText: ShellClock.menuBarText
            })",
            QUrl(), {}, &error));
        // Shows the QML error as the failure message, for instance when the module cannot be
        // imported.
        QVERIFY2(o, qPrintable(error));
        // The same instance that the QML singleton reads. It runs on real time, so the texts are
        // compared with each other and not with fixed strings.
        ShellClock &shared = ShellClock::shared();
        QCOMPARE(o->property("time").toString(), shared.time());
        QCOMPARE(o->property("longDate").toString(), shared.longDate());
        QCOMPARE(o->property("menuBarText").toString(), shared.menuBarText());
        // Compared with the clock's own now() and not the system time, which may already be in the
        // next minute.
        QCOMPARE(shared.time(), ShellTime::timeText(shared.now()));
    }

    void aDestroyedClockLeavesNoWakeUp()
    {
        // Declared outside the inner block so that it outlives the clock and can still be asked
        // for its pending count.
        ManualScheduler scheduler;
        {
            ShellClock clock([&] { return at(2026, 12, 14, 9, 5).addMSecs(scheduler.now()); }, &scheduler);
            QCOMPARE(scheduler.pendingCount(), 1);
        }
        // A wake-up left behind would call into a destroyed clock when it came due.
        QCOMPARE(scheduler.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestShellClock)
#include "tst_ShellClock.moc"
