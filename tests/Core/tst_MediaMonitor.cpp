/*
 * Tests how one media track is picked among several players, first as plain rules on hand-made
 * answers, then through a live monitor with fake players on a private D-Bus. In the live tests,
 * data goes from a TestPlayer's fields through its GetAll reply into nowPlaying() and the
 * fixture's list of notices. Ticks come from a manual clock while replies are real bus traffic, so
 * a test moves the clock and then waits for polled(). A player's fields have to be set before the
 * poll that should see them.
 */
#include "MediaMonitor.h"
#include "PrivateBus.h"
#include "Scheduler.h"
#include "TestMprisPlayer.h"

#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTest>

namespace {
// MediaRules::order() ranks these two ahead of other players, Rhythmbox first, so a test uses this
// name for the player that would win if its answer counted.
const QString kRhythmbox = QStringLiteral("org.mpris.MediaPlayer2.rhythmbox");
const QString kSpotify = QStringLiteral("org.mpris.MediaPlayer2.spotify");

// Builds the answer of a player that did reply; an empty title stands for a player that names no
// track.
PlayerAnswer answer(const QString &bus, const QString &status, const QString &title)
{
    PlayerAnswer a;
    a.busName = bus;
    a.answered = true;
    a.status = status;
    a.title = title;
    return a;
}

// Members are destroyed in reverse order, so the monitor goes first, while the bus and the notices
// list its callback writes to still exist. The callback holds a pointer to this fixture, which
// therefore must not move.
struct Fixture
{
    PrivateBus bus;
    QList<PostedNotice> notices;
    std::unique_ptr<MediaMonitor> monitor;
    Fixture()
    {
        monitor = std::make_unique<MediaMonitor>(std::make_unique<MprisPlayers>(bus.connect()),
            [this](const QString &t, const QString &m, const QString &s, const QColor &c) {
                notices.append({ t, m, s, c });
            });
    }
    // Runs one poll to its end (the replies are real bus traffic).
    bool pollNow(ScopedManualClock &clock, int ms = MediaMonitor::kPollMs)
    {
        // The spy has to exist before the clock moves. If the poll ends inside advance(), count()
        // is already 1 and wait() would look in vain for a second signal; otherwise wait() runs
        // the event loop for up to 5 s of real time.
        QSignalSpy polled(monitor.get(), &MediaMonitor::polled);
        clock.advance(ms);
        return polled.count() > 0 || polled.wait(5000);
    }
};
} // namespace

// Lets a test column hold the list. The macro specialises a Qt template, so it stands at global
// scope, between the two anonymous namespaces.
Q_DECLARE_METATYPE(QList<PlayerAnswer>)

using StringMap = QMap<QString, QString>;
using IntKeyedMap = QMap<int, QDBusVariant>;
// The aliases are needed because the comma in QMap<QString, QString> would split the macro's
// argument in two.
Q_DECLARE_METATYPE(StringMap)
Q_DECLARE_METATYPE(IntKeyedMap)

