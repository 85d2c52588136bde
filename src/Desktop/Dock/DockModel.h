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
    // The pointer's x along the base row and how far its effect reaches in (0 to 1), which the
    // view's springs drive: each row's magnified role follows them, worked out here for the whole
    // row at once rather than by a binding of every icon at each step of a sweep.
    Q_PROPERTY(double pointerX READ pointerX WRITE setPointerX NOTIFY pointerChanged FINAL)
    Q_PROPERTY(double influence READ influence WRITE setInfluence NOTIFY pointerChanged FINAL)
    // The item under the pointer, which alone takes input; its row's hovered role says so, so that
    // a move onto the next icon tells two rows, not every one.
    Q_PROPERTY(QString hoveredID READ hoveredID WRITE setHoveredID NOTIFY hoveredIDChanged FINAL)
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
        // The icon's scale under the pointer: 1 at rest, and always for a separator.
        MagnifiedRole,
        // The item under the pointer, and the one bouncing: each a row at most.
        HoveredRole,
        BouncingRole,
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
    double pointerX() const { return m_pointerX; }
    void setPointerX(double x);
    double influence() const { return m_influence; }
    void setInfluence(double influence);
    QString hoveredID() const { return m_hoveredID; }
    void setHoveredID(const QString &id);

    // The click on the item with this id; nothing while the desktop is locked.
    Q_INVOKABLE void activate(const QString &id);
    // The hover label's left edge, in desktop coordinates, for an icon centred at iconCenter.
    Q_INVOKABLE double labelLeft(double iconCenter, double labelWidth) const;
    // The widest a label may be before it is elided.
    Q_INVOKABLE double labelMaxWidth() const;
    // Whether a mouse button is held: a window drag under a still pointer makes the desktop's
    // window send the items beneath hovers of its own, which say no button is held.
    Q_INVOKABLE bool buttonHeld() const;
    // The id of the icon at a point of the dock's row (in the row's coordinates), when the point
    // lies on the icon itself: a slot also holds the headroom above an icon smaller than the
    // largest. Empty over a separator, a gap or headroom.
    Q_INVOKABLE QString iconAt(QQuickItem *row, double x, double y) const;
    // Opens the item's context menu at a point of over's scene, without blocking.
    Q_INVOKABLE void popupMenu(const QString &id, QQuickItem *over, const QPointF &scenePosition);
    // Runs a row of the menu opened last, on the item it was opened on.
    void chooseMenuRow(const QString &rowID);

Q_SIGNALS:
    void bouncingIDChanged();
    void layoutChanged();
    void countChanged();
    void pointerChanged();
    void hoveredIDChanged();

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
    void setPointerPart(double &part, double value);
    double magnifiedAt(qsizetype row) const;
    // Tells the views of the rows whose magnification moved since they were last told.
    void remagnify();
    QList<Row> buildRows() const;
    qsizetype rowOf(const QString &id) const;
    void bounce(const QString &id);
    void setBouncingID(const QString &id);
    // Moves a mark held by one row at most (hovered, bouncing) to the row of id, and tells the two
    // rows; false when it was there already.
    bool moveMark(QString &marked, const QString &id, Role role);
    bool hasWindows(KeloAppKind::Value kind) const;

    KeloSystem &m_system;
    WindowManager &m_windows;
    AppCatalog &m_catalog;
    QList<Row> m_rows;
    QString m_bouncingID;
    QString m_hoveredID;
    double m_base = 0;
    double m_contentWidth = 0;
    double m_pointerX = 0;
    double m_influence = 0;
    // The magnification each row's view was last told of.
    QList<double> m_told;
    HostContextMenu m_menu;
    // The item the open menu was opened on; absent once the desktop locks.
    std::optional<DockItem> m_menuItem;
};
