/*
 * Checks the tab strip and the bookmark controls by moving, clicking, dragging and turning the
 * wheel over them. Small helpers lead from a chip item to its BrowserTab and back, and measure
 * what the user can see of it, so the tests can compare the scene with the model. Chips are looked
 * up afresh from the scene when needed. Hover and scrolling take time and are polled, while checks
 * that something stayed put are made at once.
 */
#include "BrowserViewFixture.h"
#include "PageServer.h"

#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// Calls back at every move of the tab strip.
class StripWatch : public QObject
{
    Q_OBJECT
public:
    // Has to be set before a signal is connected: calling an empty std::function throws.
    std::function<void()> onMove;
public Q_SLOTS:
    // The strip is known here only as a QQuickItem, whose contentXChanged signal comes from a more
    // specific type. It has to be connected by name, which takes a real slot such as this one.
    void moved() { onMove(); }
};

// The window around the page, under real pointer and keys: the tab strip with its chips, and the
// bookmarks of the bar and of the start page.
class TestBrowserWindow : public BrowserViewFixture
{
    Q_OBJECT

    QQuickItem *strip() { return item("tabChips"); }
    // Leaves out chips that exist in the scene but aren't visible.
    QList<QQuickItem *> chips()
    {
        QList<QQuickItem *> out;
        for (QQuickItem *chip : all("tabChip"))
            if (chip->isVisible())
                out << chip;
        return out;
    }
    // Reads the chip's "tab" property as a plain QObject and casts it, which gives null if it
    // holds something else. The chip itself must not be null.
    static BrowserTab *tabOf(QQuickItem *chip)
    {
        return qobject_cast<BrowserTab *>(chip->property("tab").value<QObject *>());
    }
    // Gives null when the tab has no visible chip, so callers that can't be sure check the result.
    QQuickItem *chipOf(BrowserTab *t)
    {
        for (QQuickItem *chip : chips())
            if (tabOf(chip) == t)
                return chip;
        return nullptr;
    }
    static QQuickItem *inChip(QQuickItem *chip, const QString &name)
    {
        // value(0) yields null on an empty list, where first() would not be allowed.
        return QmlHarness::allNamed(chip, name).value(0);
    }
    static qreal backgroundAlpha(QQuickItem *chip)
    {
        return inChip(chip, "chipBackground")->property("color").value<QColor>().alphaF();
    }
    // Wholly inside the strip's visible part, where the user can see and click it.
    bool reachable(QQuickItem *chip) { return chip && sceneRect(strip()).contains(sceneRect(chip)); }
    // Only chips that lie wholly inside the strip count; one cut off at the edge is left out.
    QSet<BrowserTab *> reachableTabs()
    {
        QSet<BrowserTab *> out;
        for (QQuickItem *chip : chips())
            if (reachable(chip))
                out << tabOf(chip);
        return out;
    }
    qreal stripX() { return strip()->property("contentX").toReal(); }

