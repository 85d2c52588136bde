#include "AppShell.h"
#include "KeloSystem.h"
#include "KeloWindow.h"
#include "Scheduler.h"
#include "TestHome.h"

#include <QGuiApplication>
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
        KeloWindow *window = shell.window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->title(), QStringLiteral("Kelo OS"));
        QCOMPARE(window->geometry(), QGuiApplication::primaryScreen()->geometry());
        QVERIFY(window->rootObject());
        QVERIFY(shell.keyMonitor());

        KeloSystem &system = KeloSystem::shared();
        clock.advance(999);
        QVERIFY(!system.hasActiveNotice());
        clock.advance(1);
        QVERIFY(system.hasActiveNotice());
        const IslandNotice welcome = *system.activeNotice();
        QCOMPARE(welcome.title, QStringLiteral("Bienvenue dans Kelo OS"));
        QCOMPARE(welcome.message, QStringLiteral("Alt+Espace : Spotlight · Ctrl+Q : quitter"));
        QCOMPARE(welcome.symbol, QStringLiteral("sparkles"));
        QCOMPARE(welcome.tint, system.accentColor());
    }
};

QTEST_MAIN(TestAppShell)
#include "tst_AppShell.moc"
