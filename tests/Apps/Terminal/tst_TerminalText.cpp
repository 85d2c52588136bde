/*
 * Checks the text side of a terminal view: cleaning program output, collecting it into capped
 * lines, and handling typed commands, folder changes, completion, the child environment and
 * closing messages. In most tests a `_data` slot fills a table, and Qt Test then runs the slot of
 * the same name once for each row, so column names and types must match what `QFETCH` reads. The
 * ingest tests pass one `Sink` and one `OpenLines` through successive calls, because a line left
 * open by one chunk is continued by the next. Quoting is judged by a real zsh, and completion and
 * `PATH` by real files in temporary folders.
 */
#include "TerminalText.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace TerminalText;

namespace {
// A transcript as plain data, to follow ingest() without a model.
struct Sink
{
    // The kind is kept with the text so a test can tell error lines from output lines after they
    // interleave.
    struct Line
    {
        QString text;
        Kind kind;
    };
    QList<Line> lines;
    int count() const { return int(lines.size()); }
    const QString &text(int i) const { return lines[i].text; }
    void append(const QString &t, Kind k) { lines.append({ t, k }); }
    void setText(int i, const QString &t) { lines[i].text = t; }
    // Every line that stays moves down by n, so indices held in `OpenLines` must be lowered by the
    // same amount or they would point at the wrong line.
    void removeFirst(int n) { lines.remove(0, n); }
    QStringList texts() const
    {
        QStringList out;
        for (const Line &l : lines)
            out.append(l.text);
        return out;
    }
};

// ESC and BEL are joined with + and not written inside the literals, because a hex escape takes in
// every hex digit after it: "\x07b" would be the single character 0x7B, not a bell and a b.
const QString ESC = QStringLiteral("\x1B");
const QString BEL = QStringLiteral("\x07");

// Output of zsh for a word, to check that a quoted name reads back as the name itself.
QString zshReads(const QString &word)
{
    QProcess zsh;
    // `-f` skips the user's startup files, so aliases and options there cannot change the result.
    // `print -r` leaves backslashes alone, `-n` adds no line feed, and `--` lets the word begin
    // with a dash. The word is pasted in as source text, so zsh really parses its quoting.
    zsh.start(QStringLiteral("/bin/zsh"),
        { QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("print -rn -- ") + word });
    // If zsh does not start or finish within ten seconds, whatever was read so far is returned and
    // the caller's comparison decides.
    zsh.waitForFinished(10000);
    return QString::fromUtf8(zsh.readAllStandardOutput());
}

// Creates an empty file, and the `QFile` closes it on leaving. The parent folder must already
// exist. `QVERIFY` records a failure but returns only from this helper, so the calling test
// continues.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

class TerminalTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strip_data();
    void strip();
    void ingestChunks_data();
    void ingestChunks();
    void capDropsOneBlockPerCall();
    void capHoldsForOneHugeChunkWhenSliced();
    void endlessLineIsCut();
    void slices_data();
    void slices();
    void trimAndBuiltins_data();
    void trimAndBuiltins();
    void history();
    void cdTargets_data();
    void cdTargets();
    void quotedNamesStayLiteralInZsh_data();
    void quotedNamesStayLiteralInZsh();
    void completion_data();
    void completion();
    void completionListsAtMostSixty();
    void completionOfUnreadableFolderDoesNothing();
    void environment_data();
    void environment();
    void computerNames_data();
    void computerNames();
    void exitLines_data();
    void exitLines();
    void notices_data();
    void notices();
};

