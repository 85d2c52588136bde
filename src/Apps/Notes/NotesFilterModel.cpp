/*
 * Keeps a source row when NotesRules::matchesSearch accepts the note's whole text, read through
 * TextRole, for the search text.
 */
#include "NotesFilterModel.h"

#include "KeloNote.h"
#include "NotesStore.h"

NotesFilterModel::NotesFilterModel(QAbstractItemModel *notes, QObject *parent)
    : TextFilterModel(parent)
{
    setSourceModel(notes);
}

bool NotesFilterModel::accepts(int sourceRow, const QString &text) const
{
    return NotesRules::matchesSearch(sourceModel()->index(sourceRow, 0).data(NotesListModel::TextRole).toString(), text);
}
