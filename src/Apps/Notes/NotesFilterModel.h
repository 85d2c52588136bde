#pragma once

#include "TextFilterModel.h"

#include <QtQml/qqmlregistration.h>

// The notes a Notes window lists: the store's notes, in their order, that the search text finds.
// A new search removes and inserts rows, never resets the list, so the sidebar keeps its place.
class NotesFilterModel : public TextFilterModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by NotesStore")
public:
    explicit NotesFilterModel(QAbstractItemModel *notes, QObject *parent = nullptr);

protected:
    bool accepts(int sourceRow, const QString &text) const override;
};
