/*
 * Works out what a file window shows around its listing: the path crumbs, sidebar places, volumes,
 * menu and information rows, and the widths of panes, crumbs and table columns. The user's folders
 * and the mount table are read from the host only in UserFolders::fromHost and hostMounts;
 * favourites and volumes take such values as arguments, so they can run on made-up ones. Paths are
 * compared as cleaned text, and names pass through labelText before they become labels. The
 * functions share no mutable state and need no order of calls.
 */
#include "FilesPlaces.h"

#include "HomePath.h"

#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace FilesPlaces {

namespace {

QString joined(const QString &folder, const QString &name)
{
    // Cleaning also removes the double slash that a folder of "/" would give.
    return QDir::cleanPath(folder + u'/' + name);
}

QString orBelowHome(const QString &set, const QString &home, const QString &name)
{
    return set.isEmpty() ? joined(home, name) : QDir::cleanPath(set);
}

QString userFolder(QStandardPaths::StandardLocation where)
{
    // The XDG user folder; Qt answers home itself when a kind is not set, which is not that folder.
    const QString p = QStandardPaths::writableLocation(where);
    // The empty result makes orBelowHome fall back to a name below home; without it, a kind that
    // is not set would appear as a second entry for home itself.
    return QDir::cleanPath(p) == QDir::cleanPath(QDir::homePath()) ? QString() : p;
}

} // namespace

UserFolders UserFolders::fromHost()
{
    return { QDir::homePath(), userFolder(QStandardPaths::DesktopLocation),
        userFolder(QStandardPaths::DocumentsLocation), userFolder(QStandardPaths::DownloadLocation),
        userFolder(QStandardPaths::PicturesLocation), userFolder(QStandardPaths::MusicLocation) };
}

QString displayName(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // Nothing follows the last slash of the root, so the general case would give an empty name.
    if (clean == u"/")
        return clean;
    return labelText(clean.mid(clean.lastIndexOf(u'/') + 1));
}

QString labelText(const QString &text)
{
    return FilesRules::labelText(text);
}

// Walks from the path up towards the root, prepending each folder. With home /home/a, /home/a/x/y
// gives Accueil, x, y; outside home, /a/b/c/d/e stops at four names and gives b, c, d, e.
QList<Place> crumbs(const QString &path, const QString &home)
{
    const QString cleanHome = QDir::cleanPath(home);
    QString u = QDir::cleanPath(path);
    QList<Place> out;
    while (u != u"/" && !u.isEmpty() && out.size() < 4) {
        const bool isHome = u == cleanHome;
        out.prepend({ isHome ? QStringLiteral("Accueil") : displayName(u), QString(), u });
        if (isHome)
            break;
        const qsizetype slash = u.lastIndexOf(u'/');
        // A slash at 0, or none at all, leads to "/", which ends the loop. The root therefore gets
        // no crumb of its own below other folders.
        u = slash <= 0 ? QStringLiteral("/") : u.left(slash);
    }
    // Reached for the root and for an empty path, so the result has at least one crumb.
    if (out.isEmpty())
        out.append({ QStringLiteral("Disque"), QString(), QStringLiteral("/") });
    return out;
}

QList<Place> favourites(const UserFolders &f)
{
    return {
        { QStringLiteral("Bureau"), QStringLiteral("menubar.dock.rectangle"),
            orBelowHome(f.desktop, f.home, "Desktop") },
        { QStringLiteral("Documents"), QStringLiteral("doc"), orBelowHome(f.documents, f.home, "Documents") },
        { QStringLiteral("Téléchargements"), QStringLiteral("arrow.down.circle"),
            orBelowHome(f.downloads, f.home, "Downloads") },
        { QStringLiteral("Images"), QStringLiteral("photo"), orBelowHome(f.pictures, f.home, "Pictures") },
        { QStringLiteral("Musique"), QStringLiteral("music.note"), orBelowHome(f.music, f.home, "Music") },
        { QStringLiteral("Accueil"), QStringLiteral("house"), QDir::cleanPath(f.home) },
        { QStringLiteral("Applications"), QStringLiteral("square.grid.2x2"),
            QStringLiteral("/usr/share/applications") },
    };
}

