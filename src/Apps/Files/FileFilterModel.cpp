/*
 * Narrows a file listing to the names that match the filter text, and translates between filtered
 * rows and listing rows. Row numbers given to or returned by its public methods are filtered ones.
 */
#include "FileFilterModel.h"

#include "FileListModel.h"
#include "FilesRules.h"

FileFilterModel::FileFilterModel(FileListModel *listing, QObject *parent)
    : TextFilterModel(parent)
    , m_listing(listing)
{
    setSourceModel(listing);
}

bool FileFilterModel::accepts(int sourceRow, const QString &text) const
{
    return FilesRules::matchesFilter(m_listing->items().at(sourceRow).name, text);
}

QList<FileItem> FileFilterModel::items() const
{
    QList<FileItem> out;
    out.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        out.append(at(row));
    return out;
}

FileItem FileFilterModel::at(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // The filtered row is mapped back first, since hidden entries shift the numbering.
    return m_listing->items().at(mapToSource(index(row, 0)).row());
}

int FileFilterModel::indexOf(const QString &path) const
{
    const int row = m_listing->indexOf(path);
    // An entry the filter hides maps to an invalid index, whose row is -1, the same answer as for
    // an unknown path.
    return row < 0 ? -1 : mapFromSource(m_listing->index(row)).row();
}
