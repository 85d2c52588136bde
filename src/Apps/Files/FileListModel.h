#pragma once

#include "FileItem.h"

#include "KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

// The listing of the folder a Files window shows, every entry, with the texts the grid and the
// table draw. A new listing of the same folder changes rows by path (so views keep their place and
// their tiles); a listing of another folder is a new list.
class FileListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by FilesModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        UrlRole,
        NameRole,
        IsDirRole,
        IsFolderRole,
        SizeRole,
        ModifiedRole,
        TypeNameRole,
        IconKindRole,
        SizeTextRole,
        ModifiedTextRole,
        SelectedRole,
        RenamingRole,
        ItemRole,
        IconNameRole,
    };

    explicit FileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<FileItem> &items() const { return m_items; }
    // The folder listed again: rows change by path, never a reset.
    void setItems(const QList<FileItem> &items);
    // Another folder's listing: a new list.
    void resetItems(QList<FileItem> items);
    void setMarks(const QString &selection, const QString &renaming);
    Q_INVOKABLE FileItem at(int row) const;
    // The row of the entry with this path, or -1.
    Q_INVOKABLE int indexOf(const QString &path) const { return m_rows.value(path, -1); }

Q_SIGNALS:
    void countChanged();

private:
    void indexRows();
    void markChanged(const QString &path, int role);

    QList<FileItem> m_items;
    QHash<QString, int> m_rows; // by path
    QString m_selection;
    QString m_renaming;
};