void TerminalTextTest::strip_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "no escapes\n"
                           << "no escapes\n";
    QTest::newRow("colour and reset") << ESC + "[31mred" + ESC + "[0m\n"
                                      << "red\n";
    // As ls --color=always writes a folder name.
    QTest::newRow("ls folder") << ESC + "[0m" + ESC + "[01;34mdocs" + ESC + "[0m\n"
                               << "docs\n";
    // As grep --color=always marks a match (with erase-to-end-of-line).
    QTest::newRow("grep match") << "a" + ESC + "[01;31m" + ESC + "[Kb" + ESC + "[m" + ESC + "[Kc\n"
                                << "abc\n";
    // The question mark counts as part of the parameters, so both sequences go as a whole and only
    // the text between them stays.
    QTest::newRow("private mode") << ESC + "[?25lhidden cursor" + ESC + "[?25h"
                                  << "hidden cursor";
    QTest::newRow("window title") << ESC + "]0;title here" + BEL + "text"
                                  << "text";
    // A charset choice is three characters long: ESC, a bracket and one letter or digit. The x and
    // y right after them are text and must stay.
    QTest::newRow("charset") << ESC + "(Bx" + ESC + ")0y"
                             << "xy";
    QTest::newRow("unknown escape kept") << ESC + "=z" << ESC + "=z";
    // Without a bell there is no known end, so nothing is removed; otherwise all the text that
    // follows would be lost.
    QTest::newRow("unterminated OSC kept") << ESC + "]0;no bell" << ESC + "]0;no bell";
    // Only the erase sequence goes. The carriage return has to survive, because `ingest()` uses it
    // to overwrite the line.
    QTest::newRow("carriage returns kept") << "50%\r" + ESC + "[K100%\n"
                                           << "50%\r100%\n";
    // An ESC cannot belong to a running sequence, so the first one stays as text and matching
    // starts again at the second: ESC[1 is kept, ESC[31m goes, x is kept.
    QTest::newRow("unfinished CSI kept, the next one stripped") << ESC + "[1" + ESC + "[31mx" << ESC + "[1x";
    // The space between 2 and the final q is an intermediate character; a match of digits and a
    // letter alone would miss this sequence.
    QTest::newRow("CSI with intermediates") << ESC + "[2 qa"
                                            << "a";
    QTest::newRow("escape at the end kept") << "a" + ESC << "a" + ESC;
    // The title runs to its bell even across another ESC, so a, the inner sequence and the bell
    // all disappear together.
    QTest::newRow("OSC up to its bell, escapes inside") << ESC + "]0;a" + ESC + "[1m" + BEL + "b"
                                                        << "b";
    // Each title must end at the first bell after it. Matching up to the last bell would swallow
    // the b and leave only d.
    QTest::newRow("two OSC strings") << ESC + "]0;a" + BEL + "b" + ESC + "]2;c" + BEL + "d"
                                     << "bd";
    // Keeping an unterminated title does not end the scan: ESC[1m after it is still removed, which
    // joins t and x.
    QTest::newRow("unterminated OSC, later CSI stripped") << ESC + "]0;t" + ESC + "[1mx" << ESC + "]0;tx";
    QTest::newRow("charset needs a letter or digit") << ESC + "(!" << ESC + "(!";
}

void TerminalTextTest::strip()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(stripControlSequences(input), expected);
}

void TerminalTextTest::ingestChunks_data()
{
    // Chunks as "o:" (output) or "e:" (error) followed by the text; lines as "o:text" / "e:text".
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("lines");
    // Index of the line that still takes output after the last chunk, or -1 when a line feed has
    // closed it.
    QTest::addColumn<int>("openOutput");
    QTest::newRow("split line") << QStringList { "o:a\nb" } << QStringList { "o:a", "o:b" } << 1;
    QTest::newRow("continued") << QStringList { "o:a\nb", "o:c\n" } << QStringList { "o:a", "o:bc" } << -1;
    // Text after a carriage return replaces the line instead of extending it, so 50% and 75% leave
    // no trace.
    QTest::newRow("progress in one chunk") << QStringList { "o:50%\r75%\r100%\n" } << QStringList { "o:100%" } << -1;
    QTest::newRow("progress across chunks") << QStringList { "o:50%", "o:\r80%" } << QStringList { "o:80%" } << 0;
    // The return discards abc before the feed closes the line, so one line without text is left.
    QTest::newRow("crlf") << QStringList { "o:abc\r\n" } << QStringList { "o:" } << -1;
    QTest::newRow("empty chunk") << QStringList { "o:" } << QStringList {} << -1;
    // With no line open, a feed makes a line without text and closes it at once. In the next row a
    // line is open, so the same feed only closes that one and adds nothing.
    QTest::newRow("lone line feed") << QStringList { "o:\n" } << QStringList { "o:" } << -1;
    QTest::newRow("line feed closes open line") << QStringList { "o:x", "o:\n" } << QStringList { "o:x" } << -1;
    QTest::newRow("streams keep their own line")
        << QStringList { "o:x", "e:y\n", "o:z\n" } << QStringList { "o:xz", "e:y" } << -1;
    QTest::newRow("error open, output new")
        << QStringList { "e:half", "o:out\n", "e: done\n" } << QStringList { "e:half done", "o:out" } << -1;
}

