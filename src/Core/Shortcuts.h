#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The one table of the program's keyboard shortcuts. The key monitor matches keys against it, and
// every shortcut text shown anywhere (menus, notices, panels) is built from it, with Linux names.
class Shortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Action {
        ToggleSpotlight,
        CycleWindows,
        About,
        OpenSettings,
        LockScreen,
        Quit,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        SelectAll,
        NewWindow,
        CloseWindow,
        MinimizeWindow,
        // The terminal's own chords, its while its input line has focus.
        TerminalInterrupt,
        TerminalClear,
    };
    Q_ENUM(Action)

    // One way to press an action: a key with exactly these modifiers.
    struct Chord
    {
        int key = 0; // Qt::Key
        Qt::KeyboardModifiers modifiers;
    };

    explicit Shortcuts(QObject *parent = nullptr)
        : QObject(parent)
    { }

    // Every chord of an action, the displayed one first; empty for actions without a key.
    static QList<Chord> chords(Action action);
    // The displayed text of the action's first chord ("Ctrl+Q", "Alt+Espace"); empty when it has none.
    static QString displayText(Action action);
    static QString chordText(const Chord &chord);
    // The welcome notice's message, built from the table.
    static QString welcomeMessage();

    Q_INVOKABLE QString text(int action) const { return displayText(Action(action)); }
};
