/*
 * Decides what a key press means to the terminal and supplies the colours and one-line texts its
 * QML draws. The static functions hold the rules and keep no state; the invokable members hand the
 * same results to QML, so a prompt goes through promptRuns and, inside it, oneLine. Key matching
 * and the help text both read the Shortcuts table, so they name the same chord.
 */
#include "TerminalLook.h"

#include "Shortcuts.h"
#include "SystemColors.h"
#include "TerminalText.h"

namespace {
// Tabs and DEL count too, being control characters; an ordinary space does not.
bool breaksTheLine(char16_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: break;
    }
    // Embeddings, overrides and isolates: they would show the rest of the path in another order.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether a Ctrl chord is the table's chord of the action: by its key, or by the characters it
// brings (the letter, or the control character Ctrl makes of it).
bool isChord(Shortcuts::Action action, int key, const QString &text)
{
    for (const Shortcuts::Chord &chord : Shortcuts::chords(action)) {
        if (key == chord.key)
            return true;
        // Letter keys are their upper-case character.
        if (chord.key < Qt::Key_A || chord.key > Qt::Key_Z || text.size() != 1)
            continue;
        const char16_t c = text.at(0).unicode();
        // For Qt::Key_C the sum is 0x43 - 0x41 + 1 = 3, so U+0003 matches, as do "c" and "C".
        if (c == char16_t(chord.key - Qt::Key_A + 1) || QChar::toLower(c) == QChar::toLower(char16_t(chord.key)))
            return true;
    }
    return false;
}
} // namespace

TerminalKeys::Action TerminalKeys::recognize(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // The keypad flag is no chord (the arrows of the keypad are arrows).
    const Qt::KeyboardModifiers m
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m & Qt::ControlModifier) {
        // Shift matters only to this chord, where it turns Interrupt into Copy; the Clear chord
        // gives Clear with or without it.
        if (isChord(Shortcuts::TerminalInterrupt, key, text))
            return (m & Qt::ShiftModifier) ? Copy : Interrupt;
        if (isChord(Shortcuts::TerminalClear, key, text))
            return Clear;
        return None;
    }
    if (m != Qt::NoModifier)
        return None;
    switch (key) {
    case Qt::Key_Up: return HistoryUp;
    case Qt::Key_Down: return HistoryDown;
    case Qt::Key_Tab: return Complete;
    default: return None;
    }
}

QString TerminalLook::oneLine(const QString &text)
{
    // Replaced one UTF-16 unit for one, so the length stays the same. The halves of a surrogate
    // pair have a category of their own and pass unchanged.
    QString out = text;
    for (QChar &c : out) {
        if (breaksTheLine(c.unicode()))
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QList<TerminalLook::Run> TerminalLook::promptRuns(
    const QString &identity, const QString &shortPath, const QColor &primary)
{
    // Each later run carries its own leading space, so the runs drawn side by side read like
    // TerminalSession::prompt().
    return {
        { oneLine(identity), QColor(0x4F, 0xE3, 0xC1) },
        { QLatin1Char(' ') + oneLine(shortPath), QColor(0x6C, 0xB6, 0xFF) },
        { QStringLiteral(" %"), primary },
    };
}

QColor TerminalLook::lineColor(int kind, const QColor &primary, const QColor &secondary)
{
    switch (kind) {
    case TerminalText::Prompt: return primary;
    case TerminalText::Output: {
        QColor c = primary;
        // Scales the alpha the primary colour already has: at 0.5 the output gets 0.5 * 0.88 =
        // 0.44.
        c.setAlphaF(float(primary.alphaF() * kOutputOpacity));
        return c;
    }
    case TerminalText::Error: return QColor(0xFF, 0x6B, 0x6B);
    case TerminalText::Info: return secondary;
    // The kind arrives from QML as a plain int, so an unknown value still gets a readable colour.
    default: return primary;
    }
}

qreal TerminalLook::backingOpacity(GlassTheme::Value theme)
{
    return theme == GlassTheme::Clear ? kClearThemeBacking : kOtherThemeBacking;
}

QString TerminalLook::clearHelp() const
{
    return QStringLiteral("Effacer (%1)").arg(Shortcuts::displayText(Shortcuts::TerminalClear));
}

QColor TerminalLook::runningMarkColor() const
{
    return SystemColors::orange();
}

QVariantList TerminalLook::prompt(const QString &identity, const QString &shortPath, const QColor &primary) const
{
    QVariantList out;
    for (const Run &run : promptRuns(identity, shortPath, primary))
        out.append(QVariantMap { { QStringLiteral("text"), run.text }, { QStringLiteral("color"), run.color } });
    return out;
}
