/*
 * Swaps a note's text and its rows together inside one model reset, then answers views by row
 * index.
 */
#include "NoteLines.h"

void NoteLines::setText(const QString &text)
{
    // Before the first cut m_rows is 0, so even an unchanged empty text gets through.
    if (text == m_text && m_rows > 0)
        return;
    beginResetModel();
    m_text = text;
    m_rows = cut(m_text);
    endResetModel();
    Q_EMIT textChanged();
}

int NoteLines::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant NoteLines::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    return rowData(index.row(), role);
}
