#include "TerminalText.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace TerminalText {

namespace {
constexpr char16_t kEscape = 0x1B;
constexpr char16_t kBell = 0x07;

// The parts of a CSI sequence: parameters, intermediates, the final character.
bool isCsiParameter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u';' || c == u'?';
}
bool isCsiIntermediate(char16_t c)
{
    return c >= 0x20 && c <= 0x2F;
}
bool isCsiFinal(char16_t c)
{
    return c >= 0x40 && c <= 0x7E;
}
bool isAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}
} // namespace

QString stripControlSequences(const QString &text)
{
    qsizetype escape = text.indexOf(QChar(kEscape));
    if (escape < 0)
        return text;
    // One pass by hand rather than a regular expression: floods come through here, and a pattern
    // over a long line without line feeds took tens of milliseconds of the GUI thread.
    const qsizetype size = text.size();
    QString result;
    result.reserve(size);
    qsizetype kept = 0; // the text before this index is handled
    qsizetype bell = -2; // the next bell that may end an OSC string, -1 for none left, -2 not sought yet
    while (escape >= 0) {
        qsizetype end = -1; // just past the sequence that starts at escape, if one does
        const char16_t kind = escape + 1 < size ? text[escape + 1].unicode() : 0;
        if (kind == u'[') {
            qsizetype i = escape + 2;
            while (i < size && isCsiParameter(text[i].unicode()))
                ++i;
            while (i < size && isCsiIntermediate(text[i].unicode()))
                ++i;
            if (i < size && isCsiFinal(text[i].unicode()))
                end = i + 1;
        } else if (kind == u']') {
            // Without a bell after it, no later OSC string can end either: it is sought once.
            if (bell != -1 && bell < escape + 2)
                bell = text.indexOf(QChar(kBell), escape + 2);
            if (bell >= 0)
                end = bell + 1;
        } else if ((kind == u'(' || kind == u')') && escape + 2 < size
            && isAsciiLetterOrDigit(text[escape + 2].unicode())) {
            end = escape + 3;
        }
        if (end < 0) {
            // Not a sequence this terminal knows: the escape stays as it is.
            escape = text.indexOf(QChar(kEscape), escape + 1);
            continue;
        }
        result.append(QStringView(text).mid(kept, escape - kept));
        kept = end;
        escape = text.indexOf(QChar(kEscape), end);
    }
    result.append(QStringView(text).mid(kept));
    return result;
}

qsizetype sliceLength(QStringView text, int maxLineFeeds, qsizetype maxChars)
{
    // A plain scan: in a flood the line feeds are a few characters apart, too close for indexOf to
    // pay for its calls.
    const qsizetype limit = std::min(text.size(), std::max<qsizetype>(1, maxChars));
    int feeds = 0;
    for (qsizetype i = 0; i < limit; ++i) {
        if (text[i] == u'\n' && ++feeds >= maxLineFeeds)
            return i + 1;
    }
    if (limit == text.size())
        return limit;
    const qsizetype from = std::max<qsizetype>(1, limit - kMaxSequenceChars);
    const qsizetype escape = text.mid(from, limit - from).lastIndexOf(QChar(kEscape));
    return escape >= 0 ? from + escape : limit;
}

namespace {
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}
} // namespace

