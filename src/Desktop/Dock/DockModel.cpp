/*
 * Keeps the dock's rows in step with the settings, the window list and the catalogue, and turns
 * clicks and menu choices into operations on them. Signals that can alter the items or their
 * layout lead to rebuild(), which takes a fresh set of rows from buildRows() and merges it into
 * m_rows by id. Pointer movement takes a lighter path: it leaves the rows alone, and remagnify()
 * announces those whose scale differs from m_told. That needs m_told to be as long as m_rows, so
 * rebuild() resizes it before calling remagnify(). Clicks and menus look their item up by id when
 * called, and do nothing while the desktop is locked.
 */
#include "DockModel.h"

#include "AppCatalog.h"
#include "DockMenu.h"
#include "KeloSystem.h"
#include "Motion.h"
#include "Scheduler.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

DockModel::DockModel(QObject *parent)
    : DockModel(KeloSystem::shared(), WindowManager::shared(), AppCatalog::shared(), parent)
{ }

DockModel::DockModel(KeloSystem &system, WindowManager &windows, AppCatalog &catalog, QObject *parent)
    : KeyedListModel(parent)
    , m_system(system)
    , m_windows(windows)
    , m_catalog(catalog)
{
    const auto again = [this] { rebuild(); };
    connect(&m_system, &KeloSystem::dockShowsHostAppsChanged, this, again);
    connect(&m_system, &KeloSystem::dockIconSizeChanged, this, again);
    // Magnification changes no slot's width or centre, so the rows stand and only the scales are
    // worked out again.
    connect(&m_system, &KeloSystem::dockMagnificationChanged, this, &DockModel::remagnify);
    // The desktop's width limits the row's, so a resize can change the fitted icon size.
    connect(&m_windows, &WindowManager::desktopSizeChanged, this, again);
    WindowList *list = m_windows.windows();
    // A minimise or a restore changes a window's row in place.
    connect(list, &QAbstractItemModel::rowsInserted, this, again);
    connect(list, &QAbstractItemModel::rowsRemoved, this, again);
    connect(list, &QAbstractItemModel::dataChanged, this, again);
    connect(list, &QAbstractItemModel::modelReset, this, again);
    connect(&m_catalog, &AppCatalog::appsChanged, this, again);
    connect(&m_catalog, &AppCatalog::runningDesktopIdsChanged, this, again);
    connect(&m_system, &KeloSystem::isLockedChanged, this, [this] {
        // No menu stays over the lock screen, and one closing late chooses nothing.
        if (m_system.isLocked()) {
            // The item goes before the menu is dismissed, so that a choice reported during the
            // dismissal already finds none in chooseMenuRow().
            m_menuItem.reset();
            m_menu.dismiss();
        }
    });
    connect(&m_menu, &HostContextMenu::chosen, this, &DockModel::chooseMenuRow);
    rebuild();
}

bool DockModel::hasWindows(KeloAppKind::Value kind) const
{
    return m_windows.hasWindows(kind);
}

QList<DockItem> DockModel::items() const
{
    QList<DockItem> out;
    out.reserve(m_rows.size());
    for (const Row &r : m_rows)
        out << r.item;
    return out;
}

