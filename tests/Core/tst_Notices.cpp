#include "KeloSystem.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QSignalSpy>
#include <QTest>

// Notice timing on the manual clock: times are in ms from the first post.
class TestNotices : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        TestHome home;
        SettingsStore store { home.configHome() + QStringLiteral("/keloos/defaults.json") };
        KeloSystem system { store, nullptr };
        ScopedManualClock clock;

        QString shownTitle() const { return system.activeNotice() ? system.activeNotice()->title : QString(); }
        void post(const QString &title, const QString &symbol = QStringLiteral("wifi"))
        {
            system.post(title, QStringLiteral("message"), symbol, Qt::green);
        }
        // The title on screen at each of the given times on the clock.
        QStringList timeline(const QList<int> &times)
        {
            QStringList seen;
            for (int t : times) {
                clock.advance(int(t - clock.clock().now()));
                seen << shownTitle();
            }
            return seen;
        }
    };

private Q_SLOTS:
    void oneNoticeHidesAfterItsTime()
    {
        Fixture f;
        f.post("A");
        QCOMPARE(f.shownTitle(), QStringLiteral("A"));
        QCOMPARE(f.system.transaction(), Transaction::spring(0.45, 0.72));
        QCOMPARE(f.timeline({ 3799, 3800 }), QStringList({ "A", "" }));
        QCOMPARE(f.system.transaction(), Transaction::spring(0.45, 0.8));
    }

    void queuedNoticesFollowEachOther()
    {
        Fixture f;
        f.post("A");
        f.post("B");
        f.post("C");
        // A until 3.8 s; B from 4.25 s to 8.05 s; C from 8.5 s.
        QCOMPARE(f.timeline({ 3799, 3800, 4249, 4250, 8049, 8050, 8499, 8500, 12299, 12300 }),
            QStringList({ "A", "", "", "B", "B", "", "", "C", "C", "" }));
    }

    void dismissShowsTheNextAfterAPause()
    {
        Fixture f;
        f.post("A");
        f.post("B");
        f.clock.advance(1000);
        f.system.dismissNotice();
        QCOMPARE(f.shownTitle(), QString());
        QCOMPARE(f.system.transaction(), Transaction::spring(0.4, 0.8));
        // B arrives 0.4 s later and keeps its own 3.8 s, untouched by A's old timer at 3.8 s.
        QCOMPARE(f.timeline({ 1399, 1400, 3800, 5199, 5200 }), QStringList({ "", "B", "B", "B", "" }));
    }

    void dismissWithNothingChangesNothing()
    {
        Fixture f;
        QSignalSpy spy(&f.system, &KeloSystem::activeNoticeChanged);
        f.system.dismissNotice();
        QCOMPARE(spy.count(), 0);
    }

    void doNotDisturbDiscardsAllButItsOwnNotice()
    {
        Fixture f;
        f.post("queued before"); // shown
        f.post("waiting"); // queued before do-not-disturb
        f.system.setDoNotDisturb(true);
        f.post("dropped", "wifi");
        f.post("moon", "moon.fill");
        f.post("almost moon", "moon.fill ");
        QCOMPARE(f.system.queuedNoticeCount(), 2);
        QCOMPARE(f.timeline({ 0, 4250, 8500, 12750 }), QStringList({ "queued before", "waiting", "moon", "" }));
    }

    void identicalNoticesAreBothShown()
    {
        Fixture f;
        f.post("Same");
        const QUuid first = f.system.activeNotice()->id;
        f.post("Same");
        f.clock.advance(4250);
        QCOMPARE(f.shownTitle(), QStringLiteral("Same"));
        QVERIFY(f.system.activeNotice()->id != first);
    }

    // A notice posted in the pause after a hide, while another waits, waits its turn instead of
    // flashing up and being replaced.
    void postDuringThePauseWaitsItsTurn()
    {
        Fixture f;
        f.post("A");
        f.post("B");
        f.clock.advance(4000); // A hid at 3.8 s, B comes at 4.25 s
        f.post("C");
        QCOMPARE(f.shownTitle(), QString());
        QCOMPARE(f.timeline({ 4000, 4250, 8049, 8500, 12299, 12300 }), QStringList({ "", "B", "B", "C", "C", "" }));
    }

    void postDuringThePauseAfterADismiss()
    {
        Fixture f;
        f.post("A");
        f.post("B");
        f.system.dismissNotice();
        f.clock.advance(100);
        f.post("C");
        f.system.dismissNotice(); // nothing on screen: B is already on its way
        QCOMPARE(f.timeline({ 100, 400, 4199, 4200, 4650 }), QStringList({ "", "B", "B", "", "C" }));
    }

    void postWithEmptyQueueAfterAHideShowsAtOnce()
    {
        Fixture f;
        f.post("A");
        f.clock.advance(3900);
        f.post("B");
        QCOMPARE(f.shownTitle(), QStringLiteral("B"));
    }

    // Before the desktop is first drawn nothing can be seen: the notice waits on the island, and its
    // 3.8 s start when the desktop shows; the notices behind it follow as usual.
    void aNoticeTimeStartsWhenTheDesktopShows()
    {
        Fixture f;
        f.system.setDesktopShown(false);
        f.post("A");
        f.post("B");
        QCOMPARE(f.timeline({ 3800, 9000 }), QStringList({ "A", "A" }));
        f.system.setDesktopShown(true);
        QCOMPARE(f.timeline({ 12799, 12800, 13249, 13250, 17049, 17050 }),
            QStringList({ "A", "", "", "B", "B", "" }));
    }

    // A notice that follows a dismiss while the desktop is still not drawn waits as well.
    void aNoticeAfterADismissWaitsForTheDesktop()
    {
        Fixture f;
        f.system.setDesktopShown(false);
        f.post("A");
        f.post("B");
        f.system.dismissNotice();
        QCOMPARE(f.timeline({ 400, 6000 }), QStringList({ "B", "B" }));
        f.system.setDesktopShown(true);
        f.system.setDesktopShown(true); // told twice: one time only
        QCOMPARE(f.timeline({ 9799, 9800 }), QStringList({ "B", "" }));
    }
};

QTEST_GUILESS_MAIN(TestNotices)
#include "tst_Notices.moc"
