/*
 * Reads the .desktop files of the application folders into entries, and turns an entry's Exec line
 * into an argument list. scan() walks the folders in order of precedence, parses each file, drops
 * the entries that should not show and works out the program the rest start. commandLine() later
 * splits the stored Exec and fills in the files to open. Escapes are undone in two layers that
 * must stay in this order: parse() undoes those of the string value, then splitExec() those of the
 * quoting. A malformed Exec line is refused as a whole, not repaired.
 */
#include "DesktopEntry.h"

#include "KeloLogging.h"

#include "RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace DesktopEntries {

namespace {

// The locale keys tried for Name, best first: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
QStringList localeKeys(const QString &locale)
{
    // The modifier stands last, so it is cut off first, then the encoding. For sr_RS.UTF-8@latin
    // this leaves sr, RS and latin, and the keys sr_RS@latin, sr_RS, sr@latin, sr.
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString lang = rest;
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        lang = rest.left(underscore);
        country = rest.mid(underscore + 1);
    }
    QStringList keys;
    // These locales mean untranslated text: with no keys to try, parse() keeps the plain Name.
    // C.UTF-8 ends here too, its encoding being gone already.
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << lang + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        keys << lang + u'_' + country;
    if (!modifier.isEmpty())
        keys << lang + u'@' + modifier;
    keys << lang;
    return keys;
}

bool isTrue(const QString &value)
{
    // Only the lower-case word counts; "True" and "1" read as false.
    return value.trimmed() == u"true";
}

// Characters that only mean something to a shell; outside quotes they mark a line written for one.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    // Tab and newline are in the set as well: splitExec() separates arguments at spaces only, so
    // either of them outside quotes refuses the line.
    return reserved.contains(c);
}

QString localPathOrUrl(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

// Remote URLs are dropped, not converted: %f and %F promise the program a path it can open.
QStringList localFiles(const QList<QUrl> &files)
{
    QStringList out;
    for (const QUrl &url : files) {
        if (url.isLocalFile())
            out << url.toLocalFile();
    }
    return out;
}

bool isDeprecatedCode(QChar c)
{
    return QStringLiteral("dDnNvm").contains(c);
}

} // namespace

// One pass from left to right, so an escaped backslash cannot form a new escape with what follows:
// the three characters \\n become a backslash and an n, not a line break. A lone backslash at the
// end is kept.
QString unescapeString(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default:
            // Not a string escape: left for the next reader (a list's "\;", Exec's quoting).
            out += c;
            out += next;
        }
    }
    return out;
}

QStringList splitList(const QString &value)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The escaped semicolon has to be resolved here, before the split; unescapeString() does
        // not know it and would keep its backslash.
        if (c == u'\\' && i + 1 < value.size() && value.at(i + 1) == u';') {
            current += u';';
            ++i;
        } else if (c == u';') {
            items << unescapeString(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The closing semicolon is optional: "GNOME;KDE;" and "GNOME;KDE" both give two items, and the
    // first form adds no empty third.
    if (!current.isEmpty())
        items << unescapeString(current);
    return items;
}

std::optional<DesktopEntry> parse(const QByteArray &contents, const QString &locale)
{
    QHash<QString, QString> values;
    bool inGroup = false;
    bool sawGroup = false;
    const QString text = QString::fromUtf8(contents);
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also removes the carriage return of files with CRLF line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first [Desktop Entry] group counts; actions and vendor groups are not ours.
            inGroup = !sawGroup && line == u"[Desktop Entry]";
            // Once the group has been seen, the next header turns inGroup off for good, so the
            // Name and Exec of a [Desktop Action ...] group cannot mix with those of the entry.
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Covers a line without an equals sign (-1) and one with an empty key (0).
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        // The first of several equal keys wins.
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1).trimmed().toString());
    }
    // Only a missing group makes the file no entry. Missing keys just leave their fields empty or
    // false, and scan() judges those.
    if (!sawGroup)
        return std::nullopt;

    DesktopEntry e;
    e.type = values.value(QStringLiteral("Type"));
    e.name = unescapeString(values.value(QStringLiteral("Name")));
    // For de_AT this tries Name[de_AT], then Name[de]; when both are absent or empty, the plain
    // Name set above stays.
    for (const QString &key : localeKeys(locale)) {
        const auto it = values.constFind(QStringLiteral("Name[%1]").arg(key));
        if (it != values.cend() && !it->isEmpty()) {
            e.name = unescapeString(*it);
            break;
        }
    }
    // This undoes the first layer only. A file's "\\$HOME", quotes included, is stored as
    // "\$HOME", and splitExec() then makes it the literal text $HOME.
    e.exec = unescapeString(values.value(QStringLiteral("Exec")));
    e.tryExec = unescapeString(values.value(QStringLiteral("TryExec")));
    e.icon = unescapeString(values.value(QStringLiteral("Icon")));
    e.workingDirectory = unescapeString(values.value(QStringLiteral("Path")));
    e.startupWMClass = unescapeString(values.value(QStringLiteral("StartupWMClass")));
    e.terminal = isTrue(values.value(QStringLiteral("Terminal")));
    e.hidden = isTrue(values.value(QStringLiteral("Hidden")));
    e.noDisplay = isTrue(values.value(QStringLiteral("NoDisplay")));
    e.onlyShowIn = splitList(values.value(QStringLiteral("OnlyShowIn")));
    e.notShowIn = splitList(values.value(QStringLiteral("NotShowIn")));
    return e;
}

