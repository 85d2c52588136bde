/*
 * Checks which shell action a key press leads to, at two levels. The table tests hand a key record
 * and a state record straight to the static KeyRouter::decide. The later tests send key events to
 * a window while the router filters the application's events, then read the effect from
 * KeloSystem::shared(), the router's signal and the QML root. Window, router, field text and
 * shared hub are set up once and carry over between tests, so the slots depend on their order: one
 * leaves a space in the field that a later one expects, and locking comes last.
 */
#include "KeloSystem.h"
#include "KeyRouter.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using Action = KeyRouter::Action;
// QTest::addColumn and QFETCH need types known to Qt's meta-type system, and the modifier flags
// are a column in three of the tables here.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestKeyRouter : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QQuickView> m_view;
    // It holds on to the view it was built with, so it is declared after it: members are destroyed
    // in reverse order, the router first and the home last.
    std::unique_ptr<KeyRouter> m_router;

    // The loaded QML must contain an item with the object name "field", since callers dereference
    // the result directly.
    QQuickItem *field() const { return m_view->rootObject()->findChild<QQuickItem *>("field"); }
    QString fieldText() const { return field()->property("text").toString(); }
    // A counter on the QML root that goes up when a key press gets past the router. It is not
    // reset between tests, so later ones compare it with a value read at their start.
    int received() const { return m_view->rootObject()->property("received").toInt(); }

