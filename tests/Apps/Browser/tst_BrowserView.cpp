/*
 * Drives browser windows against a local PageServer and checks what the window, its model and the
 * bookmark store show afterwards. A test usually opens a window with open(), acts through
 * typeAddress(), click() or QTest events, and then polls with the QTRY macros, because the engine
 * loads pages and reports titles asynchronously. Plain QCOMPARE and QVERIFY are kept for state
 * that must already hold at that moment. Served pages often report back through their title, which
 * the tests read from the tab. init() and cleanup() give each test its own home, so bookmarks and
 * settings don't carry over.
 */
#include "BrowserViewFixture.h"
#include "MenuActions.h"
#include "PageServer.h"

#include "BrowserRules.h"

#include <QFontDatabase>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRawFont>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// Browser windows on a local web server, under real keys and pointer.
class TestBrowserView : public BrowserViewFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUpHome(); }
    void cleanup() { tearDownHome(); }

    // Nothing is polled here: the start page, the empty field and the button states must all be in
    // place when open() returns.
    void newWindowShowsTheStartPage()
    {
        QVERIFY(open());
        QCOMPARE(model()->tabs()->count(), 1);
        QCOMPARE(text("tabTitle"), QStringLiteral("Nouvel onglet"));
        QCOMPARE(item("tabGlyph")->property("symbol").toString(), QStringLiteral("star.fill"));
        QCOMPARE(text("addressField"), QString());
        QCOMPARE(item("addressField")->property("placeholderText").toString(),
            QStringLiteral("Rechercher ou saisir une adresse"));
        QCOMPARE(item("addressGlyph")->property("symbol").toString(), QStringLiteral("magnifyingglass"));
        QCOMPARE(item("starGlyph")->property("symbol").toString(), QStringLiteral("star"));
        // With no address there is nothing to bookmark, and with no page visited there is no
        // history to move through, so all three buttons start disabled.
        QVERIFY(!item("starButton")->isEnabled());
        QVERIFY(!item("backButton")->isEnabled());
        QVERIFY(!item("forwardButton")->isEnabled());
        QCOMPARE(item("reloadButton")->property("symbol").toString(), QStringLiteral("arrow.clockwise"));
        // item() gives null when it finds nothing, so these lines assert that the item is absent.
        // The buttons above are dereferenced and therefore have to exist.
        QVERIFY(!item("progressBar"));
        QVERIFY(item("startSearch"));
        // No bookmarks stored: no bar, no tiles.
        QVERIFY(!item("bookmarksBar"));
        QVERIFY(!item("bookmarkTile"));
    }

    // Walks /one, /two, back, forward and home in a single tab. Each page has its own title, so
    // the title alone tells which history entry is showing.
    void typedAddressLoadsAndHistoryMoves()
    {
        PageServer server;
        server.page("/one", "<html><head><title>Page one</title></head><body>one</body></html>");
        server.page("/two", "<html><head><title>Page two</title></head><body>two</body></html>");
        QVERIFY(open());
        typeAddress(server.url("/one"));
        // Passes as soon as the list holds exactly this path, so it waits for the request to reach
        // the server before the title is looked at.
        QTRY_COMPARE(server.paths, QStringList { "/one" });
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page one"));
        QTRY_VERIFY(!tab()->isLoading());
        QCOMPARE(text("addressField"), server.url("/one"));
        // Loading an address must also take the keyboard focus away from the field.
        QVERIFY(!item("addressField")->hasActiveFocus());
        QVERIFY(!item("startSearch"));
        QCOMPARE(item("tabGlyph")->property("symbol").toString(), QStringLiteral("globe"));
        // The page comes over plain http, so the glyph stays the magnifying glass it was on the
        // start page.
        QCOMPARE(item("addressGlyph")->property("symbol").toString(), QStringLiteral("magnifyingglass"));

        typeAddress(server.url("/two"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page two"));
        QCOMPARE(text("addressField"), server.url("/two"));
        // The engine updates its history after the load, so the button is awaited first. A click
        // on a button that is still disabled would go nowhere.
        QTRY_VERIFY(item("backButton")->isEnabled());
        click(item("backButton"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page one"));
        // Title and address are polled separately, since one may change before the other.
        QTRY_COMPARE(text("addressField"), server.url("/one"));
        QTRY_VERIFY(item("forwardButton")->isEnabled());
        click(item("forwardButton"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page two"));

        // Home: the start page over the page, which stays loaded.
        click(item("homeButton"));
        QCOMPARE(text("addressField"), QString());
        QVERIFY(item("startSearch"));
        QCOMPARE(tab()->title(), QStringLiteral("Nouvel onglet"));
        // The view's own history still holds /one behind /two, which shows that going home did not
        // discard the page.
        QVERIFY(tab()->canGoBack());
    }

    // The first column picks the cause of the failure, a refused certificate or a port with no
    // listener. The second one loads a working page beforehand, so that there is a page to go back
    // to.
    void unreachablePagesShowTheErrorPage_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<bool>("fromAPage");
        QTest::newRow("closed port") << false << false;
        QTest::newRow("self-signed") << true << false;
        QTest::newRow("closed port, from a page") << false << true;
    }
    // Builds an address that cannot load, types it, and checks that the tab shows an error page
    // while still holding the address that failed. The rows that start from a page then also go
    // back.
    void unreachablePagesShowTheErrorPage()
    {
        QFETCH(bool, secure);
        QFETCH(bool, fromAPage);
        QString address;
        // Declared outside the branch so that the server still listens when the address is loaded
        // further down. It stays null in the closed port rows, which the later check on its paths
        // relies on.
        std::unique_ptr<PageServer> server;
        PageServer before;
        before.page("/before", "<html><head><title>Before</title></head></html>");
        if (secure) {
            server = std::make_unique<PageServer>(true);
            server->page("/", "<html><head><title>Secret</title></head></html>");
            address = server->url("/");
        } else {
            // Listening on a port chosen by the system and then letting the socket go out of scope
            // gives a port number that nobody answers on. The address must be built inside the
            // block, while serverPort() still has a value.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost);
            address = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        }
        QVERIFY(open());
        if (fromAPage) {
            // The working page has to finish loading first, so that it becomes a history entry and
            // its own end of loading isn't mistaken for that of the failing address.
            typeAddress(before.url("/before"));
            QTRY_COMPARE(tab()->title(), QStringLiteral("Before"));
            QTRY_VERIFY(!tab()->isLoading());
        }
        typeAddress(address);
        // The error page has no address of its own, and so no host to name the tab after.
        QTRY_COMPARE_WITH_TIMEOUT(tab()->title(), QStringLiteral("Sans titre"), 20000);
        QTRY_VERIFY(!tab()->isLoading());
        QVERIFY(!tab()->showsStartPage());
        if (server)
            QVERIFY(!server->paths.contains("/")); // never past the certificate
        // The address that failed stays in the field, and the star keeps that one.
        QCOMPARE(tab()->address(), address);
        // The model and the field are compared separately: the tab could keep the failed address
        // while the field showed something else.
        QCOMPARE(text("addressField"), address);
        click(item("starButton"));
        QCOMPARE(bookmarks->count(), 1);
        // Row 0 is the bookmark just made, since the count above is exactly one.
        QCOMPARE(bookmarks->index(0, 0).data(BookmarkStore::UrlRole).toString(), address);
        if (fromAPage) {
            // Back leaves the error page for the page before, whose address the field takes again.
            QTRY_VERIFY(item("backButton")->isEnabled());
            click(item("backButton"));
            QTRY_COMPARE(tab()->title(), QStringLiteral("Before"));
            QTRY_COMPARE(text("addressField"), before.url("/before"));
        }
    }

    // The engine draws a character with a font the system has for it, or as empty boxes.
    void theErrorPagesSatelliteHasAFont()
    {
        // The character is looked up in the page's real text, so the test fails if the error page
        // stops using it, instead of checking a font for nothing.
        const QString prefix = QString::fromUtf8(BrowserRules::errorPagePrefix());
        const qsizetype at = prefix.indexOf(QStringLiteral("\U0001F6F0"));
        // Stricter than a plain search: it rejects -1 for a missing character and also 0, a match
        // at the very start.
        QVERIFY(at > 0);
        // The character lies beyond U+FFFF, so a QString stores it as two units, D83D and DEF0.
        // mid(at, 2) takes both and toUcs4() joins them into 1F6F0; a single unit would give only
        // half of a surrogate pair.
        const char32_t satellite = prefix.mid(at, 2).toUcs4().value(0);
        QCOMPARE(satellite, char32_t(0x1F6F0));
        QStringList covering;
        for (const QString &family : QFontDatabase::families()) {
            const QRawFont font = QRawFont::fromFont(QFont(family));
            // Qt may answer a request for one family with a font of another. Comparing the family
            // names drops such substitutes, so a family counts only if its own font has the
            // character.
            if (font.isValid() && font.familyName() == family && font.supportsCharacter(satellite))
                covering << family;
        }
        QVERIFY2(!covering.isEmpty(), "no font of the system draws U+1F6F0");
    }

    // Loads the same page twice with a visit to the start page in between. The start page replaces
    // the tab's title, and the second load has to bring the page's title back.
    void aPageLoadedAgainAfterHomeTakesItsTitleAgain()
    {
        PageServer server;
        server.page("/one", "<html><head><title>Page one</title></head><body>one</body></html>");
        QVERIFY(open());
        typeAddress(server.url("/one"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page one"));
        QTRY_VERIFY(!tab()->isLoading());
        click(item("homeButton"));
        QCOMPARE(tab()->title(), QStringLiteral("Nouvel onglet"));
        // The same page, under the same title: the engine reports no change of title.
        typeAddress(server.url("/one"));
        // Two recorded requests prove that the page was fetched again. Without this wait,
        // isLoading() could be read before the second load had begun.
        QTRY_COMPARE(server.paths.size(), 2);
        QTRY_VERIFY(!tab()->isLoading());
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page one"));
        QCOMPARE(text("tabTitle"), QStringLiteral("Page one"));
        // The bookmark takes its title from the tab, so a stale start page title would show up in
        // the store as well.
        click(item("starButton"));
        QCOMPARE(bookmarks->count(), 1);
        QCOMPARE(bookmarks->index(0, 0).data(BookmarkStore::TitleRole).toString(), QStringLiteral("Page one"));
    }

    // The page calls window.open() twenty times while it loads, and just one of these calls may
    // give a tab. A real click in the page then earns one more, so the count goes from 1 to 2 to
    // 3.
    void pagesOpenTabsWithinTheAllowance()
    {
        PageServer server;
        server.page("/flood",
            "<html><head><title>Flood</title></head><body><script>"
            "for (let i = 0; i < 20; ++i) window.open('/target?' + i);</script>"
            "<button id=b style='position:fixed;inset:0;width:100%;height:100%'"
            " onclick=\"window.open('/clicked')\">open</button></body></html>");
        server.page("/clicked", "<html><head><title>Clicked</title></head></html>");
        // The served path includes the query. Number 0 is the first call of the loop, the one that
        // is expected to open its tab.
        server.page("/target?0", "<html><head><title>Target</title></head></html>");
        QVERIFY(open());
        typeAddress(server.url("/flood"));
        QTRY_COMPARE(model()->tabs()->count(), 2);
        QTRY_VERIFY(server.paths.contains("/target?0"));
        // tab() is already the opened one: a tab that a page opens becomes the selected tab.
        QCOMPARE(tab()->address(), server.url("/target?0"));
        // The flooding page keeps first place in the list, as the new tab comes after it.
        BrowserTab *flood = model()->tabs()->tabs().first();
        QTRY_COMPARE(flood->title(), QStringLiteral("Flood"));
        QTRY_VERIFY(!flood->isLoading());
        // The count is read again once the page has loaded, so tabs opened late by the other
        // nineteen calls would be noticed.
        QCOMPARE(model()->tabs()->count(), 2);

        model()->setSelectedID(flood->tabId());
        // The click below goes to a point of the window, not to a view. The flooding page must
        // therefore be the visible one before the pointer is used.
        QTRY_VERIFY(item("pageArea") && flood->view() && static_cast<QQuickItem *>(flood->view())->isVisible());
        const QPoint inPage = centre(item("pageArea"));
        // The page takes the pointer once it has drawn a frame: click until a tab opens.
        for (int i = 0; i < 40 && model()->tabs()->count() < 3; ++i) {
            // Each round waits up to 500 ms for the tab, so a click that worked is seen before
            // another is sent. Forty rounds bound the wait at about 20 seconds.
            QTest::mouseMove(win(), inPage);
            QTest::mouseClick(win(), Qt::LeftButton, Qt::KeyboardModifiers(), inPage);
            (void)QTest::qWaitFor([&] { return model()->tabs()->count() == 3; }, 500);
        }
        QCOMPARE(model()->tabs()->count(), 3);
        QCOMPARE(tab()->address(), server.url("/clicked"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("Clicked"));
    }

    // A window closed with its tabs open lets its view go as the desktop does: the view was made
    // from a component of a scene that stays, under an item of the window, which goes. Nothing of
    // the view reads the model once that has gone.
    void aClosedWindowsViewReadsNothingOfItsModel()
    {
        // Reuses the fixture's engine if there is one already.
        if (!engine)
            engine = std::make_unique<QmlHarness::Engine>();
        QString error;
        std::unique_ptr<QQuickItem> scene(QmlHarness::create<QQuickItem>(*engine,
            "import QtQuick\nimport Kelo.Apps.Browser\n"
            "Item { width: 900; height: 640\n"
            "property Component view: Component { BrowserAppView { startUrl: \"\" } }\n"
            "property Item holder: holderItem\n"
            "Item { id: holderItem; anchors.fill: parent }\n"
            "Component.onCompleted: view.createObject(holderItem, { width: 900, height: 640 }) }",
            QUrl(), {}, &error));
        QVERIFY2(scene, qPrintable(error));
        QQuickWindow window;
        window.resize(900, 640);
        // This sets only the visual parent; the unique_ptr still owns the scene. The window is
        // declared later and so is destroyed first, while the scene outlives it.
        scene->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *holder = scene->property("holder").value<QQuickItem *>();
        QVERIFY(holder);
        // The view was created under the holder when the scene completed, and it is the holder's
        // first child.
        QQuickItem *view = holder->childItems().value(0);
        QVERIFY(view);
        // A QPointer turns null when its object is destroyed, so the end of the model can be
        // checked below without touching freed memory.
        QPointer<BrowserModel> browser = view->property("model").value<BrowserModel *>();
        QVERIFY(browser);
        // With a second tab the strip has two chips bound to the model at the moment it goes away.
        browser->newTab();
        QTRY_COMPARE(QmlHarness::allNamed(view, QStringLiteral("tabChip")).size(), 2);

        // Set just before the deletion, so that only messages logged from here on can fail the
        // test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError")));
        // Takes the view and its model down together. The deferred deletions are then run by hand,
        // so that errors they log still fall within this test.
        delete holder;
        QVERIFY(!browser);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page's script stops inside confirm() until the dialog is answered, then writes the
    // answer into the title: 'yes' for true, 'no' for false.
    void confirmClosedWithAnnulerAnswersFalse()
    {
        PageServer server;
        server.page("/ask",
            "<html><head><title>asking</title></head><body><script>"
            "document.title = confirm('Sûr ?') ? 'yes' : 'no';</script></body></html>");
        QVERIFY(open());
        typeAddress(server.url("/ask"));
        QTRY_VERIFY(shownDialog());
        QMessageBox *box = shownDialog();
        // The heading names the host that asks, without its port, and the page's own words go into
        // the informative text below it.
        QCOMPARE(box->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(box->informativeText(), QStringLiteral("Sûr ?"));
        QPushButton *cancel = nullptr;
        QStringList labels;
        for (QAbstractButton *b : box->buttons()) {
            labels << b->text();
            // The button is found by its label, so the test doesn't depend on the order in which
            // the platform lays out the buttons.
            if (b->text() == QStringLiteral("Annuler"))
                cancel = qobject_cast<QPushButton *>(b);
        }
        QCOMPARE(labels.size(), 2);
        QVERIFY(labels.contains("OK"));
        QVERIFY(cancel);
        // OK is the default, so the 'no' read below can only come from the button that was
        // clicked.
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("OK"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_COMPARE(tab()->title(), QStringLiteral("no"));
    }

    // The page mirrors its text area in its title: 'pressed' on a mouse press and 'v:' plus the
    // whole text on each input. The test follows the editing through that title.
    void theMenuBarsEditCommandsReachThePage()
    {
        PageServer server;
        server.page("/edit",
            "<html><head><title>edit</title></head><body style='margin:0'>"
            "<textarea id=t autofocus style='position:fixed;inset:0;width:100%;height:100%'"
            " onmousedown=\"document.title = 'pressed'\""
            " oninput=\"document.title = 'v:' + this.value\">hello</textarea></body></html>");
        QVERIFY(open());
        typeAddress(server.url("/edit"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("edit"));
        // The engine drops the input a page gets before its first frame is shown, which under
        // load comes well after the load has ended: a key sent then is lost. So the test clicks
        // until the page reports a press (the clicks far enough apart not to make a double
        // click), and only then types; the click also gives the view the keyboard.
        const QPoint inPage = centre(item("pageArea"));
        auto *web = static_cast<QQuickItem *>(tab()->view());
        bool pressed = false;
        for (int i = 0; i < 20 && !pressed; ++i) {
            QTest::mouseClick(win(), Qt::LeftButton, Qt::KeyboardModifiers(), inPage);
            pressed = QTest::qWaitFor([&] { return tab()->title() == QStringLiteral("pressed"); }, 700);
        }
        QVERIFY(pressed);
        // Keys sent to the window reach the page only while its view holds the active focus.
        QVERIFY(web->hasActiveFocus());
        QTest::keyClick(win(), 'x');
        QTRY_VERIFY(tab()->title().startsWith(QStringLiteral("v:")));
        // The click decides where the caret stands, so the x may land anywhere in 'hello'. Only
        // its presence is checked.
        QVERIFY(tab()->title().contains('x'));
        // The menu's commands go to the page's own editing.
        QVERIFY(EditCommands::send(win(), "undo"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("v:hello"));
        QVERIFY(EditCommands::send(win(), "selectAll"));
        // Typing replaces the selection, so 'v:y' proves that selectAll took the whole text.
        // Without it the y would have been added to 'hello'.
        QTest::keyClick(win(), 'y');
        QTRY_COMPARE(tab()->title(), QStringLiteral("v:y"));
    }

    // Opens two windows and names the one meant by its index, 0 or 1, in each helper call. What
    // one does, by cookie or by bookmark, must show in the other.
    void windowsShareCookiesAndBookmarks()
    {
        PageServer server;
        server.page("/set", "<html><head><title>set</title></head></html>", "Set-Cookie: kelo=shared; Path=/\r\n");
        // The server puts the request's cookie in place of $COOKIE, so the second window's title
        // shows what its engine sent.
        server.page("/read", "<html><head><title>cookie $COOKIE</title></head></html>");
        QVERIFY(open());
        QVERIFY(open());
        typeAddress(server.url("/set"), 0);
        QTRY_COMPARE(tab(0)->title(), QStringLiteral("set"));
        typeAddress(server.url("/read"), 1);
        QTRY_COMPARE(tab(1)->title(), QStringLiteral("cookie kelo=shared"));

        // A bookmark added in one window shows at once in the other.
        QVERIFY(!item("bookmarksBar", 1));
        click(item("starButton", 0), 0);
        QCOMPARE(item("starGlyph", 0)->property("symbol").toString(), QStringLiteral("star.fill"));
        QTRY_VERIFY(item("bookmarksBar", 1));
        QCOMPARE(all("bookmarkChip", 1).size(), 1);
        click(item("starButton", 1), 1);
        // A separate SettingsStore reads the file again, so the two entries, /set from window 0
        // and /read from window 1, are counted as stored and not as held in memory.
        const QJsonArray stored = SettingsStore(settings->filePath()).value(BookmarkStore::kKey).toArray();
        QCOMPARE(stored.size(), 2);

        // The bar's delete, through the host menu.
        QQuickItem *chip = all("bookmarkChip", 1).first();
        click(chip, 1, Qt::RightButton);
        QTRY_VERIFY(menus->showing());
        QCOMPARE(menus->lastRows.first().title, QStringLiteral("Supprimer le favori"));
        menus->pick(menus->lastRows.first().id);
        // The first chip stands for /set, the page open in window 0. Deleting it from window 1
        // leaves only /read and empties the star in window 0.
        QCOMPARE(bookmarks->count(), 1);
        QCOMPARE(item("starGlyph", 0)->property("symbol").toString(), QStringLiteral("star"));
    }
};

int main(int argc, char **argv)
{
    // The graphics API must be chosen before the first window exists, and the web engine
    // initialised before the application object is built.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    TestBrowserView test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_BrowserView.moc"