// Leaves m_rows untouched, so that rebuild() can still compare the old rows with the new. The
// items, widths and centres run in parallel, one entry for each item, which the loop's shared
// index relies on.
QList<DockModel::Row> DockModel::buildRows() const
{
    DockRules::Inputs in;
    in.showHostApps = m_system.dockShowsHostApps();
    // With host applications hidden the catalogue is not read at all, and the empty running set
    // lights no dot, since the Kelo items go by their windows.
    if (in.showHostApps) {
        in.pinned = m_catalog.pinned();
        in.apps = m_catalog.apps();
        in.running = m_catalog.runningDesktopIds();
        QString own = QGuiApplication::desktopFileName();
        // The suffix is 8 characters long: "shell.desktop" becomes "shell", so that
        // DockRules::items() compares the name without it.
        if (own.endsWith(QLatin1String(".desktop")))
            own.chop(8);
        in.ownDesktopId = own;
    }
    in.windows = m_windows.windowStates();
    const QList<DockItem> items = DockRules::items(in);
    const double available = m_windows.desktopSize().width() - DockRules::edgeMargin;
    // The fitted size has to come first: the widths, and the centres after them, are laid out from
    // it and not from the setting.
    const double base = DockRules::fittedBase(items, m_system.dockIconSize(), available);
    const QList<double> widths = DockRules::widths(items, base);
    const QList<double> centers = DockRules::centers(widths);
    const auto has = [this](KeloAppKind::Value k) { return hasWindows(k); };
    QList<Row> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        rows << Row { items.at(i), DockRules::isRunning(items.at(i), has, in.running), centers.at(i), widths.at(i) };
    return rows;
}

// Gives -1 when no row has the id, as when an item has left the dock; callers test for it before
// they index.
qsizetype DockModel::rowOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).item.id() == id)
            return i;
    }
    return -1;
}

void DockModel::rebuild()
{
    const QList<Row> next = buildRows();
    const int before = int(m_rows.size());
    // What each item's view was told of its magnification, kept by id across the change.
    QHash<QString, double> told;
    for (qsizetype i = 0; i < m_rows.size() && i < m_told.size(); ++i)
        told.insert(m_rows.at(i).item.id(), m_told.at(i));
    replaceRows(m_rows, next, [](const Row &r) { return r.item.id(); });
    // The first item is the launchpad, whose slot is exactly the fitted base wide, so its width
    // gives the base back without fitting the row again.
    const double base = next.isEmpty() ? m_system.dockIconSize() : next.first().width;
    const double width = DockRules::contentWidth(DockRules::widths(items(), base));
    if (base != m_base || width != m_contentWidth) {
        m_base = base;
        m_contentWidth = width;
        Q_EMIT layoutChanged();
    }
    // Compares lengths only: one item replaced by another leaves the count, and this signal,
    // alone.
    if (int(m_rows.size()) != before)
        Q_EMIT countChanged();
    // A new row's view read its magnification as it was made; the others keep theirs, and are
    // told of it again only when it changed (the base size, or a row's place).
    m_told.resize(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_told[i] = told.value(m_rows.at(i).item.id(), magnifiedAt(i));
    // Catches the rows kept from before whose scale moved with the base size or their own centre.
    // m_told has its full length by now, which the loop in there needs.
    remagnify();
}

void DockModel::setPointerX(double x)
{
    setPointerPart(m_pointerX, x);
}

void DockModel::setInfluence(double influence)
{
    setPointerPart(m_influence, influence);
}

// part refers to m_pointerX or m_influence itself, so it must be assigned before remagnify() reads
// both. An unchanged value ends here, which spares the pass over the rows.
void DockModel::setPointerPart(double &part, double value)
{
    if (part == value)
        return;
    part = value;
    remagnify();
    Q_EMIT pointerChanged();
}

void DockModel::setHoveredID(const QString &id)
{
    if (moveMark(m_hoveredID, id, HoveredRole))
        Q_EMIT hoveredIDChanged();
}

bool DockModel::moveMark(QString &marked, const QString &id, Role role)
{
    if (marked == id)
        return false;
    const qsizetype was = rowOf(marked);
    // The mark moves before the signals go out, because a view that answers dataChanged reads the
    // role through data(), which compares each id with the mark. The old row is looked up first,
    // while its id is still known.
    marked = id;
    for (const qsizetype row : { was, rowOf(id) }) {
        if (row >= 0)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), { role });
    }
    return true;
}

