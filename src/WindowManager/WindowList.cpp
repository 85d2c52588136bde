/*
 * Presents the manager's windows to views as a flat list, reading the manager's own storage on
 * each request instead of keeping a copy. Code that changes that storage must therefore announce
 * it here: the begin and end calls go around an insertion or removal, and rowChanged follows a
 * change to an existing window.
 */
#include "WindowList.h"

#include "WindowManager.h"

WindowList::WindowList(WindowManager &manager)
    : QAbstractListModel(&manager)
    , m_manager(manager)
{ }

int WindowList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_manager.m_windows.size());
}

QVariant WindowList::data(const QModelIndex &index, int role) const
{
    // Refuses foreign, nested and out-of-range indexes, which keeps the at() below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WinState &w = m_manager.m_windows.at(index.row());
    switch (role) {
    case IdRole: return w.idText();
    case KindRole: return QVariant::fromValue(w.kind);
    case FrameRole: return w.frame;
    case ZRole: return w.z;
    case IsMinimizedRole: return w.isMinimized;
    case TilingRole: return QVariant::fromValue(w.tiling);
    case HasRestoreFrameRole: return w.hasRestoreFrame();
    case RestoreFrameRole: return w.restoreFrameOrNull();
    case HasPayloadRole: return w.hasPayload();
    case PayloadRole: return w.payloadOrEmpty();
    case TitleRole: return KeloAppKind::title(w.kind);
    // Focus is held by the manager, not in the window's value, so moving it affects this role in
    // two rows while their WinState stays equal.
    case IsFocusedRole: return m_manager.m_focusedID == w.id;
    case WinStateRole: return QVariant::fromValue(w);
    default: return {};
    }
}

QHash<int, QByteArray> WindowList::roleNames() const
{
    return {
        { IdRole, "id" },
        { KindRole, "kind" },
        { FrameRole, "frame" },
        { ZRole, "z" },
        { IsMinimizedRole, "isMinimized" },
        { TilingRole, "tiling" },
        { HasRestoreFrameRole, "hasRestoreFrame" },
        { RestoreFrameRole, "restoreFrame" },
        { HasPayloadRole, "hasPayload" },
        { PayloadRole, "payload" },
        { TitleRole, "title" },
        { IsFocusedRole, "isFocused" },
        { WinStateRole, "winState" },
    };
}

// Call before the list grows, with its current size as the row.
void WindowList::beginAppend(int row)
{
    beginInsertRows({}, row, row);
}

void WindowList::endAppend()
{
    endInsertRows();
    Q_EMIT countChanged();
}

void WindowList::beginRemove(int first, int last)
{
    beginRemoveRows({}, first, last);
}

void WindowList::endRemove()
{
    endRemoveRows();
    Q_EMIT countChanged();
}

// An empty role list means all roles; otherwise name each one affected, such as both FrameRole and
// WinStateRole after a move.
void WindowList::rowChanged(int row, const QList<int> &roles)
{
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, roles);
}
