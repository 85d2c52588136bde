/*
 * Keeps the transcript lines in a list and reports each change to the views with the matching
 * model signal. Outside a batch an appended line is announced at once; inside one it is stored
 * while rowCount() still gives the old length, and the waiting rows are announced together when
 * the outermost batch ends. Removing or clearing lines announces waiting rows first, so that views
 * and list agree before rows go.
 */
#include "TranscriptModel.h"

TranscriptModel::TranscriptModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int TranscriptModel::rowCount(const QModelIndex &parent) const
{
    // Rows of a running batch are not there for the view until they are announced.
    return parent.isValid() ? 0 : (m_unannounced >= 0 ? m_unannounced : count());
}

QVariant TranscriptModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Line &l = m_lines[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case TextRole: return l.text;
    case KindRole: return int(l.kind);
    case LineIdRole: return l.id;
    default: return {};
    }
}

QHash<int, QByteArray> TranscriptModel::roleNames() const
{
    return { { TextRole, "text" }, { KindRole, "kind" }, { LineIdRole, "lineId" } };
}

void TranscriptModel::append(const QString &text, TerminalText::Kind kind)
{
    // With 100 rows and three appends in a batch, the first append sets m_unannounced to 100, and
    // rowCount() gives 100 until the flush announces rows 100 to 102.
    if (m_batchDepth > 0) {
        if (m_unannounced < 0)
            m_unannounced = count();
        m_lines.append({ m_nextId++, text, kind });
        return;
    }
    const int row = count();
    beginInsertRows({}, row, row);
    m_lines.append({ m_nextId++, text, kind });
    endInsertRows();
    Q_EMIT countChanged();
}

void TranscriptModel::setText(int i, const QString &text)
{
    if (m_lines[i].text == text)
        return;
    m_lines[i].text = text;
    if (m_unannounced >= 0 && i >= m_unannounced)
        return; // announced with its insertion
    const QModelIndex at = index(i);
    Q_EMIT dataChanged(at, at, { TextRole, Qt::DisplayRole });
}

void TranscriptModel::removeFirst(int n)
{
    // The removal counts rows the views must already know. A running batch stays open: its next
    // append marks a new first waiting row.
    flushBatch();
    n = std::min(n, count());
    if (n <= 0)
        return;
    beginRemoveRows({}, 0, n - 1);
    m_lines.remove(0, n);
    endRemoveRows();
    Q_EMIT countChanged();
}

void TranscriptModel::clear()
{
    flushBatch();
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void TranscriptModel::beginBatch()
{
    ++m_batchDepth;
}

void TranscriptModel::endBatch()
{
    if (--m_batchDepth == 0)
        flushBatch();
}

void TranscriptModel::flushBatch()
{
    if (m_unannounced < 0)
        return;
    const int first = m_unannounced;
    // rowCount() must still give the announced rows while the insertion begins.
    beginInsertRows({}, first, count() - 1);
    m_unannounced = -1;
    endInsertRows();
    Q_EMIT countChanged();
}
