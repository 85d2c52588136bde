#include "../DesktopHarness.h"
#include "AppCatalog.h"
#include "FakeMenuPresenter.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

// The dock inside the real desktop root, driven by real pointer events.
class TestDockView : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> desktop;

    QQuickItem *dock() const { return desktop->named(QStringLiteral("dockView")); }
    QObject *model() const { return dock()->property("model").value<QObject *>(); }
    QQuickItem *slot(const QString &id) const { return desktop->named(QStringLiteral("dockSlot:") + id); }
    double magnified(const QString &id) const { return slot(id)->property("magnified").toDouble(); }
    // The middle of the slot's resting icon, in the window.
    QPoint centreOf(const QString &id) const
    {
        QQuickItem *s = slot(id);
        const double base = dock()->property("base").toDouble();
        return s->mapToScene(QPointF(s->width() / 2, s->height() - base / 2)).toPoint();
    }
    QStringList slotIDs() const
    {
        QStringList out;
        auto *row = desktop->named(QStringLiteral("dockRow"));
        for (QQuickItem *c : row->childItems()) {
            if (c->objectName().startsWith(QLatin1String("dockSlot:")))
                out << c->objectName().mid(9);
        }
        return out;
    }
    bool allAtRest() const
    {
        for (const QString &id : slotIDs()) {
            if (std::abs(magnified(id) - 1) > 0.01)
                return false;
        }
        return true;
    }
    void moveAway() { QTest::mouseMove(desktop->view.get(), QPoint(700, 300)); }