bool isUserVolume(const Mount &m)
{
    if (!m.ready || m.root.isEmpty())
        return false;
    // Accepted before the type is tested, so a root on overlay, for example, still counts as a
    // volume.
    if (m.root == u"/")
        return true;
    static const QStringList pseudo = { "proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
        "securityfs", "pstore", "bpf", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "overlay", "squashfs", "ramfs", "selinuxfs", "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.lxcfs" };
    if (pseudo.contains(m.fsType))
        return false;
    static const QStringList system
        = { "/boot", "/sys", "/proc", "/dev", "/run", "/snap", "/var", "/tmp", "/usr", "/etc", "/opt", "/srv" };
    const bool underRunMedia = m.root.startsWith(QStringLiteral("/run/media/"));
    // The added slash keeps the match to whole components: /opt/data is excluded, /optical is not.
    for (const QString &s : system)
        if (!underRunMedia && (m.root == s || m.root.startsWith(s + u'/')))
            return false;
    return true;
}

QList<Place> volumes(const QList<Mount> &mounts)
{
    QList<Place> out;
    for (const Mount &m : mounts) {
        if (!isUserVolume(m))
            continue;
        const QString root = QDir::cleanPath(m.root);
        // The first mount that passes the filter keeps the row, with its label and position.
        if (std::any_of(out.cbegin(), out.cend(), [&](const Place &p) { return p.path == root; }))
            continue; // one row per place, however often it is mounted over
        const QString name
            = root == u"/" ? QStringLiteral("/") : (m.label.isEmpty() ? displayName(root) : labelText(m.label));
        out.append({ name, root == u"/" ? QStringLiteral("internaldrive") : QStringLiteral("externaldrive"), root });
    }
    return out;
}

QList<Mount> hostMounts()
{
    QList<Mount> out;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes())
        out.append({ s.rootPath(), QString::fromUtf8(s.fileSystemType()), QString::fromUtf8(s.device()),
            s.isRoot() ? QString() : s.name(), s.isValid() && s.isReady() });
    return out;
}

// Compares text without resolving links, so a link and its target count as different. An empty
// path means no folder and matches nothing, not even another empty one.
bool sameFolder(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

QList<MenuRow> menuRows()
{
    return { MenuRow::button("open", QStringLiteral("Ouvrir")), MenuRow::button("preview", QStringLiteral("Aperçu")),
        MenuRow::button("rename", QStringLiteral("Renommer")), MenuRow::divider(),
        MenuRow::button("reveal", QStringLiteral("Afficher dans le gestionnaire de fichiers")),
        MenuRow::button("copyPath", QStringLiteral("Copier le chemin")),
        MenuRow::button("terminal", QStringLiteral("Ouvrir un Terminal ici")), MenuRow::divider(),
        MenuRow::destructiveButton("trash", QStringLiteral("Placer dans la corbeille")) };
}

QList<QPair<QString, QString>> infoRows(const FileItem &item, const QString &home)
{
    const qsizetype slash = item.path.lastIndexOf(u'/');
    const QString parent = slash <= 0 ? QStringLiteral("/") : item.path.left(slash);
    return { { QStringLiteral("Taille"),
                 item.isFolder() ? QStringLiteral("Dossier") : FilesRules::sizeText(item.size) },
        { QStringLiteral("Modifié"), FilesRules::dateText(item.modified) },
        { QStringLiteral("Emplacement"), HomePath::abbreviated(labelText(parent), QDir::cleanPath(home)) } };
}

std::optional<QString> terminalFolder(const FileItem &item)
{
    if (!item.isValid())
        return std::nullopt;
    QString folder = item.path;
    if (!item.isFolder()) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    }
    // Tested on the folder finally chosen, not on the entry: a file whose own name is not text can
    // still open a terminal in its folder.
    if (!FilePath::isText(folder))
        return std::nullopt;
    return folder;
}