    // One scroll gesture of the user over the strip, towards its end.
    void scrollStrip(const QString &how)
    {
        const QRectF area = sceneRect(strip());
        // Starts 90 pixels inside the right edge, halfway down the strip, which leaves room to
        // pull to the left.
        const QPoint at(int(area.right() - 90), int(area.center().y()));
        if (how == QLatin1String("drag")) {
            QTest::mousePress(win(), Qt::LeftButton, Qt::KeyboardModifiers(), at);
            // Twenty moves of 20 pixels pull the content 400 pixels to the left. Small steps let
            // the strip recognise a drag and follow it, and the release comes at the last point,
            // so it adds no jump.
            for (int step = 1; step <= 20; ++step)
                QTest::mouseMove(win(), at - QPoint(step * 20, 0));
            QTest::mouseRelease(win(), Qt::LeftButton, Qt::KeyboardModifiers(), at - QPoint(400, 0));
        } else {
            // A negative horizontal delta moves towards the end of the strip; 120 is one notch of
            // a wheel.
            const QPoint delta(-120, 0);
            // A turn of three notches, on the test's clock of pointer events.
            for (int notch = 0; notch < 3; ++notch) {
                QWheelEvent wheel(at, win()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
                // Three notches 50 ms apart. Advancing QTest's own clock keeps later test clicks
                // from carrying an earlier time than these events.
                QTest::lastMouseTimestamp += 50;
                wheel.setTimestamp(ulong(QTest::lastMouseTimestamp));
                QGuiApplication::sendEvent(win(), &wheel);
            }
        }
    }

private Q_SLOTS:
    void init() { setUpHome(); }
    void cleanup() { tearDownHome(); }

    // The chip in the bar is tried both on the start page and over a loaded page. The tile is
    // tried on the start page, where it is shown.
    void bookmarksLoadTheirAddressInTheTab_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("fromStartPage");
        QTest::newRow("bar chip on the start page") << QStringLiteral("bookmarkChip") << true;
        QTest::newRow("start-page tile") << QStringLiteral("bookmarkTile") << true;
        QTest::newRow("bar chip over a page") << QStringLiteral("bookmarkChip") << false;
    }
    // Stores two bookmarks, clicks the second, and checks that it alone is loaded, in the tab that
    // was already there.
    void bookmarksLoadTheirAddressInTheTab()
    {
        QFETCH(QString, control);
        QFETCH(bool, fromStartPage);
        PageServer server;
        server.page("/zero", "<html><head><title>Page zero</title></head></html>");
        server.page("/one", "<html><head><title>Page one</title></head></html>");
        server.page("/two", "<html><head><title>Page two</title></head></html>");
        // The bookmarks are stored before the window opens, so it has both of them to show from
        // the start.
        storeBookmarks({ QJsonObject { { "title", "One" }, { "url", server.url("/one") } },
            QJsonObject { { "title", "Two" }, { "url", server.url("/two") } } });
        QVERIFY(open());
        BrowserTab *first = tab();
        if (!fromStartPage) {
            typeAddress(server.url("/zero"));
            QTRY_COMPARE(tab()->title(), QStringLiteral("Page zero"));
            QTRY_VERIFY(!tab()->isLoading());
        }
        QCOMPARE(bool(item("startSearch")), fromStartPage);

        QList<QQuickItem *> shown;
        for (QQuickItem *found : all(control))
            if (found->isVisible())
                shown << found;
        QCOMPARE(shown.size(), 2);
        // Taking the second of the two shows that a control loads its own address: one that loaded
        // the first would request /one.
        click(shown.at(1));
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page two"));
        QVERIFY(server.paths.contains("/two"));
        QVERIFY(!server.paths.contains("/one"));
        // In this same tab, off the start page, its address in the field.
        QCOMPARE(model()->tabs()->count(), 1);
        // Comparing the pointer catches a tab that was replaced by another, which the count alone
        // would miss.
        QCOMPARE(tab(), first);
        QVERIFY(!tab()->showsStartPage());
        QVERIFY(!item("startSearch"));
        QTRY_COMPARE(text("addressField"), server.url("/two"));
    }

