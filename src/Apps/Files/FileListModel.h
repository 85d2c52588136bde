#pragma once

#include "FileItem.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The entries a Files window shows (the model's listing after its filter), with the texts the grid
// and the table draw.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by FilesModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        UrlRole,
        NameRole,
        IsDirRole,
        IsPackageRole,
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
    void setItems(QList<FileItem> items);
    void setMarks(const QString &selection, const QString &renaming);
    Q_INVOKABLE FileItem at(int row) const;
    // The row of the entry with this path, or -1.
    Q_INVOKABLE int indexOf(const QString &path) const { return m_rows.value(path, -1); }

Q_SIGNALS:
    void countChanged();

private:
    QList<FileItem> m_items;
    QHash<QString, int> m_rows; // by path
    QString m_selection;
    QString m_renaming;
};