double DockModel::magnifiedAt(qsizetype row) const
{
    const Row &r = m_rows.at(row);
    if (r.item.kind == DockItem::Kind::Separator)
        return 1;
    // A pointer position is passed on every call, even when the pointer is away; it is an
    // influence of 0 that brings the icon to rest.
    const double s = DockRules::scaleFor(m_pointerX, r.center, m_base, m_system.dockMagnification());
    // Blends between rest and the full scale: a scale of 1.8 at influence 0.5 gives 1 + 0.8 * 0.5
    // = 1.4. The clamp keeps a spring's overshoot out, so 1.1 counts as 1.
    return 1 + (s - 1) * std::clamp(m_influence, 0.0, 1.0);
}

// Sends one signal for the span from the first changed row to the last: when rows 2 and 5 change,
// rows 3 and 4 are named too.
void DockModel::remagnify()
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const double now = magnifiedAt(i);
        // Exact comparison is enough, because an icon out of the pointer's reach comes out as
        // exactly 1 each time and is skipped.
        if (now == m_told.at(i))
            continue;
        m_told[i] = now;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first >= 0)
        Q_EMIT dataChanged(index(int(first)), index(int(last)), { MagnifiedRole });
}

int DockModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DockModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, one past the end or one of another model before its row is used
    // on m_rows.
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    const Row &r = m_rows.at(index.row());
    const DockItem &item = r.item;
    switch (role) {
    case ItemIdRole: return item.id();
    case KindRole: return item.kindName();
    case LabelRole: return item.label();
    case IsSeparatorRole: return item.kind == DockItem::Kind::Separator;
    case RunningRole: return r.running;
    case DesktopIdRole: return item.host.desktopId;
    // Only the launchpad has a symbol and colours of its own here; the other kinds are answered
    // from item.app.
    case SymbolRole:
        return item.kind == DockItem::Kind::Launchpad ? QStringLiteral("square.grid.3x3.fill")
                                                      : KeloAppKind::symbol(item.app);
    case ColorsRole: {
        const QList<QColor> colors = item.kind == DockItem::Kind::Launchpad
            ? QList<QColor> { QColor(0x8A, 0x6C, 0xFF), QColor(0x2B, 0x1B, 0x8F) }
            : KeloAppKind::gradient(item.app);
        QVariantList out;
        for (const QColor &c : colors)
            out << c;
        return out;
    }
    case BaseCenterRole: return r.center;
    case SlotWidthRole: return r.width;
    case MagnifiedRole: return magnifiedAt(index.row());
    case HoveredRole: return !m_hoveredID.isEmpty() && item.id() == m_hoveredID;
    case BouncingRole: return !m_bouncingID.isEmpty() && item.id() == m_bouncingID;
    default: return {};
    }
}

QHash<int, QByteArray> DockModel::roleNames() const
{
    // Delegates bind to these names. iconAt() also reads "isSeparator" and "itemId" as properties
    // of the slots, so a renamed role must be followed there.
    return {
        { ItemIdRole, "itemId" },
        { KindRole, "kind" },
        { LabelRole, "label" },
        { IsSeparatorRole, "isSeparator" },
        { RunningRole, "running" },
        { DesktopIdRole, "desktopId" },
        { SymbolRole, "symbol" },
        { ColorsRole, "colors" },
        { BaseCenterRole, "baseCenter" },
        { SlotWidthRole, "slotWidth" },
        { MagnifiedRole, "magnified" },
        { HoveredRole, "hovered" },
        { BouncingRole, "bouncing" },
    };
}