QString trimCommand(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

Builtin parseBuiltin(const QString &command)
{
    if (command == u"clear")
        return { Builtin::Clear, {} };
    if (command == u"exit")
        return { Builtin::Exit, {} };
    if (command == u"history")
        return { Builtin::History, {} };
    if (command == u"cd" || command.startsWith(u"cd "))
        return { Builtin::Cd, trimCommand(command.mid(2)) };
    return {};
}

bool appendToHistory(QStringList &history, const QString &command, int maxEntries)
{
    if (!history.isEmpty() && history.last() == command)
        return false;
    history.append(command);
    if (history.size() > maxEntries)
        history.remove(0, history.size() - maxEntries);
    return true;
}

QStringList historyListing(const QStringList &history)
{
    QStringList lines;
    const qsizetype first = std::max<qsizetype>(0, history.size() - 50);
    for (qsizetype i = first; i < history.size(); ++i)
        lines.append(QString::asprintf("%5d  ", int(i - first + 1)) + history[i]);
    return lines;
}

QString expandHome(const QString &path, const QString &home)
{
    if (path == u"~")
        return home;
    if (path.startsWith(u"~/"))
        return home + path.mid(1);
    return path;
}

std::optional<QString> cdTarget(const QString &argument, const QString &cwd, const QString &home)
{
    if (argument.isEmpty())
        return home;
    if (argument == u"-")
        return std::nullopt;
    // A backslash makes the next character literal, as Tab completion writes names; "~" is read
    // before that, so an escaped "\~" stays a name.
    QString path;
    path.reserve(argument.size());
    const bool tilde = argument == u"~" || argument.startsWith(u"~/");
    for (qsizetype i = tilde ? 1 : 0; i < argument.size(); ++i) {
        if (argument[i] == u'\\' && i + 1 < argument.size())
            ++i;
        path.append(argument[i]);
    }
    if (tilde)
        path.prepend(home);
    if (!path.startsWith(u'/'))
        path = cwd + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}

QString quoteForShell(const QString &name)
{
    // Every character the shell gives a meaning to somewhere in a word, zsh's own included.
    static const QString special = QStringLiteral(" \t\\'\"`$&;|<>()[]{}*?!#~=%^");
    QString out;
    out.reserve(name.size() + 8);
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // A control character cannot be escaped with a backslash (an escaped line feed is a
            // line continuation): write it as an ANSI-C quoted octal byte.
            out += QStringLiteral("$'\\%1'").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        } else {
            if (special.contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    return out;
}

namespace {
// Unicode code-point order of the canonically composed texts.
bool codePointLess(const QString &a, const QString &b)
{
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

QString inFolder(const QString &word, const QString &cwd)
{
    return word.startsWith(u'/') ? word : cwd + QLatin1Char('/') + word;
}
} // namespace

Completion complete(const QString &input, const QString &cwd, const QString &home)
{
    Completion result { input, {} };
    const qsizetype space = input.lastIndexOf(u' ');
    const QString word = expandHome(input.mid(space + 1), home);

    QString folder;
    QString prefix;
    if (word.isEmpty()) {
        folder = cwd;
    } else if (word.endsWith(u'/')) {
        folder = inFolder(word, cwd);
    } else {
        const QString full = inFolder(word, cwd);
        const qsizetype slash = full.lastIndexOf(u'/');
        folder = slash == 0 ? QStringLiteral("/") : full.left(slash);
        prefix = full.mid(slash + 1);
    }

    const QDir dir(folder);
    if (!dir.isReadable())
        return result;
    QStringList candidates;
    const QStringList names
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    const bool hiddenWanted = prefix.startsWith(u'.');
    for (const QString &name : names) {
        if (name.startsWith(prefix) && (hiddenWanted || !name.startsWith(u'.')))
            candidates.append(name);
    }
    if (candidates.isEmpty())
        return result;
    std::sort(candidates.begin(), candidates.end(), codePointLess);

    QString common = candidates.first();
    for (const QString &c : std::as_const(candidates)) {
        while (!c.startsWith(common))
            common.chop(1);
    }

    if (candidates.size() >= 2 && common.size() == prefix.size()) {
        result.listing = candidates.mid(0, kMaxListedCandidates).join(QStringLiteral("   "));
        return result;
    }
    QString addition = quoteForShell(common.mid(prefix.size()));
    if (candidates.size() == 1)
        addition += QFileInfo(dir.filePath(common)).isDir() ? QLatin1Char('/') : QLatin1Char(' ');
    result.input = input + addition;
    return result;
}

QProcessEnvironment childEnvironment(const QProcessEnvironment &inherited, const QString &home)
{
    QProcessEnvironment env = inherited;
    env.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    env.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    env.insert(QStringLiteral("CLICOLOR"), QStringLiteral("0"));
    env.insert(QStringLiteral("PAGER"), QStringLiteral("cat"));
    env.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
    env.insert(QStringLiteral("COLUMNS"), QStringLiteral("120"));
    // An empty PATH counts as none: an empty element is read by the shell as the current folder, so
    // a program planted in any folder would shadow ls or git.
    QString path = inherited.value(QStringLiteral("PATH"));
    if (path.isEmpty())
        path = QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin");
    // The user's own programs (where pip, pipx and hand-made scripts go) come first, once.
    if (!home.isEmpty()) {
        const QString localBin = QDir::cleanPath(home + QStringLiteral("/.local/bin"));
        const QStringList elements = path.split(QLatin1Char(':'));
        const bool named = std::any_of(elements.begin(), elements.end(),
            [&](const QString &element) { return !element.isEmpty() && QDir::cleanPath(element) == localBin; });
        if (!named && QFileInfo(localBin).isDir())
            path = localBin + QLatin1Char(':') + path;
    }
    env.insert(QStringLiteral("PATH"), path);
    return env;
}

QString computerName(const QString &hostName)
{
    return hostName.isEmpty() ? QStringLiteral("localhost") : hostName;
}

std::optional<QString> exitLine(int status, bool bySignal)
{
    if (status == 0 || (bySignal && (status == 2 || status == 15)))
        return std::nullopt;
    return QStringLiteral("[code de sortie %1]").arg(status);
}

std::optional<FinishNotice> finishNotice(const QString &command, qint64 elapsedMs, int status)
{
    if (elapsedMs <= kLongCommandMs)
        return std::nullopt;
    const bool failed = status != 0;
    return FinishNotice { QStringLiteral("Commande terminée"),
        command + QStringLiteral(" · ") + QString::number(elapsedMs / 1000) + QStringLiteral(" s"),
        failed ? QStringLiteral("xmark.octagon.fill") : QStringLiteral("checkmark.circle.fill"), failed };
}

} // namespace TerminalText
