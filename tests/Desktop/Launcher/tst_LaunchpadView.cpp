/*
 * Drives the launcher inside the whole desktop with mouse and key events and checks what opens,
 * closes or starts. initTestCase() builds one DesktopHarness, writes 300 desktop entries into its
 * home and waits until the catalogue has read them. The tests share that desktop and the shared
 * KeloSystem, AppCatalog and WindowManager. Each test begins with open(), and cleanup() closes
 * everything and waits until the launchpad's item is gone, so that the next open() starts from a
 * closed launchpad. The entries create marker files, so a launch can be seen on disk.
 */
#include "../DesktopHarness.h"
#include "AppCatalog.h"
#include "AppIconProvider.h"
#include "KeloSystem.h"
#include "WindowManager.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The launcher in the real desktop over 300 fixture applications, a third of them without an icon.
class TestLaunchpadView : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> noSystemApps;
    // Made in initTestCase() and not with the test object, because the environment has to be set
    // first.
    std::unique_ptr<DesktopHarness> desktop;

    QQuickWindow *window() const { return desktop->view.get(); }
    // Real key presses, one per character.
    void typeText(const QString &text)
    {
        // toLatin1() turns a character outside Latin-1 into 0, so this helper suits only text
        // within that set.
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    QQuickItem *place() const { return desktop->named(QStringLiteral("launchpadPlace")); }
    // Null while the launchpad is closed, because the place then has no current item. The tests
    // use the result unchecked, so they must have called open() first.
    QQuickItem *view() const
    {
        auto *current = place()->property("current").value<QQuickItem *>();
        return current ? DesktopHarness::findNamed(current, QStringLiteral("launchpadView")) : nullptr;
    }
    QQuickItem *grid() const { return view()->property("grid").value<QQuickItem *>(); }
    QList<QQuickItem *> tilesNamed(const QString &name) const { return QmlHarness::allNamed(view(), name); }
    // Toggles, so it opens the launchpad only if it was closed before. It then waits for the full
    // scale, since a click position mapped while the item is still growing would be off, and for a
    // first tile. view() comes first in the condition because it guards the access to the current
    // item.
    bool open()
    {
        KeloSystem::shared().toggleLaunchpad();
        return QTest::qWaitFor([this] {
            return view() && place()->property("current").value<QQuickItem *>()->scale() == 1.0
                && tilesNamed(QStringLiteral("launcherTile")).size() > 0;
        });
    }
    // The file that entry i creates when it is launched. The tests check it to learn whether that
    // entry ran.
    QString marker(int i) const { return desktop->home->path() + QStringLiteral("/launched-%1").arg(i); }

private Q_SLOTS:
    void initTestCase()
    {
        // Only the fixture's applications: none of the host's own.
        noSystemApps = std::make_unique<QTemporaryDir>();
        // Set before the harness is made and before this test first uses the catalogue, so that
        // neither starts with the host's directories.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(noSystemApps->path()));
        desktop = std::make_unique<DesktopHarness>();
        QVERIFY2(desktop->ready(), qPrintable(desktop->errors()));
        // Done before any test opens the launchpad, so the engine has the provider by the time the
        // first tiles are made.
        AppIconProvider::install(desktop->view->engine());
        const QString dir = desktop->home->dataHome() + QStringLiteral("/applications/");
        QVERIFY(QDir().mkpath(dir));
        for (int i = 0; i < 300; ++i) {
            QFile f(dir + QStringLiteral("app%1.desktop").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The names run from "Application 1000" to "Application 1299". Having four digits
            // each, they sort as text in the order of i, so the tile at index 0 is entry 0, and
            // "1299" occurs in one name only.
            QByteArray body = "[Desktop Entry]\nType=Application\nName=Application " + QByteArray::number(1000 + i)
                + "\nExec=touch " + QFile::encodeName(marker(i)) + "\n";
            // Entries 0, 3, 6 and so on up to 297 get no Icon line, 100 in all.
            if (i % 3 != 0)
                body += "Icon=text-x-generic\n";
            f.write(body);
        }
        QSignalSpy scanned(&AppCatalog::shared(), &AppCatalog::appsChanged);
        AppCatalog::shared().scan();
        // The scan ends after scan() has returned, so the count is polled.
        QTRY_COMPARE_WITH_TIMEOUT(AppCatalog::shared().apps().size(), 300, 10000);
    }
    void cleanup()
    {
        // Takes the pointer away from the tiles, so that the next test does not start with one
        // hovered.
        QTest::mouseMove(window(), QPoint(5, 5));
        QVERIFY(desktop->closeEverything());
        // The item can outlast the request to close. Without this wait the next open() could find
        // the old view.
        QTRY_VERIFY(!place()->property("current").value<QQuickItem *>());
    }
    void cleanupTestCase() { desktop.reset(); }

    void onlyTheVisibleTilesAreMade()
    {
        QVERIFY(open());
        QCOMPARE(view()->property("model").value<QObject *>()->property("count").toInt(), 300);
        // The built-in apps have five tiles of their own, which are not part of the model's 300.
        QCOMPARE(tilesNamed(QStringLiteral("keloTile")).size(), 5);
        // A tile for every entry would make 300. Nine columns by about five rows are 45, and the
        // upper limit of 100 leaves room for rows kept ready beyond the visible part.
        const int made = tilesNamed(QStringLiteral("launcherTile")).size();
        // 1440 - 160 wide: 9 columns; about 5 rows fit under the header in 900 - 70 - 28 - 22.
        QVERIFY2(made >= 9 && made < 100, qPrintable(QString::number(made)));
        // Every made tile shows an icon, the catalogue's generic one where the entry has none.
        QTRY_VERIFY([this] {
            // The lambda is called inside the macro's expression, so the whole check runs again
            // until the visible icons have loaded or the time is up.
            for (QQuickItem *icon : tilesNamed(QStringLiteral("tileIcon"))) {
                if (icon->isVisible() && icon->property("status").toInt() != 1 /* Image.Ready */)
                    return false;
            }
            return true;
        }());
    }

    void aClickOnATileClosesAndLaunches()
    {
        QVERIFY(open());
        QSignalSpy launched(&AppCatalog::shared(), &AppCatalog::launchFinished);
        QQuickItem *first = nullptr;
        // Chosen by the index on the parent item rather than by place in the list, because the
        // marker checked below belongs to entry 0.
        for (QQuickItem *t : tilesNamed(QStringLiteral("launcherTile"))) {
            if (t->parentItem()->property("index").toInt() == 0)
                first = t;
        }
        QVERIFY(first);
        const QPoint at = first->mapToScene(QPointF(first->width() / 2, 40)).toPoint();
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
        QVERIFY(!KeloSystem::shared().showLaunchpad());
        // The click already ran the event loop once: the launch may have ended within it.
        QTRY_COMPARE_WITH_TIMEOUT(launched.size(), 1, 5000);
        QCOMPARE(launched.first().first().toBool(), true);
        QTRY_VERIFY(QFile::exists(marker(0)));
    }

    void aBuiltInTileOpensItsApp()
    {
        QVERIFY(open());
        QList<QQuickItem *> kelo = tilesNamed(QStringLiteral("keloTile"));
        QCOMPARE(kelo.size(), 5);
        QQuickItem *notes = nullptr;
        // Found by title, so the test does not depend on the order of the five tiles.
        for (QQuickItem *t : kelo) {
            if (t->property("title").toString() == QLatin1String("Kelo Notes"))
                notes = t;
        }
        QVERIFY(notes);
        QTest::mouseClick(window(), Qt::LeftButton, {}, notes->mapToScene(QPointF(notes->width() / 2, 40)).toPoint());
        QVERIFY(!KeloSystem::shared().showLaunchpad());
        QCOMPARE(WindowManager::shared().windowStates().size(), 1);
        QCOMPARE(WindowManager::shared().windowStates().first().kind, KeloAppKind::Notes);
    }

    void theDimClosesAndStartsNothing()
    {
        QVERIFY(open());
        QSignalSpy launched(&AppCatalog::shared(), &AppCatalog::launchFinished);
        // Left of the grid, below the field: only the dim is there.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(30, 600));
        QVERIFY(!KeloSystem::shared().showLaunchpad());
        QVERIFY(WindowManager::shared().windowStates().isEmpty());
        QCOMPARE(launched.size(), 0);
    }

    void typingAFilterHidesTheBuiltInAppsAndReturnDoesNothing()
    {
        QVERIFY(open());
        // This is the box around the input. Focus belongs to the inner item in its "field"
        // property, so that one is checked.
        QQuickItem *fieldBox = view()->property("filterField").value<QQuickItem *>();
        // The field takes the keys once clicked.
        QVERIFY(!fieldBox->property("field").value<QQuickItem *>()->hasActiveFocus());
        QTest::mouseClick(
            window(), Qt::LeftButton, {}, fieldBox->mapToScene(QPointF(fieldBox->width() / 2, 14)).toPoint());
        QTRY_VERIFY(fieldBox->property("field").value<QQuickItem *>()->hasActiveFocus());
        // Leaves just the last entry, the one whose marker is checked at the end.
        typeText(QStringLiteral("1299"));
        QObject *model = view()->property("model").value<QObject *>();
        QTRY_COMPARE(model->property("count").toInt(), 1);
        // The built-in tiles are hidden, not destroyed, so the list still has a first element to
        // look at.
        QTRY_VERIFY(!tilesNamed(QStringLiteral("keloTile")).first()->isVisible());
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(KeloSystem::shared().showLaunchpad());
        // Entry 299 is the only tile left, so a Return that launched the match would have created
        // this file.
        QVERIFY(!QFile::exists(marker(299)));
    }
};

QTEST_MAIN(TestLaunchpadView)
#include "tst_LaunchpadView.moc"
