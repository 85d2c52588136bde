#pragma once

#include "FileItem.h"
#include "TextFilterModel.h"

#include <QtQml/qqmlregistration.h>

class FileListModel;

// The entries a Files window shows: the listing's entries, in its order, whose names contain the
// filter text. A change of the filter or of the listing reaches the views as rows removed and
// inserted, never as a reset, so a scrolled view keeps its place.
class FileFilterModel : public TextFilterModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by FilesModel")
public:
    explicit FileFilterModel(FileListModel *listing, QObject *parent = nullptr);

    QList<FileItem> items() const;
    Q_INVOKABLE FileItem at(int row) const;
    // The row of the entry with this path, or -1 (also when the filter hides it).
    Q_INVOKABLE int indexOf(const QString &path) const;

protected:
    bool accepts(int sourceRow, const QString &text) const override;

private:
    FileListModel *m_listing;
};