private Q_SLOTS:
    void initTestCase()
    {
        desktop = std::make_unique<DesktopHarness>();
        QVERIFY2(desktop->ready(), qPrintable(desktop->errors()));
        // Host applications are left out here: the host's own would change the row between runs.
        KeloSystem::shared().setDockShowsHostApps(false);
        QTRY_VERIFY(slot(QStringLiteral("kelo.files")) != nullptr);
    }
    void cleanup()
    {
        moveAway();
        QVERIFY(desktop->closeEverything());
        QTRY_VERIFY(model()->property("bouncingID").toString().isEmpty());
    }
    void cleanupTestCase() { desktop.reset(); }

    void hoverGrowsTheIconUnderThePointer_data()
    {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<QString>("far");
        QTest::newRow("files") << QStringLiteral("kelo.files") << QStringLiteral("kelo.terminal")
                               << QStringLiteral("kelo.settings");
        QTest::newRow("settings") << QStringLiteral("kelo.settings") << QStringLiteral("kelo.notes")
                                  << QStringLiteral("launchpad");
    }
    void hoverGrowsTheIconUnderThePointer()
    {
        QFETCH(QString, under);
        QFETCH(QString, neighbour);
        QFETCH(QString, far);
        QVERIFY(allAtRest());
        const double mag = KeloSystem::shared().dockMagnification();
        const QPoint at = centreOf(under);
        QTest::mouseMove(desktop->view.get(), at - QPoint(0, 30));
        QTest::mouseMove(desktop->view.get(), at);
        QTRY_VERIFY(std::abs(magnified(under) - mag) < 0.02);
        QVERIFY(magnified(neighbour) > 1.05);
        QVERIFY(magnified(neighbour) < magnified(under));
        QVERIFY(std::abs(magnified(far) - 1) < 0.01);
        // The label of the icon under the pointer shows.
        QQuickItem *label = DesktopHarness::findNamed(slot(under), QStringLiteral("dockLabel"));
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());

        moveAway();
        QTRY_VERIFY(allAtRest());
        QTRY_VERIFY(!label->isVisible());
    }

    void filesBouncesOnceAndOpens()
    {
        WindowManager &wm = WindowManager::shared();
        QSignalSpy bounces(model(), SIGNAL(bouncingIDChanged()));
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("kelo.files")));
        QCOMPARE(model()->property("bouncingID").toString(), QStringLiteral("kelo.files"));
        QCOMPARE(wm.windowStates().size(), 1);
        QCOMPARE(wm.windowStates().first().kind, KeloAppKind::Files);
        QTRY_VERIFY(model()->property("bouncingID").toString().isEmpty());
        QTRY_VERIFY(slot(QStringLiteral("kelo.files"))->property("running").toBool());

        // The next click brings the window back, without a bounce.
        const QUuid id = wm.windowStates().first().id;
        wm.minimize(id);
        bounces.clear();
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("kelo.files")));
        QVERIFY(bounces.isEmpty());
        QCOMPARE(wm.windowStates().size(), 1);
        QVERIFY(!wm.windowStates().first().isMinimized);
    }

    void minimisedTileRestores()
    {
        WindowManager &wm = WindowManager::shared();
        QUuid id;
        QVERIFY(desktop->openAt(KeloAppKind::Notes, QRectF(300, 200, 600, 400), &id));
        wm.minimize(id);
        const QString tile = QStringLiteral("min.") + id.toString(QUuid::WithoutBraces).toUpper();
        QTRY_VERIFY(slot(tile) != nullptr);
        QVERIFY(slot(QStringLiteral("sep.min")));
        // Wait for the row to settle where the tile slid in.
        QTRY_VERIFY(!dock()->property("reordering").toBool());
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(tile));
        QVERIFY(!wm.windowStates().first().isMinimized);
        QTRY_VERIFY(slot(tile) == nullptr);
        QVERIFY(slot(QStringLiteral("sep.min")) == nullptr);
    }

    void presses_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<int>("button");
        QTest::newRow("right on an icon") << QStringLiteral("kelo.terminal") << int(Qt::RightButton);
        QTest::newRow("middle on an icon") << QStringLiteral("kelo.notes") << int(Qt::MiddleButton);
        QTest::newRow("right on the slab's end") << QString() << int(Qt::RightButton);
    }
    void presses()
    {
        QFETCH(QString, on);
        QFETCH(int, button);
        FakeMenuPresenter menus;
        auto *wallpaper = desktop->root->property("wallpaper").value<QQuickItem *>();
        QSignalSpy wallpaperMenus(wallpaper, SIGNAL(contextMenuRequested(QPointF)));
        QPoint at;
        if (on.isEmpty()) {
            QQuickItem *slab = desktop->named(QStringLiteral("dockSlab"));
            at = slab->mapToScene(QPointF(4, slab->height() / 2)).toPoint();
        } else {
            at = centreOf(on);
        }
        QTest::mouseClick(desktop->view.get(), Qt::MouseButton(button), {}, at);
        QCOMPARE(wallpaperMenus.size(), 0);
        QVERIFY(WindowManager::shared().windowStates().isEmpty());
        QCOMPARE(menus.presented, button == Qt::RightButton && !on.isEmpty() ? 1 : 0);
    }

    void menuOpensANewTerminal()
    {
        FakeMenuPresenter menus;
        QTest::mouseClick(desktop->view.get(), Qt::RightButton, {}, centreOf(QStringLiteral("kelo.terminal")));
        QCOMPARE(menus.presented, 1);
        QVERIFY(MenuRows::hasButton(menus.lastRows, QStringLiteral("newWindow")));
        QCOMPARE(menus.lastParent.data(), desktop->view.get());
        menus.pick(QStringLiteral("newWindow"));
        QCOMPARE(WindowManager::shared().windowStates().size(), 1);
        QCOMPARE(WindowManager::shared().windowStates().first().kind, KeloAppKind::Terminal);
    }

    void menuChoosesNothingOnceLocked()
    {
        FakeMenuPresenter menus;
        QTest::mouseClick(desktop->view.get(), Qt::RightButton, {}, centreOf(QStringLiteral("kelo.notes")));
        QCOMPARE(menus.presented, 1);
        KeloSystem::shared().lock();
        menus.pick(QStringLiteral("newWindow"));
        QVERIFY(WindowManager::shared().windowStates().isEmpty());
        // Nor do clicks reach the dock while locked.
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("kelo.notes")));
        QVERIFY(WindowManager::shared().windowStates().isEmpty());
    }
};

QTEST_MAIN(TestDockView)
#include "tst_DockView.moc"