namespace {
// The first three shapes spoil only the Metadata value inside an otherwise normal reply; the last
// three replace the whole GetAll body. MPRIS expects a map of string to variant in both places.
enum class Shape { MetadataStrings, MetadataIntKeys, MetadataString, GetAllStrings, GetAllIntKeys, GetAllList };

// One malformed answer to GetAll: the player plays, but says it in a shape MPRIS does not have.
void makeMalformed(TestPlayer &player, Shape shape)
{
    // QtDBus cannot marshal these maps until they are registered. Registering again for each row
    // does no harm.
    qDBusRegisterMetaType<StringMap>();
    qDBusRegisterMetaType<IntKeyedMap>();
    const StringMap strings { { QStringLiteral("xesam:title"), QStringLiteral("Forged") } };
    const IntKeyedMap intKeys { { 1, QDBusVariant(QStringLiteral("Forged")) } };
    // Status and title describe a track that would be chosen, so only the shape of the reply can
    // be the reason for finding none.
    player.status = QStringLiteral("Playing");
    player.title = QStringLiteral("Forged");
    switch (shape) {
    case Shape::MetadataStrings: player.metadata = QVariant::fromValue(strings); break;
    case Shape::MetadataIntKeys: player.metadata = QVariant::fromValue(intKeys); break;
    case Shape::MetadataString: player.metadata = QStringLiteral("xesam:title=Forged"); break;
    case Shape::GetAllStrings:
        // The key and the value are right; only the value type is wrong, a bare string where a
        // variant belongs.
        player.getAllBody
            = QVariant::fromValue(StringMap { { QStringLiteral("PlaybackStatus"), QStringLiteral("Playing") } });
        break;
    case Shape::GetAllIntKeys: player.getAllBody = QVariant::fromValue(intKeys); break;
    case Shape::GetAllList: player.getAllBody = QStringList { QStringLiteral("Playing") }; break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Shape)

class tst_MediaMonitor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a _data slot first, then the slot of the same name once for each row.
    void choose_data();
    void choose();
    void orderPutsPreferredFirstAndSkipsDenied();
    void decide_data();
    void decide();

    void followsPlayersOnTheBus();
    void slowStoppedAndRefusingPlayers();
    void sendWithoutTrackDoesNothing();
    void malformedPlayerIsNoTrack_data();
    void malformedPlayerIsNoTrack();
};

void tst_MediaMonitor::choose_data()
{
    // The lists stand in order of preference, as order() would give them. A playing player beats a
    // paused one, and position settles a tie.
    QTest::addColumn<QList<PlayerAnswer>>("answers");
    QTest::addColumn<QString>("chosen"); // bus name, empty for none
    // Playing outranks position: the second player wins because the first is only paused.
    QTest::newRow("paused then playing") << QList { answer(kRhythmbox, "Paused", "A"),
        answer(kSpotify, "Playing", "B") }
                                         << kSpotify;
    QTest::newRow("both playing") << QList { answer(kRhythmbox, "Playing", "A"), answer(kSpotify, "Playing", "B") }
                                  << kRhythmbox;
    QTest::newRow("both paused") << QList { answer(kRhythmbox, "Paused", "A"), answer(kSpotify, "Paused", "B") }
                                 << kRhythmbox;
    QTest::newRow("stopped is no track") << QList { answer(kRhythmbox, "Stopped", "A"),
        answer(kSpotify, "Paused", "B") } << kSpotify;
    // An empty title rules a player out even while it plays, so the paused Spotify is chosen.
    QTest::newRow("no title is no track")
        << QList { answer(kRhythmbox, "Playing", ""), answer(kSpotify, "Paused", "B") } << kSpotify;
    QTest::newRow("none") << QList<PlayerAnswer> {} << QString();
}

void tst_MediaMonitor::choose()
{
    QFETCH(QList<PlayerAnswer>, answers);
    QFETCH(QString, chosen);
    const auto got = MediaRules::choose(answers);
    // No choice becomes an empty string, which matches the "none" row.
    QCOMPARE(got ? got->busName : QString(), chosen);
}

void tst_MediaMonitor::orderPutsPreferredFirstAndSkipsDenied()
{
    // The input order differs from the expected one on purpose, so a function that returned its
    // input would fail.
    const QStringList running { QStringLiteral("org.mpris.MediaPlayer2.vlc"), kSpotify,
        QStringLiteral("org.mpris.MediaPlayer2.firefox.instance_1"), kRhythmbox };
    // After the two preferred names the rest come out alphabetically: firefox before vlc, though
    // vlc was given first.
    QCOMPARE(MediaRules::order(running, {}),
        (QStringList { kRhythmbox, kSpotify, QStringLiteral("org.mpris.MediaPlayer2.firefox.instance_1"),
            QStringLiteral("org.mpris.MediaPlayer2.vlc") }));
    // Being preferred does not help a denied player: Rhythmbox is dropped and Spotify moves up to
    // first place.
    QCOMPARE(MediaRules::order(running, { kRhythmbox, QStringLiteral("org.mpris.MediaPlayer2.vlc") }),
        (QStringList { kSpotify, QStringLiteral("org.mpris.MediaPlayer2.firefox.instance_1") }));
}

void tst_MediaMonitor::decide_data()
{
    QTest::addColumn<std::optional<NowPlaying>>("published");
    QTest::addColumn<std::optional<NowPlaying>>("chosen");
    QTest::addColumn<bool>("publish");
    QTest::addColumn<bool>("notify");
    // The fields are title, artist, application name, bus name and playing state. The other values
    // are copies with a single field changed, so each row tests one difference.
    const NowPlaying playingA { "A", "X", "Musique", kRhythmbox, true };
    NowPlaying pausedA = playingA;
    pausedA.isPlaying = false;
    NowPlaying otherArtist = playingA;
    otherArtist.artist = "Y";
    NowPlaying playingB = playingA;
    playingB.title = "B";
    // A typed empty optional, because the type of the value put in a row must match its column
    // exactly; std::nullopt would not.
    const std::optional<NowPlaying> none;
    // The rule behind these rows: publish on any difference, and notify only when the new track is
    // playing and its title differs from the published one.
    QTest::newRow("same track") << std::optional(playingA) << std::optional(playingA) << false << false;
    QTest::newRow("new playing track") << none << std::optional(playingA) << true << true;
    QTest::newRow("first seen paused") << none << std::optional(pausedA) << true << false;
    // Together with the row above, this means a track first seen paused gets no notice when it
    // starts: title "A" is already published.
    QTest::newRow("paused to playing, same title")
        << std::optional(pausedA) << std::optional(playingA) << true << false;
    QTest::newRow("artist changes, title kept")
        << std::optional(playingA) << std::optional(otherArtist) << true << false;
    QTest::newRow("next track") << std::optional(playingA) << std::optional(playingB) << true << true;
    QTest::newRow("player quits") << std::optional(playingA) << none << true << false;
}

void tst_MediaMonitor::decide()
{
    QFETCH(std::optional<NowPlaying>, published);
    QFETCH(std::optional<NowPlaying>, chosen);
    QFETCH(bool, publish);
    QFETCH(bool, notify);
    const auto d = MediaRules::decide(published, chosen);
    QCOMPARE(d.publish, publish);
    QCOMPARE(d.notify, notify);
}

void tst_MediaMonitor::followsPlayersOnTheBus()
{
    ScopedManualClock clock;
    Fixture f;
    QVERIFY(f.bus.isValid());
    // The preferred player starts out paused, so Spotify, left at TestPlayer's default status,
    // should win the first poll by playing.
    TestPlayer music(f.bus.connect(), kRhythmbox);
    music.status = QStringLiteral("Paused");
    music.title = QStringLiteral("Clair de lune");
    music.artists = { QStringLiteral("Debussy") };
    TestPlayer spotify(f.bus.connect(), kSpotify);
    // Structured fields: a separator-looking title stays whole, artists are joined.
    spotify.title = QStringLiteral("A ||| B");
    spotify.artists = { QStringLiteral("Alpha"), QStringLiteral("Beta") };

    std::optional<Transaction> carried;
    // The transaction is read inside the slot, which proves it is already set when
    // nowPlayingChanged is emitted.
    connect(f.monitor.get(), &MediaMonitor::nowPlayingChanged, this, [&] { carried = f.monitor->transaction(); });
    QSignalSpy polled(f.monitor.get(), &MediaMonitor::polled);
    // start() polls at once, without a tick of the clock, so the spy and the connection above must
    // already be in place.
    f.monitor->start();
    QVERIFY(polled.wait(5000));
    QVERIFY(f.monitor->hasNowPlaying());
    const NowPlaying first = *f.monitor->nowPlaying();
    QCOMPARE(first.busName, kSpotify);
    QCOMPARE(first.title, QStringLiteral("A ||| B"));
    QCOMPARE(first.artist, QStringLiteral("Alpha, Beta"));
    QCOMPARE(first.appName, QStringLiteral("Spotify"));
    QVERIFY(first.isPlaying);
    QCOMPARE(carried, std::optional(Transaction::spring(0.45, 0.75)));
    QCOMPARE(f.notices.size(), 1);
    QCOMPARE(f.notices[0].title, QStringLiteral("A ||| B"));
    QCOMPARE(f.notices[0].message, QStringLiteral("Alpha, Beta"));
    QCOMPARE(f.notices[0].symbol, QStringLiteral("music.note"));

    // The same track on the next tick: nothing.
    QSignalSpy changed(f.monitor.get(), &MediaMonitor::nowPlayingChanged);
    QVERIFY(f.pollNow(clock));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.notices.size(), 1);