void TerminalTextTest::ingestChunks()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, lines);
    QFETCH(int, openOutput);
    Sink sink;
    OpenLines open;
    // The two-character prefix only picks the stream, so it is cut off before the text reaches
    // `ingest()`.
    for (const QString &c : chunks)
        ingest(sink, open, QStringView(c).mid(2), c.startsWith(u"e:") ? Error : Output);
    QStringList got;
    for (const auto &l : sink.lines)
        got.append((l.kind == Error ? "e:" : "o:") + l.text);
    QCOMPARE(got, lines);
    QCOMPARE(open.index[Output], openOutput);
}

// Covers what a drop does to the line indices, and that a single call never drops more than one
// block, however much it adds.
void TerminalTextTest::capDropsOneBlockPerCall()
{
    // 5990 + 60 lines (the last one open at 6049): one block dropped; the open line moves to 5049.
    {
        Sink sink;
        OpenLines open;
        // Each line holds its own number, so the first text left after the drop shows exactly how
        // many went.
        for (int i = 0; i < 5990; ++i)
            sink.append(QString::number(i), Output);
        open.index[Error] = 500; // below 1000: closed by the drop
        // Above the dropped block, so it stays open and moves from 5000 to 4000.
        open.index[Info] = 5000;
        QString chunk;
        for (int i = 0; i < 59; ++i)
            chunk += QStringLiteral("n\n");
        // No feed at the end, so this line is still open when the block is dropped and its index
        // has to be corrected too.
        chunk += QStringLiteral("open");
        ingest(sink, open, chunk, Output);
        QCOMPARE(sink.count(), 5050);
        QCOMPARE(open.index[Output], 5049);
        QCOMPARE(sink.text(5049), QStringLiteral("open"));
        QCOMPARE(sink.text(0), QStringLiteral("1000"));
        QCOMPARE(open.index[Error], -1);
        QCOMPARE(open.index[Info], 4000);
    }
    // 6000 + 2000 in one call: only one block goes.
    {
        Sink sink;
        OpenLines open;
        for (int i = 0; i < 6000; ++i)
            sink.append(QString(), Output);
        // 8000 lines less one block of 1000 leaves 7000. The cap therefore depends on the caller
        // passing small chunks, which is what `sliceLength()` is for.
        ingest(sink, open, QString(QStringLiteral("x\n")).repeated(2000), Output);
        QCOMPARE(sink.count(), 7000);
    }
}

void TerminalTextTest::capHoldsForOneHugeChunkWhenSliced()
{
    // One pipe read of `yes` brings tens of thousands of lines at once.
    Sink sink;
    OpenLines open;
    // The chunk must outlive the loop, since `rest` and the slices are views into it and own no
    // text.
    const QString chunk = QString(QStringLiteral("y\n")).repeated(100000);
    int maxSeen = 0;
    // Ends only because `sliceLength()` returns at least 1 for text that is not empty; a length of
    // 0 would repeat forever.
    for (QStringView rest = chunk; !rest.isEmpty();) {
        const qsizetype length = sliceLength(rest, kMaxLineFeedsPerSlice);
        ingest(sink, open, rest.left(length), Output);
        // Measured after each slice, so growth in the middle is caught even if a later drop would
        // hide it from the final count.
        maxSeen = std::max(maxSeen, sink.count());
        rest = rest.mid(length);
    }
    // Between calls the transcript may exceed the cap by at most one block, because each call adds
    // a limited number of lines and can drop one block.
    QVERIFY2(maxSeen <= kMaxLines + kDropLines, qPrintable(QString::number(maxSeen)));
    QVERIFY(sink.count() <= kMaxLines);
    QCOMPARE(sink.lines.last().text, QStringLiteral("y"));
}

void TerminalTextTest::endlessLineIsCut()
{
    Sink sink;
    OpenLines open;
    // The expected sizes hold only while `kMaxLineLength` is at least 10000 and below 20000: the
    // first part must fit in one line, and both together must need exactly two.
    const QString part = QString(QLatin1Char('a')).repeated(10000);
    ingest(sink, open, part, Output);
    ingest(sink, open, part, Output); // 20000 characters without a line feed
    QCOMPARE(sink.count(), 2);
    QCOMPARE(sink.text(0).size(), kMaxLineLength);
    QCOMPARE(sink.text(1).size(), 20000 - kMaxLineLength);
    QCOMPARE(open.index[Output], 1); // the rest stays open and still takes output
    ingest(sink, open, u"b\n", Output);
    QVERIFY(sink.text(1).endsWith(u'b'));
    QCOMPARE(open.index[Output], -1);
}

