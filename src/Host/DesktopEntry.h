#pragma once

#include "KeloLogging.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// One application entry of the freedesktop menu, as far as the desktop uses it.
struct DesktopEntry
{
    QString type; // Type: only "Application" is listed
    QString id; // desktop file id: relative path below "applications", "/" as "-", no ".desktop"
    QString path; // absolute path of the .desktop file
    QString name; // Name, localized
    QString exec; // Exec, with the string escapes already resolved
    QString tryExec;
    QString icon;
    QString workingDirectory; // Path
    QString startupWMClass;
    bool terminal = false;
    bool hidden = false;
    bool noDisplay = false;
    QStringList onlyShowIn;
    QStringList notShowIn;
    // Filled by the scan: the program Exec names, resolved on PATH when it is a bare name (empty when
    // Exec is malformed or names nothing that exists, as a path relative to the current folder does).
    QString program;

    friend bool operator==(const DesktopEntry &, const DesktopEntry &) = default;
};

namespace DesktopEntries {

// Parses the [Desktop Entry] group of a file; absent when there is none. A file that only says
// Hidden=true still parses: it deletes the id for every folder of lower precedence. `locale` is a
// POSIX locale name such as "fr_FR.UTF-8@euro".
std::optional<DesktopEntry> parse(const QByteArray &contents, const QString &locale);

// Resolves the escapes of a string value (\s \n \t \r \\).
QString unescapeString(const QString &value);
// Splits a list value at unescaped ";" (the trailing empty item is dropped).
QStringList splitList(const QString &value);

// One argument of Exec before its field codes are expanded.
struct ExecToken
{
    QString text;
    bool quoted = false;
    friend bool operator==(const ExecToken &, const ExecToken &) = default;
};
// Splits an Exec value by the desktop-entry quoting rules. Absent when the line is malformed
// (an open quote, a bad escape, a shell character such as | ; $ > outside quotes, nothing at all):
// such a line is meant for a shell, and no shell ever runs it here.
std::optional<QList<ExecToken>> splitExec(const QString &exec);

// The argument list to start: Exec split and its field codes expanded with the given files or URLs.
// Terminal entries run in the host's terminal emulator. Absent when Exec is malformed, uses an
// unknown field code or expands to no program, or when a terminal would have to find its program
// from the current folder.
std::optional<QStringList> commandLine(const DesktopEntry &entry, const QList<QUrl> &files = {});

// The desktop names of XDG_CURRENT_DESKTOP (a ":"-separated list).
QStringList currentDesktops();
// OnlyShowIn / NotShowIn against the current desktops.
bool showsIn(const DesktopEntry &entry, const QStringList &desktops);

// Whether TryExec names an executable (absolute, or found on PATH).
bool tryExecFound(const QString &tryExec);

// Whether a program is a relative path with a folder in it ("./run", "bin/run", "../run"). Such a
// path would be found from whatever folder the desktop happens to run in, which says nothing about the
// entry: it names no program, and is refused like a missing one.
bool startsFromCurrentFolder(const QString &program);

} // namespace DesktopEntries

// Where the installed applications come from. scan() is called on a worker thread and must not touch
// any object that lives on the GUI thread.
class DesktopEntrySource
{
public:
    virtual ~DesktopEntrySource() = default;
    // Every visible application, the first entry with a given id winning, in precedence order.
    virtual QList<DesktopEntry> scan() const = 0;
};

// The freedesktop folders: $XDG_DATA_HOME then each of $XDG_DATA_DIRS, with "applications" appended.
class XdgDesktopEntrySource final : public DesktopEntrySource
{
public:
    // Empty arguments mean the host's own folders, desktops and locale.
    explicit XdgDesktopEntrySource(
        QStringList applicationDirs = {}, std::optional<QStringList> desktops = {}, QString locale = {});
    QList<DesktopEntry> scan() const override;

    static QStringList defaultApplicationDirs();
    static QString defaultLocale();

private:
    QStringList m_dirs;
    QStringList m_desktops;
    QString m_locale;
};
