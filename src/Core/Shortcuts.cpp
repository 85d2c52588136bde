/*
 * Maps each action to the key chords that trigger it and turns chords into the key names shown to
 * the user. chords() is the source of it all: displayText() hands its first entry to chordText(),
 * and welcomeMessage() is put together from displayText(), so a changed binding reaches the texts
 * by itself.
 */
#include "Shortcuts.h"

QList<Shortcuts::Chord> Shortcuts::chords(Action action)
{
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    switch (action) {
    case ToggleSpotlight:
        // Alt+Space is often taken by the window manager, so Ctrl+Space works as well.
        return { { Qt::Key_Space, Qt::AltModifier }, { Qt::Key_Space, ctrl } };
    case CycleWindows: return { { Qt::Key_QuoteLeft, ctrl } };
    case About: return {};
    case OpenSettings: return { { Qt::Key_Comma, ctrl } };
    case LockScreen: return { { Qt::Key_L, ctrl } };
    case Quit: return { { Qt::Key_Q, ctrl } };
    case Undo: return { { Qt::Key_Z, ctrl } };
    // Same key as Undo: only the exact match of the modifiers keeps the two apart.
    case Redo: return { { Qt::Key_Z, ctrl | Qt::ShiftModifier } };
    case Cut: return { { Qt::Key_X, ctrl } };
    case Copy: return { { Qt::Key_C, ctrl } };
    case Paste: return { { Qt::Key_V, ctrl } };
    case SelectAll: return { { Qt::Key_A, ctrl } };
    case NewWindow: return { { Qt::Key_N, ctrl } };
    case CloseWindow: return { { Qt::Key_W, ctrl } };
    case MinimizeWindow: return { { Qt::Key_M, ctrl } };
    // The same keys as Copy and Lock: the terminal's meaning wins in its input line.
    case TerminalInterrupt: return { { Qt::Key_C, ctrl } };
    case TerminalClear: return { { Qt::Key_L, ctrl } };
    }
    // Reached by a value outside the enum, which text() can pass on because it casts any int.
    return {};
}

QString Shortcuts::chordText(const Chord &chord)
{
    QStringList parts;
    // The order of these tests is the order in the text: Redo reads "Ctrl+Maj+Z".
    if (chord.modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (chord.modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    if (chord.modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("Maj");
    if (chord.modifiers & Qt::MetaModifier)
        parts << QStringLiteral("Super");
    switch (chord.key) {
    case Qt::Key_Space: parts << QStringLiteral("Espace"); break;
    case Qt::Key_QuoteLeft: parts << QStringLiteral("`"); break;
    case Qt::Key_Return: parts << QStringLiteral("Entrée"); break;
    case Qt::Key_Escape: parts << QStringLiteral("Échap"); break;
    // Other keys take Qt's portable name, so OpenSettings reads "Ctrl+,".
    default: parts << QKeySequence(chord.key).toString(QKeySequence::PortableText); break;
    }
    return parts.join(QLatin1Char('+'));
}

QString Shortcuts::displayText(Action action)
{
    const QList<Chord> list = chords(action);
    // first() needs a non-empty list, and About has no chord.
    return list.isEmpty() ? QString() : chordText(list.first());
}

QString Shortcuts::welcomeMessage()
{
    return QStringLiteral("%1 : Spotlight · %2 : quitter").arg(displayText(ToggleSpotlight), displayText(Quit));
}