void TerminalTextTest::slices_data()
{
    QTest::addColumn<QString>("text");
    // Most line feeds in one slice; `chars` is the most characters. Whichever limit is reached
    // first ends the slice.
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("chars");
    QTest::addColumn<QStringList>("slices");
    QTest::newRow("empty") << "" << 2 << 100 << QStringList { "" };
    QTest::newRow("no feed") << "abc" << 2 << 100 << QStringList { "abc" };
    // The second feed is the last character, so the cut falls at the end and no extra slice
    // follows.
    QTest::newRow("exact") << "a\nb\n" << 2 << 100 << QStringList { "a\nb\n" };
    // A slice ends just after its last permitted feed, so the feed stays with the line it closes.
    QTest::newRow("cut after feeds") << "a\nb\nc\nd" << 2 << 100 << QStringList { "a\nb\n", "c\nd" };
    QTest::newRow("one per slice") << "\n\n" << 1 << 100 << QStringList { "\n", "\n" };
    QTest::newRow("long line cut") << "abcdefg" << 2 << 3 << QStringList { "abc", "def", "g" };
    // The character limit cuts at exactly 4, in the middle of a line, and does not go back to the
    // earlier feed; the open line in `OpenLines` joins the halves again.
    QTest::newRow("feed before the limit") << "ab\ncdef" << 2 << 4 << QStringList { "ab\nc", "def" };
    // A sequence cut in two would no longer be stripped.
    QTest::newRow("cut before an escape") << "abcd" + ESC + "[1mxy" << 9 << 7 << QStringList { "abcd", ESC + "[1mxy" };
    // Moving the cut back to an ESC at position 0 would give a length of 0 and no progress. In the
    // row before, the limit of 7 falls inside the sequence that starts at 4, so the slice is
    // shortened to 4.
    QTest::newRow("escape first, no cut before it") << ESC + "[1mxyz" << 9 << 4 << QStringList { ESC + "[1m", "xyz" };
}

void TerminalTextTest::slices()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(int, chars);
    QFETCH(QStringList, slices);
    QStringList got;
    QStringView rest = text;
    // The body runs before the test, so even a text without characters is passed to
    // `sliceLength()` once and yields one slice.
    do {
        const qsizetype length = sliceLength(rest, max, chars);
        got.append(rest.left(length).toString());
        rest = rest.mid(length);
    } while (!rest.isEmpty());
    QCOMPARE(got, slices);
}

void TerminalTextTest::trimAndBuiltins_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("command");
    // The enum is carried as an int, so it needs no registration with Qt's meta-type system.
    QTest::addColumn<int>("builtin");
    QTest::addColumn<QString>("argument");
    QTest::newRow("spaces") << "  ls  "
                            << "ls" << int(Builtin::None) << "";
    // Unicode spaces such as the no-break space and the em space are trimmed like ordinary ones,
    // while the next row shows that a line feed is not.
    QTest::newRow("tabs and no-break space") << "\t\u00A0ls\u2003"
                                             << "ls" << int(Builtin::None) << "";
    QTest::newRow("line break kept") << "ls\n"
                                     << "ls\n"
                                     << int(Builtin::None) << "";
    QTest::newRow("clear") << "clear"
                           << "clear" << int(Builtin::Clear) << "";
    // Names are matched with their case, so only the lower-case word is handled as a builtin.
    QTest::newRow("Clear is a command") << "Clear"
                                        << "Clear" << int(Builtin::None) << "";
    QTest::newRow("exit") << " exit "
                          << "exit" << int(Builtin::Exit) << "";
    // An argument turns exit into an ordinary command, unlike cd, which keeps its argument.
    QTest::newRow("exit 1 runs") << "exit 1"
                                 << "exit 1" << int(Builtin::None) << "";
    QTest::newRow("history") << "history"
                             << "history" << int(Builtin::History) << "";
    QTest::newRow("cd") << "cd"
                        << "cd" << int(Builtin::Cd) << "";
    // The spaces inside the command are kept as typed, but the argument starts after all of them.
    QTest::newRow("cd with argument") << "cd   Documents "
                                      << "cd   Documents" << int(Builtin::Cd) << "Documents";
    // The argument is simply the rest of the line and is not split at shell operators, so code
    // that uses it has to expect things like this.
    QTest::newRow("compound cd") << "cd x && ls"
                                 << "cd x && ls" << int(Builtin::Cd) << "x && ls";
    // The letters cd count only when the word ends there.
    QTest::newRow("cdrom") << "cdrom"
                           << "cdrom" << int(Builtin::None) << "";
}

