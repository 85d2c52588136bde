/*
 * Checks that HostOpener keeps a path's bytes exact on the way to the host, whether it opens the
 * path or reveals it in a file manager. A recorder stands in for the host's URL handler and a
 * private D-Bus holds a fake file manager, so no real program is started. Reveal is tried in three
 * settings: with a file manager that answers, with a bus that has none, and without a bus. One set
 * of awkward paths feeds the URL, open and reveal tests.
 */
#include "HostOpener.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "PrivateBus.h"

namespace {

// A file manager on the test's own bus, on a connection of its own so that the opener's call really
// travels over the bus. Never on the shared session bus: other tests there expect no file manager.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // One entry per call, so a comparison checks both how many calls came and which URIs each
    // carried.
    QList<QStringList> shown;
public Q_SLOTS:
    // The slot's name and parameter types form the D-Bus method that callers see, so neither can
    // change without breaking the call. The signal comes last, so whoever waits for it finds the
    // list filled.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shown << uris;
        Q_EMIT called();
    }
Q_SIGNALS:
    void called();
};

QByteArray encodedUrl(const QByteArray &localPath)
{
    return "file://" + localPath.toPercentEncoding("/");
}

void addPathRows()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("plain") << QByteArray("/tmp/kelo/a b.txt");
    QTest::newRow("not UTF-8") << QByteArray("/tmp/kelo/bad\xff.txt");
    // Decoding the previous row's path as text would turn its bad byte into U+FFFD, which is what
    // this path really holds. The two must stay apart: %FF there, %EF%BF%BD here.
    QTest::newRow("its twin, written as text") << QByteArray("/tmp/kelo/bad\xef\xbf\xbd.txt");
    // The name holds a literal "%20", which must become "%2520"; left as it is, it would decode to
    // a space. The "#" and "?" must not start a fragment or a query.
    QTest::newRow("newline and signs") << QByteArray("/tmp/kelo/new\nline #1 %20?.txt");
    QTest::newRow("inside a folder not UTF-8") << QByteArray("/tmp/kelo/dir\xfe/x.txt");
}

} // namespace

class TestHostOpener : public QObject
{
    Q_OBJECT

    QList<QUrl> opened;
    std::unique_ptr<PrivateBus> bus;
    QDBusConnection client { QString() };

    HostOpener::UrlHandler recorder()
    {
        return [this](const QUrl &u) {
            opened << u;
            return true;
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        bus = std::make_unique<PrivateBus>();
        QVERIFY(bus->isValid());
        client = bus->connect();
        QVERIFY(client.isConnected());
    }
    void cleanupTestCase()
    {
        // Lets go of the connection before the bus it belongs to is destroyed.
        client = QDBusConnection(QString());
        bus.reset();
    }
    // Emptied before each row, so a size of 1 means one open in that row.
    void init() { opened.clear(); }

    void fileUrlsAreExactForAnyBytes_data() { addPathRows(); }
    void fileUrlsAreExactForAnyBytes()
    {
        QFETCH(QByteArray, path);
        const QUrl url = HostOpener::fileUrl(path);
        QVERIFY(url.isLocalFile());
        // Goes back from the URL to the bytes. The fully encoded form is plain ASCII, so
        // toLatin1() loses nothing.
        QCOMPARE(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), path);
        QCOMPARE(url.toString(QUrl::FullyEncoded).toLatin1(), encodedUrl(path));
    }

    void parentOfStopsAtTheRoot_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("parent");
        QTest::newRow("file") << QByteArray("/a/b.txt") << QByteArray("/a");
        QTest::newRow("one below the root") << QByteArray("/a") << QByteArray("/");
        QTest::newRow("root") << QByteArray("/") << QByteArray("/");
        // A closing slash does not count as a level: the parent of "/a/b/" is "/a", not "/a/b".
        QTest::newRow("trailing slash") << QByteArray("/a/b/") << QByteArray("/a");
        QTest::newRow("folder not UTF-8") << QByteArray("/a/dir\xff/x") << QByteArray("/a/dir\xff");
    }
    void parentOfStopsAtTheRoot()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, parent);
        QCOMPARE(HostOpener::parentOf(path), parent);
    }

    void openHandsTheExactUrlToTheHost_data() { addPathRows(); }
    void openHandsTheExactUrlToTheHost()
    {
        QFETCH(QByteArray, path);
        HostOpener opener(client, recorder());
        QVERIFY(opener.openPath(path));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toString(QUrl::FullyEncoded).toLatin1(), encodedUrl(path));
    }

    void anOpenTheHostRefusesIsReported()
    {
        HostOpener opener(client, [](const QUrl &) { return false; });
        // Has to come before the call. It also makes the test fail if no such warning is printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no handler"));
        QVERIFY(!opener.openPath("/tmp/kelo/a.txt"));
    }

    void revealAsksTheFileManagerForTheExactEntry_data() { addPathRows(); }
    void revealAsksTheFileManagerForTheExactEntry()
    {
        QFETCH(QByteArray, path);
        QDBusConnection service = bus->connect();
        QVERIFY(service.isConnected());
        FakeFileManager fm;
        // The object is registered before the name is taken, so a call can find it as soon as the
        // name exists.
        QVERIFY(service.registerObject(
            QStringLiteral("/org/freedesktop/FileManager1"), &fm, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        QSignalSpy called(&fm, &FakeFileManager::called);

        HostOpener opener(client, recorder());
        opener.reveal(path);
        QVERIFY(called.wait());
        QCOMPARE(fm.shown, QList<QStringList>({ { QString::fromLatin1(encodedUrl(path)) } }));
        // The reply comes back too, and a file manager that answered gets no folder opened on top.
        QTRY_VERIFY(opener.findChildren<QObject *>().isEmpty());
        QVERIFY(opened.isEmpty());

        // The name is given back so that later tests meet a bus without a file manager, which the
        // fallback test checks first.
        service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }

    void revealWithoutAFileManagerOpensTheExactFolder_data() { addPathRows(); }
    void revealWithoutAFileManagerOpensTheExactFolder()
    {
        QFETCH(QByteArray, path);
        QVERIFY(!client.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")));
        HostOpener opener(client, recorder());
        opener.reveal(path);
        QVERIFY(opened.isEmpty()); // the bus is asked first, without waiting for it
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toString(QUrl::FullyEncoded).toLatin1(), encodedUrl(HostOpener::parentOf(path)));
    }

    void revealWithoutABusOpensTheFolderAtOnce()
    {
        // No connection was ever made under this name, so the object is a disconnected one. The
        // result is checked without running the event loop, which proves that the folder was
        // opened within the call.
        HostOpener opener(QDBusConnection(QStringLiteral("kelo-no-bus")), recorder());
        opener.reveal("/tmp/kelo/dir\xff/x.txt");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toString(QUrl::FullyEncoded).toLatin1(), encodedUrl("/tmp/kelo/dir\xff"));
    }

    void everyoneSharesOneOpener()
    {
        HostOpener *first = &HostOpener::shared();
        QCOMPARE(&HostOpener::shared(), first);
        // Being a child of the application object, the shared opener is deleted along with it.
        QCOMPARE(first->parent(), QCoreApplication::instance());
    }
};

QTEST_GUILESS_MAIN(TestHostOpener)
#include "tst_HostOpener.moc"
