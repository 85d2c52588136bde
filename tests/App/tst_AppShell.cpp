#include "AppShell.h"
#include "KeloSystem.h"
#include "KeloWindow.h"
#include "Scheduler.h"
#include "TestHome.h"
#include "TestTime.h"
#include "WindowManager.h"

#include <QGuiApplication>
#include <QMutex>
#include <QQuickItem>
#include <QScreen>
#include <QTest>

// The whole start-up on the offscreen platform, with the clock in the test's hands.
class TestAppShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsFullScreenAndWelcomesAfterOneSecond()
    {
        TestHome home;
        ScopedManualClock clock;
        AppShell shell;
        shell.start();
        // The welcome notice's delay counts from the first frame on screen, which has not come
        // while no event has been handled.
        KeloSystem &system = KeloSystem::shared();
        auto posted = [&] { return system.queuedNoticeCount() + (system.hasActiveNotice() ? 1 : 0); };
        QVERIFY(!shell.firstFrameShown());
        const int atStart = posted();
        clock.advance(2000);
        QCOMPARE(posted(), atStart);
        KeloWindow *window = shell.window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->title(), QStringLiteral("Kelo OS"));
        QCOMPARE(window->geometry(), QGuiApplication::primaryScreen()->geometry());
        QVERIFY(window->rootObject());
        QVERIFY(shell.keyMonitor());
        QTRY_VERIFY(shell.firstFrameShown());

        // A notice's time runs once the desktop is on screen.
        QTRY_VERIFY(system.desktopShown());
        // Host services may post their own notices first (the network state): the welcome notice is
        // posted at 1.0 s and waits behind them.
        clock.advance(999);
        const int before = posted();
        clock.advance(1);
        QCOMPARE(posted(), before + 1);
        for (int i = 0; i < 40 && system.activeNoticeOrEmpty().title != QStringLiteral("Bienvenue dans Kelo OS"); ++i)
            clock.advance(500);
        QVERIFY(system.hasActiveNotice());
        const IslandNotice welcome = *system.activeNotice();
        QCOMPARE(welcome.title, QStringLiteral("Bienvenue dans Kelo OS"));
        QCOMPARE(welcome.message, QStringLiteral("Alt+Espace : Spotlight · Ctrl+Q : quitter"));
        QCOMPARE(welcome.symbol, QStringLiteral("sparkles"));
        QCOMPARE(welcome.tint, system.accentColor());
    }

    // One path: the deferred work starts when the hub hears that the desktop is drawn, and once,
    // whatever frames follow.
    void startsTheDeferredWorkWhenTheHubSaysTheDesktopIsShown()
    {
        TestHome home;
        ScopedManualClock clock;
        AppShell shell;
        shell.start();
        KeloSystem &system = KeloSystem::shared();
        QVERIFY(!system.desktopShown());
        QVERIFY(!shell.firstFrameShown());
        // No frame has been drawn yet: the hub's word alone starts it.
        system.setDesktopShown(true);
        QVERIFY(shell.firstFrameShown());
        auto posted = [&] { return system.queuedNoticeCount() + (system.hasActiveNotice() ? 1 : 0); };
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));
        // The welcome notice is posted once, a second after the hub's word, not after the frame.
        clock.advance(AppShell::kWelcomeDelayMs - 1);
        const int before = posted();
        clock.advance(1);
        QCOMPARE(posted(), before + 1);
        clock.advance(5 * AppShell::kWelcomeDelayMs);
        QCOMPARE(posted(), before + 1);
    }

    // The first frame is the wallpaper alone: the window layer, the bar, the island and the dock
    // are made once it is on screen, and the desktop counts as shown at the first frame drawn with
    // them, not before.
    void theFirstFrameIsTheWallpaperAndTheShellComesAtALaterOne()
    {
        TestHome home;
        ScopedManualClock clock;
        AppShell shell;
        shell.start();
        KeloSystem &system = KeloSystem::shared();
        QQuickItem *root = shell.window()->rootObject();
        QVERIFY(root);
        QVERIFY(!root->property("shellReady").toBool());
        QVERIFY(!root->findChild<QQuickItem *>(QStringLiteral("dockView")));
        QVERIFY(!root->property("windowLayer").value<QQuickItem *>());
        // What each frame was synchronised with, read while the GUI thread waits for it.
        QList<bool> shellInFrame;
        QMutex lock;
        bool shownWithShell = false;
        // Gone before what its handlers read, on every way out of the test.
        QObject watching;
        connect(
            shell.window(), &QQuickWindow::afterSynchronizing, &watching,
            [&] {
                QMutexLocker locked(&lock);
                shellInFrame << root->property("shellReady").toBool();
            },
            Qt::DirectConnection);
        connect(&system, &KeloSystem::desktopShownChanged, &watching, [&] {
            QMutexLocker locked(&lock);
            shownWithShell = system.desktopShown() && shellInFrame.contains(true);
        });
        QTRY_VERIFY_WITH_TIMEOUT(system.desktopShown(), TestTime::scaled(5000));
        QVERIFY(shownWithShell);
        {
            QMutexLocker locked(&lock);
            QVERIFY(!shellInFrame.isEmpty());
            QCOMPARE(shellInFrame.first(), false);
        }
        QVERIFY(root->findChild<QQuickItem *>(QStringLiteral("dockView")));
        QVERIFY(root->property("windowLayer").value<QQuickItem *>());
        QVERIFY(root->findChild<QQuickItem *>(QStringLiteral("menuBarPlace"))->childItems().size() > 0);
    }

    // The shell's surfaces no first frame shows load after it; one asked for before they came
    // opens when they do.
    void aSurfaceAskedForBeforeItLoadsOpensOnceLoaded()
    {
        TestHome home;
        ScopedManualClock clock;
        AppShell shell;
        shell.start();
        KeloSystem &system = KeloSystem::shared();
        QQuickItem *root = shell.window()->rootObject();
        QVERIFY(root);
        QVERIFY(!root->property("surfacesReady").toBool());
        // A window opened meanwhile gets its app view when the views come.
        const QString window = WindowManager::shared().open(KeloAppKind::Notes, {}, true).toString(QUuid::WithoutBraces);
        system.toggleControlCenter();
        QVERIFY(system.showControlCenter());
        auto appViewOf = [&]() -> QQuickItem * {
            auto *layer = root->property("windowLayer").value<QQuickItem *>();
            auto *host = layer ? layer->property("windowsHost").value<QQuickItem *>() : nullptr;
            for (QQuickItem *chrome : host ? host->childItems() : QList<QQuickItem *>()) {
                if (chrome->property("windowId").toString() != window)
                    continue;
                auto *content = chrome->property("content").value<QQuickItem *>();
                return content ? content->property("item").value<QQuickItem *>() : nullptr;
            }
            return nullptr;
        };
        // Every surface and app view is compiled here, the longest wait of the suite's loads.
        QTRY_VERIFY_WITH_TIMEOUT(root->property("surfacesReady").toBool(), TestTime::scaled(5000));
        auto *place = root->findChild<QQuickItem *>(QStringLiteral("controlCenterPlace"));
        QVERIFY(place);
        QTRY_VERIFY(place->property("current").value<QQuickItem *>() != nullptr);
        QTRY_VERIFY(appViewOf() != nullptr);
        system.closeOverlays();
        WindowManager::shared().closeAll();
    }
};

QTEST_MAIN(TestAppShell)
#include "tst_AppShell.moc"
