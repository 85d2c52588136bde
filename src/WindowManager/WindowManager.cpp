/*
 * Keeps the windows as value records in creation order and changes one by copying it, editing the
 * copy and handing it to updateWindow, which stores it and tells the list model which roles
 * differ. Stacking is a counter: raising a window gives it the next z, so the highest z is in
 * front. Operations publish their animation before they touch a record, so whatever reacts to the
 * change finds it in place. An index found from an id holds only until a row is removed. The text
 * overloads near the end parse the id and forward to the QUuid ones.
 */
#include "WindowManager.h"

#include "KeloSystem.h"
#include "MouseMonitor.h"
#include "WindowList.h"

#include <QJSEngine>
#include <algorithm>
#include <numeric>

namespace {
// The header starts m_activeTitle with the same text, so an update before any window has had the
// focus emits nothing.
const QString kNothingFocusedTitle = QStringLiteral("Kelo OS");

// The animations the operations carry, as (response, damping).
Transaction bringBackSpring()
{
    return Transaction::spring(0.45, 0.78);
}
Transaction newWindowSpring()
{
    return Transaction::spring(0.42, 0.78);
}
Transaction closeSpring()
{
    return Transaction::spring(0.35, 0.85);
}
Transaction minimizeSpring()
{
    return Transaction::spring(0.5, 0.82);
}
Transaction tileSpring()
{
    return Transaction::spring(0.42, 0.82);
}
Transaction cascadeSpring()
{
    return Transaction::spring(0.45, 0.82);
}
// Used while the pointer moves from slot to slot; clearing the preview at the end of a drag is not
// animated.
constexpr double kSnapPreviewEase = 0.18;
} // namespace

WindowManager::WindowManager(KeloSystem &system, QObject *parent)
    : QObject(parent)
    , m_system(system)
    , m_list(new WindowList(*this))
{
    // The work area is computed from the icon size on each read, so there is nothing to store
    // here, only readers to tell. The preview rectangle is derived from the work area and goes
    // stale with it.
    connect(&m_system, &KeloSystem::dockIconSizeChanged, this, [this] {
        Q_EMIT workAreaChanged();
        Q_EMIT snapPreviewRectChanged();
    });
    // A lock covers the desktop in the middle of a drag: the drag must not go on previewing, nor
    // tile the window when the pointer is finally released.
    connect(&m_system, &KeloSystem::isLockedChanged, this, [this] {
        if (m_system.isLocked())
            abandonDrag();
    });
}

WindowManager::~WindowManager() = default;

// Made on the first call and never deleted, so its destructor cannot run among those of static
// objects at program exit.
WindowManager &WindowManager::shared()
{
    static auto *instance = new WindowManager(KeloSystem::shared());
    return *instance;
}

