/*
 * Feeds the NetworkManager backend replies of the wrong D-Bus type and checks that they count as
 * no answer at all. A fake service on a private bus answers GetAll either with the body a test
 * sets or with a well-formed property map. The test has the backend read twice while the body is
 * malformed, then switches to good replies and checks that only those had an effect.
 */
#include "NetworkBackend.h"
#include "PrivateBus.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");

using StringMap = QMap<QString, QString>;
using IntKeyedMap = QMap<int, QDBusVariant>;

// Answers for NetworkManager on the test bus: the manager's properties, well-formed or sent as the
// test gives them, which is what any program that takes the name may do.
class FakeNetworkManager final : public QDBusVirtualObject
{
public:
    explicit FakeNetworkManager(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        // The object comes before the name, so whoever sees the name appear can already call it.
        m_bus.registerVirtualObject(kPath, this);
        m_bus.registerService(kService);
    }
    ~FakeNetworkManager() override
    {
        m_bus.unregisterService(kService);
        m_bus.unregisterObject(kPath);
    }

    QString introspect(const QString &) const override { return {}; }
    // Returning true tells QtDBus that the message was dealt with, so each path sends a reply
    // first; a caller left without one would wait for its timeout.
    bool handleMessage(const QDBusMessage &msg, const QDBusConnection &connection) override
    {
        if (msg.member() != QLatin1String("GetAll")) {
            connection.send(msg.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), {}));
            return true;
        }
        // Counted before the body is chosen, so malformed replies count as well.
        ++getAlls;
        if (body) {
            connection.send(msg.createReply(*body));
            return true;
        }
        // The types matter as much as the values: 70u travels as an unsigned integer, and the
        // device list is empty but still typed as object paths.
        const QVariantMap manager { { QStringLiteral("State"), 70u },
            { QStringLiteral("PrimaryConnectionType"), QStringLiteral("802-3-ethernet") },
            { QStringLiteral("WirelessEnabled"), true }, { QStringLiteral("WirelessHardwareEnabled"), true },
            { QStringLiteral("Devices"), QVariant::fromValue(QList<QDBusObjectPath> {}) } };
        connection.send(msg.createReply(QVariant::fromValue(manager)));
        return true;
    }
    void announceChange()
    {
        auto signal = QDBusMessage::createSignal(
            kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        // Both the changed and the invalidated properties are empty, so the signal says that
        // something changed but gives no values.
        signal << kService << QVariantMap {} << QStringList {};
        m_bus.send(signal);
    }

    // When set, it is sent as it is in answer to GetAll; when empty, the well-formed map is sent.
    std::optional<QVariant> body;
    int getAlls = 0;

private:
    QDBusConnection m_bus;
};

} // namespace

Q_DECLARE_METATYPE(StringMap)
Q_DECLARE_METATYPE(NetKind)
Q_DECLARE_METATYPE(WifiReading)
Q_DECLARE_METATYPE(IntKeyedMap)

class TestNetworkManagerReplies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void malformedManagerIsNoAnswer_data();
    void malformedManagerIsNoAnswer();
};

void TestNetworkManagerReplies::initTestCase()
{
    // QtDBus can only send a custom map type once it is registered.
    qDBusRegisterMetaType<StringMap>();
    qDBusRegisterMetaType<IntKeyedMap>();
    qRegisterMetaType<NetKind>();
    qRegisterMetaType<WifiReading>();
}

void TestNetworkManagerReplies::malformedManagerIsNoAnswer_data()
{
    QTest::addColumn<QVariant>("body");
    // Each row is named after the D-Bus signature it sends, where a{sv} would be right: values
    // that are not variants, keys that are not strings, and no map at all.
    QTest::newRow("a{ss}") << QVariant::fromValue(StringMap { { QStringLiteral("State"), QStringLiteral("70") } });
    QTest::newRow("a{iv}") << QVariant::fromValue(IntKeyedMap { { 70, QDBusVariant(70u) } });
    QTest::newRow("as") << QVariant(QStringList { QStringLiteral("State") });
}

void TestNetworkManagerReplies::malformedManagerIsNoAnswer()
{
    QFETCH(QVariant, body);
    // Declared first and so destroyed last, after the backend and the fake service that use its
    // connections.
    PrivateBus bus;
    QVERIFY(bus.isValid());
    FakeNetworkManager manager(bus.connect());
    manager.body = body;
    QTemporaryDir proc;
    NmNetworkBackend backend(bus.connect(), proc.path());
    QSignalSpy path(&backend, &NetworkBackend::pathChanged);
    QSignalSpy wifi(&backend, &NetworkBackend::wifiRead);
    QSignalSpy unavailable(&backend, &NetworkBackend::unavailable);
    backend.start();
    backend.refreshWifi();
    // Both reads must have been answered with the malformed body before it is taken away below;
    // otherwise one of them could get the good reply.
    QTRY_COMPARE(manager.getAlls, 2);

    // Replies come in order: once the well-formed one is read, the malformed ones were, and changed
    // nothing.
    manager.body.reset();
    backend.refreshWifi();
    QVERIFY(wifi.wait(5000));
    QCOMPARE(wifi.count(), 1);
    // The good reply lists no devices, so there is no wireless interface to name.
    QVERIFY(!wifi.first().first().value<WifiReading>().interface);
    QCOMPARE(path.count(), 0);
    // A malformed reply must not pass for a missing service either.
    QCOMPARE(unavailable.count(), 0);

    // The watch goes on: the next change is read.
    manager.announceChange();
    QVERIFY(path.wait(5000));
    QCOMPARE(path.first().at(0).toBool(), true);
    // The kind comes from "802-3-ethernet" in the well-formed map, as the signal itself carried no
    // properties.
    QCOMPARE(path.first().at(1).value<NetKind>(), NetKind::Ethernet);
}

QTEST_GUILESS_MAIN(TestNetworkManagerReplies)
#include "tst_NetworkManagerReplies.moc"
