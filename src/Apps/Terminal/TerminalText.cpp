#include "TerminalText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace TerminalText {

QString stripControlSequences(const QString &text)
{
    if (!text.contains(QChar(0x1B)))
        return text;
    // Escape and bell stand in the pattern as the characters themselves.
    static const QRegularExpression ansi(
        QStringLiteral("\x1B(\\[[0-9;?]*[ -/]*[@-~]|\\][^\x07]*\x07|[()][A-Za-z0-9])"));
    if (!ansi.isValid())
        return text;
    QString result = text;
    result.remove(ansi);
    return result;
}

QString shortPath(const QString &path, const QString &home)
{
    if (path == home)
        return QStringLiteral("~");
    if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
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

QProcessEnvironment childEnvironment(const QProcessEnvironment &inherited)
{
    QProcessEnvironment env = inherited;
    env.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    env.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    env.insert(QStringLiteral("CLICOLOR"), QStringLiteral("0"));
    env.insert(QStringLiteral("PAGER"), QStringLiteral("cat"));
    env.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
    env.insert(QStringLiteral("COLUMNS"), QStringLiteral("120"));
    // An empty PATH counts as none: appended after the ":" it would be an empty element, which the
    // shell reads as the current folder, so a program planted in any folder would shadow ls or git.
    QString path = inherited.value(QStringLiteral("PATH"));
    if (path.isEmpty())
        path = QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin");
    env.insert(QStringLiteral("PATH"), QStringLiteral("/opt/homebrew/bin:/usr/local/bin:") + path);
    return env;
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

QString prettyNameFromOsRelease(const QByteArray &osRelease)
{
    for (const QByteArray &raw : osRelease.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("PRETTY_NAME="))
            continue;
        QByteArray value = line.mid(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

} // namespace TerminalText
