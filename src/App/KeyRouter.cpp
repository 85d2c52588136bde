#include "KeyRouter.h"

#include "KeloSystem.h"
#include "Shortcuts.h"
#include "WindowManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr quint32 kTldeScanCode = 49; // xkb keycode of the key left of 1

Qt::KeyboardModifiers significant(Qt::KeyboardModifiers m)
{
    // Keypad and group-switch flags are not chords; Caps Lock is never a Qt modifier.
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool matches(const KeyRouter::Key &key, Shortcuts::Action action)
{
    const Qt::KeyboardModifiers m = significant(key.modifiers);
    for (const Shortcuts::Chord &chord : Shortcuts::chords(action)) {
        const bool sameKey = action == Shortcuts::CycleWindows ? KeyRouter::isKeyLeftOfOne(key) : key.key == chord.key;
        if (sameKey && m == chord.modifiers)
            return true;
    }
    return false;
}

} // namespace

bool KeyRouter::isKeyLeftOfOne(const Key &key)
{
    // Synthetic events carry no scan code, and the key's symbol changes with the layout
    // ("²" on AZERTY), so both the physical code and the usual symbols count.
    return key.scanCode == kTldeScanCode || key.key == Qt::Key_QuoteLeft || key.key == Qt::Key_twosuperior;
}

KeyRouter::Action KeyRouter::decide(const Key &key, const State &state)
{
    const bool isReturn = key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
    if (state.locked) {
        if (isReturn)
            return key.autoRepeat ? Action::Swallow : Action::RequestUnlock;
        if ((key.modifiers & Qt::ControlModifier) && key.key == Qt::Key_Q)
            return matches(key, Shortcuts::Quit) ? Action::Quit : Action::PassOn;
        return Action::Swallow;
    }

    // A held chord toggles once: the repeats would open and close the panel in turn.
    if (matches(key, Shortcuts::ToggleSpotlight))
        return key.autoRepeat ? Action::Swallow : Action::ToggleSpotlight;
    if (key.key == Qt::Key_Escape && state.anyOverlay)
        return Action::CloseOverlays;
    if (matches(key, Shortcuts::CycleWindows))
        return Action::CycleWindows;

    // Where a terminal line editor has focus, Ctrl+C interrupts and Ctrl+L clears, as in every
    // Linux terminal.
    if (state.terminalFocused && significant(key.modifiers) == Qt::ControlModifier
        && (key.key == Qt::Key_C || key.key == Qt::Key_L))
        return Action::PassOn;

    static const std::pair<Shortcuts::Action, Action> menu[] = {
        { Shortcuts::OpenSettings, Action::OpenSettings },
        { Shortcuts::LockScreen, Action::LockScreen },
        { Shortcuts::Quit, Action::Quit },
        { Shortcuts::NewWindow, Action::NewWindow },
        { Shortcuts::CloseWindow, Action::CloseWindow },
        { Shortcuts::MinimizeWindow, Action::MinimizeWindow },
    };
    for (const auto &[shortcut, action] : menu) {
        if (matches(key, shortcut))
            return action;
    }
    // The edit commands (undo, copy, …) belong to the focused text control.
    return Action::PassOn;
}

KeyRouter::KeyRouter(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{ }

KeyRouter::State KeyRouter::currentState() const
{
    State s;
    s.locked = KeloSystem::shared().isLocked();
    s.anyOverlay = KeloSystem::shared().anyOverlay();
    if (m_window) {
        for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (item->property(kTerminalClaimProperty).toBool()) {
                s.terminalFocused = true;
                break;
            }
        }
    }
    return s;
}

bool KeyRouter::belongsToWindow(QObject *watched) const
{
    if (!m_window)
        return false;
    if (watched == m_window)
        return true;
    auto *item = qobject_cast<QQuickItem *>(watched);
    return item && item->window() == m_window;
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    if (!belongsToWindow(watched))
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    const Key key { ke->key(), ke->modifiers(), ke->nativeScanCode(), ke->isAutoRepeat() };
    const Action action = decide(key, currentState());
    if (action == Action::PassOn)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so that no shortcut elsewhere takes it; it comes back as a key press.
        ke->accept();
        return true;
    }
    // Every key press reaches the window first and then its focused item: act once, at the window.
    if (watched == m_window)
        perform(action);
    return true;
}

void KeyRouter::perform(Action action)
{
    KeloSystem &system = KeloSystem::shared();
    WindowManager &wm = WindowManager::shared();
    switch (action) {
    case Action::PassOn:
    case Action::Swallow: break;
    case Action::RequestUnlock: system.requestUnlock(); break;
    case Action::ToggleSpotlight: system.toggleSpotlight(); break;
    case Action::CloseOverlays: system.closeOverlays(); break;
    case Action::CycleWindows: wm.cycle(); break;
    case Action::OpenSettings: wm.open(KeloAppKind::Settings, {}, false); break;
    case Action::LockScreen: system.lock(); break;
    case Action::Quit: QCoreApplication::quit(); break;
    case Action::NewWindow: wm.open(wm.focusedKind().value_or(KeloAppKind::Files), {}, true); break;
    case Action::CloseWindow: wm.closeFocused(); break;
    case Action::MinimizeWindow: wm.minimizeFocused(); break;
    }
    Q_EMIT actionTriggered(action);
}