WindowManager *WindowManager::create(QQmlEngine *, QJSEngine *)
{
    // A QML engine takes ownership of the singleton its factory returns unless told otherwise, and
    // would delete the instance that C++ callers still use.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

// --- state --------------------------------------------------------------------------------------

QString WindowManager::focusedIDText() const
{
    return m_focusedID ? m_focusedID->toString(QUuid::WithoutBraces) : QString();
}

// Returns a copy, so later changes to the window do not show in it. It is also empty while the
// focused id has no record, as in close() between the removal and the choice of the next window.
std::optional<WinState> WindowManager::focused() const
{
    if (!m_focusedID)
        return std::nullopt;
    if (const auto i = index(*m_focusedID))
        return m_windows.at(*i);
    return std::nullopt;
}

std::optional<KeloAppKind::Value> WindowManager::focusedKind() const
{
    if (const auto w = focused())
        return w->kind;
    return std::nullopt;
}

QRectF WindowManager::snapPreviewRect() const
{
    return frameFor(m_snapPreview);
}

void WindowManager::setDesktopSize(const QSizeF &size)
{
    if (size == m_desktopSize)
        return;
    // Tiled windows keep their frames: only new placements and previews use the new size.
    m_desktopSize = size;
    // The work area and preview rectangle are computed from the stored size, so the signals must
    // follow the assignment.
    Q_EMIT desktopSizeChanged();
    Q_EMIT workAreaChanged();
    Q_EMIT snapPreviewRectChanged();
}

QRectF WindowManager::workArea() const
{
    return WindowGeometry::workArea(m_desktopSize, m_system.dockIconSize());
}

QString WindowManager::activeTitle() const
{
    return m_activeTitle;
}

// The title depends on the kind alone, so passing the focus between two windows of one kind emits
// nothing.
void WindowManager::updateActiveTitle()
{
    const auto kind = focusedKind();
    const QString title = kind ? KeloAppKind::title(*kind) : kNothingFocusedTitle;
    if (title == m_activeTitle)
        return;
    m_activeTitle = title;
    Q_EMIT activeTitleChanged();
}

// --- queries ------------------------------------------------------------------------------------

std::optional<qsizetype> WindowManager::index(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        if (m_windows.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

std::optional<QRectF> WindowManager::frameOf(const QUuid &id) const
{
    if (const auto i = index(id))
        return m_windows.at(*i).frame;
    return std::nullopt;
}

bool WindowManager::hasWindows(KeloAppKind::Value kind) const
{
    return std::any_of(m_windows.cbegin(), m_windows.cend(), [kind](const WinState &w) { return w.kind == kind; });
}

QRectF WindowManager::frameFor(Tiling::Value slot) const
{
    return WindowGeometry::tileFrame(slot, workArea());
}

// --- window operations --------------------------------------------------------------------------

QUuid WindowManager::open(KeloAppKind::Value kind, const QUrl &payload, bool forceNew)
{
    // closeOverlays() publishes its own animation on the state hub.
    if (m_system.anyOverlay())
        m_system.closeOverlays();

    // A payload makes a new window even when one of the kind is open.
    if (!forceNew && payload.isEmpty()) {
        std::optional<qsizetype> best;
        for (qsizetype i = 0; i < m_windows.size(); ++i) {
            const WinState &w = m_windows.at(i);
            // Minimised windows count too: with a visible window at z 3 and a minimised one at z
            // 5, the second is chosen, and restoreNow shows it again.
            if (w.kind == kind && (!best || w.z > m_windows.at(*best).z))
                best = i;
        }
        if (best) {
            publish(bringBackSpring());
            restoreNow(*best);
            return m_windows.at(*best).id;
        }
    }

    publish(newWindowSpring());
    WinState w;
    // The count is taken before the append, so the first window is placed with 0, the second with
    // 1.
    w.frame = WindowGeometry::newWindowFrame(kind, m_windows.size(), workArea());
    w.z = nextZ();
    w.id = QUuid::createUuid();
    w.kind = kind;
    if (!payload.isEmpty())
        w.payload = payload;
    const int row = int(m_windows.size());
    m_list->beginAppend(row);
    m_windows.append(w);
    m_list->endAppend();
    // Must follow the append: setFocusedID finds the row and the kind by looking the id up in
    // m_windows.
    setFocusedID(w.id);
    return w.id;
}

void WindowManager::focus(const QUuid &id)
{
    const auto i = index(id);
    if (!i)
        return;
    // Being focused is not enough, since focusTopmost gives the focus without raising: after the
    // window at z 5 closes, the next may hold the focus at z 4 while the counter is 5, and this
    // call raises it to 6. Returning before publish leaves the last operation's animation in
    // place.
    if (m_focusedID == id && m_windows.at(*i).z == m_zCounter)
        return;
    publish(Transaction::none());
    focusNow(*i);
}

void WindowManager::close(const QUuid &id)
{
    // The dragged window's view goes with it, and may never report the end of its drag.
    if (isDragOf(id))
        abandonDrag();
    publish(closeSpring());
    // Runs backwards so that a removal shifts only rows already visited.
    for (qsizetype i = m_windows.size() - 1; i >= 0; --i) {
        if (m_windows.at(i).id == id)
            removeAt(i);
    }
    // The record is gone by now, so focusTopmost cannot pick the closed window again.
    if (m_focusedID == id)
        focusTopmost();
}

void WindowManager::closeAll()
{
    abandonDrag();
    publish(closeSpring());
    // An empty list would give the range 0 to -1, which a Qt model does not accept for a removal.
    if (!m_windows.isEmpty()) {
        m_list->beginRemove(0, int(m_windows.size()) - 1);
        m_windows.clear();
        m_list->endRemove();
    }
    setFocusedID(std::nullopt);
}

void WindowManager::minimize(const QUuid &id)
{
    const auto i = index(id);
    if (!i)
        return;
    // The window shrinks away under the pointer; its drag goes on but may no longer snap it.
    if (isDragOf(id))
        abandonDrag();
    publish(minimizeSpring());
    WinState w = m_windows.at(*i);
    w.isMinimized = true;
    updateWindow(*i, w);
    // Must follow updateWindow: focusTopmost skips minimised windows, and would otherwise choose
    // this one again. Its z is kept.
    if (m_focusedID == id)
        focusTopmost();
}

void WindowManager::restore(const QUuid &id)
{
    const auto i = index(id);
    if (!i)
        return;
    publish(bringBackSpring());
    restoreNow(*i);
}

void WindowManager::tile(const QUuid &id, Tiling::Value slot)
{
    const auto i = index(id);
    if (!i)
        return;
    publish(tileSpring());
    tileNow(*i, slot);
}

void WindowManager::toggleMaximize(const QUuid &id)
{
    const auto i = index(id);
    if (!i)
        return;
    // A window in another slot goes to Maximized first, and the next toggle returns it to its free
    // frame, not to that slot.
    const Tiling::Value target = m_windows.at(*i).tiling == Tiling::Maximized ? Tiling::None : Tiling::Maximized;
    // Tiling comes first so that the frame changes under the spring; focus() may then replace the
    // transaction with none.
    tile(id, target);
    focus(id);
}

void WindowManager::closeFocused()
{
    if (m_focusedID)
        close(*m_focusedID);
}

void WindowManager::minimizeFocused()
{
    if (m_focusedID)
        minimize(*m_focusedID);
}

void WindowManager::cycle()
{
    std::optional<qsizetype> backmost;
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        const WinState &w = m_windows.at(i);
        // Taking the lowest z makes repeated calls go round: from z 1, 2, 3 the first window is
        // raised to 4, then the second to 5, then the third to 6, which is the starting order
        // again.
        if (!w.isMinimized && (!backmost || w.z < m_windows.at(*backmost).z))
            backmost = i;
    }
    if (backmost)
        focus(m_windows.at(*backmost).id);
}

void WindowManager::cascadeAll()
{
    const QRectF area = workArea();
    publish(cascadeSpring());
    // Sorts indices rather than the windows, because rows must not move. With z 5, 2, 9 in rows 0,
    // 1, 2 the order is 1, 0, 2, so row 1 takes the first cascade place. Neither z nor the focus
    // changes.
    QList<qsizetype> order(m_windows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [this](qsizetype a, qsizetype b) { return m_windows.at(a).z < m_windows.at(b).z; });
    for (qsizetype k = 0; k < order.size(); ++k) {
        WinState w = m_windows.at(order.at(k));
        w.frame = WindowGeometry::cascadeFrame(w.kind, k, area);
        w.tiling = Tiling::None;
        w.restoreFrame.reset();
        w.isMinimized = false;
        updateWindow(order.at(k), w);
    }
}

// --- title-bar drag -----------------------------------------------------------------------------

std::optional<QRectF> WindowManager::beginDrag(const QUuid &id, const QPointF &pointer)
{
    const auto i = index(id);
    if (!i)
        return std::nullopt;
    m_dragID = id;
    m_dragAbandoned = false;
    publish(Transaction::none());
    focusNow(*i);
    // Copied after focusNow, which stores a new z; an earlier copy would write the old z back.
    WinState w = m_windows.at(*i);
    if (w.tiling != Tiling::None && w.restoreFrame) {
        // Only the size of the free frame is used again; the position comes from the pointer, so
        // the window does not jump to where it was before tiling.
        w.frame = WindowGeometry::dragOutFrame(pointer, w.restoreFrame->size());
        w.tiling = Tiling::None;
        w.restoreFrame.reset();
        updateWindow(*i, w);
    }
    return w.frame;
}

void WindowManager::setFrame(const QUuid &id, const QRectF &frame)
{
    const auto i = index(id);
    if (!i)
        return;
    publish(Transaction::none());
    WinState w = m_windows.at(*i);
    // A tiled window moved at its exact size stays tiled; a resized one forgets its free frame.
    if (w.tiling != Tiling::None && frame.size() != w.frame.size()) {
        // The requested frame stands as the new free one, and the next tiling saves it.
        w.tiling = Tiling::None;
        w.restoreFrame.reset();
    }
    w.frame = WindowGeometry::clampTop(frame);
    updateWindow(*i, w);
}

void WindowManager::updateSnapPreview(const QPointF &pointer)
{
    if (m_dragAbandoned)
        return;
    const Tiling::Value slot = WindowGeometry::snapSlot(pointer, m_desktopSize.width());
    if (slot == m_snapPreview)
        return;
    publish(Transaction::easeOut(kSnapPreviewEase));
    setSnapPreview(slot);
}

void WindowManager::endDrag(const QUuid &id)
{
    // Both are read before the drag state is cleared below, since they decide whether the release
    // tiles.
    const Tiling::Value slot = m_snapPreview;
    const bool abandoned = m_dragAbandoned;
    m_dragID.reset();
    m_dragAbandoned = false;
    if (m_snapPreview != Tiling::None) {
        publish(Transaction::none());
        setSnapPreview(Tiling::None);
    }
    if (abandoned || slot == Tiling::None)
        return;
    const auto i = index(id);
    if (!i)
        return;
    publish(tileSpring());
    tileNow(*i, slot);
    focus(id);
}

// Does nothing without a drag. m_dragID stays set, and the flag silences updateSnapPreview until
// endDrag or the next beginDrag clears it; setFrame still moves the window.
void WindowManager::abandonDrag()
{
    if (!m_dragID)
        return;
    m_dragAbandoned = true;
    if (m_snapPreview != Tiling::None) {
        publish(Transaction::none());
        setSnapPreview(Tiling::None);
    }
}

// --- click to focus -----------------------------------------------------------------------------

void WindowManager::installMouseMonitor(QQuickWindow *window)
{
    // Deleted before the new one is made, so two monitors never exist together. On the first call
    // the pointer is null, which delete accepts.
    delete m_mouseMonitor;
    m_mouseMonitor = new MouseMonitor(*this, window);
}

void WindowManager::focusWindowAt(const QPointF &p)
{
    if (m_system.anyOverlay() || m_system.isLocked())
        return;
    if (p.y() <= WindowGeometry::kMenuBand)
        return;
    std::optional<qsizetype> top;
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        const WinState &w = m_windows.at(i);
        if (w.isMinimized || !WindowGeometry::hitsWindow(w.frame, p))
            continue;
        if (!top || w.z > m_windows.at(*top).z)
            top = i;
    }
    // A press that hits no window leaves the focus where it is.
    if (top)
        focus(m_windows.at(*top).id);
}

// --- for QML ------------------------------------------------------------------------------------

std::optional<QUuid> WindowManager::parseID(const QString &id)
{
    // QUuid reads the text with or without braces and yields the null id for malformed text, so
    // the null id itself counts as invalid.
    const QUuid uuid(id);
    if (uuid.isNull())
        return std::nullopt;
    return uuid;
}

void WindowManager::focus(const QString &id)
{
    if (const auto u = parseID(id))
        focus(*u);
}

void WindowManager::close(const QString &id)
{
    // An unknown id still runs the (empty) close, as with a stray QUuid.
    close(parseID(id).value_or(QUuid()));
}

void WindowManager::minimize(const QString &id)
{
    if (const auto u = parseID(id))
        minimize(*u);
}

void WindowManager::restore(const QString &id)
{
    if (const auto u = parseID(id))
        restore(*u);
}

void WindowManager::tile(const QString &id, Tiling::Value slot)
{
    if (const auto u = parseID(id))
        tile(*u, slot);
}

void WindowManager::toggleMaximize(const QString &id)
{
    if (const auto u = parseID(id))
        toggleMaximize(*u);
}

QVariant WindowManager::beginDrag(const QString &id, const QPointF &pointer)
{
    const auto u = parseID(id);
    const auto frame = u ? beginDrag(*u, pointer) : std::nullopt;
    return frame ? QVariant(*frame) : QVariant();
}

void WindowManager::setFrame(const QString &id, const QRectF &frame)
{
    if (const auto u = parseID(id))
        setFrame(*u, frame);
}

void WindowManager::endDrag(const QString &id)
{
    // Unreadable text becomes the null id, so the drag state and preview are still cleared. No
    // window has that id, so nothing is tiled.
    endDrag(parseID(id).value_or(QUuid()));
}

QVariant WindowManager::frameOf(const QString &id) const
{
    const auto u = parseID(id);
    const auto frame = u ? frameOf(*u) : std::nullopt;
    return frame ? QVariant(*frame) : QVariant();
}

int WindowManager::indexOf(const QString &id) const
{
    const auto u = parseID(id);
    const auto i = u ? index(*u) : std::nullopt;
    return i ? int(*i) : -1;
}

// Only computes: no window changes until the result is given to setFrame.
QRectF WindowManager::resizedFrame(const QRectF &start, int edges, const QSizeF &translation) const
{
    return WindowGeometry::resize(start, WindowGeometry::Edges::fromInt(edges), translation);
}

// --- internals ----------------------------------------------------------------------------------

void WindowManager::publish(const Transaction &t)
{
    if (m_transaction == t)
        return;
    m_transaction = t;
    Q_EMIT transactionChanged();
}

// The counter never goes down, not even when windows close. Its signal goes out before the caller
// stores the value, so at that moment no window has the new z yet.
double WindowManager::nextZ()
{
    m_zCounter += 1;
    Q_EMIT zCounterChanged();
    return m_zCounter;
}

// Publishes nothing, so the caller's animation stands. It does not show a minimised window;
// restoreNow clears that flag first.
void WindowManager::focusNow(qsizetype i)
{
    const QUuid id = m_windows.at(i).id;
    if (m_focusedID == id && m_windows.at(i).z == m_zCounter)
        return;
    WinState w = m_windows.at(i);
    w.z = nextZ();
    updateWindow(i, w);
    setFocusedID(id);
}

// Gives the focus to the highest visible window without raising it, or to none when all are
// minimised or closed.
void WindowManager::focusTopmost()
{
    std::optional<qsizetype> top;
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        const WinState &w = m_windows.at(i);
        if (!w.isMinimized && (!top || w.z > m_windows.at(*top).z))
            top = i;
    }
    setFocusedID(top ? std::optional<QUuid>(m_windows.at(*top).id) : std::nullopt);
}

