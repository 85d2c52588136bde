/*
 * Drives DynamicIslandView.qml in a window and checks its size, texts, clicks and frames as
 * notices, tracks and the pointer come and go. A test builds its own IslandFixture, may start a
 * track or set a mode, then calls load() and uses settlesAt() to wait for a size before it reads
 * or clicks further. Two kinds of time are at work: notices and bar ticks move only when the test
 * advances the manual clock, while size changes, bus replies and drawn frames are waited for in
 * the real event loop. The size of the body is the main sign of which form is on show.
 */
#include "BarClock.h"
#include "KeloSystem.h"
#include "MediaMonitor.h"
#include "PrivateBus.h"
#include "QmlHarness.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "ShellClock.h"
#include "TestHome.h"
#include "TestMprisPlayer.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// MPRIS players own a bus name that starts with org.mpris.MediaPlayer2, so the test player needs
// this prefix to count as one.
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.kelotest");

// The real island on a state hub and a media monitor of its own: the monitor asks a test player on a
// private bus, and every timer runs on the manual clock.
struct IslandFixture
{
    // Member order matters here: members are built from top to bottom and destroyed in reverse.
    // The manual clock comes first so that it is in place before anything that may start a timer,
    // and home precedes store because the settings path is built from it.
    ScopedManualClock clock;
    TestHome home;
    SettingsStore store { home.configHome() + QStringLiteral("/keloos/defaults.json") };
    KeloSystem system { store, nullptr };
    PrivateBus bus;
    // Both the player and the monitor are declared after the bus they connect to, so they are gone
    // before it is.
    std::unique_ptr<TestPlayer> player;
    std::unique_ptr<MediaMonitor> media;
    // A fixed moment, 14 December 2026 at 9:05, a Monday. The idle test relies on it for its date
    // text, and the single-digit hour and minute show that the time is padded to 09:05.
    ShellClock shellClock { [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5)); }, &clock.clock() };
    std::unique_ptr<QmlHarness::View> view;

    IslandFixture()
    {
        // Announcements from the monitor become ordinary notices on the fixture's own hub. The
        // lambda keeps this, which holds because system is declared before media and so outlives
        // it.
        media = std::make_unique<MediaMonitor>(std::make_unique<MprisPlayers>(bus.connect()),
            [this](const QString &t, const QString &m, const QString &s, const QColor &c) { system.post(t, m, s, c); });
    }
    // The QML was handed bare pointers to system, media and shellClock, so the window goes first.
    // Resetting it here keeps that true even if the members are reordered.
    ~IslandFixture() { view.reset(); }

    // Must succeed before root(), body(), named() or settlesAt() is used, since they all go
    // through view. It returns false on a QML error or when the window does not get exposed.
    bool load()
    {
        view = std::make_unique<QmlHarness::View>();
        // The island centred across a strip, as the desktop places it.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        // Large enough for the biggest sizes tested, 400 wide and 92 high, with room left over: a
        // centred body 400 wide spans x from 100 to 500, so the resting pointer at x = 5 does not
        // hover it.
        view->resize(600, 200);
        const QString error = view->load(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Desktop/Island/DynamicIslandView.qml")),
            { { QStringLiteral("system"), QVariant::fromValue(&system) },
                { QStringLiteral("media"), QVariant::fromValue(media.get()) },
                { QStringLiteral("clock"), QVariant::fromValue(&shellClock) } });
        if (!error.isEmpty() || !view->showExposed())
            return false;
        // The pointer starts away from the island, wherever the last test left it.
        QTest::mouseMove(view.get(), QPoint(5, 190));
        return true;
    }
    QQuickItem *root() const { return view->rootObject(); }
    QQuickItem *body() const { return root()->property("body").value<QQuickItem *>(); }
    QQuickItem *named(const QString &name) const { return QmlHarness::findNamed(root(), name); }
    QPoint centreOf(QQuickItem *item) const { return QmlHarness::centre(item); }
    // The body stands still at this size.
    bool settlesAt(double w, double h) const
    {
        // Both sides must match exactly at the same moment, so the sizes passed through during an
        // animation do not count. The wait runs the event loop for up to 5 s and leaves the manual
        // clock alone.
        const bool ok = QTest::qWaitFor([&] { return body()->width() == w && body()->height() == h; }, 5000);
        if (!ok)
            qWarning() << "island at" << body()->width() << body()->height() << "mode" << root()->property("mode");
        return ok;
    }
    // A playing (or paused) track from the test player, after one poll.
    bool startTrack(const QString &title, bool playing)
    {
        // The player's state is filled in before the poll, so the first answer already carries the
        // title, artist and status.
        player = std::make_unique<TestPlayer>(bus.connect(), kPlayer);
        player->title = title;
        player->artists = { QStringLiteral("Artiste") };
        player->status = playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
        if (!poll() || !media->hasNowPlaying())
            return false;
        // A track that starts playing is announced: let the announcement go by.
        while (system.hasActiveNotice())
            clock.advance(KeloSystem::kNoticeVisibleMs + KeloSystem::kNoticeGapMs);
        // No notice is active from here on, so the island opens on the track's own form and a
        // notice posted by a test is not mixed up with the announcement.
        return true;
    }
    bool poll()
    {
        // wait() counts only signals that arrive after it is called, so the end of the poll has to
        // come through the event loop. A poll already under way is waited for instead of starting
        // a second one.
        QSignalSpy polled(media.get(), &MediaMonitor::polled);
        if (!media->pollPending())
            media->poll();
        return polled.wait(5000);
    }
};
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which runs once per row and reads its values with QFETCH.
class TestDynamicIslandView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noticeShowsAtItsSizeAndLeavesAfterItsTime_data()
    {
        QTest::addColumn<bool>("track");
        // The compact width before the notice and again after it: 126 when idle, 230 with a track,
        // both 26 high.
        QTest::addColumn<double>("afterWidth");
        QTest::newRow("idle behind") << false << 126.0;
        QTest::newRow("a track behind") << true << 230.0;
    }
    void noticeShowsAtItsSizeAndLeavesAfterItsTime()
    {
        QFETCH(bool, track);
        QFETCH(double, afterWidth);
        IslandFixture f;
        QVERIFY(f.bus.isValid());
        if (track)
            QVERIFY(f.startTrack(QStringLiteral("Chanson"), true));
        QVERIFY(f.load());
        QVERIFY(f.settlesAt(afterWidth, 26));

        // The message carries a tag on purpose, as a rich text label would swallow it.
        f.system.post(QStringLiteral("Copie terminée"), QStringLiteral("<b>3</b> éléments"),
            QStringLiteral("doc.on.doc"), QColor(0x34, 0xC7, 0x59));
        QVERIFY(f.settlesAt(400, 66));
        QCOMPARE(f.root()->property("mode").toInt(), 4);
        QCOMPARE(f.named(QStringLiteral("noticeTitle"))->property("text").toString(), QStringLiteral("Copie terminée"));
        // Outside text stays text.
        QCOMPARE(f.named(QStringLiteral("noticeMessage"))->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(f.named(QStringLiteral("noticeMessage"))->property("maximumLineCount").toInt(), 2);

        // Real time spent waiting for the size does not use up the notice's time, so the limit can
        // be tested to the millisecond: still active at kNoticeVisibleMs - 1, gone one millisecond
        // later.
        f.clock.advance(KeloSystem::kNoticeVisibleMs - 1);
        QVERIFY(f.system.hasActiveNotice());
        f.clock.advance(1);
        QVERIFY(!f.system.hasActiveNotice());
        QVERIFY(f.settlesAt(afterWidth, 26));
    }

    void clickDismissesOnlyANotice_data()
    {
        QTest::addColumn<bool>("track");
        // The size reached once the notice is gone while the pointer is still over the island,
        // hence the expanded form and not the compact one.
        QTest::addColumn<double>("expandedWidth");
        QTest::addColumn<double>("expandedHeight");
        QTest::newRow("idle behind") << false << 300.0 << 52.0;
        QTest::newRow("a track behind") << true << 380.0 << 92.0;
    }
    void clickDismissesOnlyANotice()
    {
        QFETCH(bool, track);
        QFETCH(double, expandedWidth);
        QFETCH(double, expandedHeight);
        IslandFixture f;
        QVERIFY(f.bus.isValid());
        if (track)
            QVERIFY(f.startTrack(QStringLiteral("Chanson"), true));
        QVERIFY(f.load());
        f.system.post(QStringLiteral("Titre"), QStringLiteral("Message"), QStringLiteral("info"), Qt::blue);
        QVERIFY(f.settlesAt(400, 66));

        // The pointer over a notice changes nothing; a click dismisses it and the expanded form shows
        // under the pointer.
        const QPoint at = f.centreOf(f.body());
        QTest::mouseMove(f.view.get(), at);
        QVERIFY(f.settlesAt(400, 66));
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, at);
        // The clock has not moved since the post, so only the click can have ended the notice.
        QVERIFY(!f.system.hasActiveNotice());
        QVERIFY(f.settlesAt(expandedWidth, expandedHeight));

        // A click on the expanded form (away from the transport) does nothing.
        const int calls = f.player ? int(f.player->calls.size()) : 0;
        // The point (8, 8) is near the body's top left corner, in the body's own coordinates; the
        // mouse functions take window coordinates, so it is mapped first.
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, f.body()->mapToScene(QPointF(8, 8)).toPoint());
        QVERIFY(!f.system.hasActiveNotice());
        // Without a player both counts are 0, so in the idle row this passes trivially and the
        // size check below carries the test.
        QCOMPARE(f.player ? int(f.player->calls.size()) : 0, calls);
        QVERIFY(f.settlesAt(expandedWidth, expandedHeight));
    }

    void expandedTrackButtonsSendTheirCommands_data()
    {
        // button is the object name to click, method the name under which the player counts the
        // call it received.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("method");
        QTest::newRow("previous") << "islandPrevious"
                                  << "Previous";
        QTest::newRow("play or pause") << "islandPlayPause"
                                       << "PlayPause";
        QTest::newRow("next") << "islandNext"
                              << "Next";
    }
    void expandedTrackButtonsSendTheirCommands()
    {
        QFETCH(QString, button);
        QFETCH(QString, method);
        IslandFixture f;
        QVERIFY(f.bus.isValid());
        QVERIFY(f.startTrack(QStringLiteral("Une chanson au titre bien trop long pour tenir sur une ligne"), true));
        QVERIFY(f.load());
        QVERIFY(f.settlesAt(230, 26));
        QQuickItem *compactTitle = f.named(QStringLiteral("mediaTitle"));
        QVERIFY(compactTitle);
        // Truncated with a single line means the long title was cut to fit the 230 wide form, not
        // wrapped.
        QVERIFY(compactTitle->property("truncated").toBool());
        QCOMPARE(compactTitle->property("lineCount").toInt(), 1);

        // The buttons belong to the expanded form, so the pointer opens it first. The size must
        // settle before a button's centre is computed, or the click could land where the button no
        // longer is.
        QTest::mouseMove(f.view.get(), f.centreOf(f.body()));
        QVERIFY(f.settlesAt(380, 92));
        QCOMPARE(f.named(QStringLiteral("expandedArtist"))->property("text").toString(), QStringLiteral("Artiste"));
        // The symbol shows what a press would do, not the current state: pause while playing, and
        // play in the paused test.
        QCOMPARE(
            f.named(QStringLiteral("islandPlayPause"))->property("symbol").toString(), QStringLiteral("pause.fill"));

        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, f.centreOf(f.named(button)));
        // The command crosses the bus and arrives later, so the count is retried until it reaches
        // 1.
        QTRY_COMPARE(f.player->count(method), 1);
        // Only the command went out, nothing else was pressed.
        for (const QString &other : { QStringLiteral("Previous"), QStringLiteral("PlayPause"), QStringLiteral("Next") })
            if (other != method)
                QCOMPARE(f.player->count(other), 0);
        // The button took the press: the island's own click did not run and the track stays.
        QVERIFY(f.media->hasNowPlaying());
    }

    void pausedTrackShowsStillBarsAndPlay()
    {
        IslandFixture f;
        QVERIFY(f.bus.isValid());
        QVERIFY(f.startTrack(QStringLiteral("En pause"), false));
        QVERIFY(f.load());
        // A paused track still counts as now playing: the island keeps the 230 wide media form and
        // does not fall back to the 126 wide idle one.
        QVERIFY(f.settlesAt(230, 26));
        QQuickItem *bars = f.named(QStringLiteral("audioBars"));
        QVERIFY(bars);
        QVERIFY(!bars->property("ticking").toBool());
        const QList<QQuickItem *> each = QmlHarness::allNamed(bars, QStringLiteral("audioBar"));
        // Checked before the loop, which would pass without testing anything on an empty list.
        QCOMPARE(each.size(), 4);
        for (QQuickItem *bar : each)
            QCOMPARE(bar->property("level").toReal(), 0.25);
        QTest::mouseMove(f.view.get(), f.centreOf(f.body()));
        QVERIFY(f.settlesAt(380, 92));
        QCOMPARE(
            f.named(QStringLiteral("islandPlayPause"))->property("symbol").toString(), QStringLiteral("play.fill"));
    }

    void silentPlayerLosesItsTrack()
    {
        IslandFixture f;
        QVERIFY(f.bus.isValid());
        QVERIFY(f.startTrack(QStringLiteral("Chanson"), true));
        QVERIFY(f.load());
        QVERIFY(f.settlesAt(230, 26));
        f.player->hang = true;
        // Even with hang set, the poll has to finish within the 5 s of poll(); it then reports no
        // track, and the island returns to its idle size.
        QVERIFY(f.poll());
        QVERIFY(!f.media->hasNowPlaying());
        QVERIFY(f.settlesAt(126, 26));
    }

    void idleFormsShowTheBadgeAndTheClock_data()
    {
        QTest::addColumn<bool>("dnd");
        QTest::newRow("do-not-disturb off") << false;
        QTest::newRow("do-not-disturb on") << true;
    }
    void idleFormsShowTheBadgeAndTheClock()
    {
        QFETCH(bool, dnd);
        IslandFixture f;
        // Set before load(), so the badge is right from the first frame and not only after a
        // change.
        f.system.setDoNotDisturb(dnd);
        QVERIFY(f.load());
        QVERIFY(f.settlesAt(126, 26));
        QCOMPARE(f.named(QStringLiteral("islandMoon"))->isVisible(), dnd);
        QTest::mouseMove(f.view.get(), f.centreOf(f.body()));
        QVERIFY(f.settlesAt(300, 52));
        QCOMPARE(
            f.named(QStringLiteral("islandDate"))->property("text").toString(), QStringLiteral("Lundi 14 Décembre"));
        QQuickItem *time = f.named(QStringLiteral("islandTime"));
        QCOMPARE(time->property("text").toString(), QStringLiteral("09:05"));
        // The text face beside the date, not a monospaced one.
        QCOMPARE(time->property("font").value<QFont>().family(), QStringLiteral("Inter"));
        // The compact badge, and with it the moon, has faded out of the expanded form.
        QTRY_VERIFY(!f.named(QStringLiteral("idleForm"))->isVisible());
    }

    // Frames: still bars and an idle island draw nothing of their own; moving bars tick at most 30
    // times a second of the clock, and each tick is drawn.
    void barsTickOnlyWhilePlaying_data()
    {
        QTest::addColumn<int>("track"); // 0 none, 1 paused, 2 playing
        // Bounds on the ticks in the 2000 ms run below: 30 a second gives 60 at most, and 58
        // leaves room for two fewer.
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("atMost");
        QTest::newRow("idle") << 0 << 0 << 0;
        QTest::newRow("paused") << 1 << 0 << 0;
        QTest::newRow("playing") << 2 << 58 << 60;
    }
    void barsTickOnlyWhilePlaying()
    {
        QFETCH(int, track);
        QFETCH(int, atLeast);
        QFETCH(int, atMost);
        IslandFixture f;
        QVERIFY(f.bus.isValid());
        if (track)
            QVERIFY(f.startTrack(QStringLiteral("Chanson"), track == 2));
        QVERIFY(f.load());
        QVERIFY(f.settlesAt(track ? 230 : 126, 26));
        QQuickItem *form = f.named(track ? QStringLiteral("mediaForm") : QStringLiteral("idleForm"));
        // A form still fading in would draw frames of its own and spoil the count, so full opacity
        // is awaited first.
        QTRY_COMPARE(form->opacity(), 1.0);
        QQuickItem *bars = f.named(QStringLiteral("audioBars"));
        // The bars exist only with a track, so in the idle row both bars and ticks stay null and
        // the later steps test for that.
        QCOMPARE(bars != nullptr, track != 0);
        if (bars)
            QCOMPARE(bars->property("ticking").toBool(), track == 2);
        std::unique_ptr<QSignalSpy> ticks;
        if (bars)
            ticks = std::make_unique<QSignalSpy>(bars->findChild<BarClock *>(), &BarClock::secondsChanged);
        // Let the first frames after the load go by.
        QSignalSpy first(f.view.get(), &QQuickWindow::frameSwapped);
        f.view->update();
        QVERIFY(first.wait(5000));

        // Created only after the first frame has been swapped, so its count starts at 0 for the
        // measured stretch.
        QSignalSpy frames(f.view.get(), &QQuickWindow::frameSwapped);
        int drawn = 0;
        // Steps of 10 ms are shorter than the gap between two ticks, about 33 ms, so ticks are met
        // one at a time. The first tick makes 1 > 0 true, waits for a frame and sets drawn to 1;
        // the block is then skipped until the second tick. Without the wait, Qt Quick could merge
        // several update requests into one frame and the frame count would fall behind the ticks.
        for (int ms = 0; ms < 2000; ms += 10) {
            f.clock.advance(10);
            if (ticks && ticks->count() > drawn) {
                // A tick asks for a frame: wait for it.
                QVERIFY(frames.count() > drawn || frames.wait(2000));
                drawn = int(frames.count());
            }
        }
        const int tickCount = ticks ? int(ticks->count()) : 0;
        QVERIFY2(tickCount >= atLeast && tickCount <= atMost, qPrintable(QString::number(tickCount)));
        // The bounds above already show that no tick came; this part shows that nothing else asked
        // for a redraw either.
        if (track != 2) {
            // A frame asked for now is the only one: nothing else was waiting to be drawn.
            f.view->update();
            QVERIFY(frames.wait(5000));
            QCOMPARE(frames.count(), 1);
        } else {
            // Each tick was given its frame in the loop, so the lower bound for ticks holds for
            // frames too. There is no upper bound, as other redraws are not excluded here.
            QVERIFY(frames.count() >= atLeast);
        }
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc code has to be included after it,
// or the test would not link.
QTEST_MAIN(TestDynamicIslandView)
#include "tst_DynamicIslandView.moc"
