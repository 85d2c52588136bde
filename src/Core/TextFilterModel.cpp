/*
 * Hides the source rows that the subclass's accepts() rejects for the current text and announces
 * real changes of the row count.
 */
#include "TextFilterModel.h"

TextFilterModel::TextFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    const auto recount = [this] {
        // A reset or new layout can leave the count as it was; then nothing is emitted.
        if (rowCount() == m_count)
            return;
        m_count = rowCount();
        Q_EMIT countChanged();
    };
    connect(this, &QAbstractItemModel::rowsInserted, this, recount);
    connect(this, &QAbstractItemModel::rowsRemoved, this, recount);
    connect(this, &QAbstractItemModel::modelReset, this, recount);
    connect(this, &QAbstractItemModel::layoutChanged, this, recount);
}

void TextFilterModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // Refilters with m_text, so the new text must be stored first.
    invalidateFilter();
    Q_EMIT textChanged();
}

bool TextFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_text.isEmpty() || accepts(sourceRow, m_text);
}