// Splits a line such as sh -c "echo hi" into sh, -c and echo hi. The scan moves i forward through
// the line once, and each refusal drops the whole line, so a caller never gets half a command.
std::optional<QList<ExecToken>> splitExec(const QString &exec)
{
    QList<ExecToken> tokens;
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n) {
        if (exec.at(i) == u' ') {
            ++i;
            continue;
        }
        // One argument runs to the next space outside quotes. Quoted and plain parts may meet, as in
        // env WINEPREFIX="/home/x/.wine": the grammar asks for whole quoted arguments, but entries
        // written so are common, and joining the parts gives the argument they mean.
        ExecToken token;
        while (i < n && exec.at(i) != u' ') {
            const QChar c = exec.at(i);
            if (c == u'"') {
                // One quoted part marks the whole argument. commandLine() then treats a field code
                // in it as text: a quoted "%F" stays one argument holding the first file, while a
                // bare %F may become several. An empty pair of quotes still yields an argument, an
                // empty one.
                token.quoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar q = exec.at(i);
                    if (q == u'"') {
                        closed = true;
                        ++i;
                        break;
                    }
                    if (q == u'\\') {
                        if (i + 1 == n)
                            return std::nullopt;
                        const QChar next = exec.at(i + 1);
                        // Only these four characters may follow a backslash inside quotes, so "\n"
                        // at this stage refuses the line.
                        if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                            return std::nullopt;
                        token.text += next;
                        i += 2;
                        continue;
                    }
                    // Inside quotes these must be escaped: bare, they are a shell's substitutions.
                    if (q == u'`' || q == u'$')
                        return std::nullopt;
                    token.text += q;
                    ++i;
                }
                // The text ended inside the quotes, so where the argument stops is unknown.
                if (!closed)
                    return std::nullopt;
                continue;
            }
            if (c == u'\\') {
                // Outside quotes a backslash keeps the next character as it is (C:\\Windows).
                if (i + 1 == n)
                    return std::nullopt;
                token.text += exec.at(i + 1);
                i += 2;
                continue;
            }
            // A line like tool > log is refused at the >. No shell runs it, so the program would
            // otherwise receive > and log as arguments.
            if (isReserved(c))
                return std::nullopt;
            token.text += c;
            ++i;
        }
        tokens << token;
    }
    // An empty Exec, or one of spaces only, gives no result. A returned list therefore has at
    // least one token, which programOf() relies on when it reads the first.
    if (tokens.isEmpty())
        return std::nullopt;
    return tokens;
}

