#include "BrowserViewFixture.h"
#include "PageServer.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// The address capsule's leading glyph on pages that really load. The test's HTTPS server has a
// self-signed certificate, which the window refuses; so in this process alone the engine is told to
// take any certificate, and an https page loads as one with a trusted certificate would.
class TestBrowserTrustedPage : public BrowserViewFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUpHome(); }
    void cleanup() { tearDownHome(); }

    void leadingGlyphFollowsTheScheme_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("https") << true << QStringLiteral("lock.fill");
        QTest::newRow("http") << false << QStringLiteral("magnifyingglass");
    }
    void leadingGlyphFollowsTheScheme()
    {
        QFETCH(bool, secure);
        QFETCH(QString, glyph);
        PageServer server(secure);
        server.page("/", "<html><head><title>Served</title></head><body>served</body></html>");
        QVERIFY(open());
        QCOMPARE(item("addressGlyph")->property("symbol").toString(), QStringLiteral("magnifyingglass"));
        typeAddress(server.url("/"));
        QTRY_COMPARE_WITH_TIMEOUT(tab()->title(), QStringLiteral("Served"), 20000);
        QTRY_VERIFY(!tab()->isLoading());
        QCOMPARE(server.paths.value(0), QStringLiteral("/"));
        QCOMPARE(tab()->url().scheme(), secure ? QStringLiteral("https") : QStringLiteral("http"));
        QCOMPARE(item("addressGlyph")->property("symbol").toString(), glyph);

        // A new tab's chrome has no address, and so no lock; the page's own chrome has it again.
        click(item("newTabButton"));
        QCOMPARE(model()->tabs()->count(), 2);
        QCOMPARE(item("addressGlyph")->property("symbol").toString(), QStringLiteral("magnifyingglass"));
        model()->setSelectedID(model()->tabs()->tabs().first()->tabId());
        QTRY_COMPARE(item("addressGlyph")->property("symbol").toString(), glyph);
        // Home: the tab has no address left.
        click(item("homeButton"));
        QCOMPARE(item("addressGlyph")->property("symbol").toString(), QStringLiteral("magnifyingglass"));
    }
};

int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --ignore-certificate-errors");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    TestBrowserTrustedPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_BrowserTrustedPage.moc"
