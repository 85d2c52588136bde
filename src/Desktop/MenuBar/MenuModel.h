#pragma once

#include "MenuCatalog.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <memory>

class KeloSystem;
class WindowManager;

// The rows of one open menu for the drop-down panel. While a menu id is set, the rows are built
// afresh whenever the window list or the focus changes, so enabled and marked states follow at once.
// choose() dismisses the menu first and runs the row's action on the next turn of the event loop.
class MenuModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString menuId READ menuId WRITE setMenuId NOTIFY menuIdChanged)
    // Where the edit rows send their commands: the item with keyboard focus in this window.
    Q_PROPERTY(QQuickWindow *editWindow READ editWindow WRITE setEditWindow NOTIFY editWindowChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SymbolRole,
        ShortcutRole,
        CheckedRole,
        EnabledRole,
        DestructiveRole,
        IsSeparatorRole,
    };
    Q_ENUM(Role)

    // On the shared state hub and window model, with the program's own operations.
    explicit MenuModel(QObject *parent = nullptr);
    // On the given ones; actions null means the program's own operations on them.
    MenuModel(
        KeloSystem &system, WindowManager &windows, std::shared_ptr<MenuActions> actions, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString menuId() const { return m_menuId; }
    void setMenuId(const QString &id);
    QQuickWindow *editWindow() const { return m_editWindow; }
    void setEditWindow(QQuickWindow *window);
    int count() const { return int(m_rows.size()); }
    const QList<MenuEntry> &rows() const { return m_rows; }

    // Whether the row can be chosen: an enabled row that is not a separator.
    Q_INVOKABLE bool isChoosable(int row) const;
    // Dismisses the menu (ease-out of 0.12 s) and runs the row's action on the next turn. One choice
    // per model: the panel that made it is leaving, and a second click must not act again.
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void menuIdChanged();
    void editWindowChanged();
    void countChanged();

private:
    void connectSources();
    void rebuild();
    std::shared_ptr<MenuActions> actions() const;

    KeloSystem &m_system;
    WindowManager &m_windows;
    std::shared_ptr<MenuActions> m_actions;
    QPointer<QQuickWindow> m_editWindow;
    QString m_menuId;
    QList<MenuEntry> m_rows;
    bool m_chosen = false;
};