    // The preferred player starts playing: it wins, under its own name, with one notice.
    music.status = QStringLiteral("Playing");
    // Both players now play, so preference decides. The title differs from the published one,
    // hence the second notice.
    QVERIFY(f.pollNow(clock));
    QCOMPARE(f.monitor->nowPlaying()->busName, kRhythmbox);
    QCOMPARE(f.monitor->nowPlaying()->appName, QStringLiteral("Musique"));
    QCOMPARE(f.notices.size(), 2);
    QCOMPARE(f.notices[1].title, QStringLiteral("Clair de lune"));

    // A command goes to that player, and the track is asked again 0.35 s later.
    f.monitor->send(QStringLiteral("next track"));
    f.monitor->send(QStringLiteral("stop")); // not a command of ours
    // The call crosses the bus asynchronously, so the count is retried rather than read once.
    QTRY_COMPARE(music.count(QStringLiteral("Next")), 1);
    QCOMPARE(spotify.count(QStringLiteral("Next")), 0);
    music.title = QStringLiteral("Rêverie");
    // The clock moves by kAfterCommandMs instead of kPollMs, to reach the extra poll that send()
    // asks for.
    QVERIFY(f.pollNow(clock, MediaMonitor::kAfterCommandMs));
    QCOMPARE(f.monitor->nowPlaying()->title, QStringLiteral("Rêverie"));
    f.monitor->send(QStringLiteral("playpause"));
    f.monitor->send(QStringLiteral("previous track"));
    QTRY_COMPARE(music.count(QStringLiteral("PlayPause")), 1);
    QTRY_COMPARE(music.count(QStringLiteral("Previous")), 1);
    // The two later commands have arrived by now, and D-Bus keeps the order of messages on a
    // connection, so a forwarded stop would already be in the list.
    QCOMPARE(music.calls.filter(QStringLiteral("stop"), Qt::CaseInsensitive), QStringList {});