void WindowManager::restoreNow(qsizetype i)
{
    WinState w = m_windows.at(i);
    w.isMinimized = false;
    updateWindow(i, w);
    focusNow(i);
}

void WindowManager::tileNow(qsizetype i, Tiling::Value slot)
{
    WinState w = m_windows.at(i);
    if (slot != Tiling::None) {
        // A window moved from one slot to another keeps the free frame from before its first tiling.
        if (w.tiling == Tiling::None)
            w.restoreFrame = w.frame;
        // Free at 600 by 400, a window tiled to a slot and then maximised still holds 600 by 400
        // in restoreFrame, and Tiling::None brings that back.
        w.frame = frameFor(slot);
    } else {
        // Untiling a window that is already free finds no saved frame and leaves it where it is.
        if (w.restoreFrame)
            w.frame = *w.restoreFrame;
        w.restoreFrame.reset();
    }
    w.tiling = slot;
    w.isMinimized = false;
    updateWindow(i, w);
}

void WindowManager::setFocusedID(const std::optional<QUuid> &id)
{
    if (m_focusedID == id)
        return;
    // Looked up before the id is overwritten. A window just closed has no row, and then only the
    // new one is announced.
    const std::optional<qsizetype> oldRow = m_focusedID ? index(*m_focusedID) : std::nullopt;
    // Stored before the rows are announced, so a view reading again in response meets the new
    // focus.
    m_focusedID = id;
    const std::optional<qsizetype> newRow = id ? index(*id) : std::nullopt;
    if (oldRow)
        m_list->rowChanged(int(*oldRow), { WindowList::IsFocusedRole });
    if (newRow)
        m_list->rowChanged(int(*newRow), { WindowList::IsFocusedRole });
    Q_EMIT focusedIDChanged();
    const int kind = newRow ? int(m_windows.at(*newRow).kind) : -1;
    // The id can change while the kind does not, as between two windows of one kind; then only
    // focusedIDChanged goes out.
    if (kind != m_focusedKind) {
        m_focusedKind = kind;
        Q_EMIT focusedKindChanged();
    }
    updateActiveTitle();
}

