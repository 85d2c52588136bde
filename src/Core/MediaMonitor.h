#pragma once

#include "MediaPlayers.h"
#include "Motion.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

// One player's current track.
class NowPlaying
{
    Q_GADGET
    QML_VALUE_TYPE(nowPlaying)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString artist MEMBER artist FINAL)
    Q_PROPERTY(QString appName MEMBER appName FINAL)
    Q_PROPERTY(QString busName MEMBER busName FINAL)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying FINAL)
public:
    QString title;
    QString artist;
    QString appName;
    QString busName; // the player's bus name, also where commands go
    bool isPlaying = false;
    friend bool operator==(const NowPlaying &, const NowPlaying &) = default;
};
Q_DECLARE_METATYPE(NowPlaying)

namespace MediaRules {
struct Player
{
    QString busName;
    QString name;
};
// The players asked first, in this order; every other player follows in name order.
const QList<Player> &preferred();
// The names to ask, in the order asked, leaving out those that refused us.
QStringList order(const QStringList &running, const QSet<QString> &denied);
// One answer as a track: none for a stopped player or one without a title.
std::optional<NowPlaying> track(const PlayerAnswer &answer);
// The first answer wins, unless it is paused and a later one plays.
std::optional<NowPlaying> choose(const QList<PlayerAnswer> &answers);
struct Decision
{
    bool publish = false;
    bool notify = false;
};
Decision decide(const std::optional<NowPlaying> &published, const std::optional<NowPlaying> &chosen);
// The player method for a transport command; empty for an unknown one.
QString method(const QString &command);
}

// The music playing in the host's players, and its transport commands.
class MediaMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasNowPlaying READ hasNowPlaying NOTIFY nowPlayingChanged FINAL)
    Q_PROPERTY(NowPlaying nowPlaying READ nowPlayingOrEmpty NOTIFY nowPlayingChanged FINAL)
    Q_PROPERTY(Transaction transaction READ transaction NOTIFY transactionChanged FINAL)
public:
    using Notify = std::function<void(const QString &, const QString &, const QString &, const QColor &)>;
    // players: the host's players (MPRIS on the session bus when null); notify: KeloSystem's post when empty.
    // No default for players: a default-constructible singleton would let QML build a second one.
    explicit MediaMonitor(std::unique_ptr<MediaPlayers> players, Notify notify = {}, QObject *parent = nullptr);
    static MediaMonitor &shared();
    static MediaMonitor *create(QQmlEngine *, QJSEngine *);

    static constexpr int kPollMs = 3000;
    static constexpr int kAfterCommandMs = 350;

    Q_INVOKABLE void start();
    void poll();
    Q_INVOKABLE void send(const QString &command);

    bool hasNowPlaying() const { return m_nowPlaying.has_value(); }
    std::optional<NowPlaying> nowPlaying() const { return m_nowPlaying; }
    NowPlaying nowPlayingOrEmpty() const { return m_nowPlaying.value_or(NowPlaying {}); }
    Transaction transaction() const { return m_transaction; }
    bool pollPending() const { return m_pending; }
    QSet<QString> denied() const { return m_denied; }

Q_SIGNALS:
    void nowPlayingChanged();
    void transactionChanged();
    // A poll has finished (whether or not anything changed).
    void polled();

private:
    void apply(const std::optional<NowPlaying> &chosen);
    std::unique_ptr<MediaPlayers> m_players;
    Notify m_notify;
    std::optional<NowPlaying> m_nowPlaying;
    Transaction m_transaction;
    QSet<QString> m_denied;
    bool m_pending = false;
    bool m_started = false;
};
