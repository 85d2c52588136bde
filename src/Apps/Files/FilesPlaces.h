#pragma once

#include "ContextMenu.h"
#include "FileItem.h"
#include "FilesRules.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The rules of the window's chrome that tests check directly: crumbs, sidebar places, volumes,
// the entry menu, texts and the main column's geometry.
namespace FilesPlaces {

struct Place
{
    QString name;
    QString glyph;
    QString path;
    friend bool operator==(const Place &, const Place &) = default;
};

// The folders the user has set for each kind (the XDG user folders); an empty one falls back to
// the conventional name below home.
struct UserFolders
{
    QString home, desktop, documents, downloads, pictures, music;
    static UserFolders fromHost();
};

// One line of the host's mount table.
struct Mount
{
    QString root;
    QString fsType;
    QString device;
    QString label; // the volume's own name, empty when it has none
    bool ready = true;
};

// The folder path of a crumb, outermost first: at most four, the home folder ending the walk as
// "Accueil", the root alone as "Disque".
QList<Place> crumbs(const QString &path, const QString &home);

// The seven favourites, in their order. They are listed whether or not they exist.
QList<Place> favourites(const UserFolders &folders);

// The mounts a user would call volumes: the root and real file systems the user can reach, never
// the kernel's pseudo file systems nor the system's own mounts below /boot, /sys, /proc, /dev,
// /run (other than /run/media) or /snap.
bool isUserVolume(const Mount &m);
QList<Place> volumes(const QList<Mount> &mounts);
QList<Mount> hostMounts(); // reads the mount table: off the GUI thread

// Whether two paths name the same folder once cleaned.
bool sameFolder(const QString &a, const QString &b);

// The last component of a path as shown: "/" for the root.
QString displayName(const QString &path);

// A name or path as a label shows it: each byte that is not UTF-8 and each control character (a
// line break would make one name look like two) reads U+FFFD.
QString labelText(const QString &text);

// The entry menu's rows, and the folder "Ouvrir un Terminal ici" opens: the entry itself when it
// is a folder, else the folder holding it; nothing when that path is not text (the terminal
// takes its folder as text and would land elsewhere).
QList<MenuRow> menuRows();

// The preview pane's information rows: "Taille", "Modifié", "Emplacement".
QList<QPair<QString, QString>> infoRows(const FileItem &item, const QString &home);
std::optional<QString> terminalFolder(const FileItem &item);

// The main column keeps at least this width; the preview pane gives way first, then the crumbs.
constexpr double kSidebarWidth = 190;
constexpr double kPaneWidth = 270;
constexpr double kMainMinWidth = 220;
constexpr double kHairline = 0.5;
// The width the preview pane gets in a window of this width (0 when hidden).
double paneWidth(double windowWidth, bool shown);
// The number of grid columns for the width offered: tiles of at least 100 with gaps of 8.
int gridColumns(double width);
// The table's column widths, name, date, size and kind, for the width offered. The columns take
// their ideal widths (320, 150, 80) while they fit; when they do not, the name gives way first
// down to its minimum (200), then the date and the size together down to theirs (110, 60). dragged
// holds the widths the user has dragged the first three to, negative for one left alone: a dragged
// column keeps its width, never under its minimum, and only the name gives way to it. The kind
// takes what is left, at least 84. When even the minimums do not fit, the widths add up to more
// than offered and the table scrolls sideways.
QList<double> tableColumns(double width, const QList<double> &dragged);
// The widths the crumbs' names get in the room there is: each its own while all fit; else the
// short names keep theirs and the long ones share the rest equally, their ends elided.
QList<double> crumbWidths(const QList<double> &natural, double room);

} // namespace FilesPlaces
