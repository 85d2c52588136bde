#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

// The terminal's rules as plain functions: what a chunk of output does to the transcript, how a typed
// line is read, how a completed name is quoted, where "cd" goes, what a command's end reports. The
// session calls them; the tests call them directly.
namespace TerminalText {

// Where a transcript line comes from; the order is the one the view colours by.
enum Kind : int { Prompt, Output, Error, Info };
inline constexpr int kKindCount = 4;

// Beyond this many lines the oldest block is dropped; see ingest().
inline constexpr int kMaxLines = 6000;
inline constexpr int kDropLines = 1000;
// A slice handed to ingest() never holds more line feeds than this, so one call can add at most
// this many lines and the transcript stays below kMaxLines + kDropLines whatever a read brings.
inline constexpr int kMaxLineFeedsPerSlice = 1000;
// An endless line (output without line feeds) is cut into lines of this length, so one line can
// neither exhaust memory nor stall the layout.
inline constexpr int kMaxLineLength = 16384;

// For each stream kind, the index of its open line (one whose last output had no line feed yet),
// or -1.
struct OpenLines
{
    std::array<int, kKindCount> index { -1, -1, -1, -1 };
    void clear() { index.fill(-1); }
};

// Removes terminal control sequences: CSI sequences, OSC strings ended by BEL, and character-set
// designations.
QString stripControlSequences(const QString &text);

// Output reaches ingest() in slices: each ends right after its maxLineFeeds-th line feed, or
// within a line once it holds maxChars characters, or with the text. A cut within a line moves
// back to an escape among the last kMaxSequenceChars characters, so that a control sequence stays
// whole for stripping. Returns the length of the first slice (0 only for an empty text).
inline constexpr qsizetype kMaxSliceChars = 1 << 16;
inline constexpr qsizetype kMaxSequenceChars = 64;
qsizetype sliceLength(QStringView text, int maxLineFeeds, qsizetype maxChars = kMaxSliceChars);

// Adds a chunk of stream output (control sequences already stripped) to a transcript. Sink has
// count(), text(i), append(text, kind), setText(i, text) and removeFirst(n). A chunk ending inside a
// line leaves that line open for the next chunk of the same kind; a carriage return makes the line
// show what follows the last one. Afterwards, beyond kMaxLines lines the oldest kDropLines go, once.
template <class Sink> void ingest(Sink &sink, OpenLines &open, QStringView text, Kind kind)
{
    int &openIndex = open.index[kind];
    // Writes the text into the line at index (or a new line when index is -1), cutting it into
    // closed lines of kMaxLineLength; returns the index of the line holding the rest.
    auto place = [&](int index, QStringView lineText) {
        while (lineText.size() > kMaxLineLength) {
            if (index >= 0)
                sink.setText(index, lineText.left(kMaxLineLength).toString());
            else
                sink.append(lineText.left(kMaxLineLength).toString(), kind);
            index = -1;
            lineText = lineText.mid(kMaxLineLength);
        }
        if (index >= 0) {
            sink.setText(index, lineText.toString());
            return index;
        }
        sink.append(lineText.toString(), kind);
        return int(sink.count() - 1);
    };

    qsizetype start = 0;
    while (true) {
        const qsizetype feed = text.indexOf(u'\n', start);
        const bool last = feed < 0;
        const QStringView piece = text.mid(start, last ? text.size() - start : feed - start);
        const qsizetype cr = piece.lastIndexOf(u'\r');
        const QStringView segment = cr >= 0 ? piece.mid(cr + 1) : piece;

        if (openIndex >= 0 && openIndex < sink.count()) {
            const int at
                = cr >= 0 ? place(openIndex, segment) : place(openIndex, QString(sink.text(openIndex)).append(segment));
            openIndex = last ? at : -1;
        } else if (last && segment.isEmpty()) {
            openIndex = -1;
        } else {
            const int at = place(-1, segment);
            openIndex = last ? at : -1;
        }
        if (last)
            break;
        start = feed + 1;
    }

    if (sink.count() > kMaxLines) {
        sink.removeFirst(kDropLines);
        for (int &index : open.index)
            index = index >= kDropLines ? index - kDropLines : -1;
    }
}

// A typed line with tabs and space separators removed at both ends (line breaks are kept).
QString trimCommand(const QString &text);

// The built-in a command names, if any.
struct Builtin
{
    enum Which { None, Clear, Exit, History, Cd } which = None;
    QString argument; // for Cd: the rest of the command, trimmed
};
Builtin parseBuiltin(const QString &command);

// Appends a command to a history, unless it repeats the last entry, keeping the newest maxEntries.
// Returns whether the history changed.
inline constexpr int kMaxHistory = 500;
bool appendToHistory(QStringList &history, const QString &command, int maxEntries = kMaxHistory);
// The listing of the built-in "history": the newest 50 entries, numbered from 1 in five columns.
QStringList historyListing(const QStringList &history);

// "~" stands for the home folder only as the whole word or before a "/": "~user" and "~x" are
// names like any other.
QString expandHome(const QString &path, const QString &home);

// The folder "cd" would enter: the argument with its backslash escapes undone, "~" for the home
// folder, relative to cwd, "." and ".." resolved without following links. Nothing for "-".
std::optional<QString> cdTarget(const QString &argument, const QString &cwd, const QString &home);

// A name written so that the shell reads every character of it literally.
QString quoteForShell(const QString &name);

// What Tab does to an input line.
struct Completion
{
    QString input; // the new input line (unchanged when nothing was added)
    QString listing; // when not empty: the candidates to show as an info line
};
inline constexpr int kMaxListedCandidates = 60;
Completion complete(const QString &input, const QString &cwd, const QString &home);

// The environment of every command: the inherited one, told that there is no terminal and no pager.
// Its PATH is the inherited one with the user's own programs (home/.local/bin) first when that
// folder exists and PATH does not name it yet.
QProcessEnvironment childEnvironment(const QProcessEnvironment &inherited, const QString &home);

// The computer's name in the prompt and the banner: its host name, or "localhost" when it has none.
QString computerName(const QString &hostName);

// The line that reports a command's end, if any. A command stopped by the interrupt or the
// terminate signal (as ^C sends them) reports nothing, nor does a success; every other status is
// shown, an ordinary exit with 2 or 15 included.
std::optional<QString> exitLine(int status, bool bySignal);

// The notice of a command that ran longer than five seconds.
struct FinishNotice
{
    QString title;
    QString message;
    QString symbol;
    bool failed = false;
};
inline constexpr qint64 kLongCommandMs = 5000;
std::optional<FinishNotice> finishNotice(const QString &command, qint64 elapsedMs, int status);

} // namespace TerminalText
