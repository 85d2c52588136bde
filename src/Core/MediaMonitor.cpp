/*
 * Polls the host's media players, reduces their answers to one track and publishes it, with a
 * notice when a new title starts to play. The MediaRules functions make the choices from their
 * arguments alone, while MediaMonitor keeps the state between polls. A poll lists the players,
 * queries them in the order the rules give, and hands the chosen track to apply(), which compares
 * it with the one published. Commands go the other way, to the player of the published track.
 */
#include "MediaMonitor.h"

#include "KeloSystem.h"
#include "Scheduler.h"
#include "SystemColors.h"

#include <QDBusConnection>
#include <QJSEngine>
#include <algorithm>

namespace MediaRules {

const QList<Player> &preferred()
{
    static const QList<Player> players = {
        { QStringLiteral("org.mpris.MediaPlayer2.rhythmbox"), QStringLiteral("Musique") },
        { QStringLiteral("org.mpris.MediaPlayer2.spotify"), QStringLiteral("Spotify") },
    };
    return players;
}

// The result also ranks the answers, since choose() favours earlier ones. Sorting the others keeps
// that rank the same from poll to poll, however the running names arrive.
QStringList order(const QStringList &running, const QSet<QString> &denied)
{
    QStringList out;
    for (const Player &p : preferred()) {
        if (running.contains(p.busName) && !denied.contains(p.busName))
            out << p.busName;
    }
    QStringList others;
    for (const QString &name : running) {
        if (!out.contains(name) && !denied.contains(name)
            && std::none_of(preferred().begin(), preferred().end(), [&](const Player &p) { return p.busName == name; }))
            others << name;
    }
    others.sort();
    others.removeDuplicates();
    return out + others;
}

std::optional<NowPlaying> track(const PlayerAnswer &a)
{
    if (!a.answered || a.title.isEmpty())
        return std::nullopt;
    const bool playing = a.status == QLatin1String("Playing");
    if (!playing && a.status != QLatin1String("Paused"))
        return std::nullopt;
    NowPlaying t;
    t.title = a.title;
    t.artist = a.artist;
    t.busName = a.busName;
    t.isPlaying = playing;
    const auto it
        = std::find_if(preferred().begin(), preferred().end(), [&](const Player &p) { return p.busName == a.busName; });
    // The table's name wins over the player's own identity. With neither, the fourth dotted part
    // of the bus name serves: org.mpris.MediaPlayer2.vlc.instance7 gives vlc.
    if (it != preferred().end())
        t.appName = it->name;
    else if (!a.identity.isEmpty())
        t.appName = a.identity;
    else
        t.appName = a.busName.section(QLatin1Char('.'), 3, 3);
    return t;
}

std::optional<NowPlaying> choose(const QList<PlayerAnswer> &answers)
{
    std::optional<NowPlaying> chosen;
    for (const PlayerAnswer &a : answers) {
        const auto t = track(a);
        // Paused A, playing B, playing C gives B: only a playing track replaces a paused one, and
        // nothing replaces a playing one.
        if (t && (!chosen || (t->isPlaying && !chosen->isPlaying)))
            chosen = t;
    }
    return chosen;
}

Decision decide(const std::optional<NowPlaying> &published, const std::optional<NowPlaying> &chosen)
{
    if (published == chosen)
        return {};
    // Pausing or resuming changes isPlaying but not the title, so it is published without a
    // notice.
    const bool titleDiffers = !published || !chosen || published->title != chosen->title;
    return { true, chosen && chosen->isPlaying && titleDiffers };
}

QString method(const QString &command)
{
    if (command == QLatin1String("playpause"))
        return QStringLiteral("PlayPause");
    if (command == QLatin1String("next track"))
        return QStringLiteral("Next");
    if (command == QLatin1String("previous track"))
        return QStringLiteral("Previous");
    return {};
}

} // namespace MediaRules

MediaMonitor::MediaMonitor(std::unique_ptr<MediaPlayers> players, Notify notify, QObject *parent)
    : QObject(parent)
    , m_players(std::move(players))
    , m_notify(std::move(notify))
{
    if (!m_players)
        m_players = std::make_unique<MprisPlayers>(QDBusConnection::sessionBus());
}

MediaMonitor &MediaMonitor::shared()
{
    static auto *instance = new MediaMonitor(nullptr);
    return *instance;
}

MediaMonitor *MediaMonitor::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the shared instance and delete it on its own
    // destruction.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

void MediaMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    poll();
    Scheduler::instance().every(kPollMs, this, [this] { poll(); });
}

void MediaMonitor::poll()
{
    // A player that is slow to answer must not pile polls up behind it.
    if (m_pending)
        return;
    // Cleared only in the inner callback, so both calls must answer, even with an empty list, or
    // later polls return at once.
    m_pending = true;
    m_players->listPlayers([this](const QStringList &running) {
        m_players->query(MediaRules::order(running, m_denied), [this](const QList<PlayerAnswer> &answers) {
            for (const PlayerAnswer &a : answers) {
                if (a.refused)
                    m_denied.insert(a.busName);
            }
            // Cleared before the signals below, so that a slot may start another poll.
            m_pending = false;
            apply(MediaRules::choose(answers));
            Q_EMIT polled();
        });
    });
}

void MediaMonitor::apply(const std::optional<NowPlaying> &chosen)
{
    const auto d = MediaRules::decide(m_nowPlaying, chosen);
    if (!d.publish)
        return;
    // Set before the track, so that views reacting to nowPlayingChanged already find the animation
    // to use.
    m_transaction = Transaction::spring(0.45, 0.75);
    Q_EMIT transactionChanged();
    m_nowPlaying = chosen;
    Q_EMIT nowPlayingChanged();
    // decide() asks for a notice only when there is a chosen track, which makes the dereferences
    // below valid.
    if (d.notify) {
        if (m_notify)
            m_notify(chosen->title, chosen->artist, QStringLiteral("music.note"), SystemColors::pink());
        else
            KeloSystem::shared().post(
                chosen->title, chosen->artist, QStringLiteral("music.note"), SystemColors::pink());
    }
}

void MediaMonitor::send(const QString &command)
{
    if (!m_nowPlaying)
        return;
    const QString method = MediaRules::method(command);
    if (method.isEmpty())
        return;
    m_players->command(m_nowPlaying->busName, method);
    // Shows the command's effect without waiting for the next regular poll.
    Scheduler::instance().after(kAfterCommandMs, this, [this] { poll(); });
}
