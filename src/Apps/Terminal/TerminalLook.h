#pragma once

#include "Theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the terminal window does with a key typed in its input line.
namespace TerminalKeys {
Q_NAMESPACE
QML_ELEMENT
enum Action {
    None, // the field's own
    Interrupt,
    Clear,
    HistoryUp,
    HistoryDown,
    Complete,
    // Ctrl+Shift+C: Ctrl+C interrupts here, as in every Linux terminal.
    Copy,
};
Q_ENUM_NS(Action)

// A key press in the input line. Ctrl+C and Ctrl+L are recognised by their key, or by the
// characters they bring (the letter, or U+0003 / U+000C), whatever the layout calls the key; every
// other Ctrl chord, Shift+Tab and the arrows with a modifier are the field's.
Action recognize(int key, Qt::KeyboardModifiers modifiers, const QString &text);
} // namespace TerminalKeys

// The terminal window's numbers, colours and display rules, in one place for its QML.
class TerminalLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString clearHelp READ clearHelp CONSTANT)
    Q_PROPERTY(QString interruptLabel READ interruptLabel CONSTANT)
    Q_PROPERTY(int showFocusDelayMs READ showFocusDelayMs CONSTANT)
    Q_PROPERTY(QColor runningMarkColor READ runningMarkColor CONSTANT)
    // Sizes, in the units every view draws with.
    Q_PROPERTY(qreal monoSize READ monoSize CONSTANT)
    Q_PROPERTY(qreal headerFontSize READ headerFontSize CONSTANT)
    Q_PROPERTY(qreal headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(qreal headerPadding READ headerPadding CONSTANT)
    Q_PROPERTY(qreal headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(qreal headerFillOpacity READ headerFillOpacity CONSTANT)
    Q_PROPERTY(qreal spinnerSize READ spinnerSize CONSTANT)
    Q_PROPERTY(qreal clearButtonSize READ clearButtonSize CONSTANT)
    Q_PROPERTY(qreal transcriptPadding READ transcriptPadding CONSTANT)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(qreal inputSpacing READ inputSpacing CONSTANT)
public:
    explicit TerminalLook(QObject *parent = nullptr)
        : QObject(parent)
    { }

    static constexpr int kShowFocusDelayMs = 150;
    static constexpr qreal kMonoSize = 12.5;
    static constexpr qreal kHeaderFontSize = 11.5;
    static constexpr qreal kHeaderHeight = 32;
    static constexpr qreal kHeaderPadding = 12;
    static constexpr qreal kHeaderSpacing = 8;
    static constexpr qreal kHeaderFillOpacity = 0.04;
    static constexpr qreal kSpinnerSize = 14;
    static constexpr qreal kClearButtonSize = 24;
    static constexpr qreal kTranscriptPadding = 12;
    static constexpr qreal kLineSpacing = 1;
    static constexpr qreal kInputSpacing = 6;
    static constexpr qreal kClearThemeBacking = 0.05;
    static constexpr qreal kOtherThemeBacking = 0.32;
    static constexpr qreal kOutputOpacity = 0.88;

    // The text with every control character (line breaks included, and the marks that reorder
    // text) shown as U+FFFD: a folder's name may hold any of them, and the header and the prompt
    // are one line that must read as it is.
    static QString oneLine(const QString &text);

    struct Run
    {
        QString text;
        QColor color;
    };
    // The prompt in its three runs: account@computer, the folder, " %".
    static QList<Run> promptRuns(const QString &identity, const QString &shortPath, const QColor &primary);
    // A transcript line's colour by its kind.
    static QColor lineColor(int kind, const QColor &primary, const QColor &secondary);
    // The opacity of the black behind the transcript.
    static qreal backingOpacity(GlassTheme::Value theme);

    QString clearHelp() const;
    QString interruptLabel() const { return QStringLiteral("Interrompre"); }
    int showFocusDelayMs() const { return kShowFocusDelayMs; }
    QColor runningMarkColor() const;

    qreal monoSize() const { return kMonoSize; }
    qreal headerFontSize() const { return kHeaderFontSize; }
    qreal headerHeight() const { return kHeaderHeight; }
    qreal headerPadding() const { return kHeaderPadding; }
    qreal headerSpacing() const { return kHeaderSpacing; }
    qreal headerFillOpacity() const { return kHeaderFillOpacity; }
    qreal spinnerSize() const { return kSpinnerSize; }
    qreal clearButtonSize() const { return kClearButtonSize; }
    qreal transcriptPadding() const { return kTranscriptPadding; }
    qreal lineSpacing() const { return kLineSpacing; }
    qreal inputSpacing() const { return kInputSpacing; }

    Q_INVOKABLE int keyAction(int key, int modifiers, const QString &text) const
    {
        return TerminalKeys::recognize(key, Qt::KeyboardModifiers(modifiers), text);
    }
    Q_INVOKABLE QString shown(const QString &text) const { return oneLine(text); }
    // [{ text, color }] for a Repeater.
    Q_INVOKABLE QVariantList prompt(const QString &identity, const QString &shortPath, const QColor &primary) const;
    Q_INVOKABLE QColor colorOf(int kind, const QColor &primary, const QColor &secondary) const
    {
        return lineColor(kind, primary, secondary);
    }
    Q_INVOKABLE qreal backing(int theme) const { return backingOpacity(GlassTheme::Value(theme)); }
};
