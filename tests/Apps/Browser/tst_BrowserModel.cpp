/*
 * Checks the model behind a browser window without showing a web page. The tests play both sides
 * of a tab: they call it as the window would, and through its view... methods they report what a
 * web view would, while a recording page writes the tab's requests into one log. A test fills the
 * settings file if it needs known bookmarks, opens the stores, builds one or more models and
 * attaches pages where requests matter. Home, stores and clock are renewed for each test, and time
 * moves only when the test advances it.
 */
#include "BookmarkStore.h"
#include "BrowserModel.h"
#include "BrowserRules.h"
#include "BrowserTab.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineLoadingInfo>

namespace {

// Records what a tab asks of its page.
class RecordingPage final : public WebPage
{
public:
    // Holds a reference, so the list must outlive the page. It does: the log belongs to the test
    // object, while pages belong to tabs of a model local to one test.
    explicit RecordingPage(QStringList &log)
        : m_log(log)
    { }
    void load(const QUrl &url) override { m_log << "load " + url.toString(); }
    void stop() override { m_log << "stop"; }
    void reload() override { m_log << "reload"; }
    void back() override { m_log << "back"; }
    void forward() override { m_log << "forward"; }
    // Only the base address goes into the log, which keeps the expected lists short; the markup is
    // kept apart for tests that compare it.
    void loadHtml(const QString &html, const QUrl &baseUrl) override
    {
        m_log << "html " + baseUrl.toString();
        lastHtml = html;
    }
    QString lastHtml;

private:
    QStringList &m_log;
};

} // namespace