// Builds the argument list to run the entry with these files. For viewer %F and two local files
// the result is viewer and both paths; with no files it is viewer alone. Nothing is joined back
// into one string, so a space in a file name cannot split an argument.
std::optional<QStringList> commandLine(const DesktopEntry &entry, const QList<QUrl> &files)
{
    const auto tokens = splitExec(entry.exec);
    if (!tokens)
        return std::nullopt;
    const QStringList locals = localFiles(files);
    QStringList args;
    for (const ExecToken &token : *tokens) {
        const QString &t = token.text;
        // A field code that is the whole argument may become several arguments or none.
        if (!token.quoted && t.size() == 2 && t.at(0) == u'%') {
            const QChar code = t.at(1);
            if (code == u'F') {
                args << locals;
                continue;
            }
            if (code == u'U') {
                for (const QUrl &url : files)
                    args << localPathOrUrl(url);
                continue;
            }
            // The singular codes take one file and ignore the rest. %f skips ahead to the first
            // local file, whereas %u takes the first of the list, local or not.
            if (code == u'f') {
                if (!locals.isEmpty())
                    args << locals.first();
                continue;
            }
            if (code == u'u') {
                if (!files.isEmpty())
                    args << localPathOrUrl(files.first());
                continue;
            }
            // Two arguments, or none: without an icon, the --icon switch is left out as well.
            if (code == u'i') {
                if (!entry.icon.isEmpty())
                    args << QStringLiteral("--icon") << entry.icon;
                continue;
            }
            // Deprecated codes vanish here without leaving an empty argument. What is left, such
            // as %c, %k or %%, falls through to the text expansion below and gives one argument,
            // and an unknown code is refused there.
            if (isDeprecatedCode(code))
                continue;
        }
        // Inside a longer argument each code gives text only, and never splits the argument.
        QString out;
        // --file=%f with /tmp/a.txt becomes --file=/tmp/a.txt, and without a file --file= remains.
        // The inserted text is not scanned again, so a % in a file name stays as it is.
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i) != u'%') {
                out += t.at(i);
                continue;
            }
            // A single % at the end names no code; a literal one is written %%.
            if (i + 1 == t.size())
                return std::nullopt;
            const QChar code = t.at(++i);
            switch (code.unicode()) {
            case '%': out += u'%'; break;
            case 'f':
            case 'F':
                if (!locals.isEmpty())
                    out += locals.first();
                break;
            case 'u':
            case 'U':
                if (!files.isEmpty())
                    out += localPathOrUrl(files.first());
                break;
            case 'i': out += entry.icon; break;
            case 'c': out += entry.name; break;
            case 'k': out += entry.path; break;
            default:
                // A deprecated code adds nothing to the text, while an unknown one such as %z
                // refuses the line.
                if (!isDeprecatedCode(code))
                    return std::nullopt;
            }
        }
        args << out;
    }
    // An Exec of just %f without files leaves no arguments, and one that starts with "" leaves an
    // empty program name; neither can be started.
    if (args.isEmpty() || args.first().isEmpty())
        return std::nullopt;
    // The launcher refuses such a program itself; behind a terminal it would reach the terminal's folder.
    if (entry.terminal && startsFromCurrentFolder(args.first()))
        return std::nullopt;
    // Put in front only now, so that the checks above look at the entry's own program and not at
    // the terminal.
    if (entry.terminal)
        args = QStringList { QStringLiteral("x-terminal-emulator"), QStringLiteral("-e") } + args;
    return args;
}

QStringList currentDesktops()
{
    // "ubuntu:GNOME" gives two names; an unset variable gives an empty list.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
}

bool showsIn(const DesktopEntry &entry, const QStringList &desktops)
{
    const auto listed = [&](const QStringList &names) {
        return std::any_of(names.begin(), names.end(), [&](const QString &d) { return desktops.contains(d); });
    };
    // With no desktop known, an entry that has OnlyShowIn is hidden. When a desktop is named in
    // both lists, NotShowIn below decides.
    if (!entry.onlyShowIn.isEmpty() && !listed(entry.onlyShowIn))
        return false;
    return !listed(entry.notShowIn);
}

bool tryExecFound(const QString &tryExec)
{
    if (tryExec.isEmpty())
        return true;
    if (QDir::isAbsolutePath(tryExec)) {
        const QFileInfo info(tryExec);
        // isFile() is needed because folders usually carry the executable bit too.
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(tryExec).isEmpty();
}

bool startsFromCurrentFolder(const QString &program)
{
    // True for ./tool and bin/tool. A bare tool is looked up in PATH, and /usr/bin/tool is
    // complete, so both give false.
    return !QDir::isAbsolutePath(program) && program.contains(u'/');
}

} // namespace DesktopEntries

namespace {

// The program an entry starts, for matching running processes to it: "env VAR=x prog" names prog.
QString programOf(const DesktopEntry &entry)
{
    const auto tokens = DesktopEntries::splitExec(entry.exec);
    if (!tokens)
        return {};
    qsizetype i = 0;
    // In env FOO=1 prog the assignment at index 1 is skipped and index 2 names the program. Words
    // that start with a dash are skipped as options of env.
    if (tokens->at(0).text == u"env" || tokens->at(0).text == u"/usr/bin/env") {
        i = 1;
        while (i < tokens->size() && (tokens->at(i).text.contains(u'=') || tokens->at(i).text.startsWith(u'-')))
            ++i;
    }
    // Nothing but env and its settings: there is no program to name.
    if (i >= tokens->size())
        return {};
    const QString program = tokens->at(i).text;
    // A program named by a field code is unknown until launch, and a relative path depends on the
    // folder it starts from, so neither can be matched to a process.
    if (program.contains(u'%') || DesktopEntries::startsFromCurrentFolder(program))
        return {};
    const QString path = QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
    // /proc names the real file: /usr/bin/firefox-esr runs as /usr/lib/firefox-esr/firefox-esr.
    const QString real = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist; the path as written is then the
    // best answer, and it may itself be empty.
    return real.isEmpty() ? path : real;
}

} // namespace

