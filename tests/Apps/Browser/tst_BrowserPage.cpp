#include "BrowserProfile.h"
#include "BrowserViewFixture.h"
#include "PageServer.h"

class QQuickWebEngineDownloadRequest;

#include <QDirIterator>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickWebEngineProfile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <algorithm>

namespace {

const QByteArray kPayload = QByteArray("KELO-DOWNLOAD-PAYLOAD-").repeated(64);

// Every file below the folder whose name or contents give the download away.
QStringList traces(const QString &folder)
{
    QStringList found;
    if (folder.isEmpty())
        return found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("kelo-payload")) || path.endsWith(QLatin1String(".crdownload"))) {
            found << path;
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(kPayload.left(200)))
            found << path;
    }
    return found;
}

// The deepest item that draws something at a point of the scene, on top of all others there: the
// children in paint order, the last painted first.
QQuickItem *drawnAt(QQuickItem *item, QPointF scenePoint)
{
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *child = *it;
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        const bool inside = child->contains(child->mapFromScene(scenePoint));
        if (QQuickItem *found = (inside || !child->clip()) ? drawnAt(child, scenePoint) : nullptr)
            return found;
    }
    const bool draws = item->flags().testFlag(QQuickItem::ItemHasContents);
    return draws && item->contains(item->mapFromScene(scenePoint)) ? item : nullptr;
}

bool shows(QQuickWindow *window, QPoint point, QQuickItem *web)
{
    QQuickItem *top = drawnAt(window->contentItem(), point);
    return top == web || web->isAncestorOf(top);
}

// Keeps the download requests the profile makes. The profile's signal names the request by its
// engine type, which the engine's public headers leave undeclared; it is a QObject first, so its
// address is the QObject's.
class DownloadWatch : public QObject
{
    Q_OBJECT
public:
    QList<QPointer<QObject>> requests;
    bool started = false;
    bool cancelled = false;
public Q_SLOTS:
    void take(QQuickWebEngineDownloadRequest *request)
    {
        auto *download = qobject_cast<QWebEngineDownloadRequest *>(reinterpret_cast<QObject *>(request));
        requests << download;
        if (!download)
            return;
        connect(download, &QWebEngineDownloadRequest::stateChanged, this, [this](auto state) {
            started |= state == QWebEngineDownloadRequest::DownloadInProgress
                || state == QWebEngineDownloadRequest::DownloadCompleted;
            cancelled |= state == QWebEngineDownloadRequest::DownloadCancelled;
        });
    }
};

} // namespace

// What a page asks of the window beyond its own area, in a real view on a local server: element
// full screen, downloads, permissions.
class TestBrowserPage : public BrowserViewFixture
{
    Q_OBJECT

    QQuickWebEngineProfile *profile()
    {
        return qobject_cast<QQuickWebEngineProfile *>(BrowserProfile::shared().profile());
    }

private Q_SLOTS:
    void init() { setUpHome(); }
    void cleanup() { tearDownHome(true); }
    void cleanupTestCase() { home.reset(); }