    // Both players quit: the track goes, silently.
    music.quit();
    spotify.quit();
    // Counted here rather than written as a number, because the title change after "next track"
    // may have added a notice.
    const int before = int(f.notices.size());
    QVERIFY(f.pollNow(clock));
    QVERIFY(!f.monitor->hasNowPlaying());
    QCOMPARE(f.notices.size(), before);
}

// One poll meets four kinds of player: stopped, refusing, silent and paused. The paused one has to
// come through in spite of the other three.
void tst_MediaMonitor::slowStoppedAndRefusingPlayers()
{
    ScopedManualClock clock;
    Fixture f;
    QVERIFY(f.bus.isValid());
    TestPlayer stopped(f.bus.connect(), kRhythmbox);
    stopped.status = QStringLiteral("Stopped");
    stopped.title = QStringLiteral("Old");
    TestPlayer refusing(f.bus.connect(), QStringLiteral("org.mpris.MediaPlayer2.locked"));
    refusing.refuse = true;
    TestPlayer hung(f.bus.connect(), QStringLiteral("org.mpris.MediaPlayer2.hung"));
    hung.hang = true;
    TestPlayer other(f.bus.connect(), QStringLiteral("org.mpris.MediaPlayer2.vlc"));
    other.status = QStringLiteral("Paused");
    other.title = QStringLiteral("Film");
    other.identity = QStringLiteral("VLC media player");

    QSignalSpy polled(f.monitor.get(), &MediaMonitor::polled);
    f.monitor->start();
    // Waits until the request has reached the silent player, so the poll is certainly open when
    // the ticks come.
    QTRY_COMPARE(hung.count(QStringLiteral("GetAll")), 1);
    // While the silent player keeps the poll open, ticks do not stack more polls on it.
    QVERIFY(f.monitor->pollPending());
    clock.advance(MediaMonitor::kPollMs);
    clock.advance(MediaMonitor::kPollMs);
    // The reply timeout runs in real time, so the manual clock cannot speed it up.
    QVERIFY(polled.wait(5000)); // the silent player's reply times out
    // With stacked polls the count would be 3: one from start() and one for each tick.
    QCOMPARE(hung.count(QStringLiteral("GetAll")), 1);
    QCOMPARE(f.monitor->nowPlaying()->busName, QStringLiteral("org.mpris.MediaPlayer2.vlc"));
    // This player shows the identity it reports itself, unlike Rhythmbox, which appears as
    // "Musique".
    QCOMPARE(f.monitor->nowPlaying()->appName, QStringLiteral("VLC media player"));
    QVERIFY(!f.monitor->nowPlaying()->isPlaying);
    QVERIFY(f.notices.isEmpty()); // first seen paused

    // A player that refused us is never asked again.
    QVERIFY(f.monitor->denied().contains(QStringLiteral("org.mpris.MediaPlayer2.locked")));
    // The player answers from now on, so the next poll does not have to sit through the timeout.
    hung.hang = false;
    QVERIFY(f.pollNow(clock));
    QCOMPARE(refusing.count(QStringLiteral("GetAll")), 1);
    // A stopped player is asked in both polls, since it may start again; only the refusal ends the
    // asking.
    QCOMPARE(stopped.count(QStringLiteral("GetAll")), 2);
}

