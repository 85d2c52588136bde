#pragma once

#include "ContextMenu.h"
#include "DockItem.h"
#include "DockRules.h"

#include "KeyedListModel.h"
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class AppCatalog;
class KeloSystem;
class WindowManager;

// The dock's items as rows, kept by id: a change of the settings, the catalogue or the window list
// inserts, removes or moves rows, and changes the others in place, never resets them, so that each
// icon's view lives on and slides to its new place. Also the clicks, the bounce and the menus.
class DockModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString bouncingID READ bouncingID NOTIFY bouncingIDChanged FINAL)
    // The base icon size the row is laid out with (the setting, or less when the row must fit).
    Q_PROPERTY(double baseSize READ baseSize NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(double spacing READ spacing CONSTANT FINAL)
    Q_PROPERTY(double separatorWidth READ separatorWidth CONSTANT FINAL)
    Q_PROPERTY(double hPad READ hPad CONSTANT FINAL)
    // How long the reorder spring takes to settle, so that the view knows when a reorder is over.
    Q_PROPERTY(int reorderSettleMs READ reorderSettleMs CONSTANT FINAL)
    // The spring that slides the icons when items come, go or move, as (response, damping).
    Q_PROPERTY(double reorderResponse READ reorderResponse CONSTANT FINAL)
    Q_PROPERTY(double reorderDamping READ reorderDamping CONSTANT FINAL)
public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        KindRole,
        LabelRole,
        IsSeparatorRole,
        RunningRole,
        DesktopIdRole,
        SymbolRole,
        ColorsRole,
        BaseCenterRole,
        SlotWidthRole,
    };

    // On the shared state hub, window manager and catalogue.
    explicit DockModel(QObject *parent = nullptr);
    DockModel(KeloSystem &system, WindowManager &windows, AppCatalog &catalog, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<DockItem> items() const;
    QString bouncingID() const { return m_bouncingID; }
    double baseSize() const { return m_base; }
    double contentWidth() const { return m_contentWidth; }
    int count() const { return int(m_rows.size()); }
    double spacing() const { return DockRules::spacing; }
    double separatorWidth() const { return DockRules::separatorWidth; }
    double hPad() const { return DockRules::hPad; }
    int reorderSettleMs() const;
    double reorderResponse() const { return DockRules::reorderResponse; }
    double reorderDamping() const { return DockRules::reorderDamping; }

    // The click on the item with this id; nothing while the desktop is locked.
    Q_INVOKABLE void activate(const QString &id);
    // The icon's scale at a slot centre; influence fades the pointer's effect in and out.
    Q_INVOKABLE double scaleAt(double mouseX, double influence, double center) const;
    // The hover label's left edge, in desktop coordinates, for an icon centred at iconCenter.
    Q_INVOKABLE double labelLeft(double iconCenter, double labelWidth) const;
    // The widest a label may be before it is elided.
    Q_INVOKABLE double labelMaxWidth() const;
    // Whether a mouse button is held: a window drag under a still pointer makes the desktop's
    // window send the items beneath hovers of its own, which say no button is held.
    Q_INVOKABLE bool buttonHeld() const;
    // Opens the item's context menu at a point of over's scene, without blocking.
    Q_INVOKABLE void popupMenu(const QString &id, QQuickItem *over, const QPointF &scenePosition);
    // Runs a row of the menu opened last, on the item it was opened on.
    void chooseMenuRow(const QString &rowID);

Q_SIGNALS:
    void bouncingIDChanged();
    void layoutChanged();
    void countChanged();

private:
    struct Row
    {
        DockItem item;
        bool running = false;
        double center = 0;
        double width = 0;
        friend bool operator==(const Row &, const Row &) = default;
    };

    void rebuild();
    QList<Row> buildRows() const;
    qsizetype rowOf(const QString &id) const;
    void bounce(const QString &id);
    void setBouncingID(const QString &id);
    bool hasWindows(KeloAppKind::Value kind) const;

    KeloSystem &m_system;
    WindowManager &m_windows;
    AppCatalog &m_catalog;
    QList<Row> m_rows;
    QString m_bouncingID;
    double m_base = 0;
    double m_contentWidth = 0;
    HostContextMenu m_menu;
    // The item the open menu was opened on; absent once the desktop locks.
    std::optional<DockItem> m_menuItem;
};
