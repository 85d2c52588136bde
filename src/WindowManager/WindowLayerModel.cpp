/*
 * Mirrors a source model's rows under their window ids and adds a closing role. An open row
 * forwards reads to the source through a persistent index; a closed row answers from a snapshot of
 * its last values. setSource connects the source's signals: insertions append, removals mark rows
 * as closing, and a reset takes snapshots beforehand and reconciles afterwards. A closing row ends
 * with releaseClosed, or becomes live again if its id returns.
 */
#include "WindowLayerModel.h"

#include <QSet>

WindowLayerModel::WindowLayerModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int WindowLayerModel::idRole() const
{
    return m_source ? m_source->roleNames().key("id", -1) : -1;
}

int WindowLayerModel::closingRole() const
{
    // One above the source's highest role, so it cannot collide: if the highest is 270, closing is
    // 271. The number depends on the source and must not be kept across a change of source.
    int top = Qt::UserRole;
    if (m_source) {
        const auto names = m_source->roleNames();
        for (auto it = names.begin(); it != names.end(); ++it)
            top = std::max(top, it.key());
    }
    return top + 1;
}

QHash<int, QByteArray> WindowLayerModel::roleNames() const
{
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : QHash<int, QByteArray> {};
    names.insert(closingRole(), "closing");
    return names;
}

int WindowLayerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WindowLayerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    if (role == closingRole())
        return !row.live.isValid();
    // The snapshot uses the source's role numbers, so the same role works on both paths; a role it
    // lacks gives an invalid QVariant.
    if (row.live.isValid() && m_source)
        return m_source->data(row.live, role);
    return row.snapshot.value(role);
}

int WindowLayerModel::rowOf(const QString &id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    return -1;
}

// Needs a source and an index that is still valid, so it has to run before the source drops the
// row.
QHash<int, QVariant> WindowLayerModel::snapshotOf(const QModelIndex &i) const
{
    QHash<int, QVariant> s;
    const auto names = m_source->roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        s.insert(it.key(), m_source->data(i, it.key()));
    return s;
}

void WindowLayerModel::markClosing(int row)
{
    Row &r = m_rows[row];
    // The row is already closing with its last values kept; a second call must not replace them.
    if (!r.live.isValid() && !r.snapshot.isEmpty())
        return;
    // The values are copied before the index is cleared, because afterwards nothing leads back to
    // the source row.
    if (r.live.isValid())
        r.snapshot = snapshotOf(r.live);
    r.live = QPersistentModelIndex();
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, { closingRole() });
}

// New rows go to the end whatever their place in the source, so existing rows never shift. An
// empty source gives the range 0 to -1, and the loop does not run.
void WindowLayerModel::appendSourceRows(int first, int last)
{
    const int role = idRole();
    for (int s = first; s <= last; ++s) {
        const QModelIndex si = m_source->index(s, 0);
        const QString id = si.data(role).toString();
        const int existing = rowOf(id);
        if (existing >= 0) {
            // The same window came back while its old view was still leaving: it lives on.
            m_rows[existing].live = QPersistentModelIndex(si);
            m_rows[existing].snapshot.clear();
            // No role list means every role: closing turns false and the values switch from
            // snapshot to live.
            const QModelIndex i = index(existing);
            Q_EMIT dataChanged(i, i);
            continue;
        }
        const int row = int(m_rows.size());
        beginInsertRows({}, row, row);
        m_rows.append(Row { id, QPersistentModelIndex(si), {} });
        endInsertRows();
    }
}

void WindowLayerModel::reconcile()
{
    // After a reset, every id still present keeps its row; the others are leaving; new ones append.
    const int role = idRole();
    // Ids are taken out as their rows are matched, so what remains after the first loop is new.
    // With rows A, B, C and a source now holding C, D, A, the result is A, B, C, D, with B
    // closing.
    QHash<QString, QModelIndex> present;
    for (int s = 0; s < m_source->rowCount(); ++s) {
        const QModelIndex si = m_source->index(s, 0);
        present.insert(si.data(role).toString(), si);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        if (present.contains(r.id)) {
            r.live = QPersistentModelIndex(present.take(r.id));
            r.snapshot.clear();
            const QModelIndex mi = index(i);
            Q_EMIT dataChanged(mi, mi);
        } else if (!r.snapshot.isEmpty() || r.live.isValid()) {
            // The reset already dropped the source row; keep what the view last showed.
            r.live = QPersistentModelIndex();
            const QModelIndex mi = index(i);
            Q_EMIT dataChanged(mi, mi, { closingRole() });
        }
    }
    // Walks the source rather than the hash, whose order is arbitrary, so new rows keep the
    // source's order.
    for (int s = 0; s < m_source->rowCount(); ++s) {
        const QModelIndex si = m_source->index(s, 0);
        if (present.contains(si.data(role).toString()))
            appendSourceRows(s, s);
    }
}

void WindowLayerModel::setSource(QAbstractItemModel *source)
{
    if (source == m_source)
        return;
    // Without this, a former source still alive would go on changing rows that now belong to the
    // new one.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    // The source is switched inside the reset so that views fetch the role names again with the
    // new rows. Closing rows are dropped too, without waiting for their views.
    beginResetModel();
    m_rows.clear();
    m_source = source;
    endResetModel();
    if (m_source) {
        auto *src = m_source.data();
        m_connections << connect(
            src, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &p, int first, int last) {
                if (!p.isValid())
                    appendSourceRows(first, last);
            });
        m_connections << connect(
            src, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &p, int first, int last) {
                if (p.isValid())
                    return;
                // The rows still exist at this signal, so their ids and last values can be read.
                for (int s = first; s <= last; ++s) {
                    const int row = rowOf(m_source->index(s, 0).data(idRole()).toString());
                    if (row >= 0)
                        markClosing(row);
                }
            });
        m_connections << connect(src, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                for (int s = tl.row(); s <= br.row(); ++s) {
                    const QModelIndex si = m_source->index(s, 0);
                    for (int i = 0; i < m_rows.size(); ++i) {
                        // A closed row's index is invalid and matches no source row, so later
                        // changes cannot reach it. The roles pass through unchanged because both
                        // models number them alike.
                        if (m_rows[i].live == si) {
                            const QModelIndex mi = index(i);
                            Q_EMIT dataChanged(mi, mi, roles);
                        }
                    }
                }
            });
        // Before a reset, remember what each view shows, so that a window that is gone after it can
        // still leave with its last frame.
        m_connections << connect(src, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            // Rows already closing are skipped and keep their earlier snapshot. The reset
            // invalidates the persistent indexes, so this is the last chance to read the others.
            for (Row &r : m_rows)
                if (r.live.isValid())
                    r.snapshot = snapshotOf(r.live);
        });
        m_connections << connect(src, &QAbstractItemModel::modelReset, this, [this] { reconcile(); });
        // Moves and layout changes keep the persistent indexes right; nothing to do.
        appendSourceRows(0, m_source->rowCount() - 1);
    }
    Q_EMIT sourceChanged();
    Q_EMIT countChanged();
}

void WindowLayerModel::releaseClosed(const QString &id)
{
    const int row = rowOf(id);
    // If the window came back during its exit, its index is valid again, and a late call from the
    // old exit leaves the row alone.
    if (row < 0 || m_rows[row].live.isValid())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}
