/*
 * Builds the rows of a sectioned list, favourites first and volumes after, and tells the view when
 * they change. A refresh works in two passes: the first shows fresh favourites with the volumes
 * last known, the second puts in the volumes once the mounts have been read off the thread. Both
 * passes go through rebuild, which resets the model only when the rows differ.
 */
#include "FilesSidebarModel.h"

#include "OffThread.h"

FilesSidebarModel::FilesSidebarModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_source(&FilesPlaces::hostMounts)
{
    // Both lists are still empty, so the model starts with no rows; favourites and volumes come
    // with the first refresh.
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
    // Runs even when the path is unchanged, so setting the same folder again rereads the places.
    refresh();
}

void FilesSidebarModel::refresh()
{
    // The user folders are read again too: they may have been set since.
    m_favourites = FilesPlaces::favourites(FilesPlaces::UserFolders::fromHost());
    rebuild(m_volumes);
    // Of two overlapping reads, only the one holding the latest number may publish, even if the
    // older ends last.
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
    // Selection is worked out from m_current and not stored in the rows, so equal rows can still
    // need a repaint; without a reset the view keeps its delegates.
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