// The tabs, the selection, the addresses and the bookmarks of a window, with recording pages.
class TestBrowserModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<SettingsStore> settings;
    // Built on a reference to the settings store, so it has to be destroyed before it.
    std::unique_ptr<BookmarkStore> bookmarks;
    std::unique_ptr<ScopedManualClock> clock;
    QStringList log;
    QHash<BrowserTab *, RecordingPage *> pages;

    QString settingsPath() const { return home->configHome() + "/keloos/defaults.json"; }
    // Reads what the settings file holds at this moment, so storeRaw must be called before it, not
    // after.
    void openStore()
    {
        settings = std::make_unique<SettingsStore>(settingsPath());
        bookmarks = std::make_unique<BookmarkStore>(*settings);
    }
    // Writes through a temporary store that is gone at the end of the statement. The value is not
    // checked, which lets tests store malformed bookmarks.
    void storeRaw(const QJsonValue &value) { SettingsStore(settingsPath()).setValue(BookmarkStore::kKey, value); }
    // The tab takes ownership of the page. The returned pointer stays usable as long as the tab
    // keeps that page.
    RecordingPage *attach(BrowserTab *tab)
    {
        auto page = std::make_unique<RecordingPage>(log);
        RecordingPage *raw = page.get();
        tab->attachPage(std::move(page));
        pages.insert(tab, raw);
        return raw;
    }
    static QStringList ids(BrowserModel &m)
    {
        QStringList out;
        for (BrowserTab *t : m.tabs()->tabs())
            out << t->tabId();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<TestHome>();
        clock = std::make_unique<ScopedManualClock>();
        log.clear();
        pages.clear();
    }
    void cleanup()
    {
        // Taken down against the direction of dependence: bookmarks use the settings, and the
        // settings file lies in the home.
        bookmarks.reset();
        settings.reset();
        clock.reset();
        home.reset();
    }

    void newTabStartsOnTheStartPage()
    {
        openStore();
        BrowserModel model({}, *bookmarks);
        QCOMPARE(model.tabs()->count(), 1);
        BrowserTab *tab = model.selected();
        QVERIFY(tab);
        QCOMPARE(model.selectedID(), tab->tabId());
        QCOMPARE(tab->title(), QStringLiteral("Nouvel onglet"));
        QVERIFY(!tab->hasUrl());
        QVERIFY(tab->showsStartPage());
        QCOMPARE(tab->progress(), 0.0);
        QVERIFY(!tab->canGoBack());
        QVERIFY(!tab->canGoForward());
        attach(tab);
        // A tab without an address asks nothing of its page when the page arrives.
        QVERIFY(log.isEmpty());
    }

    void loadPublishesTheAddressAtOnce()
    {
        openStore();
        BrowserModel model(QUrl("http://127.0.0.1:1/start"), *bookmarks);
        BrowserTab *tab = model.selected();
        // Asked for before the view came: the page loads it when it comes.
        QCOMPARE(tab->address(), QStringLiteral("http://127.0.0.1:1/start"));
        QVERIFY(!tab->showsStartPage());
        attach(tab);
        QCOMPARE(log, QStringList { "load http://127.0.0.1:1/start" });

        QSignalSpy url(tab, &BrowserTab::urlChanged);
        QSignalSpy title(tab, &BrowserTab::titleChanged);
        tab->load(QUrl("https://a.org/x"));
        // The address changes as soon as the load is requested, before the view has reported
        // anything, and is announced once.
        QCOMPARE(url.count(), 1);
        QCOMPARE(tab->address(), QStringLiteral("https://a.org/x"));
        QVERIFY(tab->isSecure());
        QCOMPARE(title.count(), 0);
        QCOMPARE(log.last(), QStringLiteral("load https://a.org/x"));
        tab->viewTitleChanged("", QUrl("https://a.org/x"));
        // When the view reports an empty title, the host of the address stands in for it.
        QCOMPARE(tab->title(), QStringLiteral("a.org"));
    }

    void javascriptIsNeverLoaded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "javascript:alert(1)";
        // As a script, the two slashes begin a comment and the encoded newline ends it, so the
        // rest would still run. The address must be recognised by its scheme, whatever follows.
        QTest::newRow("slashes") << "javascript://%0Aalert(document.cookie)";
    }
    void javascriptIsNeverLoaded()
    {
        QFETCH(QString, text);
        openStore();
        BrowserModel model({}, *bookmarks);
        BrowserTab *tab = model.selected();
        attach(tab);
        tab->load(QUrl(text));
        // Both ways in are tried, the ready URL and the text. The refusal leaves no trace: nothing
        // is logged and the start page stays.
        QVERIFY(!tab->loadAddress(text));
        QVERIFY(log.isEmpty());
        QVERIFY(tab->showsStartPage());
        // Typed, it is a search for the text, not a script.
        model.navigate(text);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith("load https://duckduckgo.com/?q=javascript"), qPrintable(log.first()));
    }

    void goHomeKeepsThePageUnderneath()
    {
        openStore();
        BrowserModel model(QUrl("https://a.org/"), *bookmarks);
        BrowserTab *tab = model.selected();
        attach(tab);
        // Gives the tab a load in progress, so that going home has something to stop.
        tab->viewLoadingChanged(true);
        tab->viewHistoryChanged(true, false);
        tab->goHome();
        QCOMPARE(log.last(), QStringLiteral("stop"));
        QVERIFY(tab->showsStartPage());
        QCOMPARE(tab->title(), QStringLiteral("Nouvel onglet"));
        QVERIFY(!tab->hasUrl());
        // What the stopped page reports later: the title is ignored, the address and history not.
        tab->viewTitleChanged("Late", QUrl("https://a.org/"));
        QCOMPARE(tab->title(), QStringLiteral("Nouvel onglet"));
        tab->viewUrlChanged(QUrl("https://a.org/next"));
        QCOMPARE(tab->address(), QStringLiteral("https://a.org/next"));
        tab->viewHistoryChanged(false, true);
        QVERIFY(!tab->canGoBack());
        QVERIFY(tab->canGoForward());
        // The late address is recorded, but it does not bring the page back in front of the start
        // page.
        QVERIFY(tab->showsStartPage());
    }

    void aPageShownAgainAfterHomeTakesItsTitle()
    {
        // An empty list is stored first; otherwise the default bookmarks would occupy row 0, which
        // is read at the end.
        storeRaw(QJsonArray());
        openStore();
        BrowserModel model(QUrl("https://a.org/"), *bookmarks);
        BrowserTab *tab = model.selected();
        attach(tab);
        tab->viewLoadingChanged(true);
        tab->viewTitleChanged("A page", QUrl("https://a.org/"));
        tab->viewLoadingChanged(false);
        QCOMPARE(tab->title(), QStringLiteral("A page"));
        tab->goHome();
        // A load that ends while the start page is showing must not bring back the page's title.
        tab->viewLoadingChanged(false);
        QCOMPARE(tab->title(), QStringLiteral("Nouvel onglet"));
        // Loaded again, the page keeps its title: the view reports no change of it, only the load.
        tab->load(QUrl("https://a.org/"));
        QCOMPARE(tab->title(), QStringLiteral("Nouvel onglet"));
        tab->viewLoadingChanged(true);
        tab->viewLoadingChanged(false);
        // The title was last reported before going home, so the tab must have remembered it and
        // taken it up again with the new load.
        QCOMPARE(tab->title(), QStringLiteral("A page"));
        model.toggleBookmark(tab);
        QCOMPARE(bookmarks->index(0, 0).data(BookmarkStore::TitleRole).toString(), QStringLiteral("A page"));
    }

    void failedLoadShowsTheErrorPage_data()
    {
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shows");
        QTest::newRow("refused") << int(QWebEngineLoadingInfo::ConnectionErrorDomain) << -102 << true;
        // An aborted load and an HTTP status such as 404 leave the page as it is; of these rows,
        // only the refused connection replaces it with the error page.
        QTest::newRow("aborted") << int(QWebEngineLoadingInfo::InternalErrorDomain) << -3 << false;
        QTest::newRow("404") << int(QWebEngineLoadingInfo::HttpStatusCodeDomain) << 404 << false;
    }
    void failedLoadShowsTheErrorPage()
    {
        QFETCH(int, domain);
        QFETCH(int, code);
        QFETCH(bool, shows);
        openStore();
        BrowserModel model(QUrl("http://127.0.0.1:1/"), *bookmarks);
        RecordingPage *page = attach(model.selected());
        log.clear();
        model.selected()->viewLoadFailed(domain, code, "<b>no</b>");
        QCOMPARE(log, shows ? QStringList { "html about:blank" } : QStringList {});
        // The expected markup is built with the same BrowserRules functions, so this checks that
        // the tab passes domain, code and text on to them, not the wording itself.
        if (shows)
            QCOMPARE(
                page->lastHtml, BrowserRules::errorPageHtml(BrowserRules::errorDescription(domain, code, "<b>no</b>")));
    }

    void aFailedLoadKeepsTheAddressThatFailed()
    {
        storeRaw(QJsonArray());
        openStore();
        BrowserModel model(QUrl("https://before.org/"), *bookmarks);
        BrowserTab *tab = model.selected();
        attach(tab);
        tab->viewUrlChanged(QUrl("https://before.org/"));
        tab->viewTitleChanged("Before", QUrl("https://before.org/"));
        const QUrl failed("http://nowhere.invalid/x");
        tab->load(failed);
        // What the engine reports: the page it fell back to, the failure, then the error page.
        tab->viewUrlChanged(QUrl("https://before.org/"));
        // The failed address is passed along because the tab's own address has just been set back
        // to the earlier page.
        tab->viewLoadFailed(
            int(QWebEngineLoadingInfo::ConnectionErrorDomain), -105, "net::ERR_NAME_NOT_RESOLVED", failed);
        QCOMPARE(log.last(), QStringLiteral("html about:blank"));
        tab->viewUrlChanged(QUrl("about:blank"));
        tab->viewTitleChanged("", QUrl("about:blank"));
        tab->viewLoadingChanged(false);
        // The blank address of the error page must not replace the one that failed, so the user
        // can still see, retry or bookmark it.
        QCOMPARE(tab->address(), failed.toString());
        QCOMPARE(tab->title(), QStringLiteral("Sans titre"));
        model.toggleBookmark(tab);
        QVERIFY(model.isBookmarked(failed));
        // Leaving the error page follows the view again.
        tab->viewHistoryChanged(true, false);
        tab->goBack();
        tab->viewUrlChanged(QUrl("https://before.org/"));
        QCOMPARE(tab->address(), QStringLiteral("https://before.org/"));
        // The second way out of an error page: a new load instead of going back. Here too the
        // address must follow the view again.
        tab->load(failed);
        tab->viewLoadFailed(int(QWebEngineLoadingInfo::ConnectionErrorDomain), -102, "", failed);
        tab->load(QUrl("https://after.org/"));
        tab->viewUrlChanged(QUrl("https://after.org/"));
        QCOMPARE(tab->address(), QStringLiteral("https://after.org/"));
    }

    void aLoadThatStallsTimesOut()
    {
        openStore();
        BrowserModel model(QUrl("http://127.0.0.1:1/slow"), *bookmarks);
        BrowserTab *tab = model.selected();
        RecordingPage *page = attach(tab);
        log.clear();
        tab->viewLoadingChanged(true);
        clock->advance(59'000);
        tab->viewProgressChanged(10); // it moved: the count starts again
        clock->advance(59'000);
        // 118 seconds have passed since the load began, but only 59 since the last progress, so
        // nothing is logged yet.
        QVERIFY(log.isEmpty());
        // This completes 60 seconds without progress, which is the limit. The page is told to stop
        // first and then receives the error text.
        clock->advance(1'000);
        QCOMPARE(log, (QStringList { "stop", "html about:blank" }));
        QCOMPARE(page->lastHtml, BrowserRules::errorPageHtml("La requête a expiré."));

        // A load that ends in time leaves nothing behind.
        log.clear();
        tab->load(QUrl("http://127.0.0.1:1/fast"));
        tab->viewLoadingChanged(true);
        tab->viewLoadingChanged(false);
        // Twice the limit: a timer still running after the finished load would add a stop to the
        // log.
        clock->advance(120'000);
        QCOMPARE(log, QStringList { "load http://127.0.0.1:1/fast" });
    }

    void closeSelectsANeighbour_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("closed"); // -1: an unknown id
        QTest::addColumn<int>("expected"); // index in the old list; -1: a new tab
        // Closing the selected tab moves to the one after it, or to the one before it if it was
        // last: of tabs 0, 1, 2 with 1 selected, closing 1 selects 2.
        QTest::newRow("middle selected") << 3 << 1 << 1 << 2;
        QTest::newRow("last selected") << 3 << 2 << 2 << 1;
        QTest::newRow("other closed") << 3 << 0 << 1 << 0;
        QTest::newRow("only tab") << 1 << 0 << 0 << -1;
        QTest::newRow("unknown id") << 3 << 1 << -1 << 1;
    }
    void closeSelectsANeighbour()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(int, closed);
        QFETCH(int, expected);
        openStore();
        BrowserModel model({}, *bookmarks);
        // Starts at 1 because a new model already has one tab.
        for (int i = 1; i < count; ++i)
            model.newTab();
        // The ids are saved before closing, since positions shift afterwards and expected refers
        // to the old order.
        const QStringList before = ids(model);
        model.setSelectedID(before.at(selected));
        // Each tab gets a page so that a stop sent to the wrong tab would show up in the log as
        // well.
        for (BrowserTab *t : model.tabs()->tabs())
            attach(t);
        log.clear();
        model.close(closed < 0 ? QStringLiteral("nope") : before.at(closed));
        if (closed < 0) {
            QCOMPARE(ids(model), before);
            QVERIFY(log.isEmpty());
        } else {
            // Exactly one request: the closed tab's page is stopped and the neighbours are left
            // alone.
            QCOMPARE(log, QStringList { "stop" });
        }
        // A window is not left without tabs: closing the only one puts a fresh tab with a new id
        // in its place.
        if (expected < 0) {
            QCOMPARE(model.tabs()->count(), 1);
            QVERIFY(!before.contains(model.selected()->tabId()));
            QVERIFY(model.selected()->showsStartPage());
        } else {
            QCOMPARE(model.selected()->tabId(), before.at(expected));
            QCOMPARE(model.selectedID(), before.at(expected));
        }
    }

    void aStaleSelectionCountsAsTheFirstTab()
    {
        openStore();
        BrowserModel model({}, *bookmarks);
        model.newTab();
        // Any text is accepted as the selected id. The fallback happens when the selection is
        // read, so callers still get a tab.
        model.setSelectedID("gone");
        QCOMPARE(model.selected(), model.tabs()->tabs().first());
    }

    void newWindowRequestsBecomeTabs()
    {
        openStore();
        BrowserModel model(QUrl("http://127.0.0.1:1/"), *bookmarks);
        BrowserTab *source = model.selected();
        attach(source);
        // Marks the beginning of a page load, which is what the allowance for scripts is counted
        // by.
        source->viewLoadingChanged(true);
        const QString before = source->address();
        // The flag says whether the user clicked. Even a click opens nothing without an address.
        QVERIFY(!source->viewNewWindowRequested(QUrl(), true));
        QCOMPARE(model.tabs()->count(), 1);
        // Clicks are all followed; scripts get one per page load.
        QVERIFY(source->viewNewWindowRequested(QUrl("http://127.0.0.1:1/a"), true));
        QVERIFY(source->viewNewWindowRequested(QUrl("http://127.0.0.1:1/b"), false));
        // The one script request of this load was used up by the address ending in /b, so all
        // twenty are refused. The click after them is still followed.
        for (int i = 0; i < 20; ++i)
            QVERIFY(!source->viewNewWindowRequested(QUrl("http://127.0.0.1:1/c"), false));
        QVERIFY(source->viewNewWindowRequested(QUrl("http://127.0.0.1:1/d"), true));
        // The source tab plus the ones for /a, /b and /d; the refused requests added none.
        QCOMPARE(model.tabs()->count(), 4);
        QCOMPARE(model.selected()->address(), QStringLiteral("http://127.0.0.1:1/d"));
        QCOMPARE(source->address(), before);
        // The next page load may open one again.
        source->viewLoadingChanged(false);
        source->viewLoadingChanged(true);
        QVERIFY(source->viewNewWindowRequested(QUrl("http://127.0.0.1:1/e"), false));

        // A tab whose window has gone opens nothing.
        auto *orphan = new BrowserTab(nullptr);
        QVERIFY(!orphan->viewNewWindowRequested(QUrl("http://127.0.0.1:1/f"), true));
        delete orphan;
    }

    void storedBookmarksAreRead_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: nothing stored
        QTest::addColumn<int>("count"); // -1: the defaults
        QTest::newRow("nothing") << QByteArray() << -1;
        QTest::newRow("empty array") << QByteArray("[]") << 0;
        QTest::newRow("two") << QByteArray(
            "[{\"title\":\"A\",\"url\":\"https://a.org\"},{\"title\":\"B\",\"url\":\"x\"}]")
                             << 2;
        // A single malformed entry discards the whole list in favour of the defaults, whereas the
        // valid empty array above stays empty.
        QTest::newRow("member missing") << QByteArray("[{\"title\":\"x\"}]") << -1;
        QTest::newRow("number url") << QByteArray("[{\"title\":\"x\",\"url\":3}]") << -1;
        // A JSON string whose text looks like an array is still a string and is not parsed a
        // second time.
        QTest::newRow("string") << QByteArray("\"[]\"") << -1;
        QTest::newRow("object") << QByteArray("{\"title\":\"x\",\"url\":\"y\"}") << -1;
    }
    void storedBookmarksAreRead()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, count);
        if (!stored.isEmpty()) {
            // A JSON document has an array or object at its top, so the value is wrapped in an
            // array and taken out again. This lets the bare string row be stored too.
            const QJsonDocument doc = QJsonDocument::fromJson("[" + stored + "]");
            storeRaw(doc.array().at(0));
        }
        openStore();
        const int writes = settings->writeCount();
        if (count < 0) {
            QCOMPARE(bookmarks->bookmarks(), BookmarkStore::defaults());
            QCOMPARE(bookmarks->count(), 6);
            for (const Bookmark &b : BookmarkStore::defaults())
                QVERIFY(b.url.startsWith("https://"));
            QCOMPARE(BookmarkStore::defaults().last().title, QStringLiteral("C++"));
        } else {
            QCOMPARE(bookmarks->count(), count);
        }
        // Reading writes nothing back.
        QCOMPARE(settings->writeCount(), writes);
        // Covers the opening of the store as well: if the defaults had been saved at that point,
        // the key would now exist although nothing was stored.
        QCOMPARE(settings->contains(BookmarkStore::kKey), !stored.isEmpty());
    }

    void toggleAddsThenRemovesAndSavesEachTime()
    {
        storeRaw(QJsonArray());
        openStore();
        BrowserModel model(QUrl("https://a.org"), *bookmarks);
        BrowserTab *tab = model.selected();
        // No page is attached here. The address given to the model and a reported title are enough
        // to make a bookmark.
        tab->viewTitleChanged("A page", QUrl("https://a.org"));
        QVERIFY(!model.isBookmarked(QUrl("https://a.org")));
        model.toggleBookmark(tab);
        QVERIFY(model.isBookmarked(QUrl("https://a.org")));
        QVERIFY(!model.isBookmarked(QUrl("https://a.org/"))); // exact text only
        // Read back through a separate store, so the comparison is with what reached the file and
        // not with values held in memory.
        QCOMPARE(SettingsStore(settingsPath()).value(BookmarkStore::kKey).toArray(),
            QJsonArray({ QJsonObject { { "title", "A page" }, { "url", "https://a.org" } } }));
        model.toggleBookmark(tab);
        QVERIFY(!model.isBookmarked(QUrl("https://a.org")));
        QCOMPARE(SettingsStore(settingsPath()).value(BookmarkStore::kKey).toArray(), QJsonArray());

        // Without an address nothing happens.
        tab->goHome();
        const int writes = settings->writeCount();
        model.toggleBookmark(tab);
        QCOMPARE(settings->writeCount(), writes);
        QCOMPARE(bookmarks->count(), 0);
    }

    void deleteRemovesEveryEqualBookmark()
    {
        // Two equal entries, one with another address and one that shares the address under
        // another title. Title and address must both match, so the last one survives.
        storeRaw(BookmarkJson::encode({ { "A", "https://a.org" }, { "B", "https://b.org" }, { "A", "https://a.org" },
            { "Other", "https://a.org" } }));
        openStore();
        BrowserModel model({}, *bookmarks);
        QSignalSpy changed(&model, &BrowserModel::bookmarksChanged);
        const int writes = settings->writeCount();
        model.removeBookmark("A", "https://a.org");
        QCOMPARE(bookmarks->bookmarks(), (QList<Bookmark> { { "B", "https://b.org" }, { "Other", "https://a.org" } }));
        // Both copies are removed with a single save.
        QCOMPARE(settings->writeCount(), writes + 1);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(SettingsStore(settingsPath()).value(BookmarkStore::kKey).toArray().size(), 2);
    }

    void everyWindowSharesTheBookmarks()
    {
        storeRaw(QJsonArray());
        openStore();
        BrowserModel first(QUrl("https://a.org"), *bookmarks);
        BrowserModel second(QUrl("https://b.org"), *bookmarks);
        QSignalSpy seen(&second, &BrowserModel::bookmarksChanged);
        first.toggleBookmark(first.selected());
        // The change made in the first window is announced once by the second model, because both
        // listen to the same store.
        QCOMPARE(seen.count(), 1);
        QVERIFY(second.isBookmarked(QUrl("https://a.org")));
        // The other window's save keeps it.
        second.toggleBookmark(second.selected());
        const QJsonArray stored = SettingsStore(settingsPath()).value(BookmarkStore::kKey).toArray();
        // If the second window saved a list of its own from before the change, the first bookmark
        // would be lost and the size would be 1.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).toObject().value("url").toString(), QStringLiteral("https://a.org"));
    }

    void aTabsStarFollowsItsAddressAndTheSharedList()
    {
        storeRaw(QJsonArray());
        openStore();
        BrowserModel first(QUrl("https://a.org"), *bookmarks);
        BrowserModel second(QUrl("https://a.org"), *bookmarks);
        BrowserTab *other = second.selected();
        // The star depends on two things, the shared list and the tab's own address. Each is
        // changed in turn below, and both have to raise this signal.
        QSignalSpy starred(other, &BrowserTab::bookmarkedChanged);
        QVERIFY(!other->bookmarked());
        // Bookmarked from the other window.
        first.toggleBookmark(first.selected());
        QVERIFY(starred.count() >= 1);
        QVERIFY(other->bookmarked());
        starred.clear();
        other->load(QUrl("https://b.org"));
        QVERIFY(starred.count() >= 1);
        QVERIFY(!other->bookmarked());
        other->goHome();
        QVERIFY(!other->bookmarked());
    }
};

// Creates a core application without a GUI platform, which is enough because no window or web view
// is built.
QTEST_GUILESS_MAIN(TestBrowserModel)
#include "tst_BrowserModel.moc"
