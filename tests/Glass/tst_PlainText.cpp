#include "KeloSystem.h"
#include "QmlHarness.h"
#include "TestHome.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Outside text written as markup must never reach the network: a local HTTP server counts every
// request the scene makes while it lays out, renders and shows its tool tips.
namespace {
class HttpCounter : public QObject
{
public:
    HttpCounter()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int requestsFor(const QString &path) const { return int(paths.count(path)); }

    QStringList paths;

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /guarded.png HTTP/1.1"
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        paths << QString::fromLatin1(words.value(1));
        m_pending.remove(socket);
        // A real image: a failed download makes the image loader warn on its error path.
        static const QByteArray png = [] {
            QImage dot(1, 1, QImage::Format_ARGB32);
            dot.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            dot.save(&buffer, "PNG");
            return bytes;
        }();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(png.size())
            + "\r\n\r\n" + png);
    }
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

QString markup(quint16 port, const char *path)
{
    return QStringLiteral("<img src=\"http://127.0.0.1:%1%2\">").arg(port).arg(QLatin1String(path));
}
} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT
    TestHome m_home;

    // The item under test shows `guarded`; an AutoText Text below it shows `control`. The
    // control's request is the sign that the scene has laid its texts out and loaded their images.
    std::unique_ptr<QQuickWindow> show(QQmlEngine &engine, const QString &item, HttpCounter &http)
    {
        const QString scene = QStringLiteral(R"(
import QtQuick
import Kelo.Glass
Item {
    width: 400; height: 300
    property string guarded: '%1'
    Item { objectName: "underTest"; x: 20; y: 20; width: 300; height: 60; %2 }
    Text { y: 250; text: '%3' }
}
)")
                                  .arg(markup(http.port(), "/guarded.png"), item, markup(http.port(), "/control.png"));
        QString error;
        auto *root = QmlHarness::create<QQuickItem>(
            engine, scene.toUtf8(), QUrl::fromLocalFile(QStringLiteral("/plaintext.qml")), {}, &error);
        if (!root)
            qWarning() << error;
        return QmlHarness::showInWindow(root, QSize(400, 300));
    }

private Q_SLOTS:
    void initTestCase() { KeloSystem::shared().setTheme(GlassTheme::Dark); }

    void outsideTextNeverLoadsImages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("hover"); // tool tips show only under the pointer
        QTest::addColumn<bool>("loads");
        QTest::newRow("PlainText") << "PlainText { text: guarded }" << false << false;
        QTest::newRow("button label") << "GlassButtonStyle { text: guarded }" << false << false;
        QTest::newRow("field placeholder") << "GlassTextField { width: 300; placeholder: guarded }" << false << false;
        QTest::newRow("icon button help")
            << "GlassIconButton { size: 32; symbol: \"wifi\"; help: guarded }" << true << false;
        // Why the guard matters: the same text in a Text left at AutoText fetches the image.
        QTest::newRow("AutoText Text fetches") << "Text { text: guarded }" << false << true;
    }
    void outsideTextNeverLoadsImages()
    {
        QFETCH(QString, item);
        QFETCH(bool, hover);
        QFETCH(bool, loads);
        HttpCounter http;
        QmlHarness::Engine engine;
        auto window = show(engine, item, http);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem *underTest = window->findChild<QQuickItem *>(QStringLiteral("underTest"));
        QVERIFY(underTest);

        if (hover) {
            QQuickItem *button = underTest->childItems().value(0);
            QVERIFY(button);
            QTest::mouseMove(window.get(), button->mapToScene({ 16, 16 }).toPoint());
            const auto tipOpen = [button] {
                for (QObject *o : button->findChildren<QObject *>()) {
                    if (o->inherits("QQuickToolTip") && o->property("opened").toBool())
                        return true;
                }
                return false;
            };
            QTRY_VERIFY(tipOpen());
        }

        // A rendered frame and the control's request: both texts have been laid out by then.
        QVERIFY(!window->grabWindow().isNull());
        QTRY_VERIFY(http.requestsFor(QStringLiteral("/control.png")) > 0);
        QVERIFY(!window->grabWindow().isNull());
        if (loads)
            QTRY_VERIFY(http.requestsFor(QStringLiteral("/guarded.png")) > 0);
        else
            QCOMPARE(http.requestsFor(QStringLiteral("/guarded.png")), 0);
    }

    // Every text item of the kit that shows a given string, tool tips and placeholders included,
    // is plain, whether or not it is on screen yet.
    void everyKitTextShowingOutsideDataIsPlain_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("PlainText") << "PlainText { text: guarded }";
        QTest::newRow("button label") << "GlassButtonStyle { text: guarded; symbol: \"wifi\" }";
        QTest::newRow("field placeholder") << "GlassTextField { placeholder: guarded; symbol: \"magnifyingglass\" }";
        QTest::newRow("icon button help") << "GlassIconButton { symbol: \"wifi\"; help: guarded }";
    }
    void everyKitTextShowingOutsideDataIsPlain()
    {
        QFETCH(QString, item);
        HttpCounter http;
        QmlHarness::Engine engine;
        auto window = show(engine, item, http);
        QQuickItem *underTest = window->findChild<QQuickItem *>(QStringLiteral("underTest"));
        QVERIFY(underTest);
        int showing = 0;
        for (QObject *o : underTest->findChildren<QObject *>()) {
            if (!o->inherits("QQuickText") || !o->property("text").toString().contains(QLatin1String("<img")))
                continue;
            ++showing;
            QVERIFY2(o->property("textFormat").toInt() == Qt::PlainText, o->metaObject()->className());
        }
        QVERIFY(showing > 0);
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_PlainText.moc"
