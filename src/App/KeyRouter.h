#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QQuickWindow;

// The key monitor: sees every key addressed to the main window before any view or text field does,
// and runs the program's shortcuts. decide() is the whole rule, as a pure function.
class KeyRouter : public QObject
{
    Q_OBJECT
public:
    enum class Action {
        PassOn,
        Swallow,
        RequestUnlock,
        ToggleSpotlight,
        CloseOverlays,
        CycleWindows,
        OpenSettings,
        LockScreen,
        Quit,
        NewWindow,
        CloseWindow,
        MinimizeWindow,
    };
    Q_ENUM(Action)

    struct Key
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode = 0;
        bool autoRepeat = false;
    };

    struct State
    {
        bool locked = false;
        bool anyOverlay = false;
        // The terminal's input line has focus: Ctrl+C and Ctrl+L are the terminal's there.
        bool terminalFocused = false;
    };

    static Action decide(const Key &key, const State &state);
    // Whether the key is one of the physical key left of 1 (xkb TLDE), whatever the layout.
    static bool isKeyLeftOfOne(const Key &key);

    explicit KeyRouter(QQuickWindow *window, QObject *parent = nullptr);

    // The property that an item (or one of its parents) sets to claim the terminal's chords.
    static constexpr const char *kTerminalClaimProperty = "claimsTerminalKeys";

Q_SIGNALS:
    void actionTriggered(KeyRouter::Action action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    State currentState() const;
    bool belongsToWindow(QObject *watched) const;
    void perform(Action action);

    QPointer<QQuickWindow> m_window;
};
