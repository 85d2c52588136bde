/*
 * Checks the terminal's display and keyboard rules as plain functions, with no window, shell or
 * session. Most tests are a table of inputs with the expected result and a short body that makes
 * one call per row. Key presses become an action or None, folder names become a single printable
 * line, and the kind of a line together with the primary colour decides how it is drawn. The cases
 * share no state, so rows can be added or reordered freely.
 */
#include "Shortcuts.h"
#include "TerminalLook.h"
#include "TerminalText.h"

#include <QTest>

using Action = TerminalKeys::Action;
// Lets the data table carry modifier flags as a column. The macro has to stand at global scope,
// before the type is first used in addColumn or QFETCH.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

// The terminal window's rules: which keys are the terminal's, the prompt's runs, what a folder's
// name shows as, the colours.
class TerminalLookTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A press is described by key code, modifiers and the text it produced, because no single one
    // of them is enough: the rows vary each in turn. None means that the terminal leaves the key
    // to the input field.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Action>("action");
        const Qt::KeyboardModifiers none, ctrl(Qt::ControlModifier), shift(Qt::ShiftModifier), alt(Qt::AltModifier),
            keypad(Qt::KeypadModifier);
        // The control characters that these chords type, which keep the low five bits of the
        // letter: C is 0x43 and gives 0x03, L is 0x4C and gives 0x0C.
        const QString etx(QChar(0x03)), ff(QChar(0x0C));
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << etx << TerminalKeys::Interrupt;
        // The key code is enough when no text comes with the press; the next row shows the
        // reverse, where the control character is enough on an unknown key.
        QTest::newRow("Ctrl+C without text") << int(Qt::Key_C) << ctrl << QString() << TerminalKeys::Interrupt;
        QTest::newRow("U+0003 on another key") << int(Qt::Key_unknown) << ctrl << etx << TerminalKeys::Interrupt;
        // A layout whose key is not called C (the key's code is the layout's letter).
        QTest::newRow("letter c on a key of another name") << 0x0441 << ctrl << "c" << TerminalKeys::Interrupt;
        // 0x0441 is not Qt::Key_C, so the text alone identifies the chord here, and its case must
        // not matter.
        QTest::newRow("upper-case C") << 0x0441 << ctrl << "C" << TerminalKeys::Interrupt;
        QTest::newRow("Ctrl+Alt+C") << int(Qt::Key_C) << (ctrl | alt) << etx << TerminalKeys::Interrupt;
        // Key and text are the same as for the interrupt. Shift alone turns it into a copy, so it
        // has to be considered before Interrupt is returned.
        QTest::newRow("Ctrl+Shift+C copies") << int(Qt::Key_C) << (ctrl | shift) << etx << TerminalKeys::Copy;
        // Ctrl is required even when the text is already the control character.
        QTest::newRow("U+0003 without Ctrl") << int(Qt::Key_unknown) << none << etx << TerminalKeys::None;
        QTest::newRow("c alone") << int(Qt::Key_C) << none << "c" << TerminalKeys::None;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << alt << "c" << TerminalKeys::None;
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << ctrl << ff << TerminalKeys::Clear;
        QTest::newRow("U+000C on another key") << int(Qt::Key_unknown) << ctrl << ff << TerminalKeys::Clear;
        QTest::newRow("letter l on a key of another name") << 0x0434 << ctrl << "l" << TerminalKeys::Clear;
        // Unlike with C, Shift changes nothing for L.
        QTest::newRow("Ctrl+Shift+L") << int(Qt::Key_L) << (ctrl | shift) << ff << TerminalKeys::Clear;
        QTest::newRow("U+000C without Ctrl") << int(Qt::Key_unknown) << none << ff << TerminalKeys::None;
        QTest::newRow("Ctrl+X is the field's") << int(Qt::Key_X) << ctrl << QString(QChar(0x18)) << TerminalKeys::None;
        QTest::newRow("Ctrl+A is the field's") << int(Qt::Key_A) << ctrl << QString(QChar(0x01)) << TerminalKeys::None;
        QTest::newRow("Ctrl+V is the field's") << int(Qt::Key_V) << ctrl << QString(QChar(0x16)) << TerminalKeys::None;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << QString() << TerminalKeys::HistoryUp;
        // Arrow keys on the keypad carry KeypadModifier, so a test for no modifiers at all would
        // miss them; that flag has to be ignored.
        QTest::newRow("Up on the keypad") << int(Qt::Key_Up) << keypad << QString() << TerminalKeys::HistoryUp;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << QString() << TerminalKeys::HistoryDown;
        QTest::newRow("Shift+Up selects") << int(Qt::Key_Up) << shift << QString() << TerminalKeys::None;
        QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << QString() << TerminalKeys::None;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << TerminalKeys::Complete;
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, which must not start a
        // completion.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << QString() << TerminalKeys::None;
        QTest::newRow("Return is the field's") << int(Qt::Key_Return) << none << "\r" << TerminalKeys::None;
        QTest::newRow("a letter") << int(Qt::Key_A) << none << "a" << TerminalKeys::None;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, text);
        QFETCH(Action, action);
        QCOMPARE(TerminalKeys::recognize(key, mods, text), action);
    }

    void chordsComeFromTheShortcutTable()
    {
        QCOMPARE(Shortcuts::displayText(Shortcuts::TerminalInterrupt), QStringLiteral("Ctrl+C"));
        QCOMPARE(Shortcuts::displayText(Shortcuts::TerminalClear), QStringLiteral("Ctrl+L"));
        // The tooltip names the chord, so it has to agree with the display text checked just
        // above.
        QCOMPARE(TerminalLook().clearHelp(), QStringLiteral("Effacer (Ctrl+L)"));
    }

    // The separating space belongs to the run that follows it, so joining the three texts gives
    // the whole prompt, as in "me@box ~ %".
    void promptRuns_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("home") << "me@box"
                              << "~" << QStringList { "me@box", " ~", " %" };
        QTest::newRow("inside the home") << "me@box"
                                         << "~/Documents" << QStringList { "me@box", " ~/Documents", " %" };
        QTest::newRow("elsewhere") << "root@srv"
                                   << "/tmp/a b" << QStringList { "root@srv", " /tmp/a b", " %" };
        // Run texts are plain: markup in a folder name comes back neither escaped nor interpreted.
        QTest::newRow("markup stays text") << "me@box"
                                           << "~/<b>x</b>" << QStringList { "me@box", " ~/<b>x</b>", " %" };
        QTest::newRow("line break in a folder") << "me@box"
                                                << "~/a\nb" << QStringList { "me@box", " ~/a\uFFFDb", " %" };
    }
    void promptRuns()
    {
        QFETCH(QString, identity);
        QFETCH(QString, path);
        QFETCH(QStringList, texts);
        const QColor primary(Qt::white);
        const QList<TerminalLook::Run> runs = TerminalLook::promptRuns(identity, path, primary);
        QStringList got;
        for (const TerminalLook::Run &run : runs)
            got << run.text;
        // Also guards the indexing below: when the number of runs is not three, this check ends
        // the test before runs[2] is read.
        QCOMPARE(got, texts);
        QCOMPARE(runs[0].color, QColor(0x4F, 0xE3, 0xC1));
        QCOMPARE(runs[1].color, QColor(0x6C, 0xB6, 0xFF));
        QCOMPARE(runs[2].color, primary);
        // The sign at the end follows the primary colour, which is white on a dark window and
        // black on a light one; the other two colours are fixed.
        QCOMPARE(TerminalLook::promptRuns(identity, path, QColor(Qt::black))[2].color, QColor(Qt::black));
    }

    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString r(QChar(QChar::ReplacementCharacter));
        QTest::newRow("plain") << "~/Documents"
                               << "~/Documents";
        QTest::newRow("accents and spaces") << "~/Été 2024"
                                            << "~/Été 2024";
        QTest::newRow("line feed") << "~/a\nb"
                                   << "~/a" + r + "b";
        QTest::newRow("carriage return") << "/x\ry"
                                         << "/x" + r + "y";
        // Only the escape character itself is replaced. The "[31m" after it is ordinary text and
        // stays visible, so nothing is silently dropped from a name.
        QTest::newRow("tab and escape") << QString("/a\tb\x1b[31m") << "/a" + r + "b" + r + "[31m";
        // One replacement for each character, so two unprintable characters in a row give two
        // marks and not one.
        QTest::newRow("delete and C1") << QString("/a") + QChar(0x7F) + QChar(0x85) << "/a" + r + r;
        QTest::newRow("line separator") << QString("/a") + QChar(0x2028) + "b" + QChar(0x2029) << "/a" + r + "b" + r;
        // Shown as it is, U+202E would reverse the text after it, and "txt.exe" would read as
        // "exe.txt".
        QTest::newRow("right-to-left override") << QString("/a") + QChar(0x202E) + "txt.exe"
                                                << "/a" + r + "txt.exe";
        QTest::newRow("isolate") << QString("/") + QChar(0x2067) + "x" + QChar(0x2069) << "/" + r + "x" + r;
        // This emoji takes two UTF-16 code units, a surrogate pair. A filter that works unit by
        // unit must let both halves through.
        QTest::newRow("emoji kept") << QString::fromUtf8("/😀") << QString::fromUtf8("/😀");
    }
    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TerminalLook::oneLine(text), shown);
    }

    void lineColours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("expected");
        const QColor white(Qt::white), black(Qt::black), secondary(255, 255, 255, 140);
        QTest::newRow("prompt, dark") << int(TerminalText::Prompt) << white << white;
        QTest::newRow("prompt, light") << int(TerminalText::Prompt) << black << black;
        // Output takes the primary colour at 88 % opacity, so it turns from white to black with
        // the theme, while the error red is the same for both.
        QTest::newRow("output, dark") << int(TerminalText::Output) << white << QColor::fromRgbF(1, 1, 1, 0.88f);
        QTest::newRow("output, light") << int(TerminalText::Output) << black << QColor::fromRgbF(0, 0, 0, 0.88f);
        QTest::newRow("error") << int(TerminalText::Error) << white << QColor(0xFF, 0x6B, 0x6B);
        QTest::newRow("error, light") << int(TerminalText::Error) << black << QColor(0xFF, 0x6B, 0x6B);
        // Info lines take the secondary colour as it was passed in, alpha included.
        QTest::newRow("info") << int(TerminalText::Info) << white << secondary;
    }
    void lineColours()
    {
        QFETCH(int, kind);
        QFETCH(QColor, primary);
        QFETCH(QColor, expected);
        const QColor got = TerminalLook::lineColor(kind, primary, QColor(255, 255, 255, 140));
        // rgb() leaves the alpha out, so opacity is compared on the next line, in whole percent:
        // 140 of 255 is 0.549 and counts as 55. Small differences in how the alpha was stored do
        // not matter.
        QCOMPARE(got.rgb(), expected.rgb());
        QCOMPARE(qRound(got.alphaF() * 100), qRound(expected.alphaF() * 100));
    }

    void backing_data()
    {
        QTest::addColumn<GlassTheme::Value>("theme");
        QTest::addColumn<double>("opacity");
        // Clear gets a much fainter backing than the two darker themes, which share one value.
        QTest::newRow("clear") << GlassTheme::Clear << 0.05;
        QTest::newRow("dark") << GlassTheme::Dark << 0.32;
        QTest::newRow("frosted") << GlassTheme::Frosted << 0.32;
    }
    void backing()
    {
        QFETCH(GlassTheme::Value, theme);
        QFETCH(double, opacity);
        QCOMPARE(TerminalLook::backingOpacity(theme), opacity);
    }
};

// No GUI application is needed, because colours and key codes are plain values.
QTEST_GUILESS_MAIN(TerminalLookTest)
#include "tst_TerminalLook.moc"