    // The expected values belong to the unselected chip: opacity 0.8 for the close button and
    // alpha 0.07 for the background under the pointer, and zero for both otherwise.
    void closeButtonShowsOnHoverAndSelection_data()
    {
        QTest::addColumn<int>("hovered"); // the chip under the pointer, -1 for none
        QTest::addColumn<qreal>("firstClose");
        QTest::addColumn<qreal>("firstBackground");
        QTest::newRow("pointer elsewhere") << -1 << 0.0 << 0.0;
        QTest::newRow("over the unselected chip") << 0 << 0.8 << 0.07;
        QTest::newRow("over the selected chip") << 1 << 0.0 << 0.0;
    }
    // The second tab is made by a click and becomes the selected one, so the chip at index 0 is
    // the unselected chip.
    void closeButtonShowsOnHoverAndSelection()
    {
        QFETCH(int, hovered);
        QFETCH(qreal, firstClose);
        QFETCH(qreal, firstBackground);
        QVERIFY(open());
        click(item("newTabButton"));
        QCOMPARE(model()->tabs()->count(), 2);
        QQuickItem *unselected = chipOf(model()->tabs()->tabs().at(0));
        QQuickItem *selected = chipOf(model()->tabs()->tabs().at(1));
        QVERIFY(unselected && selected);
        QCOMPARE(tab(), tabOf(selected));

        const QPoint elsewhere = centre(item("pageArea"));
        // The click on the new tab button left the pointer in the strip. Moving it over the page
        // first gives every row the same starting point.
        QTest::mouseMove(win(), elsewhere);
        if (hovered >= 0)
            QTest::mouseMove(win(), centre(hovered == 0 ? unselected : selected));
        QTRY_COMPARE(inChip(unselected, "tabClose")->opacity(), firstClose);
        // A QColor keeps its alpha in limited precision, so a stored 0.07 may not come back
        // exactly. Compared as whole percent, both sides give 7.
        QCOMPARE(qRound(backgroundAlpha(unselected) * 100), qRound(firstBackground * 100));
        // The selected chip shows its close button whatever the pointer does.
        QCOMPARE(inChip(selected, "tabClose")->opacity(), 0.8);
        QCOMPARE(qRound(backgroundAlpha(selected) * 100), 14);

        // The pointer leaves: only the selection keeps a close button.
        QTest::mouseMove(win(), elsewhere);
        QTRY_COMPARE(inChip(unselected, "tabClose")->opacity(), 0.0);
        QCOMPARE(qRound(backgroundAlpha(unselected) * 100), 0);
        QCOMPARE(inChip(selected, "tabClose")->opacity(), 0.8);

        // Shown under the pointer, the unselected chip's button closes that tab, not the selected one.
        QTest::mouseMove(win(), centre(unselected));
        // Waits until the button has fully appeared before clicking it.
        QTRY_COMPARE(inChip(unselected, "tabClose")->opacity(), 0.8);
        // The tab is taken from its chip before anything closes, so that the chip needn't be read
        // afterwards.
        BrowserTab *kept = tabOf(selected);
        click(inChip(unselected, "tabClose"));
        QTRY_COMPARE(model()->tabs()->count(), 1);
        QCOMPARE(model()->tabs()->tabs().first(), kept);
        QCOMPARE(tab(), kept);
    }

