/*
 * Finds MPRIS players on a D-Bus connection, reads what they play and sends them transport
 * commands. A poll starts with listPlayers, which picks the players out of the bus's names, and
 * goes on with query, which puts two questions in turn to each player and gathers the answers
 * behind a shared counter. Nothing here blocks: results come through the done callbacks. Failures
 * are logged and show up as blank or partial answers, so a poll over several players survives one
 * that fails.
 */
#include "MediaPlayers.h"

#include "KeloLogging.h"

#include "DBusCall.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <memory>

namespace {
const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerIface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRootIface = QStringLiteral("org.mpris.MediaPlayer2");

// Serves two kinds of failure: an error reply is logged with its name and text, and a reply of an
// unexpected shape with its signature, since it has no error to show.
void warnFailed(const char *what, const QString &busName, const QDBusMessage &reply)
{
    // A player that quit between the listing and the question is no failure.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
        qCDebug(lcMedia) << busName << "left the bus before" << what;
        return;
    }
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCWarning(lcMedia) << busName << what << "failed:" << reply.errorName() << reply.errorMessage();
    else
        qCWarning(lcMedia) << busName << what << "answered with signature" << reply.signature();
}
} // namespace

MprisPlayers::MprisPlayers(QDBusConnection bus, QObject *parent)
    : MediaPlayers(parent)
    , m_bus(std::move(bus))
{ }

void MprisPlayers::listPlayers(std::function<void(const QStringList &)> done)
{
    const auto msg = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    DBusCall::send(
        m_bus, msg, this,
        [done](const QDBusMessage &r) {
            QStringList players;
            // A failed listing still reaches done, with an empty list, so the caller's poll does
            // not hang on it.
            if (r.type() != QDBusMessage::ReplyMessage)
                warnFailed("listing the names on", QStringLiteral("the bus"), r);
            if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty()) {
                const auto names = r.arguments().constFirst().toStringList();
                for (const QString &n : names) {
                    // The size test drops a name that is the bare prefix, with no player part
                    // behind it.
                    if (n.startsWith(kPrefix) && n.size() > kPrefix.size())
                        players << n;
                }
            }
            done(players);
        },
        kReplyTimeoutMs);
}

void MprisPlayers::query(const QStringList &busNames, std::function<void(const QList<PlayerAnswer> &)> done)
{
    // The counter below would start at zero and no reply would ever bring it down to zero, so an
    // empty request is answered here.
    if (busNames.isEmpty()) {
        done({});
        return;
    }
    // Shared by the reply handlers of one query and kept alive by their shared_ptr copies. Each
    // player must call finishOne exactly once, on whichever path it ends: one call too few and
    // done never runs, one too many and it runs before the others are in.
    struct Barrier
    {
        QList<PlayerAnswer> answers;
        int left = 0;
        std::function<void(const QList<PlayerAnswer> &)> done;
        void finishOne()
        {
            if (--left == 0)
                done(answers);
        }
    };
    auto barrier = std::make_shared<Barrier>();
    // The full count is set before the first call goes out, so no early reply can bring it to zero
    // while others are still to be asked.
    barrier->left = int(busNames.size());
    barrier->done = std::move(done);
    for (int i = 0; i < busNames.size(); ++i) {
        PlayerAnswer blank;
        blank.busName = busNames[i];
        barrier->answers.append(blank);
        // The handler keeps the index, not a reference, because the list may move its elements as
        // it grows. The index also keeps the answers in the order asked, whichever player replies
        // first.
        DBusCall::send(
            m_bus, DBusCall::getAll(busNames[i], kPath, kPlayerIface), this,
            [this, barrier, i](const QDBusMessage &r) {
                PlayerAnswer &a = barrier->answers[i];
                if (r.type() != QDBusMessage::ReplyMessage) {
                    a.refused = r.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied");
                    warnFailed("reading the player", a.busName, r);
                    barrier->finishOne();
                    return;
                }
                const auto props = DBusCall::propertyMap(r);
                if (!props) {
                    // Not the shape the protocol gives: as good as no answer.
                    warnFailed("reading the player", a.busName, r);
                    barrier->finishOne();
                    return;
                }
                // Metadata of another shape carries no track.
                const QVariant metadata = props->value(QStringLiteral("Metadata"));
                const auto metaMap = DBusCall::nestedMap(metadata);
                if (!metaMap && metadata.isValid())
                    qCWarning(lcMedia) << a.busName << "sent Metadata that is not a{sv}";
                const QVariantMap meta = metaMap.value_or(QVariantMap {});
                // From here the player counts as answered, even if the question for its name fails
                // later; identity then stays empty.
                a.answered = true;
                a.status = props->value(QStringLiteral("PlaybackStatus")).toString();
                a.title = meta.value(QStringLiteral("xesam:title")).toString();
                const QVariant artist = meta.value(QStringLiteral("xesam:artist"));
                QStringList artists;
                // The standard says a list of strings, but a generic variant list is taken as
                // well. With "A" and "B" the artist becomes "A, B"; any other type leaves it
                // empty.
                if (const auto list = DBusCall::stringList(artist))
                    artists = *list;
                else if (artist.userType() == QMetaType::QVariantList)
                    artists = artist.toStringList();
                else if (artist.userType() == QMetaType::QString && !artist.toString().isEmpty())
                    artists << artist.toString(); // some players send a single string
                a.artist = artists.join(QStringLiteral(", "));
                // Identity belongs to the root interface, so the getAll on the player interface
                // did not bring it. This path leaves finishOne to the second reply.
                auto get = QDBusMessage::createMethodCall(
                    a.busName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
                get << kRootIface << QStringLiteral("Identity");
                DBusCall::send(
                    m_bus, get, this,
                    [barrier, i](const QDBusMessage &id) {
                        if (id.type() != QDBusMessage::ReplyMessage)
                            warnFailed("reading the name of", barrier->answers[i].busName, id);
                        if (id.type() == QDBusMessage::ReplyMessage && !id.arguments().isEmpty())
                            barrier->answers[i].identity
                                = id.arguments().constFirst().value<QDBusVariant>().variant().toString();
                        barrier->finishOne();
                    },
                    kReplyTimeoutMs);
            },
            kReplyTimeoutMs);
    }
}

void MprisPlayers::command(const QString &busName, const QString &method)
{
    // Only names under the MPRIS prefix are sent commands, so a wrong name cannot make this call
    // some other service on the bus.
    if (!busName.startsWith(kPrefix))
        return;
    const auto msg = QDBusMessage::createMethodCall(busName, kPath, kPlayerIface, method);
    // The next poll shows what the player did; only a failure is worth a word.
    DBusCall::send(
        m_bus, msg, this,
        [busName, method](const QDBusMessage &r) {
            if (r.type() != QDBusMessage::ReplyMessage)
                warnFailed(qPrintable(method), busName, r);
        },
        kReplyTimeoutMs);
}
