/*
 * Keeps a folder's entries as rows and answers the views' roles from them, some read straight from
 * the entry and others worked out on request. A path-to-row hash goes with the rows: both ways of
 * replacing the list rebuild it before countChanged is sent, and path lookups and mark updates
 * rely on it. The selected and renamed entries are held as paths, not rows, so they outlast a new
 * listing.
 */
#include "FileListModel.h"

#include "FilesRules.h"

FileListModel::FileListModel(QObject *parent)
    : KeyedListModel(parent)
{ }

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

// The folder test comes first, so a directory called "photo.png" still reads "folder" and
// previewKind is not asked about it.
static QString iconKind(const FileItem &f)
{
    if (f.isFolder())
        return QStringLiteral("folder");
    switch (FilesRules::previewKind(f)) {
    case FilesRules::PreviewKind::Image: return QStringLiteral("image");
    case FilesRules::PreviewKind::Media: return QStringLiteral("media");
    case FilesRules::PreviewKind::Text: return QStringLiteral("text");
    case FilesRules::PreviewKind::Icon: break;
    }
    return QStringLiteral("file");
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, another model's index or a row past the end, because at() below
    // needs a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const FileItem &f = m_items.at(index.row());
    switch (role) {
    case PathRole: return f.path;
    case UrlRole: return f.url();
    case Qt::DisplayRole:
    case NameRole: return f.name;
    case IsDirRole: return f.isDir;
    case IsFolderRole: return f.isFolder();
    case SizeRole: return f.size;
    case ModifiedRole: return f.modified;
    case TypeNameRole: return f.typeName;
    case IconKindRole: return iconKind(f);
    case SizeTextRole: return f.isFolder() ? QStringLiteral("—") : FilesRules::sizeText(f.size);
    case ModifiedTextRole: return FilesRules::dateText(f.modified);
    // Compared on each request, so the mark follows the path to whichever row it lands on.
    case SelectedRole: return f.path == m_selection;
    case RenamingRole: return f.path == m_renaming;
    case ItemRole: return QVariant::fromValue(f);
    case IconNameRole: return f.iconName;
    }
    return {};
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    return { { PathRole, "path" }, { UrlRole, "url" }, { NameRole, "name" }, { IsDirRole, "isDir" },
        { IsFolderRole, "isFolder" }, { SizeRole, "size" },
        { ModifiedRole, "modified" }, { TypeNameRole, "typeName" }, { IconKindRole, "iconKind" },
        { SizeTextRole, "sizeText" }, { ModifiedTextRole, "modifiedText" }, { SelectedRole, "selected" },
        { RenamingRole, "renaming" }, { ItemRole, "item" }, { IconNameRole, "iconName" } };
}

void FileListModel::setItems(const QList<FileItem> &items)
{
    // The comparison covers every field of every entry in order, so an unchanged folder sends no
    // signal at all.
    if (items == m_items)
        return;
    const qsizetype before = m_items.size();
    // The path hash is stale while rows move; nothing reads it until the rows are in place.
    replaceRows(m_items, items, [](const FileItem &f) { return f.path; });
    indexRows();
    if (m_items.size() != before)
        Q_EMIT countChanged();
}

void FileListModel::resetItems(QList<FileItem> items)
{
    // Compared before the move below, which takes the contents out of items.
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = std::move(items);
    // Done inside the reset: views read again as soon as it ends and may then call indexOf().
    indexRows();
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void FileListModel::indexRows()
{
    m_rows.clear();
    m_rows.reserve(m_items.size());
    for (int i = 0; i < m_items.size(); ++i)
        m_rows.insert(m_items.at(i).path, i);
}

void FileListModel::setMarks(const QString &selection, const QString &renaming)
{
    // The new marks are stored before any signal goes out, since a view may answer dataChanged by
    // calling data() at once, which compares against these members.
    const QString oldSelection = std::exchange(m_selection, selection);
    const QString oldRenaming = std::exchange(m_renaming, renaming);
    // Only the rows whose mark changed are redrawn.
    if (oldSelection != selection) {
        markChanged(oldSelection, SelectedRole);
        markChanged(selection, SelectedRole);
    }
    if (oldRenaming != renaming) {
        markChanged(oldRenaming, RenamingRole);
        markChanged(renaming, RenamingRole);
    }
}

void FileListModel::markChanged(const QString &path, int role)
{
    // A mark may name a path that has no row, such as a new folder not listed yet. Nothing is
    // signalled then, and data() reports the mark once the row arrives.
    const int row = indexOf(path);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), { role });
}

FileItem FileListModel::at(int row) const
{
    // A row out of range gives a default item, whose isValid() is false.
    return row >= 0 && row < m_items.size() ? m_items.at(row) : FileItem {};
}
