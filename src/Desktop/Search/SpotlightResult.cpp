/*
 * Defines what a search result is and the rules around it, without touching the model or the
 * interface. The factories tag a result with its kind and fill the one matching field, and the
 * functions in SpotlightRules switch on that kind to give its id, title and subtitle. results()
 * sets the order of the list: Kelo apps, commands, host apps, then files. The rest is small
 * arithmetic for moving the selection and the choice between opening a folder and handing a file
 * on.
 */
#include "SpotlightResult.h"

#include "HomePath.h"
#include "TextMatch.h"

#include <QFileInfo>

namespace SpotlightCommand {

// The order here is the order of the commands in the results. A command missing from this list
// can't be found by typing, even if it has a title and symbol.
QList<Value> allCases()
{
    return { Lock, DarkGlass, ClearGlass, FrostedGlass, ControlCenter, Quit };
}

QString title(Value v)
{
    switch (v) {
    case Lock: return QStringLiteral("Verrouiller l'écran");
    // The three glass commands carry the themes' own titles and symbols.
    case DarkGlass: return GlassTheme::title(GlassTheme::Dark);
    case ClearGlass: return GlassTheme::title(GlassTheme::Clear);
    case FrostedGlass: return GlassTheme::title(GlassTheme::Frosted);
    case ControlCenter: return QStringLiteral("Centre de contrôle");
    case Quit: return QStringLiteral("Quitter Kelo OS");
    }
    return {};
}

QString symbol(Value v)
{
    switch (v) {
    case Lock: return QStringLiteral("lock.fill");
    case DarkGlass: return GlassTheme::symbol(GlassTheme::Dark);
    case ClearGlass: return GlassTheme::symbol(GlassTheme::Clear);
    case FrostedGlass: return GlassTheme::symbol(GlassTheme::Frosted);
    case ControlCenter: return QStringLiteral("switch.2");
    case Quit: return QStringLiteral("power");
    }
    return {};
}

} // namespace SpotlightCommand

// Like the other factories, sets the kind and its own field alone. The remaining fields keep their
// defaults, so readers must check kind first.
SpotlightResult SpotlightResult::kelo(KeloAppKind::Value app)
{
    SpotlightResult r;
    r.kind = Kelo;
    r.app = app;
    return r;
}

SpotlightResult SpotlightResult::hostApp(const HostApp &host)
{
    SpotlightResult r;
    r.kind = Host;
    r.host = host;
    return r;
}

SpotlightResult SpotlightResult::fileAt(const HomeFileIndex::Match &file)
{
    SpotlightResult r;
    r.kind = File;
    r.file = file;
    return r;
}

SpotlightResult SpotlightResult::commandFor(SpotlightCommand::Value command)
{
    SpotlightResult r;
    r.kind = Command;
    r.command = command;
    return r;
}

namespace SpotlightRules {

// Strips spaces and tabs from both ends and keeps those inside. Two spaces, "ab c" and a tab give
// from = 2 and to = 6, hence "ab c". For blank text the two ends meet and the result is empty.
QString matchText(const QString &query)
{
    qsizetype from = 0;
    qsizetype to = query.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(query.at(from)))
        ++from;
    while (to > from && blank(query.at(to - 1)))
        --to;
    return query.mid(from, to - from);
}

QList<SpotlightResult> results(
    const QString &query, const QList<HostApp> &hostApps, const QList<HomeFileIndex::Match> &files)
{
    const QString q = matchText(query);
    QList<SpotlightResult> out;
    // With nothing to match, the list is the Kelo apps alone; host apps and files are left out
    // even if some were passed in.
    if (q.isEmpty()) {
        for (const KeloAppKind::Value k : KeloAppKind::allCases())
            out << SpotlightResult::kelo(k);
        return out;
    }
    for (const KeloAppKind::Value k : KeloAppKind::allCases()) {
        // One test covers both titles, so an app matching by both is still added once.
        if (TextMatch::contains(KeloAppKind::title(k), q) || TextMatch::contains(KeloAppKind::shortTitle(k), q))
            out << SpotlightResult::kelo(k);
    }
    for (const SpotlightCommand::Value c : SpotlightCommand::allCases()) {
        if (TextMatch::contains(SpotlightCommand::title(c), q))
            out << SpotlightResult::commandFor(c);
    }
    int hosts = 0;
    for (const HostApp &a : hostApps) {
        // Counts matches, not apps looked at, so the first kHostLimit matches in catalogue order
        // are kept.
        if (hosts == kHostLimit)
            break;
        if (TextMatch::contains(a.name, q)) {
            out << SpotlightResult::hostApp(a);
            ++hosts;
        }
    }
    // Files are taken as given, in their order: the query is not tested against them again and no
    // limit is applied here.
    for (const HomeFileIndex::Match &f : files)
        out << SpotlightResult::fileAt(f);
    return out;
}

// The prefix keeps the kinds apart, so a host app and a file with the same path get different ids.
// A command's id contains its displayed title and changes with it.
QString id(const SpotlightResult &r)
{
    switch (r.kind) {
    case SpotlightResult::Kelo: return QStringLiteral("k.") + KeloAppKind::rawValue(r.app);
    case SpotlightResult::Host: return QStringLiteral("h.") + r.host.url.path();
    case SpotlightResult::File: return QStringLiteral("f.") + r.file.path;
    case SpotlightResult::Command: return QStringLiteral("c.") + SpotlightCommand::title(r.command);
    }
    return {};
}

QString title(const SpotlightResult &r)
{
    switch (r.kind) {
    case SpotlightResult::Kelo: return KeloAppKind::title(r.app);
    case SpotlightResult::Host: return r.host.name;
    case SpotlightResult::File: {
        const qsizetype slash = r.file.path.lastIndexOf(QLatin1Char('/'));
        // "/home/u/a.txt" has its last slash at 7 and gives "a.txt"; a path without a slash is
        // returned whole.
        return slash < 0 ? r.file.path : r.file.path.mid(slash + 1);
    }
    case SpotlightResult::Command: return SpotlightCommand::title(r.command);
    }
    return {};
}

QString parentFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A slash at 0, as in "/etc", means the parent is the root; a path with no slash gets the root
    // too.
    if (slash <= 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString subtitle(const SpotlightResult &r, const QString &home)
{
    switch (r.kind) {
    case SpotlightResult::Kelo: return QStringLiteral("Application Kelo");
    case SpotlightResult::Host: return QStringLiteral("Application Linux");
    case SpotlightResult::File: return HomePath::abbreviated(parentFolder(r.file.path), home);
    case SpotlightResult::Command: return QStringLiteral("Commande système");
    }
    return {};
}

// Stops at the last row without wrapping: with 5 rows, 4 stays 4. An empty list gives 0, and a
// selection left past the end comes back to the last row.
int below(int selection, int count)
{
    return qMin(selection + 1, qMax(count - 1, 0));
}

int above(int selection)
{
    return qMax(selection - 1, 0);
}

FileAction fileAction(const QString &path, bool exists, bool isDir)
{
    // Only the exact lower-case extension marks an application bundle; "X.APP" is a folder.
    if (exists && isDir && QFileInfo(path).suffix() != QLatin1String("app"))
        return { path, false };
    // Reached by plain files, by "app" bundles and by paths that no longer exist.
    // "/home/u/Tool.app" gives the folder "/home/u" with openFile set.
    return { parentFolder(path), true };
}

} // namespace SpotlightRules