void WindowManager::setSnapPreview(Tiling::Value slot)
{
    if (m_snapPreview == slot)
        return;
    // Taken before the slot is stored, because the rectangle is computed from m_snapPreview.
    const QRectF oldRect = snapPreviewRect();
    m_snapPreview = slot;
    Q_EMIT snapPreviewChanged();
    if (snapPreviewRect() != oldRect)
        Q_EMIT snapPreviewRectChanged();
}

void WindowManager::updateWindow(qsizetype i, const WinState &w)
{
    // Has to be a copy: a reference would see the new values after the assignment, and no role
    // would seem changed.
    const WinState old = m_windows.at(i);
    if (old == w)
        return;
    m_windows[i] = w;
    QList<int> roles;
    if (old.frame != w.frame)
        roles << WindowList::FrameRole;
    if (old.z != w.z)
        roles << WindowList::ZRole;
    if (old.isMinimized != w.isMinimized)
        roles << WindowList::IsMinimizedRole;
    if (old.tiling != w.tiling)
        roles << WindowList::TilingRole;
    if (old.restoreFrame != w.restoreFrame)
        roles << WindowList::HasRestoreFrameRole << WindowList::RestoreFrameRole;
    // Added for any difference, since this role stands for the whole record. Id, kind and payload
    // have no check above because they are set once, in open().
    roles << WindowList::WinStateRole;
    m_list->rowChanged(int(i), roles);
}

// Leaves the focus alone, so the caller settles it afterwards. Later rows move down by one.
void WindowManager::removeAt(qsizetype i)
{
    m_list->beginRemove(int(i), int(i));
    m_windows.removeAt(i);
    m_list->endRemove();
}