void TerminalTextTest::trimAndBuiltins()
{
    QFETCH(QString, typed);
    QFETCH(QString, command);
    QFETCH(int, builtin);
    QFETCH(QString, argument);
    QCOMPARE(trimCommand(typed), command);
    // Parses the trimmed command and not the typed text; the row " exit " is recognised only
    // because trimming comes first.
    const Builtin b = parseBuiltin(command);
    QCOMPARE(int(b.which), builtin);
    QCOMPARE(b.argument, argument);
}

void TerminalTextTest::history()
{
    QStringList h;
    QVERIFY(appendToHistory(h, "a"));
    // Only a repeat of the latest entry is refused. After b has come between, a is accepted again.
    QVERIFY(!appendToHistory(h, "a"));
    QVERIFY(appendToHistory(h, "b"));
    QVERIFY(appendToHistory(h, "a"));
    QCOMPARE(h, (QStringList { "a", "b", "a" }));

    QStringList many;
    // Entries 0 to 500 are 501 in all, so the limit of 500 pushes out the oldest, 0.
    for (int i = 0; i < 501; ++i)
        appendToHistory(many, QString::number(i));
    QCOMPARE(many.size(), 500);
    QCOMPARE(many.first(), QStringLiteral("1"));
    QCOMPARE(many.last(), QStringLiteral("500"));

    // Numbers are right-aligned to five columns, with two spaces before the command.
    QCOMPARE(historyListing({ "a", "b", "history" }), (QStringList { "    1  a", "    2  b", "    3  history" }));
    const QStringList listing = historyListing(many);
    QCOMPARE(listing.size(), 50);
    // Only the last 50 entries are listed, and numbering starts again at 1, so the shown number is
    // not a position in the full history: 451 appears as 1.
    QCOMPARE(listing.first(), QStringLiteral("    1  451"));
    QCOMPARE(listing.last(), QStringLiteral("   50  500"));
}

void TerminalTextTest::cdTargets_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("target"); // "<none>" for no change
    QTest::newRow("empty") << ""
                           << "/home/me";
    QTest::newRow("relative") << "Documents"
                              << "/home/me/w/Documents";
    QTest::newRow("tilde") << "~"
                           << "/home/me";
    QTest::newRow("tilde folder") << "~/Documents"
                                  << "/home/me/Documents";
    // Only a tilde alone or before a slash means the home folder; no other user's home is looked
    // up.
    QTest::newRow("tilde name is a name") << "~other"
                                          << "/home/me/w/~other";
    // The tilde has to be tested before backslashes are removed, or this would turn into the home
    // folder.
    QTest::newRow("escaped tilde") << "\\~/x"
                                   << "/home/me/w/~/x";
    // No target is returned, so the caller must handle a missing value and leave the folder
    // unchanged.
    QTest::newRow("dash") << "-"
                          << "<none>";
    QTest::newRow("parent") << ".."
                            << "/home/me";
    // The path is normalised: the single dot goes, a and the double dot cancel out, and the final
    // slash is removed.
    QTest::newRow("absolute with dots") << "/tmp/./a/../b/"
                                        << "/tmp/b";
    QTest::newRow("escaped space") << "My\\ Folder"
                                   << "/home/me/w/My Folder";
    QTest::newRow("escaped metacharacters") << "a\\;b\\&c\\$d"
                                            << "/home/me/w/a;b&c$d";
    // Only backslashes are undone. That matches names inserted by completion, which are escaped
    // with backslashes and not wrapped in quotes.
    QTest::newRow("quotes are literal") << "'x'"
                                        << "/home/me/w/'x'";
}

void TerminalTextTest::cdTargets()
{
    QFETCH(QString, argument);
    QFETCH(QString, target);
    // None of these folders is created by the test, so what is compared is the computed path and
    // not whether it exists.
    const auto got = cdTarget(argument, QStringLiteral("/home/me/w"), QStringLiteral("/home/me"));
    QCOMPARE(got.value_or(QStringLiteral("<none>")), target);
}

void TerminalTextTest::quotedNamesStayLiteralInZsh_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("space") << "my file";
    QTest::newRow("quotes") << "it's \"here\"";
    QTest::newRow("dollar") << "$HOME$(id)";
    QTest::newRow("glob") << "*?[ab]";
    QTest::newRow("separators") << "x;rm -rf ~&y|z";
    QTest::newRow("backslash") << "a\\b\\";
    // The shell drops a backslash followed by a line feed as a line continuation, so plain
    // backslash escaping would lose this character.
    QTest::newRow("newline") << "line1\nline2";
    QTest::newRow("tab and bell") << "a\tb\x07";
    // zsh replaces an unquoted =ls with the full path of the program and splits {a,b} into two
    // words.
    QTest::newRow("zsh specials") << "=ls ^x #c %1 !! {a,b} <in >out `id`";
    // A tilde expands only at the start of a word, so the first comparison in the test is the one
    // that proves it was quoted.
    QTest::newRow("leading tilde") << "~root";
    QTest::newRow("unicode") << "été ✓";
}