    void closingTabsLogsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close buttons") << QStringLiteral("button");
        QTest::newRow("the model") << QStringLiteral("model");
    }
    // Opens four tabs and closes them one at a time, by their buttons or through the model, while
    // any warning that names a QML file and line fails the test.
    void closingTabsLogsNothing()
    {
        QFETCH(QString, how);
        // A view that reads a closed tab logs an error of its file and line.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("\\.qml:\\d+")));
        PageServer server;
        server.page("/one", "<html><head><title>Page one</title></head></html>");
        QVERIFY(open());
        typeAddress(server.url("/one"));
        QTRY_COMPARE(tab()->title(), QStringLiteral("Page one"));
        for (int i = 0; i < 3; ++i)
            click(item("newTabButton"));
        QCOMPARE(model()->tabs()->count(), 4);
        // The selected one, one beside it, then the rest, the page's tab among them; the last
        // close leaves a fresh tab.
        for (int closed = 0; closed < 4; ++closed) {
            // The second round takes the head of the list, selected or not; the other rounds take
            // whichever tab is selected at that time.
            BrowserTab *victim = closed == 1 ? model()->tabs()->tabs().first() : tab();
            QPointer<BrowserTab> gone(victim);
            if (how == QLatin1String("button")) {
                QQuickItem *chip = chipOf(victim);
                QVERIFY(chip);
                // The pointer goes onto the chip first, since an unselected chip shows its close
                // button only under the pointer.
                QTest::mouseMove(win(), centre(chip));
                QTRY_COMPARE(inChip(chip, "tabClose")->opacity(), 0.8);
                click(inChip(chip, "tabClose"));
            } else {
                model()->close(victim->tabId());
            }
            // The QPointer becomes null once the tab is destroyed, so this waits for the object
            // itself to go and not just for its place in the list.
            QTRY_VERIFY(!gone);
            // Runs the remaining deletions and events within the round, so that a late read of the
            // closed tab is reported before the next one is closed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        QCOMPARE(model()->tabs()->count(), 1);
        QTRY_COMPARE(chips().size(), 1);
        QCOMPARE(text("tabTitle"), QStringLiteral("Nouvel onglet"));
    }

    void twelveTabsScrollOnlyWhenTheUserScrolls_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("drag") << QStringLiteral("drag");
        QTest::newRow("horizontal wheel") << QStringLiteral("horizontal wheel");
    }
    // Eleven clicks bring the window from one tab to twelve. Chips of 180 pixels then need at
    // least 12 × 180 = 2160 pixels, and the strip may move only under the user's own gesture.
    void twelveTabsScrollOnlyWhenTheUserScrolls()
    {
        QFETCH(QString, how);
        QVERIFY(open());
        // Taken with a single tab open, as the place the button has to keep through every later
        // step.
        const QRectF plus = sceneRect(item("newTabButton"));
        for (int i = 1; i < 12; ++i) {
            click(item("newTabButton"));
            QCOMPARE(model()->tabs()->count(), i + 1);
            QCOMPARE(tab(), model()->tabs()->tabs().last());
            // Nothing brings the new chip into view, and the button stays where it was.
            QCOMPARE(stripX(), 0.0);
            QCOMPARE(sceneRect(item("newTabButton")), plus);
        }
        for (QQuickItem *chip : chips()) {
            QCOMPARE(chip->width(), 180.0);
            QCOMPARE(chip->height(), 26.0);
        }
        // The newest tab is selected although its chip lies outside the visible part. This also
        // proves that the strip really overflows, without which the scrolling below would test
        // nothing.
        QVERIFY(!reachable(chipOf(tab())));
        QVERIFY(!sceneRect(strip()).intersects(plus));

        // The user scrolls to the end, and every chip passes by.
        QSet<BrowserTab *> seen = reachableTabs();
        StripWatch watch;
        watch.onMove = [&] { seen |= reachableTabs(); };
        QVERIFY(connect(strip(), SIGNAL(contentXChanged()), &watch, SLOT(moved())));
        // Forty gestures are the upper limit. The loop ends at the strip's end, so each gesture
        // still has room to move and must increase the position.
        for (int i = 0; i < 40 && !strip()->property("atXEnd").toBool(); ++i) {
            const qreal before = stripX();
            scrollStrip(how);
            QTRY_VERIFY(stripX() > before);
            // Waits for the strip to come to rest, so that the end is judged on a settled position
            // and the next gesture doesn't start in a moving strip.
            QTRY_VERIFY(!strip()->property("moving").toBool());
        }
        disconnect(strip(), nullptr, &watch, nullptr);
        QVERIFY(strip()->property("atXEnd").toBool());
        // Equal sets mean that each of the twelve tabs was wholly in view at some point and that
        // no chip led to an unknown tab.
        QCOMPARE(seen, QSet<BrowserTab *>(model()->tabs()->tabs().begin(), model()->tabs()->tabs().end()));
        QCOMPARE(sceneRect(item("newTabButton")), plus);

        // The selected chip is there, drawn selected, and a click on another one selects it without
        // moving the strip.
        QQuickItem *selected = chipOf(tab());
        QVERIFY(reachable(selected));
        QCOMPARE(qRound(backgroundAlpha(selected) * 100), 14);
        const qreal x = stripX();
        // Index 9 is the tenth of twelve tabs, close enough to the end to be in view now, as the
        // next line makes sure.
        BrowserTab *other = model()->tabs()->tabs().at(9);
        QVERIFY(reachable(chipOf(other)));
        // Clicks the title and not the chip as a whole, to stay clear of the close button.
        click(inChip(chipOf(other), "tabTitle"));
        QTRY_COMPARE(tab(), other);
        QCOMPARE(stripX(), x);
        QCOMPARE(qRound(backgroundAlpha(chipOf(other)) * 100), 14);
        QCOMPARE(model()->tabs()->count(), 12);
    }
};

int main(int argc, char **argv)
{
    // Both calls come before the application object: the engine requires its initialisation by
    // then, and the graphics API can't be changed once a window is in use.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    TestBrowserWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_BrowserWindow.moc"