void DockModel::activate(const QString &id)
{
    if (m_system.isLocked())
        return;
    const qsizetype i = rowOf(id);
    if (i < 0)
        return;
    // A copy, since the operation may change the windows or the catalogue and so rebuild m_rows
    // under a reference.
    const DockItem item = m_rows.at(i).item;
    const auto has = [this](KeloAppKind::Value k) { return hasWindows(k); };
    // Decided before anything runs: once the application had opened a window it would count as
    // running, and the bounce would be lost.
    const DockRules::Click click = DockRules::clickFor(item, has, m_catalog.runningDesktopIds());
    if (click.bounce)
        bounce(id);
    switch (click.operation) {
    case DockRules::Click::Open: m_windows.open(item.app, {}, false); break;
    case DockRules::Click::Launch: m_catalog.launch(item.host); break;
    case DockRules::Click::Restore: m_windows.restore(item.window.id); break;
    case DockRules::Click::ToggleLaunchpad: m_system.toggleLaunchpad(); break;
    case DockRules::Click::Nothing: break;
    }
}

void DockModel::bounce(const QString &id)
{
    setBouncingID(id);
    // The end clears whatever bounces by then: a second bounce started meanwhile ends early with it.
    Scheduler::instance().after(DockRules::bounceMs, this, [this] { setBouncingID({}); });
}

void DockModel::setBouncingID(const QString &id)
{
    if (moveMark(m_bouncingID, id, BouncingRole))
        Q_EMIT bouncingIDChanged();
}

int DockModel::reorderSettleMs() const
{
    // Rounded up so that the view never takes a reorder for finished too early: 0.5012 s becomes
    // 502 ms.
    return int(std::ceil(1000 * Motion::settleTime(DockRules::reorderResponse, DockRules::reorderDamping)));
}

double DockModel::labelLeft(double iconCenter, double labelWidth) const
{
    return DockRules::labelLeft(iconCenter, labelWidth, m_windows.desktopSize().width());
}

double DockModel::labelMaxWidth() const
{
    // A desktop narrower than the margin, such as one with no size yet, gives 0 and not a negative
    // width.
    return std::max(0.0, m_windows.desktopSize().width() - DockRules::edgeMargin);
}

bool DockModel::buttonHeld() const
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

QString DockModel::iconAt(QQuickItem *row, double x, double y) const
{
    if (!row)
        return {};
    const QPointF at(x, y);
    const QList<QQuickItem *> places = row->childItems();
    // The row lays its slots side by side, untransformed: the first whose box holds the point.
    for (const QQuickItem *slot : places) {
        if (!slot->isVisible() || !QRectF(slot->position(), slot->size()).contains(at))
            continue;
        if (slot->property("isSeparator").toBool())
            return {};
        // childAt() takes the slot's own coordinates: x 130 in a slot that starts at 118 is 12. In
        // the headroom no child lies under the point, so the result is empty.
        return slot->childAt(x - slot->x(), y - slot->y()) ? slot->property("itemId").toString() : QString();
    }
    return {};
}

void DockModel::popupMenu(const QString &id, QQuickItem *over, const QPointF &scenePosition)
{
    if (m_system.isLocked())
        return;
    const qsizetype i = rowOf(id);
    // The window is needed both to turn the scene position into a screen position and to open the
    // menu on; an item outside any window gets no menu.
    QQuickWindow *window = over ? over->window() : nullptr;
    if (i < 0 || !window)
        return;
    const DockItem item = m_rows.at(i).item;
    const auto has = [this](KeloAppKind::Value k) { return hasWindows(k); };
    const QList<MenuRow> rows = DockMenu::rows(item, has, m_catalog.runningDesktopIds());
    if (rows.isEmpty())
        return;
    // Kept before the menu opens, so that it is there for whatever choice follows. As a copy it
    // outlasts its row, should the item leave the dock meanwhile.
    m_menuItem = item;
    m_menu.popup(rows, window->mapToGlobal(scenePosition.toPoint()), window);
}

void DockModel::chooseMenuRow(const QString &rowID)
{
    if (!m_menuItem || m_system.isLocked())
        return;
    // Taken out and cleared before the operation runs, so that one opening of the menu leads to
    // one operation at most.
    const DockItem item = *m_menuItem;
    m_menuItem.reset();
    DockMenu::perform(rowID, item, m_system, m_windows, m_catalog);
}