void TerminalTextTest::quotedNamesStayLiteralInZsh()
{
    QFETCH(QString, name);
    const QString quoted = quoteForShell(name);
    QCOMPARE(zshReads(quoted), name);
    // The result is one word: it continues a word typed before it too.
    QCOMPARE(zshReads(QStringLiteral("pre") + quoted), QStringLiteral("pre") + name);
}

void TerminalTextTest::completion_data()
{
    QTest::addColumn<QStringList>("entries"); // a trailing "/" makes a folder
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("listing");
    // The shared start Doc is already typed, so nothing can be added and the candidates are listed
    // instead, sorted and separated by three spaces.
    QTest::newRow("nothing to add lists") << QStringList { "Documents/", "Docs/" } << "cd Doc"
                                          << "cd Doc"
                                          << "Docs   Documents";
    // The candidates share Do, one letter more than typed. As the input grew, no listing is given.
    QTest::newRow("common part") << QStringList { "Documents/", "Downloads/" } << "cd D"
                                 << "cd Do"
                                 << "";
    // A folder gets a slash and no space, so the path can be continued at once. A single file, as
    // in the next row, gets a space that ends the word.
    QTest::newRow("one folder") << QStringList { "Documents/" } << "cd D"
                                << "cd Documents/"
                                << "";
    QTest::newRow("one file") << QStringList { "notes.txt" } << "cat no"
                              << "cat notes.txt "
                              << "";
    QTest::newRow("spaces") << QStringList { "my file" } << "cat my"
                            << "cat my\\ file "
                            << "";
    QTest::newRow("metacharacters") << QStringList { "a;b" } << "cat a"
                                    << "cat a\\;b "
                                    << "";
    // With .git left out, src is the only candidate and is completed. Hidden names take part only
    // when the typed name begins with a dot.
    QTest::newRow("empty word skips hidden") << QStringList { ".git/", "src/" } << "ls "
                                             << "ls src/"
                                             << "";
    QTest::newRow("dot prefix finds hidden") << QStringList { ".git/", "src/" } << "ls .g"
                                             << "ls .git/"
                                             << "";
    // No shared start, so both are listed, with capitals before small letters. The row needs a
    // file system that tells b from B.
    QTest::newRow("uppercase first") << QStringList { "b", "B" } << "ls "
                                     << "ls "
                                     << "B   b";
    // Entries are created in this order and `touch()` makes no folders, so sub/ must come before
    // the file in it.
    QTest::newRow("in a subfolder") << QStringList { "sub/", "sub/inner.txt" } << "cat sub/in"
                                    << "cat sub/inner.txt "
                                    << "";
    QTest::newRow("folder word") << QStringList { "sub/", "sub/only" } << "cat sub/"
                                 << "cat sub/only "
                                 << "";
    // The tilde is resolved only for the lookup and stays in the input as typed.
    QTest::newRow("home") << QStringList { "Music/" } << "ls ~/Mu"
                          << "ls ~/Music/"
                          << "";
    QTest::newRow("no match") << QStringList { "a" } << "ls z"
                              << "ls z"
                              << "";
    // The link is followed to see what it leads to, so it gets a slash like a folder.
    QTest::newRow("link to folder") << QStringList { "real/", "link->real" } << "cd li"
                                    << "cd link/"
                                    << "";
}

void TerminalTextTest::completion()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, listing);
    TestHome home;
    QDir().mkpath(home.path() + "/Music");
    const QString cwd = home.path() + "/w";
    QDir().mkpath(cwd);
    for (const QString &e : entries) {
        if (e.contains(QStringLiteral("->"))) {
            const QStringList parts = e.split(QStringLiteral("->"));
            // `QFile::link()` takes the target first and the link's name second, the reverse of
            // how the entry is written: "link->real" has its target in parts[1].
            QVERIFY(QFile::link(cwd + "/" + parts[1], cwd + "/" + parts[0]));
        } else if (e.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(cwd + "/" + e));
        } else {
            touch(cwd + "/" + e);
        }
    }
    // The home fixture lives beside the working folder: "~/Mu" reaches the home's Music.
    const Completion c = complete(input, cwd, home.path());
    QCOMPARE(c.input, expected);
    QCOMPARE(c.listing, listing);
}