// An empty folder list or locale means the default. For desktops only an absent value does: an
// explicit empty list is kept and stands for no desktop at all.
XdgDesktopEntrySource::XdgDesktopEntrySource(
    QStringList applicationDirs, std::optional<QStringList> desktops, QString locale)
    : m_dirs(applicationDirs.isEmpty() ? defaultApplicationDirs() : std::move(applicationDirs))
    , m_desktops(desktops ? *desktops : DesktopEntries::currentDesktops())
    , m_locale(locale.isEmpty() ? defaultLocale() : std::move(locale))
{ }

QStringList XdgDesktopEntrySource::defaultApplicationDirs()
{
    // $XDG_DATA_HOME first, then $XDG_DATA_DIRS in order, which is the precedence of the menu.
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QString XdgDesktopEntrySource::defaultLocale()
{
    // LC_ALL overrides LC_MESSAGES, which overrides LANG; a variable set to nothing counts as
    // unset.
    for (const char *var : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            return value;
    }
    return QLocale().name();
}

// Lists the entries to show. The folders are visited in order of precedence, and taken holds the
// ids already decided, so a file in an earlier folder replaces one with the same id in a later
// folder.
QList<DesktopEntry> XdgDesktopEntrySource::scan() const
{
    QList<DesktopEntry> out;
    QSet<QString> taken;
    QSet<QString> visitedDirs;
    for (const QString &dir : m_dirs) {
        // The canonical path is empty for a folder that does not exist, and equal for two links to
        // the same folder, which is then read once.
        const QString root = QDir(dir).canonicalPath();
        if (root.isEmpty() || visitedDirs.contains(root))
            continue;
        visitedDirs.insert(root);
        // Hidden files and folders are skipped (QDir lists them only when asked).
        QDirIterator it(root, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        QStringList relative;
        // Links to folders are not followed, so a link that points back up cannot make the walk
        // endless.
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".desktop"), Qt::CaseSensitive))
                relative << path.mid(root.size() + 1);
        }
        // The order inside one folder is free; sorted, every scan gives the same winner.
        relative.sort();
        for (const QString &rel : relative) {
            // kde/foo.desktop gets the id kde-foo. A file kde-foo.desktop beside that folder has
            // the same id and wins, because - sorts before /.
            QString id = rel.chopped(int(sizeof(".desktop") - 1));
            id.replace(u'/', u'-');
            // Tested before the file is opened, so a shadowed file costs no read.
            if (taken.contains(id))
                continue;
            const QString path = root + u'/' + rel;
            // Only regular files: a link to a fifo or a device in a data folder must not stop the scan.
            const auto contents = RegularFile::readPrefix(path, 1 << 20);
            // A file that cannot be read, or has no entry group, does not claim its id, so a later
            // folder can still supply it.
            if (!contents) {
                qCWarning(lcApps) << "skipping" << path << "- not a regular file that can be read";
                continue;
            }
            auto entry = DesktopEntries::parse(*contents, m_locale);
            if (!entry) {
                qCDebug(lcApps) << "skipping" << path << "- it has no [Desktop Entry] group";
                continue;
            }
            // The first file with an id decides for it, whether it is shown or not.
            taken.insert(id);
            entry->id = id;
            entry->path = path;
            // These entries have claimed their id already. That is how a user's copy with
            // Hidden=true removes an application of the system: the later file is skipped instead
            // of shown.
            if (entry->hidden || entry->type != u"Application" || entry->name.isEmpty() || entry->noDisplay)
                continue;
            // The TryExec lookup goes to the disk, so it comes after the tests that need only the
            // parsed fields.
            if (!DesktopEntries::tryExecFound(entry->tryExec) || !DesktopEntries::showsIn(*entry, m_desktops))
                continue;
            // May be empty, when Exec is malformed or its program is not found; the entry is
            // listed all the same.
            entry->program = programOf(*entry);
            out << *entry;
        }
    }
    return out;
}
