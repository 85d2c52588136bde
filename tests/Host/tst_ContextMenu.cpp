/*
 * Turns one tree of menu rows into menus and checks that triggering a button reports its id, and
 * that other rows report nothing. Some tests call QMenuPresenter::build and inspect the QMenu it
 * returns, without showing it. Others go through HostContextMenu::popup and listen to its chosen
 * signal: where a FakeMenuPresenter is alive the rows land there and the test plays the user's
 * pick, and otherwise a real popup opens. The fake is never handed to the service, so it has to be
 * constructed before popup is called.
 */
#include "ContextMenu.h"
#include "FakeMenuPresenter.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {
// A menu with a nested submenu and separators at two levels.
QList<MenuRow> sampleRows()
{
    // The tests count on this shape: four actions at the top, three under "Trier par" and one
    // under "Date", separators included. A row added here changes those numbers.
    return {
        MenuRow::button("open", "Ouvrir"),
        MenuRow::divider(),
        MenuRow::menu("Trier par",
            {
                MenuRow::button("sort:name", "Nom"),
                MenuRow::divider(),
                MenuRow::menu("Date", { MenuRow::button("sort:modified", "Modification") }),
            }),
        MenuRow::destructiveButton("trash", "Placer dans la corbeille"),
    };
}

// How many pixels of a strong red the rectangle of the menu's picture holds.
int redPixels(const QImage &image, const QRect &rect)
{
    // QRect::bottom() and right() are the last pixels inside the rectangle, hence the <= in both
    // loops. An empty rectangle has bottom() above top() and gives 0.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 0 or 1. Black, white and grey text pixels stay out because their
            // three channels are close: (200, 200, 200) passes the red test but fails the green
            // one.
            n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

// Looks at the menu's own actions only, so a nested title is reached by one call for each level.
// The callers use the result directly, so the title must exist in that menu.
QAction *find(QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == title)
            return a;
    }
    return nullptr;
}
} // namespace

class TestContextMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hostMenuHasTheRowsInOrder()
    {
        QStringList chosen;
        // The callback keeps a reference to chosen, which is declared first so that it outlives
        // the menu.
        std::unique_ptr<QMenu> menu(QMenuPresenter::build(sampleRows(), [&](const QString &id) { chosen << id; }));
        const QList<QAction *> top = menu->actions();
        QCOMPARE(top.size(), 4);
        QCOMPARE(top[0]->text(), QStringLiteral("Ouvrir"));
        QVERIFY(top[1]->isSeparator());
        QCOMPARE(top[2]->text(), QStringLiteral("Trier par"));
        QMenu *sort = top[2]->menu();
        QVERIFY(sort);
        QCOMPARE(sort->actions().size(), 3);
        QVERIFY(sort->actions()[1]->isSeparator());
        QMenu *date = find(sort, "Date")->menu();
        QVERIFY(date);
        QCOMPARE(date->actions().size(), 1);
        for (QAction *a : sort->actions())
            QVERIFY(!a->isCheckable());
        // Nothing is reported until a button is triggered.
        QVERIFY(chosen.isEmpty());
    }

    void triggeringAButtonReportsItsId_data()
    {
        QTest::addColumn<QStringList>("path"); // titles from the top menu down to the button
        QTest::addColumn<QString>("id");
        QTest::newRow("top level") << QStringList { "Ouvrir" } << "open";
        QTest::newRow("after a separator") << QStringList { "Placer dans la corbeille" } << "trash";
        QTest::newRow("in a submenu") << QStringList { "Trier par", "Nom" } << "sort:name";
        QTest::newRow("two levels down") << QStringList { "Trier par", "Date", "Modification" } << "sort:modified";
    }
    void triggeringAButtonReportsItsId()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, id);
        QStringList chosen;
        std::unique_ptr<QMenu> menu(QMenuPresenter::build(sampleRows(), [&](const QString &i) { chosen << i; }));
        QMenu *in = menu.get();
        // Stops one short of the end, since the last title is the button itself. For "Trier par",
        // "Date", "Modification" it descends twice and then triggers "Modification"; a path of one
        // title skips the loop.
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            in = find(in, path[i])->menu();
        find(in, path.last())->trigger();
        // Comparing the whole list also catches a button that reports twice.
        QCOMPARE(chosen, QStringList { id });
    }

    void thePickedRowComesOut_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("a button") << "open" << QStringList { "open" };
        QTest::newRow("a button in a submenu") << "sort:modified" << QStringList { "sort:modified" };
        // Only a button among the rows shown is ever reported.
        QTest::newRow("a submenu's title") << "Trier par" << QStringList {};
        QTest::newRow("an unknown id") << "delete-everything" << QStringList {};
        QTest::newRow("the empty id of a separator") << "" << QStringList {};
    }
    void thePickedRowComesOut()
    {
        QFETCH(QString, picked);
        QFETCH(QStringList, reported);
        FakeMenuPresenter presenter;
        HostContextMenu menu;
        QSignalSpy chosen(&menu, &HostContextMenu::chosen);
        QWindow window;
        menu.popup(sampleRows(), QPoint(120, 340), &window);
        QCOMPARE(presenter.presented, 1);
        QCOMPARE(presenter.lastRows, sampleRows());
        QCOMPARE(presenter.lastPos, QPoint(120, 340));
        QCOMPARE(presenter.lastParent.data(), &window);
        presenter.pick(picked);
        QStringList ids;
        // Each element of the spy is one emission's argument list, and the id is its first
        // argument.
        for (const auto &args : chosen)
            ids << args.at(0).toString();
        QCOMPARE(ids, reported);
    }

    void aPickAfterTheServiceIsGoneReachesNoOne()
    {
        FakeMenuPresenter presenter;
        auto menu = std::make_unique<HostContextMenu>();
        menu->popup(sampleRows(), QPoint(0, 0));
        // The service goes away while its menu is still up. No spy can watch a destroyed sender,
        // so what is checked is that the late pick returns and leaves the presenter with nothing
        // showing.
        menu.reset();
        presenter.pick(QStringLiteral("open"));
        QVERIFY(!presenter.showing());
    }

    void destructiveRowsAloneAreDrawnInRed()
    {
        // The destructive row sits between two ordinary ones, so red spilling over in either
        // direction is seen.
        const QList<MenuRow> rows { MenuRow::button("open", "Ouvrir"), MenuRow::destructiveButton("trash", "Supprimer"),
            MenuRow::button("copy", "Copier") };
        std::unique_ptr<QMenu> menu(QMenuPresenter::build(rows, [](const QString &) {}));
        // This menu is never shown, so its style and size are settled by hand before the picture
        // is taken and the row geometries are read.
        menu->ensurePolished();
        menu->adjustSize();
        const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QList<QAction *> actions = menu->actions();
        QVERIFY(redPixels(picture, menu->actionGeometry(actions.at(1))) > 10);
        QCOMPARE(redPixels(picture, menu->actionGeometry(actions.at(0))), 0);
        QCOMPARE(redPixels(picture, menu->actionGeometry(actions.at(2))), 0);
    }

    void dismissClosesTheShownMenuWithNoChoice()
    {
        HostContextMenu menu;
        QSignalSpy chosen(&menu, &HostContextMenu::chosen);
        menu.popup(sampleRows(), QPoint(100, 100));
        // No fake presenter lives in this test, so a real popup opens. The wait lets the event
        // loop run until it is up.
        QTRY_VERIFY(QApplication::activePopupWidget());
        menu.dismiss();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(chosen.size(), 0);
        menu.dismiss(); // nothing shown: nothing happens
    }

    void theHostMenuPopsUpAndReportsTheChoice()
    {
        // The real host menu, drawn by the widgets application.
        HostContextMenu menu;
        QSignalSpy chosen(&menu, &HostContextMenu::chosen);
        menu.popup(sampleRows(), QPoint(100, 100));
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(shown);
        QCOMPARE(shown->actions().size(), 4);
        find(find(shown, "Trier par")->menu(), "Nom")->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("sort:name"));
        // Triggering an action from code does not close its menu. Without this call, the wait
        // below could be satisfied by the first menu still being the active popup.
        shown->close();
        // A second popup replaces the first menu.
        menu.popup({ MenuRow::button("only", "Seul") }, QPoint(100, 100));
        QTRY_VERIFY(QApplication::activePopupWidget());
        // Fetched again because the earlier pointer belongs to the first menu.
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QCOMPARE(shown->actions().size(), 1);
        shown->actions().first()->trigger();
        // The spy keeps counting across popups: one choice from the first menu and one from the
        // second, at index 1.
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(1).at(0).toString(), QStringLiteral("only"));
        shown->close();
    }
};

// The menus are widgets, so this main has to create a QApplication, which QTEST_MAIN does when the
// test is built with Qt Widgets.
QTEST_MAIN(TestContextMenu)
#include "tst_ContextMenu.moc"