double paneWidth(double windowWidth, bool shown)
{
    if (!shown)
        return 0;
    // The fixed parts add up to 411, so the pane has its full 270 from a window width of 681, gets
    // 189 at 600 and vanishes at 411 or less.
    const double room = windowWidth - kSidebarWidth - kHairline - kMainMinWidth - kHairline;
    return std::clamp(room, 0.0, kPaneWidth);
}

int gridColumns(double width)
{
    // n tiles need 108n - 8, since no gap follows the last one; adding 8 evens that out. A width
    // of 424 holds four columns, 423 only three, and a narrower pane than one tile still gets one.
    return std::max(1, int(std::floor((width + 8) / (100 + 8))));
}

QList<double> crumbWidths(const QList<double> &natural, double room)
{
    QList<double> sorted = natural;
    std::sort(sorted.begin(), sorted.end());
    // The widest share s such that the names narrower than s, kept whole, and the others at s fill
    // the room.
    double left = std::max(0.0, room);
    double share = left;
    // Goes from the narrowest name up, taking each one that fits out of the room and sharing the
    // rest anew. Widths 50, 200, 100 in a room of 240: the share is 80, so 50 stays whole, then
    // 190 / 2 = 95 stops at 100, giving 50, 95, 95.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        share = left / double(sorted.size() - i);
        if (sorted.at(i) > share)
            break;
        left -= sorted.at(i);
        // Stands only if the loop ends here, when every name fits and none may be cut.
        share = std::numeric_limits<double>::infinity();
    }
    QList<double> out;
    for (double w : natural)
        out << std::min(w, share);
    return out;
}

QList<double> tableColumns(double width, const QList<double> &dragged)
{
    struct Column
    {
        double minimum, ideal;
    };
    constexpr Column kColumns[] = { { 200, 320 }, { 110, 150 }, { 60, 80 } };
    constexpr double kKindMinimum = 84;
    constexpr double kRowInsets = 16;
    const double room = width - kRowInsets - kKindMinimum;

    QList<double> out;
    for (const Column &c : kColumns)
        out << c.ideal;
    QList<bool> held { false, false, false };
    // Positive when the three columns are too wide, negative when room is spare. It reads the
    // current widths, so each giveWay sees what the previous one left.
    const auto excess = [&] { return out[0] + out[1] + out[2] - room; };
    // Takes what is missing from the columns named, in proportion to what each can give above
    // its minimum; a column the user dragged gives nothing.
    const auto giveWay = [&](std::initializer_list<int> columns) {
        double slack = 0;
        for (int i : columns)
            slack += held[i] ? 0 : out[i] - kColumns[i].minimum;
        const double missing = excess();
        // Also avoids dividing by zero when the columns are already at their minimums or held.
        if (missing <= 0 || slack <= 0)
            return;
        const double share = std::min(1.0, missing / slack);
        for (int i : columns)
            if (!held[i])
                out[i] -= (out[i] - kColumns[i].minimum) * share;
    };
    // Fitted to the pane: the name gives way first, then the date and the size together.
    giveWay({ 0 });
    // At width 500 the room is 400 and the ideals exceed it by 150. The name drops from 320 to
    // 200, leaving 30 of the 60 that date and size can give, so each gives half its slack: 130 and
    // 70.
    giveWay({ 1, 2 });
    // Then the drags: a dragged column keeps its width, and only the name gives way to it, so
    // that a drag never moves the columns beside it.
    for (int i = 0; i < 3; ++i) {
        // Applied after the fitting, while nothing was held, so the neighbours keep the widths
        // they would have without a drag. At width 600 the fit is 270, 150, 80; dragging the date
        // to 200 then takes 50 from the name, leaving 220.
        if (i < dragged.size() && dragged.at(i) >= 0) {
            out[i] = std::max(kColumns[i].minimum, dragged.at(i));
            held[i] = true;
        }
    }
    giveWay({ 0 });
    // Spare room goes to the kind, so narrowing a column by dragging widens the kind and not the
    // name.
    out << kKindMinimum + std::max(0.0, -excess());
    return out;
}

} // namespace FilesPlaces
