#pragma once

#include "AppCatalog.h"
#include "HomeFileIndex.h"
#include "Theme.h"

#include <QList>
#include <QString>

// The system commands the search panel offers, in the order it lists them.
namespace SpotlightCommand {
enum Value { Lock, DarkGlass, ClearGlass, FrostedGlass, ControlCenter, Quit };
QList<Value> allCases();
QString title(Value v);
QString symbol(Value v);
} // namespace SpotlightCommand

// One row of the search panel: a built-in app, a host application, a file or folder of the home, or
// a system command.
struct SpotlightResult
{
    enum Kind { Kelo, Host, File, Command };

    Kind kind = Kelo;
    KeloAppKind::Value app = KeloAppKind::Files;
    HostApp host;
    HomeFileIndex::Match file;
    SpotlightCommand::Value command = SpotlightCommand::Lock;

    static SpotlightResult kelo(KeloAppKind::Value app);
    static SpotlightResult hostApp(const HostApp &host);
    static SpotlightResult fileAt(const HomeFileIndex::Match &file);
    static SpotlightResult commandFor(SpotlightCommand::Value command);

    friend bool operator==(const SpotlightResult &, const SpotlightResult &) = default;
};

// The panel's rules, apart from the views and the host.
namespace SpotlightRules {

constexpr int kHostLimit = 8;

// The text the in-memory matches use: without spaces and tabs at either end (newlines stay).
QString matchText(const QString &query);

// The rows for a text: with nothing typed, the five built-in apps; otherwise the built-in apps whose
// title or short title contains it, the commands whose title does, the first 8 host applications
// (in the catalogue's order) whose name does, then every file found.
QList<SpotlightResult> results(
    const QString &query, const QList<HostApp> &hostApps, const QList<HomeFileIndex::Match> &files);

// "k.files", "h./usr/share/applications/x.desktop", "f./home/al/x", "c.Verre Clair".
QString id(const SpotlightResult &r);
QString title(const SpotlightResult &r);
// A file's subtitle is its folder, with the home folder written "~" when the folder is the home or
// lies below it ("/home/al/x" → "~/x"); a sibling sharing the home's first letters stays whole
// ("/home/alice" stays "/home/alice").
QString subtitle(const SpotlightResult &r, const QString &home);
// The folder holding a path ("/" at the top).
QString parentFolder(const QString &path);

// Down and Up: one step, never past the last row or the first; with no rows, 0.
int below(int selection, int count);
int above(int selection);

// How a file opens, from what the host says of its path: a folder (other than one named "*.app")
// opens in a new files window; anything else opens its folder in a new files window, then the
// file itself with the host's default handler.
struct FileAction
{
    QString folder; // the files window's folder
    bool openFile = false; // then hand the file to the host
    friend bool operator==(const FileAction &, const FileAction &) = default;
};
FileAction fileAction(const QString &path, bool exists, bool isDir);

} // namespace SpotlightRules