void tst_MediaMonitor::sendWithoutTrackDoesNothing()
{
    ScopedManualClock clock;
    Fixture f;
    QVERIFY(f.bus.isValid());
    TestPlayer stopped(f.bus.connect(), kRhythmbox);
    stopped.status = QStringLiteral("Stopped");
    QSignalSpy polled(f.monitor.get(), &MediaMonitor::polled);
    f.monitor->start();
    QVERIFY(polled.wait(5000));
    QVERIFY(!f.monitor->hasNowPlaying());
    // Compared with the count after send(), this shows that a command without a track schedules
    // nothing.
    const int pending = clock.clock().pendingCount();
    f.monitor->send(QStringLiteral("playpause"));
    QCOMPARE(clock.clock().pendingCount(), pending); // no later poll
    // One more poll reaches the player after anything sent before it on the same connection.
    QVERIFY(f.pollNow(clock));
    QCOMPARE(stopped.count(QStringLiteral("GetAll")), 2);
    QCOMPARE(stopped.count(QStringLiteral("PlayPause")), 0);
}

void tst_MediaMonitor::malformedPlayerIsNoTrack_data()
{
    // Row names give the D-Bus signature that is sent in place of a{sv}.
    QTest::addColumn<Shape>("shape");
    QTest::newRow("Metadata a{ss}") << Shape::MetadataStrings;
    QTest::newRow("Metadata a{iv}") << Shape::MetadataIntKeys;
    QTest::newRow("Metadata a string") << Shape::MetadataString;
    QTest::newRow("GetAll a{ss}") << Shape::GetAllStrings;
    QTest::newRow("GetAll a{iv}") << Shape::GetAllIntKeys;
    QTest::newRow("GetAll as") << Shape::GetAllList;
}

void tst_MediaMonitor::malformedPlayerIsNoTrack()
{
    QFETCH(Shape, shape);
    ScopedManualClock clock;
    Fixture f;
    QVERIFY(f.bus.isValid());
    TestPlayer forged(f.bus.connect(), kRhythmbox);
    makeMalformed(forged, shape);
    QSignalSpy polled(f.monitor.get(), &MediaMonitor::polled);
    f.monitor->start();
    QVERIFY(polled.wait(5000));
    // Shows that the player was asked, so the missing track comes from its answer and not from its
    // being overlooked.
    QCOMPARE(forged.count(QStringLiteral("GetAll")), 1);
    QVERIFY(!f.monitor->hasNowPlaying());

    // A well-formed player next to it still shows, and the broken one is still asked.
    TestPlayer good(f.bus.connect(), QStringLiteral("org.mpris.MediaPlayer2.vlc"));
    good.status = QStringLiteral("Paused");
    good.title = QStringLiteral("Film");
    QVERIFY(f.pollNow(clock));
    QVERIFY(f.monitor->hasNowPlaying());
    QCOMPARE(f.monitor->nowPlaying()->busName, QStringLiteral("org.mpris.MediaPlayer2.vlc"));
    QCOMPARE(f.monitor->nowPlaying()->title, QStringLiteral("Film"));
    // Unlike a refusal, a malformed answer does not put the player on the denied list.
    QCOMPARE(forged.count(QStringLiteral("GetAll")), 2);
    QVERIFY(f.notices.isEmpty());
}

// Creates a QCoreApplication, whose event loop the bus traffic and signal waits need, without
// requiring a display.
QTEST_GUILESS_MAIN(tst_MediaMonitor)
#include "tst_MediaMonitor.moc"
