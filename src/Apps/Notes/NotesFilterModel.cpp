#include "NotesFilterModel.h"

#include "KeloNote.h"
#include "NotesStore.h"

NotesFilterModel::NotesFilterModel(QAbstractItemModel *notes, QObject *parent)
    : TextFilterModel(parent)
{
    setSourceModel(notes);
}

void NotesFilterModel::setSearch(const QString &text)
{
    if (setText(text))
        Q_EMIT searchChanged();
}

bool NotesFilterModel::accepts(int sourceRow, const QString &text) const
{
    return NotesRules::matchesSearch(sourceModel()->index(sourceRow, 0).data(NotesListModel::TextRole).toString(), text);
}