    void fullScreenCoversTheDesktopUntilLeft_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("the page leaves it") << false;
        QTest::newRow("Escape") << true;
    }
    void fullScreenCoversTheDesktopUntilLeft()
    {
        QFETCH(bool, byEscape);
        PageServer server;
        // A click in the middle asks for full screen once; a click near the top-left corner, or
        // the page's own Escape handling, leaves it.
        server.page("/video",
            "<html><head><title>normal</title></head><body style='margin:0'>"
            "<div id=v style='position:fixed;inset:0;background:#123'></div><script>"
            "let asked = false;"
            "document.addEventListener('fullscreenchange',"
            " () => document.title = document.fullscreenElement ? 'full' : 'normal');"
            "document.onclick = e => {"
            " if (document.fullscreenElement) { if (e.clientX < 40 && e.clientY < 40) document.exitFullscreen(); }"
            " else if (!asked && e.clientX > 100 && e.clientY > 100) {"
            "  asked = true; document.getElementById('v').requestFullscreen(); } };"
            "</script></body></html>");
        // The browser window in a frame of the desktop, under a bar of the desktop.
        QVERIFY(open({}, QRect(120, 20, 700, 560)));
        typeAddress(server.url("/video"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("normal"));
        QTRY_VERIFY(!tab()->isLoading());
        QQuickItem *page = item("pageArea");
        QQuickItem *web = webView(tab());
        QCOMPARE(web->parentItem(), page);
        const QRectF inFrame = sceneRect(page);
        QCOMPARE(sceneRect(web), inFrame);

        QVERIFY(clickPageUntil([&] { return tab()->title() == QLatin1String("full"); }));
        QTRY_VERIFY(web->property("isFullScreen").toBool());
        QCOMPARE(sceneRect(web), QRectF(0, 0, 900, 640));
        // On top of everything the desktop draws, the bar above the window's frame included.
        for (QPoint p : { QPoint(5, 5), QPoint(450, 20), QPoint(450, 320), QPoint(895, 635), QPoint(60, 600) })
            QVERIFY2(shows(win(), p, web), qPrintable(QStringLiteral("at %1, %2").arg(p.x()).arg(p.y())));
        QCOMPARE(tab(), model()->tabs()->tabs().first());

        if (byEscape) {
            win()->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(win()));
            QTest::keyClick(win(), Qt::Key_Escape);
        } else {
            QVERIFY(clickUntil(QPoint(10, 10), [&] { return tab()->title() == QLatin1String("normal"); }));
        }
        QTRY_COMPARE(tab()->title(), QStringLiteral("normal"));
        QTRY_VERIFY(!web->property("isFullScreen").toBool());
        // Back in the window's frame, the bar of the desktop over it again.
        QTRY_COMPARE(web->parentItem(), item("pageArea"));
        QTRY_COMPARE(sceneRect(web), inFrame);
        QVERIFY(!shows(win(), QPoint(5, 5), web));
        QVERIFY(shows(win(), centre(item("pageArea")), web));
        QVERIFY(web->isVisible());
    }

    void downloadsAreRefusedAndNothingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("headers");
        QTest::newRow("attachment") << QByteArray("<a id=a href='/file'")
                                    << QByteArray("Content-Disposition: attachment; filename=kelo-payload.bin\r\n");
        QTest::newRow("download link") << QByteArray("<a id=a href='/file' download='kelo-payload.bin'")
                                       << QByteArray();
    }
    // The profile is made from the engine's QML type by name and its settings written by name:
    // every view gets the one profile, and the profile takes them.
    void everyTabUsesTheOneStoredProfile()
    {
        PageServer server;
        server.page("/one", "<html><head><title>one</title></head><body></body></html>");
        QVERIFY(open());
        typeAddress(server.url("/one"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("one"));
        QVERIFY(profile());
        QCOMPARE(webView(tab())->property("profile").value<QObject *>(), profile());
        QCOMPARE(profile()->storageName(), QStringLiteral("KeloBrowser"));
        QCOMPARE(profile()->persistentStoragePath(), BrowserProfile::storagePath());
    }

    void downloadsAreRefusedAndNothingIsWritten()
    {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, headers);
        PageServer server;
        // The link offers the file once: a later click neither downloads nor changes the title.
        server.page("/offer",
            "<html><head><title>offer</title></head><body style='margin:0'>" + link
                + " style='position:fixed;inset:0;display:block' onclick=\"if (document.title == 'asked') return "
                  "false; document.title = 'asked'\">get</a>"
                  "</body></html>");
        server.page("/file", kPayload, headers + "Cache-Control: no-store\r\n");
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QCOMPARE(profile()->downloadPath(), downloads);
        // The profile's own signal, as the engine emits it; nothing here answers it.
        DownloadWatch watch;
        QVERIFY(connect(profile(), SIGNAL(downloadRequested(QQuickWebEngineDownloadRequest *)), &watch,
            SLOT(take(QQuickWebEngineDownloadRequest *))));

        QVERIFY(open());
        typeAddress(server.url("/offer"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("offer"));
        QTRY_VERIFY(!tab()->isLoading());
        // One click that reaches the page: another would start the download anew.
        QVERIFY(clickPageUntil([&] { return tab()->title() == QLatin1String("asked"); }));
        QTRY_COMPARE_WITH_TIMEOUT(watch.requests.size(), 1, 20000);
        QVERIFY(server.paths.contains("/file"));
        QCOMPARE(watch.requests.size(), 1);
        // Refused at once: never under way, and dropped by the profile or left cancelled.
        QVERIFY(!watch.started);
        QTRY_VERIFY(!watch.requests.first() || watch.cancelled);

        // Nothing in the download folder. The engine streams a download's first bytes into a
        // temporary file of its own while the request waits for its answer, and removes it once the
        // request is refused: nothing of it stays in the home or the profile's folders.
        QCOMPARE(traces(downloads), QStringList());
        for (const QString &folder : { home->path(), profile()->persistentStoragePath(), profile()->cachePath() })
            QTRY_COMPARE(traces(folder), QStringList());
        // The page stays where it was: the same tab on the same address, and no other tab.
        QCOMPARE(model()->tabs()->count(), 1);
        QCOMPARE(tab()->title(), QStringLiteral("asked"));
        QCOMPARE(tab()->address(), server.url("/offer"));
        QVERIFY(!tab()->isLoading());
    }

    void permissionRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("ask");
        QTest::addColumn<QString>("answer");
        QTest::newRow("geolocation") << QByteArray("navigator.geolocation.getCurrentPosition("
                                                   "() => document.title = 'granted',"
                                                   " e => document.title = 'refused ' + e.code)")
                                     << QStringLiteral("refused 1");
        QTest::newRow("notifications") << QByteArray(
            "Notification.requestPermission().then(p => document.title = 'answer ' + p)")
                                       << QStringLiteral("answer denied");
    }
    void permissionRequestsAreRefused()
    {
        QFETCH(QByteArray, ask);
        QFETCH(QString, answer);
        PageServer server;
        // The page asks once, on the first click that reaches it.
        server.page("/ask",
            "<html><head><title>ready</title></head><body style='margin:0'>"
            "<div style='position:fixed;inset:0' onclick=\"if (document.title != 'ready') return; document.title = "
            "'asking'; "
                + ask + "\"></div></body></html>");
        QVERIFY(open());
        typeAddress(server.url("/ask"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("ready"));
        QTRY_VERIFY(!tab()->isLoading());
        // The request reaches the window, which answers it: not the engine refusing on its own.
        QQuickItem *web = webView(tab());
        const QMetaObject *meta = web->metaObject();
        QMetaMethod requested;
        for (int i = 0; i < meta->methodCount(); ++i)
            if (meta->method(i).name() == "featurePermissionRequested")
                requested = meta->method(i);
        QVERIFY(requested.isValid());
        QSignalSpy asked(web, requested);
        QVERIFY(clickPageUntil([&] { return tab()->title() != QLatin1String("ready"); }));
        QTRY_COMPARE(tab()->title(), answer);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(0).toUrl().host(), QStringLiteral("127.0.0.1"));
    }
};

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    TestBrowserPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_BrowserPage.moc"
