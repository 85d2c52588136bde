#pragma once

#include "ContextMenu.h"
#include "FileItem.h"
#include "FilesRules.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "FilesModel.h"
#include <QQuickItem>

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

// The sidebar's rows: favourites, then volumes, each with whether it names the folder shown. The
// mount table is read off the GUI thread each time the folder changes (a mount can block).
class FilesSidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, GlyphRole, PathRole, SectionRole, SelectedRole };
    explicit FilesSidebarModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString current() const { return m_current; }
    void setCurrent(const QString &path);
    // Seam: the mount table the volumes come from.
    void setMountSource(std::function<QList<FilesPlaces::Mount>()> source) { m_source = std::move(source); }
    void refresh();

Q_SIGNALS:
    void currentChanged();
    void countChanged();
    void volumesRead();

private:
    void rebuild(const QList<FilesPlaces::Place> &volumes);

    QString m_current;
    QList<FilesPlaces::Place> m_favourites;
    QList<FilesPlaces::Place> m_volumes;
    QList<QPair<FilesPlaces::Place, QString>> m_rows; // place, section
    std::function<QList<FilesPlaces::Mount>()> m_source;
    quint64 m_generation = 0;
};

// What the views ask of the rules.
class FilesViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The window's fixed measures, as the rules lay the window out with them.
    Q_PROPERTY(double sidebarWidth READ sidebarWidth CONSTANT FINAL)
    Q_PROPERTY(double previewWidth READ previewWidth CONSTANT FINAL)
    Q_PROPERTY(double hairline READ hairline CONSTANT FINAL)
public:
    using QObject::QObject;
    double sidebarWidth() const { return FilesPlaces::kSidebarWidth; }
    double previewWidth() const { return FilesPlaces::kPaneWidth; }
    double hairline() const { return FilesPlaces::kHairline; }
    Q_INVOKABLE QVariantList crumbs(const QString &path) const;
    Q_INVOKABLE QString labelText(const QString &text) const { return FilesPlaces::labelText(text); }
    Q_INVOKABLE QString tileName(const QString &name) const { return FilesRules::tileName(name); }
    Q_INVOKABLE double paneWidth(double windowWidth, bool shown) const
    {
        return FilesPlaces::paneWidth(windowWidth, shown);
    }
    Q_INVOKABLE int gridColumns(double width) const { return FilesPlaces::gridColumns(width); }
    // Lists of numbers as QML passes them.
    Q_INVOKABLE QVariantList tableColumns(double width, const QVariantList &dragged) const;
    Q_INVOKABLE QVariantList crumbWidths(const QVariantList &natural, double room) const;
};

// The host-drawn menu of one entry, and what each row does.
class FileContextMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FilesModel *model READ model WRITE setModel NOTIFY modelChanged)
public:
    explicit FileContextMenu(QObject *parent = nullptr);
    FilesModel *model() const { return m_model; }
    void setModel(FilesModel *model);

    // Shows the menu of the entry at a point of the item, without blocking.
    Q_INVOKABLE void popup(const FileItem &item, QQuickItem *at, const QPointF &point);
    // Carries out a row on the entry.
    Q_INVOKABLE void act(const QString &id, const FileItem &item);

Q_SIGNALS:
    void modelChanged();

private:
    FilesModel *m_model = nullptr;
    HostContextMenu m_menu;
    FileItem m_item;
};
