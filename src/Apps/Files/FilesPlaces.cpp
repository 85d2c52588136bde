#include "FilesPlaces.h"

#include "FilesModel.h"
#include "OffThread.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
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
    if (clean == u"/")
        return clean;
    return labelText(clean.mid(clean.lastIndexOf(u'/') + 1));
}

QString labelText(const QString &text)
{
    return FilesRules::labelText(text);
}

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
        u = slash <= 0 ? QStringLiteral("/") : u.left(slash);
    }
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
        { QStringLiteral("Emplacement"), FilesRules::abbreviateHome(labelText(parent), QDir::cleanPath(home)) } };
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
    if (!FilePath::isText(folder))
        return std::nullopt;
    return folder;
}

double paneWidth(double windowWidth, bool shown)
{
    if (!shown)
        return 0;
    const double room = windowWidth - kSidebarWidth - kHairline - kMainMinWidth - kHairline;
    return std::clamp(room, 0.0, kPaneWidth);
}

int gridColumns(double width)
{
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
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        share = left / double(sorted.size() - i);
        if (sorted.at(i) > share)
            break;
        left -= sorted.at(i);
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
    const auto excess = [&] { return out[0] + out[1] + out[2] - room; };
    // Takes what is missing from the columns named, in proportion to what each can give above
    // its minimum; a column the user dragged gives nothing.
    const auto giveWay = [&](std::initializer_list<int> columns) {
        double slack = 0;
        for (int i : columns)
            slack += held[i] ? 0 : out[i] - kColumns[i].minimum;
        const double missing = excess();
        if (missing <= 0 || slack <= 0)
            return;
        const double share = std::min(1.0, missing / slack);
        for (int i : columns)
            if (!held[i])
                out[i] -= (out[i] - kColumns[i].minimum) * share;
    };
    // Fitted to the pane: the name gives way first, then the date and the size together.
    giveWay({ 0 });
    giveWay({ 1, 2 });
    // Then the drags: a dragged column keeps its width, and only the name gives way to it, so
    // that a drag never moves the columns beside it.
    for (int i = 0; i < 3; ++i) {
        if (i < dragged.size() && dragged.at(i) >= 0) {
            out[i] = std::max(kColumns[i].minimum, dragged.at(i));
            held[i] = true;
        }
    }
    giveWay({ 0 });
    out << kKindMinimum + std::max(0.0, -excess());
    return out;
}

} // namespace FilesPlaces

QVariantList FilesViews::tableColumns(double width, const QVariantList &dragged) const
{
    QList<double> widths;
    for (const QVariant &w : dragged)
        widths << (w.canConvert<double>() ? w.toDouble() : -1);
    QVariantList out;
    for (double w : FilesPlaces::tableColumns(width, widths))
        out << w;
    return out;
}

QVariantList FilesViews::crumbWidths(const QVariantList &natural, double room) const
{
    QList<double> widths;
    for (const QVariant &w : natural)
        widths << w.toDouble();
    QVariantList out;
    for (double w : FilesPlaces::crumbWidths(widths, room))
        out << w;
    return out;
}

FilesSidebarModel::FilesSidebarModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_source(&FilesPlaces::hostMounts)
{
    rebuild({});
}

int FilesSidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FilesSidebarModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto &[place, section] = m_rows.at(index.row());
    switch (role) {
    case NameRole: return place.name;
    case GlyphRole: return place.glyph;
    case PathRole: return place.path;
    case SectionRole: return section;
    case SelectedRole: return FilesPlaces::sameFolder(place.path, m_current);
    }
    return {};
}

QHash<int, QByteArray> FilesSidebarModel::roleNames() const
{
    return { { NameRole, "name" }, { GlyphRole, "glyph" }, { PathRole, "path" }, { SectionRole, "section" },
        { SelectedRole, "selected" } };
}

void FilesSidebarModel::setCurrent(const QString &path)
{
    if (m_current != path) {
        m_current = path;
        Q_EMIT currentChanged();
    }
    refresh();
}

void FilesSidebarModel::refresh()
{
    // The user folders are read again too: they may have been set since.
    m_favourites = FilesPlaces::favourites(FilesPlaces::UserFolders::fromHost());
    rebuild(m_volumes);
    const quint64 generation = ++m_generation;
    runOffThread(
        this, [source = m_source] { return FilesPlaces::volumes(source()); },
        [this, generation](QList<FilesPlaces::Place> found) {
            if (generation != m_generation)
                return;
            rebuild(found);
            Q_EMIT volumesRead();
        });
}

void FilesSidebarModel::rebuild(const QList<FilesPlaces::Place> &volumes)
{
    m_volumes = volumes;
    QList<QPair<FilesPlaces::Place, QString>> rows;
    for (const auto &p : m_favourites)
        rows.append({ p, QStringLiteral("Favoris") });
    for (const auto &p : m_volumes)
        rows.append({ p, QStringLiteral("Emplacements") });
    if (rows == m_rows) {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

QVariantList FilesViews::crumbs(const QString &path) const
{
    QVariantList out;
    for (const auto &c : FilesPlaces::crumbs(path, QDir::homePath()))
        out.append(QVariantMap { { "name", c.name }, { "path", c.path } });
    return out;
}

FileContextMenu::FileContextMenu(QObject *parent)
    : QObject(parent)
{
    connect(&m_menu, &HostContextMenu::chosen, this, [this](const QString &id) { act(id, m_item); });
}

void FileContextMenu::setModel(FilesModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void FileContextMenu::popup(const FileItem &item, QQuickItem *at, const QPointF &point)
{
    if (!item.isValid() || !at)
        return;
    m_item = item;
    m_menu.popup(FilesPlaces::menuRows(), at->mapToGlobal(point).toPoint(), at->window());
}

void FileContextMenu::act(const QString &id, const FileItem &item)
{
    if (!m_model || !item.isValid())
        return;
    if (id == u"open") {
        m_model->open(item);
    } else if (id == u"preview") {
        m_model->setSelection(item.path);
        m_model->setShowPreview(true);
    } else if (id == u"rename") {
        m_model->setSelection(item.path);
        m_model->setRenaming(item.path);
    } else if (id == u"reveal") {
        m_model->reveal(item);
    } else if (id == u"copyPath") {
        m_model->copyPath(item);
    } else if (id == u"terminal") {
        m_model->openTerminal(item);
    } else if (id == u"trash") {
        m_model->trash(item);
    }
}
