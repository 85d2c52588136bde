/*
 * Sends Ctrl key presses to a shown window and checks what they do to the shared window manager. A
 * KeyRouter installed as an event filter on the application sees each press and turns it into a
 * window command. Manager, window and router live for the whole run, so init() closes all windows
 * before each test, and the counts in the tests start from zero.
 */
#include "KeloSystem.h"
#include "KeyRouter.h"
#include "TestHome.h"
#include "WindowManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

// Needed so that addColumn() and QFETCH can carry the enum through QVariant.
Q_DECLARE_METATYPE(KeloAppKind::Value)

// The window commands of the key monitor, driven by real key presses on a window, acting on the one
// shared window manager as the program does.
class TestWindowCommands : public QObject
{
    Q_OBJECT
    TestHome home; // before the shared objects read their settings
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<KeyRouter> router;

    WindowManager &wm() { return WindowManager::shared(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
    }

private Q_SLOTS:
    void initTestCase()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(1440, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        router = std::make_unique<KeyRouter>(window.get());
        // A filter on the application object sees events before the object they are sent to, so
        // the router gets the key ahead of the window.
        QCoreApplication::instance()->installEventFilter(router.get());
    }
    void init() { wm().closeAll(); }
    void cleanupTestCase()
    {
        wm().closeAll();
        // The router was built on the window's pointer, so it goes first; destroying it also
        // removes it from the application's filters.
        router.reset();
        window.reset();
    }

    void settingsOpensOrBringsBackItsWindow()
    {
        press(Qt::Key_Comma);
        QCOMPARE(wm().windowStates().size(), 1);
        QCOMPARE(wm().focusedKind(), KeloAppKind::Settings);
        const QUuid id = *wm().focusedID();
        wm().minimize(id);
        wm().open(KeloAppKind::Notes);
        // Settings is now minimised and Notes is open. The same key must restore the old window:
        // two windows, not three, with the id from before.
        press(Qt::Key_Comma);
        QCOMPARE(wm().windowStates().size(), 2);
        QCOMPARE(wm().focusedID(), id);
        QVERIFY(!wm().windowStates().at(*wm().index(id)).isMinimized);
    }

    void newWindowTakesTheFocusedKind_data()
    {
        QTest::addColumn<bool>("focusSomething");
        QTest::addColumn<KeloAppKind::Value>("focusedKind");
        QTest::addColumn<KeloAppKind::Value>("expected");
        QTest::newRow("nothing focused: a file browser") << false << KeloAppKind::Terminal << KeloAppKind::Files;
        QTest::newRow("terminal focused") << true << KeloAppKind::Terminal << KeloAppKind::Terminal;
        QTest::newRow("browser focused") << true << KeloAppKind::Browser << KeloAppKind::Browser;
    }
    void newWindowTakesTheFocusedKind()
    {
        QFETCH(bool, focusSomething);
        QFETCH(KeloAppKind::Value, focusedKind);
        QFETCH(KeloAppKind::Value, expected);
        const QUuid first = wm().open(focusedKind);
        // Minimising the only window leaves nothing focused. The Terminal that stays in the list
        // must not decide the new kind, which falls back to Files.
        if (!focusSomething)
            wm().minimize(first);
        press(Qt::Key_N);
        QCOMPARE(wm().windowStates().size(), 2);
        QVERIFY(*wm().focusedID() != first);
        QCOMPARE(wm().focusedKind(), expected);
    }

    void closeAndMinimiseActOnTheFocusedWindow()
    {
        const QUuid a = wm().open(KeloAppKind::Files);
        const QUuid b = wm().open(KeloAppKind::Notes);
        press(Qt::Key_M);
        QVERIFY(wm().windowStates().at(*wm().index(b)).isMinimized);
        QCOMPARE(wm().focusedID(), a);
        press(Qt::Key_W);
        // Only b is left and it is minimised, so closing a does not pass the focus on to it.
        QVERIFY(!wm().index(a));
        QVERIFY(!wm().focusedID());
        // With nothing focused both do nothing.
        press(Qt::Key_W);
        press(Qt::Key_M);
        QCOMPARE(wm().windowStates().size(), 1);
    }

    void nextWindowBringsTheBackmostToTheFront()
    {
        const QUuid a = wm().open(KeloAppKind::Files);
        const QUuid b = wm().open(KeloAppKind::Notes);
        wm().open(KeloAppKind::Terminal);
        // From back to front the order is a, b, terminal. The first press gives b, terminal, a and
        // the second terminal, a, b; merely swapping the two front windows would focus b first.
        press(Qt::Key_QuoteLeft);
        QCOMPARE(wm().focusedID(), a);
        press(Qt::Key_QuoteLeft);
        QCOMPARE(wm().focusedID(), b);
    }

    void windowCommandsAreSwallowedWhileLocked()
    {
        const QUuid a = wm().open(KeloAppKind::Files);
        KeloSystem::shared().lock();
        press(Qt::Key_W);
        press(Qt::Key_N);
        // The count alone would not do: had both keys worked, closing a and opening another would
        // also leave one window. The id check below rules that out.
        QCOMPARE(wm().windowStates().size(), 1);
        QCOMPARE(wm().focusedID(), a);
    }
};

QTEST_MAIN(TestWindowCommands)
#include "tst_WindowCommands.moc"
