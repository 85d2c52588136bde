/*
 * Puts an object and a service name on a D-Bus connection and answers the calls that reach it from
 * plain public fields. A test sets the fields, lets the code under test call, then reads what
 * arrived from calls or count(). The fields are read at each message, so a change takes effect
 * with the next one.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariant>
#include <optional>

// A music player on the test bus, answering as MPRIS players do. It can also refuse us, or never
// answer at all.
class TestPlayer final : public QDBusVirtualObject
{
public:
    TestPlayer(QDBusConnection bus, QString name)
        : m_bus(std::move(bus))
        , m_name(std::move(name))
    {
        // The object comes before the name, so whoever sees the name appear can call the object at
        // once.
        m_bus.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), this);
        m_bus.registerService(m_name);
    }
    ~TestPlayer() override { quit(); }
    void quit()
    {
        m_bus.unregisterService(m_name);
        m_bus.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
    }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &msg, const QDBusConnection &connection) override
    {
        // Recorded before any answer is chosen, so calls that are refused or left hanging count
        // too.
        calls << msg.member();
        if (msg.member() == QLatin1String("GetAll")) {
            // Returning true tells QtDBus that the message is dealt with; false would make it send
            // an error reply. The caller is left waiting until its own timeout.
            if (hang)
                return true; // never replies
            if (refuse) {
                connection.send(msg.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("no")));
                return true;
            }
            if (getAllBody) {
                connection.send(msg.createReply(*getAllBody));
                return true;
            }
            QVariantMap meta;
            // An empty title leaves the key out altogether, while the artist list is sent even
            // when empty.
            if (!title.isEmpty())
                meta.insert(QStringLiteral("xesam:title"), title);
            meta.insert(QStringLiteral("xesam:artist"), artists);
            // A set metadata replaces just this entry, with whatever type it holds; the status
            // beside it stays well formed.
            const QVariantMap props { { QStringLiteral("PlaybackStatus"), status },
                { QStringLiteral("Metadata"), metadata ? *metadata : QVariant(meta) } };
            connection.send(msg.createReply(QVariant::fromValue(props)));
        } else if (msg.member() == QLatin1String("Get")) {
            // The QDBusVariant wrapper gives the reply the D-Bus type "v" that a property Get
            // returns. The requested property is not looked at: each Get yields identity.
            connection.send(msg.createReply(QVariant::fromValue(QDBusVariant(identity))));
        } else {
            connection.send(msg.createReply());
        }
        return true;
    }
    int count(const QString &member) const { return int(calls.count(member)); }

    QString status = QStringLiteral("Playing");
    QString title;
    QStringList artists;
    QString identity = QStringLiteral("Test Player");
    bool hang = false;
    bool refuse = false;
    // Sent as they are, in place of the well-formed answer: what a broken or hostile player may send.
    std::optional<QVariant> getAllBody;
    std::optional<QVariant> metadata;
    QStringList calls;

private:
    QDBusConnection m_bus;
    QString m_name;
};