private Q_SLOTS:
    // A row holds the key, its modifiers, its scan code and three state flags, then the expected
    // action. Neighbouring rows often differ in a single value, which shows what a rule depends
    // on.
    void decide_data()
    {
        // Qt Test checks a streamed value against the type of its column. That is why the rows
        // convert key enumerators to int, write the scan code as 0u and use modifiers of the full
        // flags type.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<quint32>("scan");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<Action>("action");
        const Qt::KeyboardModifiers none, ctrl(Qt::ControlModifier), alt(Qt::AltModifier), shift(Qt::ShiftModifier);
        QTest::newRow("Alt+Space") << int(Qt::Key_Space) << alt << 0u << false << false << false
                                   << Action::ToggleSpotlight;
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << ctrl << 0u << false << false << false
                                    << Action::ToggleSpotlight;
        // The keypad flag is left out of the comparison: Ctrl plus this flag counts as plain Ctrl.
        QTest::newRow("Ctrl+Space with keypad flag") << int(Qt::Key_Space) << (ctrl | Qt::KeypadModifier) << 0u << false
                                                     << false << false << Action::ToggleSpotlight;
        // The Spotlight chord needs exactly Alt or exactly Ctrl; a second real modifier makes it
        // an ordinary key for the focused item.
        QTest::newRow("Shift+Alt+Space passes")
            << int(Qt::Key_Space) << (shift | alt) << 0u << false << false << false << Action::PassOn;
        QTest::newRow("Ctrl+Alt+Space passes")
            << int(Qt::Key_Space) << (ctrl | alt) << 0u << false << false << false << Action::PassOn;
        QTest::newRow("Space passes") << int(Qt::Key_Space) << none << 0u << false << false << false << Action::PassOn;
        QTest::newRow("Escape closes an overlay")
            << int(Qt::Key_Escape) << none << 0u << false << true << false << Action::CloseOverlays;
        // Escape is looser than the chords: Shift does not stop it from closing an overlay.
        QTest::newRow("Shift+Escape closes too")
            << int(Qt::Key_Escape) << shift << 0u << false << true << false << Action::CloseOverlays;
        QTest::newRow("Escape with nothing open")
            << int(Qt::Key_Escape) << none << 0u << false << false << false << Action::PassOn;
        QTest::newRow("Ctrl+` cycles") << int(Qt::Key_QuoteLeft) << ctrl << 0u << false << false << false
                                       << Action::CycleWindows;
        QTest::newRow("Ctrl+` over an overlay")
            << int(Qt::Key_QuoteLeft) << ctrl << 0u << false << true << false << Action::CycleWindows;
        // On this layout the key yields another symbol, so the key code alone would not match.
        // Scan code 49 identifies the physical key, and the result is the same as for the
        // backquote.
        QTest::newRow("Ctrl+² on AZERTY by scan code")
            << int(Qt::Key_twosuperior) << ctrl << 49u << false << false << false << Action::CycleWindows;
        // The scan code wins over the symbol: Key_F with Ctrl would not cycle by its key code, but
        // with scan code 49 it does. The remaining rows pass 0 so that the key code decides.
        QTest::newRow("physical key with another symbol")
            << int(Qt::Key_F) << ctrl << 49u << false << false << false << Action::CycleWindows;
        QTest::newRow("Alt+` passes") << int(Qt::Key_QuoteLeft) << alt << 0u << false << false << false
                                      << Action::PassOn;
        QTest::newRow("Ctrl+,") << int(Qt::Key_Comma) << ctrl << 0u << false << false << false << Action::OpenSettings;
        QTest::newRow("Ctrl+L locks") << int(Qt::Key_L) << ctrl << 0u << false << false << false << Action::LockScreen;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << 0u << false << false << false << Action::Quit;
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl << 0u << false << false << false << Action::NewWindow;
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << ctrl << 0u << false << false << false << Action::CloseWindow;
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl << 0u << false << false << false << Action::MinimizeWindow;
        QTest::newRow("Ctrl+Shift+N passes")
            << int(Qt::Key_N) << (ctrl | shift) << 0u << false << false << false << Action::PassOn;
        QTest::newRow("Ctrl+C is the field's copy")
            << int(Qt::Key_C) << ctrl << 0u << false << false << false << Action::PassOn;
        QTest::newRow("Ctrl+Z is the field's undo")
            << int(Qt::Key_Z) << ctrl << 0u << false << false << false << Action::PassOn;
        // Same key and modifiers as the row that locks the screen; the terminal flag alone turns
        // LockScreen into PassOn.
        QTest::newRow("terminal keeps Ctrl+L")
            << int(Qt::Key_L) << ctrl << 0u << false << false << true << Action::PassOn;
        QTest::newRow("terminal keeps Ctrl+C")
            << int(Qt::Key_C) << ctrl << 0u << false << false << true << Action::PassOn;
        // The terminal flag does not hand over every Ctrl chord: closing the window still works.
        QTest::newRow("terminal still lets Ctrl+W close")
            << int(Qt::Key_W) << ctrl << 0u << false << false << true << Action::CloseWindow;
        // From here on the first flag is true. While locked, Return and Enter ask for the unlock
        // and Ctrl+Q quits; the other keys listed are swallowed, including chords that act when
        // unlocked.
        QTest::newRow("locked Return") << int(Qt::Key_Return) << none << 0u << true << false << false
                                       << Action::RequestUnlock;
        QTest::newRow("locked keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0u
                                             << true << false << false << Action::RequestUnlock;
        QTest::newRow("locked Ctrl+Q quits") << int(Qt::Key_Q) << ctrl << 0u << true << false << false << Action::Quit;
        QTest::newRow("locked Alt+Space")
            << int(Qt::Key_Space) << alt << 0u << true << false << false << Action::Swallow;
        // The overlay flag is set as well, so this row shows the lock taking precedence: unlocked,
        // the same input closes the overlay.
        QTest::newRow("locked Escape") << int(Qt::Key_Escape) << none << 0u << true << true << false << Action::Swallow;
        QTest::newRow("locked Ctrl+W") << int(Qt::Key_W) << ctrl << 0u << true << false << false << Action::Swallow;
        QTest::newRow("locked Ctrl+L") << int(Qt::Key_L) << ctrl << 0u << true << false << false << Action::Swallow;
        QTest::newRow("locked letter") << int(Qt::Key_A) << none << 0u << true << false << false << Action::Swallow;
        QTest::newRow("locked Ctrl+` ") << int(Qt::Key_QuoteLeft) << ctrl << 0u << true << false << false
                                        << Action::Swallow;
    }
    void decide()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(quint32, scan);
        QFETCH(bool, locked);
        QFETCH(bool, overlay);
        QFETCH(bool, terminal);
        QFETCH(Action, action);
        // The last member of the key record marks an auto-repeat and is false for the whole table;
        // repeats have their own tests below. The state record is filled in the order locked,
        // overlay, terminal.
        QCOMPARE(KeyRouter::decide({ key, mods, scan, false }, { locked, overlay, terminal }), action);
    }

    void heldReturnStartsOneRequest()
    {
        // Same key and state as the "locked Return" row, but marked as a repeat. The result
        // changes from RequestUnlock to Swallow, so holding the key does not start a second
        // request.
        const KeyRouter::State locked { true, false, false };
        QCOMPARE(KeyRouter::decide({ Qt::Key_Return, {}, 0, true }, locked), Action::Swallow);
    }

    void repeatsOfTheSpotlightChordAreSwallowed_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<Action>("action");
        QTest::newRow("Alt+Space") << Qt::KeyboardModifiers(Qt::AltModifier) << false << Action::Swallow;
        QTest::newRow("Ctrl+Space") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << Action::Swallow;
        QTest::newRow("Ctrl+Space over the open panel")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << true << Action::Swallow;
        // Without a modifier a repeat is passed on. Swallowing it would stop a held Space from
        // filling a text field.
        QTest::newRow("held Space still types") << Qt::KeyboardModifiers() << false << Action::PassOn;
    }
    void repeatsOfTheSpotlightChordAreSwallowed()
    {
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(bool, overlay);
        QFETCH(Action, action);
        QCOMPARE(KeyRouter::decide({ Qt::Key_Space, mods, 0, true }, { false, overlay, false }), action);
    }

    // The same rules with real key events on a window whose text field has focus.
    void initTestCase()
    {
        // Qt Test runs initTestCase before the first test function, wherever it is declared, so
        // the table tests above also run after it.
        m_home = std::make_unique<TestHome>();
        m_view = std::make_unique<QQuickView>();
        m_view->setSource(QUrl::fromLocalFile(QFINDTESTDATA("data/FocusedField.qml")));
        QVERIFY(m_view->rootObject());
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        // Focus arrives through the event loop some time after the window becomes active, hence
        // the retrying check. Keys sent earlier might not reach the field.
        QTRY_VERIFY(field()->hasActiveFocus());
        m_router = std::make_unique<KeyRouter>(m_view.get());
        // A filter on the application object sees an event before the object it is addressed to,
        // so the router can consume a key before the window handles it.
        QCoreApplication::instance()->installEventFilter(m_router.get());
    }

    // Has to be the first test with key events: it expects Spotlight closed, the field empty and
    // the counter at 0.
    void spotlightChordsTypeNothing()
    {
        KeloSystem &s = KeloSystem::shared();
        QTest::keyClick(m_view.get(), Qt::Key_Space, Qt::AltModifier);
        QVERIFY(s.showSpotlight());
        // Both chords drive the same toggle: Alt+Space opened the panel and Ctrl+Space closes it.
        QTest::keyClick(m_view.get(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!s.showSpotlight());
        QCOMPARE(fieldText(), QString());
        QCOMPARE(received(), 0);
        // The extra Shift makes this chord pass, so the field receives a space. It stays there for
        // the tests that follow.
        QTest::keyClick(m_view.get(), Qt::Key_Space, Qt::ShiftModifier | Qt::AltModifier);
        QCOMPARE(received(), 1);
        QCOMPARE(fieldText(), QStringLiteral(" ")); // passed on unchanged
        QVERIFY(!s.showSpotlight());
    }

    // A held chord as the window system delivers it: one press, then release and press pairs that
    // are marked as repeats, then the release.
    void holdingTheSpotlightChordTogglesOnce_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifier");
        QTest::addColumn<int>("repeats");
        QTest::newRow("Alt+Space held") << Qt::KeyboardModifiers(Qt::AltModifier) << 6;
        QTest::newRow("Ctrl+Space held") << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
        QTest::newRow("Alt+Space tapped") << Qt::KeyboardModifiers(Qt::AltModifier) << 0;
        QTest::newRow("Ctrl+Space one repeat") << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
    }
    void holdingTheSpotlightChordTogglesOnce()
    {
        QFETCH(Qt::KeyboardModifiers, modifier);
        QFETCH(int, repeats);
        KeloSystem &s = KeloSystem::shared();
        QSignalSpy spy(m_router.get(), &KeyRouter::actionTriggered);
        // Earlier tests have left text and a count behind, so both are compared with their values
        // at the start.
        const QString text = fieldText();
        const int seen = received();
        // simulateEvent sends just the one event it is given, unlike keyClick, so the modifier's
        // own press and release are sent by hand.
        const int modifierKey = modifier == Qt::AltModifier ? Qt::Key_Alt : Qt::Key_Control;

        // Repeats are swallowed (reported as such); only the press toggles.
        const auto toggles = [&spy] {
            return std::count_if(spy.cbegin(), spy.cend(),
                [](const QList<QVariant> &args) { return args.first().value<Action>() == Action::ToggleSpotlight; });
        };
        const bool openAtStart = s.showSpotlight();
        // Two rounds: the first flips the panel, the second flips it back, which leaves the state
        // as it was found for the next row.
        for (bool opens : { true, false }) {
            spy.clear();
            // The modifier's press does not yet carry its own flag, while its release further down
            // does.
            QTest::simulateEvent(m_view.get(), true, modifierKey, {}, QString(), false);
            QTest::simulateEvent(m_view.get(), true, Qt::Key_Space, modifier, QStringLiteral(" "), false);
            for (int i = 0; i < repeats; ++i) {
                QTest::simulateEvent(m_view.get(), false, Qt::Key_Space, modifier, QStringLiteral(" "), true);
                QTest::simulateEvent(m_view.get(), true, Qt::Key_Space, modifier, QStringLiteral(" "), true);
            }
            QTest::simulateEvent(m_view.get(), false, Qt::Key_Space, modifier, QStringLiteral(" "), false);
            QTest::simulateEvent(m_view.get(), false, modifierKey, modifier, QString(), false);
            QCOMPARE(s.showSpotlight(), opens ? !openAtStart : openAtStart);
            // The state alone would not prove a single toggle. With 6 repeats, toggling on each
            // press gives 7 flips and ends where one flip does. With 1 repeat, two flips would
            // cancel out and the state check would catch it.
            QCOMPARE(toggles(), 1);
            // One signal for the press and one for each repeated press, so 7 for 6 repeats. The
            // releases and the modifier key are not reported.
            QCOMPARE(spy.count(), 1 + repeats);
        }
        QCOMPARE(fieldText(), text);
        QCOMPARE(received(), seen);
    }

    void escapeClosesAnOverlayOrReachesTheField()
    {
        KeloSystem &s = KeloSystem::shared();
        const int before = received();
        // This toggles rather than opens, so the control centre must be closed when the test
        // begins. The first Escape is used up by closing it; the second finds nothing open and
        // reaches the field.
        s.toggleControlCenter();
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QVERIFY(!s.showControlCenter());
        QCOMPARE(received(), before);
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QCOMPARE(received(), before + 1);
    }

    void cycleWorksOverAnOverlay()
    {
        KeloSystem &s = KeloSystem::shared();
        QSignalSpy spy(m_router.get(), &KeyRouter::actionTriggered);
        s.toggleSpotlight();
        QTest::keyClick(m_view.get(), Qt::Key_QuoteLeft, Qt::ControlModifier);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().value<Action>(), Action::CycleWindows);
        // Cycling windows leaves the overlay open, so the test closes it itself to give the next
        // one a clean start.
        QVERIFY(s.showSpotlight());
        s.closeOverlays();
    }

    void typingReachesTheField()
    {
        for (char c : { 'a', 'b', 'c' })
            QTest::keyClick(m_view.get(), c);
        // The leading space was typed by spotlightChordsTypeNothing; the test does not pass when
        // run alone.
        QCOMPARE(fieldText(), QStringLiteral(" abc"));
    }

    // Last: nothing unlocks the shared hub afterwards.
    void whileLockedKeysAreSwallowed()
    {
        KeloSystem &s = KeloSystem::shared();
        const QString before = fieldText();
        const int seen = received();
        s.lock();
        for (char c : { 'x', 'y', 'z' })
            QTest::keyClick(m_view.get(), c);
        QTest::keyClick(m_view.get(), Qt::Key_Space, Qt::AltModifier);
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QCOMPARE(fieldText(), before);
        QCOMPARE(received(), seen);
        QVERIFY(!s.showSpotlight());
    }

    // Ends the filtering while the router still exists; the router itself goes with the test
    // object.
    void cleanupTestCase() { QCoreApplication::instance()->removeEventFilter(m_router.get()); }
};

QTEST_MAIN(TestKeyRouter)
#include "tst_KeyRouter.moc"
