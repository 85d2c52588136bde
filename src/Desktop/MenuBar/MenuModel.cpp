/*
 * Keeps a flat list of menu rows and serves it to QML through the usual list-model calls. The rows
 * come from MenuCatalog::entries(), fed with a snapshot of the window state and an actions object.
 * Changes of the menu id, of the edit window or in the window sources all end in rebuild(), which
 * replaces the whole list. A chosen row leaves by another path: its action is copied out, the menu
 * is closed, and the action runs from the event loop with the hub as its context.
 */
#include "MenuModel.h"

#include "KeloSystem.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QTimer>

MenuModel::MenuModel(QObject *parent)
    : MenuModel(KeloSystem::shared(), WindowManager::shared(), nullptr, parent)
{ }

// Holds references to the hub and the window manager, so both must outlive the model. Nothing is
// built here: the list stays empty until an id or edit window is set or a source signals.
MenuModel::MenuModel(KeloSystem &system, WindowManager &windows, std::shared_ptr<MenuActions> actions, QObject *parent)
    : QAbstractListModel(parent)
    , m_system(system)
    , m_windows(windows)
    , m_actions(std::move(actions))
{
    connectSources();
}

void MenuModel::connectSources()
{
    WindowList *list = m_windows.windows();
    connect(list, &QAbstractItemModel::rowsInserted, this, &MenuModel::rebuild);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &MenuModel::rebuild);
    connect(list, &QAbstractItemModel::dataChanged, this, &MenuModel::rebuild);
    connect(list, &QAbstractItemModel::modelReset, this, &MenuModel::rebuild);
    connect(&m_windows, &WindowManager::focusedIDChanged, this, &MenuModel::rebuild);
}

// Without injected actions, each call makes a new object bound to the edit window of that moment.
// That is why setEditWindow() has to rebuild: rows built earlier carry the earlier window.
std::shared_ptr<MenuActions> MenuModel::actions() const
{
    if (m_actions)
        return m_actions;
    return std::make_shared<DesktopMenuActions>(m_system, m_windows, m_editWindow.data());
}

void MenuModel::setMenuId(const QString &id)
{
    if (id == m_menuId)
        return;
    m_menuId = id;
    Q_EMIT menuIdChanged();
    // Runs after the signal, so a handler of menuIdChanged still sees the old rows.
    rebuild();
}

void MenuModel::setEditWindow(QQuickWindow *window)
{
    if (window == m_editWindow)
        return;
    m_editWindow = window;
    Q_EMIT editWindowChanged();
    rebuild();
}

void MenuModel::rebuild()
{
    QList<MenuEntry> rows = MenuCatalog::entries(m_menuId, MenuContext::capture(m_windows, actions()));
    if (rows.size() == m_rows.size()) {
        // Same rows, new states: change them in place, so the panel keeps its delegates and its hover.
        m_rows = std::move(rows);
        // With no rows the last index would be row -1, so nothing is signalled; with 5 rows the
        // range is 0 to 4.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

int MenuModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MenuModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid index, one of another model and a row past the end, so the at() below
    // stays in range.
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    const MenuEntry &e = m_rows.at(index.row());
    switch (role) {
    case TitleRole: return e.title;
    case SymbolRole: return e.symbol;
    case ShortcutRole: return e.shortcut;
    case CheckedRole: return e.checked;
    case EnabledRole: return e.enabled;
    case DestructiveRole: return e.destructive;
    case IsSeparatorRole: return e.isSeparator;
    default: return {};
    }
}

QHash<int, QByteArray> MenuModel::roleNames() const
{
    // A QML Item already has a property called enabled, so that role goes by isEnabled in
    // delegates.
    return {
        { TitleRole, "title" },
        { SymbolRole, "symbol" },
        { ShortcutRole, "shortcut" },
        { CheckedRole, "checked" },
        { EnabledRole, "isEnabled" },
        { DestructiveRole, "destructive" },
        { IsSeparatorRole, "isSeparator" },
    };
}

bool MenuModel::isChoosable(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const MenuEntry &e = m_rows.at(row);
    return e.enabled && !e.isSeparator;
}

void MenuModel::choose(int row)
{
    // m_chosen is not set back, so a refused row leaves the choice open while an accepted one ends
    // it.
    if (m_chosen || !isChoosable(row))
        return;
    m_chosen = true;
    // Copied before the dismissal: closing the menu may rebuild or drop these rows.
    std::function<void()> action = m_rows.at(row).action;
    m_system.setOpenMenuAnimated(QString(), Transaction::easeOut(0.12));
    // The hub outlives every panel, so the action still runs when this panel is gone.
    QTimer::singleShot(0, &m_system, std::move(action));
}