void TerminalTextTest::completionListsAtMostSixty()
{
    QTemporaryDir dir;
    // Padding to two digits makes alphabetical order equal to numeric order, f00 to f69. They
    // share only the f already typed, so completion has to list.
    for (int i = 0; i < 70; ++i)
        touch(dir.filePath(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'))));
    const Completion c = complete(QStringLiteral("ls f"), dir.path(), QDir::homePath());
    QCOMPARE(c.input, QStringLiteral("ls f"));
    const QStringList listed = c.listing.split(QStringLiteral("   "));
    QCOMPARE(listed.size(), kMaxListedCandidates);
    QCOMPARE(listed.first(), QStringLiteral("f00"));
    // f59 is the sixtieth name, so this fails if `kMaxListedCandidates` changes.
    QCOMPARE(listed.last(), QStringLiteral("f59"));
}

void TerminalTextTest::completionOfUnreadableFolderDoesNothing()
{
    QTemporaryDir dir;
    const Completion missing = complete(QStringLiteral("ls nowhere/x"), dir.path(), QDir::homePath());
    QCOMPARE(missing.input, QStringLiteral("ls nowhere/x"));
    QVERIFY(missing.listing.isEmpty());
    // A regular file in the folder's place cannot be listed either.
    touch(dir.filePath("file"));
    const Completion file = complete(QStringLiteral("ls file/"), dir.path(), QDir::homePath());
    QCOMPARE(file.input, QStringLiteral("ls file/"));
    QVERIFY(file.listing.isEmpty());
}

void TerminalTextTest::environment_data()
{
    QTest::addColumn<bool>("hasPath");
    QTest::addColumn<QString>("inherited"); // "~" for the home folder
    QTest::addColumn<QString>("localBin"); // what ~/.local/bin is: "", "folder" or "file"
    QTest::addColumn<QString>("expected");
    QTest::newRow("inherited") << true << "/usr/bin"
                               << ""
                               << "/usr/bin";
    QTest::newRow("kept as it is") << true << "/usr/local/bin:/bin"
                                   << ""
                                   << "/usr/local/bin:/bin";
    // The user's own folder is put in front, so its programs win over system ones of the same
    // name.
    QTest::newRow("own programs first") << true << "/usr/bin:/bin"
                                        << "folder"
                                        << "~/.local/bin:/usr/bin:/bin";
    QTest::newRow("own programs already first") << true << "~/.local/bin:/usr/bin"
                                                << "folder"
                                                << "~/.local/bin:/usr/bin";
    // An entry already present is neither moved nor repeated, which leaves the order chosen by the
    // user intact.
    QTest::newRow("own programs already later") << true << "/usr/bin:~/.local/bin"
                                                << "folder"
                                                << "/usr/bin:~/.local/bin";
    // The comparison ignores the final slash, yet the entry keeps the form in which it was
    // inherited.
    QTest::newRow("own programs written with a slash") << true << "/usr/bin:~/.local/bin/"
                                                       << "folder"
                                                       << "/usr/bin:~/.local/bin/";
    QTest::newRow("a file of that name") << true << "/usr/bin"
                                         << "file"
                                         << "/usr/bin";
    QTest::newRow("none") << false << ""
                          << ""
                          << "/usr/bin:/bin:/usr/sbin:/sbin";
    // Empty must not become an empty element (the current folder).
    QTest::newRow("empty") << true << ""
                           << ""
                           << "/usr/bin:/bin:/usr/sbin:/sbin";
    QTest::newRow("empty, own programs") << true << ""
                                         << "folder"
                                         << "~/.local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
}

void TerminalTextTest::environment()
{
    QFETCH(bool, hasPath);
    QFETCH(QString, inherited);
    QFETCH(QString, localBin);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Made for every row, because `touch()` needs the parent folder when .local/bin is to be a
    // file.
    QVERIFY(QDir().mkpath(home.filePath(".local")));
    if (localBin == u"folder")
        QVERIFY(QDir().mkpath(home.filePath(".local/bin")));
    else if (localBin == u"file")
        touch(home.filePath(".local/bin"));
    // Starts empty rather than from the system environment, so the machine running the test cannot
    // affect the result.
    QProcessEnvironment env;
    env.insert("TERM", "xterm-256color");
    env.insert("COLUMNS", "80");
    env.insert("KEEP", "me");
    if (hasPath)
        env.insert("PATH", inherited.replace(u'~', home.path()));
    const QProcessEnvironment out = childEnvironment(env, home.path());
    // The tilde stands for the temporary home in both columns, since that path is known only at
    // run time. `replace()` changes `expected` itself, which is this row's own copy.
    QCOMPARE(out.value("PATH"), expected.replace(u'~', home.path()));
    QVERIFY(!out.value("PATH").split(u':').contains(QString()));
    // TERM and COLUMNS went in with other values, so these checks also prove that inherited
    // settings are overwritten and not just filled in when missing.
    QCOMPARE(out.value("TERM"), QStringLiteral("dumb"));
    QCOMPARE(out.value("NO_COLOR"), QStringLiteral("1"));
    QCOMPARE(out.value("CLICOLOR"), QStringLiteral("0"));
    QCOMPARE(out.value("PAGER"), QStringLiteral("cat"));
    QCOMPARE(out.value("GIT_PAGER"), QStringLiteral("cat"));
    QCOMPARE(out.value("COLUMNS"), QStringLiteral("120"));
    // Variables that are not set on purpose must pass through unchanged.
    QCOMPARE(out.value("KEEP"), QStringLiteral("me"));
}

void TerminalTextTest::computerNames_data()
{
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("host name") << "atelier"
                               << "atelier";
    // The domain part is not cut off.
    QTest::newRow("qualified host name") << "atelier.lan"
                                         << "atelier.lan";
    QTest::newRow("no host name") << ""
                                  << "localhost";
}

void TerminalTextTest::computerNames()
{
    QFETCH(QString, hostName);
    QFETCH(QString, shown);
    QCOMPARE(computerName(hostName), shown);
}

void TerminalTextTest::exitLines_data()
{
    QTest::addColumn<int>("status");
    // Tells whether `status` is a signal number or an exit code. The same 2 is silent as a signal
    // but reported as an exit code.
    QTest::addColumn<bool>("bySignal");
    QTest::addColumn<QString>("line");
    QTest::newRow("success") << 0 << false << "";
    QTest::newRow("failure") << 1 << false << "[code de sortie 1]";
    QTest::newRow("exit 2 is a failure") << 2 << false << "[code de sortie 2]";
    QTest::newRow("exit 15 is a failure") << 15 << false << "[code de sortie 15]";
    QTest::newRow("interrupted") << 2 << true << "";
    QTest::newRow("terminated") << 15 << true << "";
    // Of the signals tested, interrupt and terminate give no line, while a kill is reported with
    // its number.
    QTest::newRow("killed") << 9 << true << "[code de sortie 9]";
    // Shells commonly use 130 for a program ended by an interrupt, but as a plain exit code it is
    // reported like any other failure.
    QTest::newRow("130") << 130 << false << "[code de sortie 130]";
}

void TerminalTextTest::exitLines()
{
    QFETCH(int, status);
    QFETCH(bool, bySignal);
    QFETCH(QString, line);
    // A missing line and one without text compare equal here, so rows can use a plain string
    // column.
    QCOMPARE(exitLine(status, bySignal).value_or(QString()), line);
}

void TerminalTextTest::notices_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("4 s") << qint64(4000) << 0 << ""
                         << "";
    // The limit itself is excluded: a notice needs more than 5000 ms.
    QTest::newRow("exactly 5 s") << qint64(5000) << 0 << ""
                                 << "";
    QTest::newRow("6.4 s") << qint64(6400) << 0 << "make · 6 s"
                           << "checkmark.circle.fill";
    // Seconds are cut and not rounded, so 12999 ms shows 12 s. A status other than 0 picks the
    // failure symbol.
    QTest::newRow("failed") << qint64(12999) << 2 << "make · 12 s"
                            << "xmark.octagon.fill";
}

void TerminalTextTest::notices()
{
    QFETCH(qint64, elapsed);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, symbol);
    const auto n = finishNotice(QStringLiteral("make"), elapsed, status);
    // A row without a message expects no notice at all, not one with a blank text.
    QCOMPARE(n.has_value(), !message.isEmpty());
    // Such rows end here, because `n` holds nothing to dereference below.
    if (!n)
        return;
    QCOMPARE(n->title, QStringLiteral("Commande terminée"));
    QCOMPARE(n->message, message);
    QCOMPARE(n->symbol, symbol);
    QCOMPARE(n->failed, status != 0);
}

// Runs the slots under a `QCoreApplication`, so no display is needed. The moc output is included
// after it because a `Q_OBJECT` class defined in a source file needs its generated code in the
// same unit.
QTEST_GUILESS_MAIN(TerminalTextTest)
#include "tst_TerminalText.moc"
