#pragma once

#include "KeloLogging.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>

// One player's answer to a poll.
struct PlayerAnswer
{
    QString busName;
    bool answered = false; // false: no reply in time, or an error
    bool refused = false; // the player (or the bus) denied us access
    QString status; // "Playing", "Paused", "Stopped"
    QString title;
    QString artist; // the artists, joined with ", "
    QString identity; // the player's own display name
};

// The host's music players and their transport.
class MediaPlayers : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void listPlayers(std::function<void(const QStringList &)> done) = 0;
    // Asks every player at once; done gets one answer per name, in the order asked, after all replied.
    virtual void query(const QStringList &busNames, std::function<void(const QList<PlayerAnswer> &)> done) = 0;
    // method: "PlayPause", "Next" or "Previous".
    virtual void command(const QString &busName, const QString &method) = 0;
};

// MPRIS 2 players on a session bus.
class MprisPlayers final : public MediaPlayers
{
    Q_OBJECT
public:
    explicit MprisPlayers(QDBusConnection bus, QObject *parent = nullptr);
    void listPlayers(std::function<void(const QStringList &)> done) override;
    void query(const QStringList &busNames, std::function<void(const QList<PlayerAnswer> &)> done) override;
    void command(const QString &busName, const QString &method) override;

    static constexpr int kReplyTimeoutMs = 1000;

private:
    QDBusConnection m_bus;
};
