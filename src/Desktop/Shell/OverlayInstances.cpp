/*
 * Keeps a list of rows in step with the shown and key inputs. Their setters queue one reconcile,
 * which retires or clears the rows there and appends a new one when shown; the view later gives a
 * leaving row's serial to release, which removes it.
 */
#include "OverlayInstances.h"

OverlayInstances::OverlayInstances(QObject *parent)
    : QAbstractListModel(parent)
{ }

void OverlayInstances::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    schedule();
}

void OverlayInstances::setKey(const QVariant &key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT keyChanged();
    schedule();
}

// Schedules nothing: the flag is read when the next instance is made, and the rows already there
// stay.
void OverlayInstances::setSingle(bool single)
{
    if (m_single == single)
        return;
    m_single = single;
    Q_EMIT singleChanged();
}

void OverlayInstances::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &OverlayInstances::reconcile, Qt::QueuedConnection);
}

void OverlayInstances::reconcile()
{
    // Cleared before the rows change, so an input set by a handler of the signals below queues
    // another pass.
    m_scheduled = false;
    // Only the newest row can be live: every older one is leaving.
    const bool hasLive = !m_rows.isEmpty() && !m_rows.last().leaving;
    // An overlay turned off and on again within one turn, with the same key, keeps its instance.
    if (hasLive && m_shown && m_rows.last().key == m_key)
        return;
    // Hiding a single overlay takes the other branch, so its row can still play its exit.
    if (m_shown && m_single && !m_rows.isEmpty()) {
        // The new instance takes the place of every other at once.
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    } else if (hasLive) {
        const int last = int(m_rows.size()) - 1;
        m_rows[last].leaving = true;
        Q_EMIT dataChanged(index(last), index(last), { LeavingRole });
    }
    if (m_shown) {
        const int row = int(m_rows.size());
        beginInsertRows({}, row, row);
        // Opening with key A gives serial 1; switching to B marks that row leaving and adds serial
        // 2. A serial is not reused and still names its row after earlier removals have shifted
        // the positions.
        m_rows.append(Row { m_nextSerial++, m_key, false });
        endInsertRows();
        Q_EMIT countChanged();
    }
}

void OverlayInstances::release(int serial)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).serial != serial)
            continue;
        if (!m_rows.at(i).leaving)
            return;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
        Q_EMIT countChanged();
        return;
    }
}

int OverlayInstances::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OverlayInstances::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case SerialRole: return row.serial;
    case KeyRole: return row.key;
    case LeavingRole: return row.leaving;
    default: return {};
    }
}

QHash<int, QByteArray> OverlayInstances::roleNames() const
{
    return { { SerialRole, "serial" }, { KeyRole, "key" }, { LeavingRole, "leaving" } };
}
