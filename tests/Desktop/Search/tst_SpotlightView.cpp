/*
 * Drives the desktop's search panel with key presses, text and pointer moves, then checks its
 * rows, selection, file results and the windows it opens. One fake index and one desktop serve the
 * whole run. A test fills the index's matches first, then calls open(), then type(), which returns
 * once the search has come to rest, and reads state back through object names and QML properties.
 * cleanup() empties the index and closes everything, so the next test starts with no panel and no
 * windows.
 */
#include "../DesktopHarness.h"
#include "FakeHomeFileIndex.h"
#include "FileIconProvider.h"
#include "KeloSystem.h"
#include "WindowManager.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The search panel in the real desktop, driven with real keys and the pointer.
class TestSpotlightView : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeHomeFileIndex> index;
    // Declared after the index and so destroyed before it, the same order cleanupTestCase() uses.
    std::unique_ptr<DesktopHarness> desktop;

    QQuickItem *place() const { return desktop->named(QStringLiteral("spotlightPlace")); }
    QQuickItem *panel() const { return place()->property("current").value<QQuickItem *>(); }
    // Null while no panel is current. model(), field() and list() go through it without a check,
    // so they may be called only once open() has succeeded.
    QQuickItem *view() const
    {
        return panel() ? DesktopHarness::findNamed(panel(), QStringLiteral("spotlightView")) : nullptr;
    }
    QObject *model() const { return view()->property("model").value<QObject *>(); }
    QQuickItem *field() const { return view()->property("field").value<QQuickItem *>(); }
    QQuickItem *list() const { return view()->property("list").value<QQuickItem *>(); }
    int selection() const { return model()->property("selection").toInt(); }
    QQuickWindow *window() const { return desktop->view.get(); }
    // Real key presses, one per character.
    void typeText(const QString &text)
    {
        // toLatin1() turns a character outside Latin-1 into 0, so the text typed must stay within
        // Latin-1.
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    // Opens the panel and waits until it has grown in with the field focused.
    bool open()
    {
        KeloSystem::shared().toggleSpotlight();
        // The order of the tests matters: view() is null until a panel is current, and it guards
        // the two calls after it.
        return QTest::qWaitFor([this] { return view() && panel()->scale() == 1.0 && field()->hasActiveFocus(); });
    }
    // Types text and waits until the panel shows its rows for it (files included).
    bool type(const QString &text, int rows)
    {
        typeText(text);
        // The query is compared by its end because the field may already hold text: typing a space
        // after "kelo" gives "kelo ". The count alone could match while the search is still
        // running, hence the last condition.
        return QTest::qWaitFor([&] {
            return model()->property("query").toString().endsWith(text) && model()->property("count").toInt() == rows
                && !model()->property("search").value<QObject *>()->property("searching").toBool();
        });
    }
    // The row whose index is i, when it is made.
    QQuickItem *row(int i) const
    {
        // The list's content item can hold other children than rows, so they are told apart by
        // object name. A row the list has not made gives null.
        auto *contentItem = list()->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *c : contentItem->childItems()) {
            if (c->objectName() == QLatin1String("spotlightRow") && c->property("index").toInt() == i)
                return c;
        }
        return nullptr;
    }
    // The index of the row under a point of the window, -1 when none.
    int rowAt(const QPointF &p) const
    {
        auto *contentItem = list()->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *c : contentItem->childItems()) {
            // A hidden row still contains points by its geometry, so it has to be skipped.
            if (c->objectName() != QLatin1String("spotlightRow") || !c->isVisible())
                continue;
            if (c->contains(c->mapFromScene(p)))
                return c->property("index").toInt();
        }
        return -1;
    }
    bool framesRendered(int n)
    {
        // The spy is connected before the first update, so no frame goes uncounted. An idle window
        // draws nothing by itself, so the predicate asks for another frame until n have been
        // swapped; the result is false when the wait times out.
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        window()->update();
        return QTest::qWaitFor([&] {
            if (frames.size() < n)
                window()->update();
            return frames.size() >= n;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        index = std::make_unique<FakeHomeFileIndex>();
        desktop = std::make_unique<DesktopHarness>();
        QVERIFY2(desktop->ready(), qPrintable(desktop->errors()));
        FileIconProvider::install(desktop->view->engine());
    }
    void cleanup()
    {
        // The point lies left of the panel, which begins at x = 380, so the pointer does not rest
        // on a row when the next test opens it.
        QTest::mouseMove(window(), QPoint(5, 890));
        index->matches.clear();
        QVERIFY(desktop->closeEverything());
        // Without this wait the next open() could take the outgoing panel for its own.
        QTRY_VERIFY(!place()->property("current").value<QQuickItem *>());
    }
    void cleanupTestCase()
    {
        desktop.reset();
        index.reset();
    }

    void showsAtItsPlaceWithTheFiveAppsAndTheFieldFocused()
    {
        QVERIFY(open());
        const QPointF topLeft = view()->mapToScene(QPointF(0, 0));
        // Centred across 1440: (1440 - 680) / 2 = 380 on either side.
        QCOMPARE(topLeft, QPointF((1440 - 680) / 2.0, 180));
        QCOMPARE(view()->width(), 680.0);
        QCOMPARE(model()->property("count").toInt(), 5);
        QCOMPARE(selection(), 0);
        QVERIFY(row(0)->property("selected").toBool());
        QCOMPARE(row(0)->property("title").toString(), QStringLiteral("Kelo Files"));
        // The panel is its header plus the list of five rows: 64 + 0.5 + 8 + 5 × 44 + 4 × 2 + 8.
        QCOMPARE(view()->height(), 64 + 0.5 + 8 + 5 * 44 + 4 * 2 + 8.0);
    }

    void arrowsMoveTheSelectionAndReturnPerformsIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void arrowsMoveTheSelectionAndReturnPerformsIt()
    {
        QFETCH(int, key);
        QVERIFY(open());
        QVERIFY(type(QStringLiteral("kelo"), 6));
        // Read after the typing, as the reference for checking that the arrows leave the text
        // cursor alone.
        const int cursor = field()->property("cursorPosition").toInt();
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(selection(), 2);
        QTest::keyClick(window(), Qt::Key_Up);
        QCOMPARE(selection(), 1);
        // Two presses from row 1: the first reaches 0, the second must stop there and not wrap to
        // the end.
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        QCOMPARE(selection(), 0);
        // Ten presses from row 0 run past the end of six rows, so the selection must hold at index
        // 5.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(selection(), 5);
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        // The arrows are consumed: the text cursor stays.
        QCOMPARE(field()->property("cursorPosition").toInt(), cursor);
        // Four presses up from 5 give 1, a row other than the first, so the reset checked next can
        // be seen.
        QCOMPARE(selection(), 1);
        // A keystroke starts again at the first row.
        QVERIFY(type(QStringLiteral(" "), 6));
        QCOMPARE(selection(), 0);
        // From row 0 to row 1, the row that opens the Terminal window expected below.
        QTest::keyClick(window(), Qt::Key_Down);

        QTest::keyClick(window(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(!KeloSystem::shared().showSpotlight());
        const QList<WinState> &windows = WindowManager::shared().windowStates();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.first().kind, KeloAppKind::Terminal);
    }

    void escapeIsLeftToTheKeyMonitor()
    {
        QVERIFY(open());
        QVERIFY(type(QStringLiteral("no"), 1));
        // Sent by hand rather than with keyClick so that the event can be examined afterwards. An
        // event starts out accepted, so a cleared flag means that nothing in the window took the
        // key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &press);
        QVERIFY(!press.isAccepted());
        QCOMPARE(field()->property("text").toString(), QStringLiteral("no"));
        QVERIFY(KeloSystem::shared().showSpotlight());
    }

    void fileRowsArriveAfterTheAppsAndAreShownAsPlainText()
    {
        // The name holds a tag on purpose: read as rich text, it would show as "note.txt" in bold.
        index->matches = { HomeFileIndex::Match { QStringLiteral("/home/fake/<b>note.txt"), false, 2 } };
        QVERIFY(open());
        QVERIFY(type(QStringLiteral("no"), 2));
        QCOMPARE(row(0)->property("title").toString(), QStringLiteral("Kelo Notes"));
        QQuickItem *file = row(1);
        QVERIFY(file);
        QCOMPARE(file->property("title").toString(), QStringLiteral("<b>note.txt"));
        // Starts false, so the test also fails when no item shows the name at all.
        bool plain = false;
        for (QQuickItem *c : file->findChildren<QQuickItem *>()) {
            if (c->property("text").toString() == QLatin1String("<b>note.txt"))
                plain = c->property("textFormat").toInt() == 0 /* Text.PlainText */;
        }
        QVERIFY(plain);
    }

    void aClickPerformsARow()
    {
        QVERIFY(open());
        QVERIFY(type(QStringLiteral("notes"), 1));
        QQuickItem *r = row(0);
        QVERIFY(r);
        // Worked out before the click, since the click closes the panel that owns the row.
        const QPoint at = r->mapToScene(QPointF(r->width() / 2, r->height() / 2)).toPoint();
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
        QVERIFY(!KeloSystem::shared().showSpotlight());
        QCOMPARE(WindowManager::shared().windowStates().size(), 1);
        QCOMPARE(WindowManager::shared().windowStates().first().kind, KeloAppKind::Notes);
    }

    void hoverSelectsWithoutRunningAway()
    {
        // Zero-padded names from zz-00.txt to zz-23.txt, enough rows to make the list scroll.
        QStringList names;
        for (int i = 0; i < 24; ++i)
            names << QStringLiteral("zz-%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        index->matches = FakeHomeFileIndex::filesNamed(names);
        QVERIFY(open());
        QVERIFY(type(QStringLiteral("zz"), 24));
        // 24 rows of 44 with 23 gaps of 2 need 1102, so the list is held at 400 and has room to
        // slide.
        QCOMPARE(list()->height(), 400.0);

        // Moving the pointer onto a row selects it.
        QQuickItem *third = row(2);
        QVERIFY(third);
        const QPoint at = third->mapToScene(QPointF(100, third->height() / 2)).toPoint();
        // Two moves make the second a real movement inside the row: 3 above the middle of a row 44
        // high is still on it.
        QTest::mouseMove(window(), at - QPoint(0, 3));
        QTest::mouseMove(window(), at);
        QTRY_COMPARE(selection(), 2);

        // The keys move the selection down; the list centres it and slides other rows under the
        // still pointer, which must not take the selection.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(selection(), 10);
        QVERIFY(framesRendered(3));
        // These two checks keep the test meaningful: the list has slid, and another row, not a
        // gap, now lies under the pointer.
        QVERIFY(rowAt(at) != 2);
        QVERIFY(rowAt(at) != -1);
        QCOMPARE(selection(), 10);

        // Moving the pointer again selects the row now under it; centring that row slides yet
        // another under the pointer, which again must not take the selection.
        const int under = rowAt(at + QPoint(0, 1));
        QTest::mouseMove(window(), at + QPoint(0, 1));
        QTRY_COMPARE(selection(), under);
        QVERIFY(framesRendered(3));
        QCOMPARE(selection(), under);

        // Leaving the list keeps the selection.
        QTest::mouseMove(window(), QPoint(5, 890));
        QVERIFY(framesRendered(2));
        QCOMPARE(selection(), under);
    }

    void closingThePanelEndsItsSearch()
    {
        index->matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("zz.txt") });
        QVERIFY(open());
        QVERIFY(type(QStringLiteral("zz"), 1));
        // A guarded pointer, as the search is destroyed with its panel and the end of the test
        // waits for that.
        QPointer<QObject> search = model()->property("search").value<QObject *>();
        const qsizetype asked = index->asked.size();
        // While the panel is open a report makes the search ask once more. This shows that the
        // link works, so the unchanged count after closing means something.
        index->report();
        QTRY_COMPARE(index->asked.size(), asked + 1);

        // While the panel leaves, the index's changes no longer reach its search.
        KeloSystem::shared().closeOverlays();
        QVERIFY(search);
        QVERIFY(!search->property("searching").toBool());
        index->report();
        // Gives a queued reaction the chance to run before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(index->asked.size(), asked + 1);
        QTRY_VERIFY(!search);
    }

    void aNewShowingStartsAfresh()
    {
        QVERIFY(open());
        QVERIFY(type(QStringLiteral("kelo"), 6));
        // Kept only to compare addresses; it must not be dereferenced once the panel has closed.
        QObject *first = model();
        KeloSystem::shared().closeOverlays();
        QTRY_VERIFY(!place()->property("current").value<QQuickItem *>());
        QVERIFY(open());
        QVERIFY(model() != first);
        QCOMPARE(field()->property("text").toString(), QString());
        QCOMPARE(model()->property("count").toInt(), 5);
    }
};

QTEST_MAIN(TestSpotlightView)
#include "tst_SpotlightView.moc"
