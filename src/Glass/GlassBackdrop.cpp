/*
 * Holds what the glass surfaces share and works out what each of them lies over. GlassBackdrop is
 * a single shared object with the registered items and textures, the switches, two sets of
 * surfaces that want a copy, and a counter that turns clock ticks into refreshes. Each
 * BackdropRect follows one target: on every frame of its window it measures the target's
 * rectangle, asks the shared object whether the target is over the desktop or the windows, and
 * enters or withdraws itself through wantDesktop() and want().
 */
#include "GlassBackdrop.h"

#include "GlassStyle.h"
#include "RenderMode.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace {

// Stores a property's new value and says so, unless it holds that value already.
template <typename Field, typename Value>
void assign(GlassBackdrop *backdrop, Field &field, const Value &value, void (GlassBackdrop::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(backdrop->*changed)();
}

// Counts a surface in or out of those that want a copy; true when the set's emptiness changed.
bool mark(QSet<const QObject *> &wanting, const QObject *surface, bool on)
{
    // Only the first surface in and the last one out matter. With A and B in the set, removing A
    // returns false and removing B returns true. Inserting the same surface twice still counts
    // once.
    const bool was = wanting.isEmpty();
    if (on)
        wanting.insert(surface);
    else
        wanting.remove(surface);
    return wanting.isEmpty() != was;
}

} // namespace

GlassBackdrop::GlassBackdrop(QObject *parent)
    : QObject(parent)
{
    connect(RenderMode::shared(), &RenderMode::reducedChanged, this, &GlassBackdrop::readPace);
}

GlassBackdrop *GlassBackdrop::shared()
{
    // Created on first use and never deleted here, so a BackdropRect destroyed late can still
    // withdraw from it.
    static GlassBackdrop *instance = new GlassBackdrop;
    return instance;
}

GlassBackdrop *GlassBackdrop::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take ownership of the singleton and delete it on shutdown,
    // while C++ code still holds the pointer.
    QJSEngine::setObjectOwnership(shared(), QJSEngine::CppOwnership);
    return shared();
}

void GlassBackdrop::setSource(QQuickItem *item)
{
    assign(this, m_source, item, &GlassBackdrop::sourceChanged);
}

void GlassBackdrop::setTexture(QQuickItem *item)
{
    assign(this, m_texture, item, &GlassBackdrop::textureChanged);
}

void GlassBackdrop::setArea(QQuickItem *item)
{
    assign(this, m_area, item, &GlassBackdrop::areaChanged);
}

void GlassBackdrop::setCopySize(QSize size)
{
    assign(this, m_copySize, size, &GlassBackdrop::copySizeChanged);
}

void GlassBackdrop::setBeneath(QQuickItem *item)
{
    assign(this, m_beneath, item, &GlassBackdrop::beneathChanged);
}

void GlassBackdrop::setLifted(QQuickItem *item)
{
    assign(this, m_lifted, item, &GlassBackdrop::liftedChanged);
}

void GlassBackdrop::setBeneathTexture(QQuickItem *item)
{
    assign(this, m_beneathTexture, item, &GlassBackdrop::beneathTextureChanged);
}

void GlassBackdrop::setWindows(QQuickItem *item)
{
    assign(this, m_windows, item, &GlassBackdrop::windowsChanged);
}

void GlassBackdrop::setWindowsTexture(QQuickItem *item)
{
    assign(this, m_windowsTexture, item, &GlassBackdrop::windowsTextureChanged);
}

void GlassBackdrop::want(const QObject *surface, bool over)
{
    if (mark(m_wanting, surface, over))
        Q_EMIT windowsWantedChanged();
}

void GlassBackdrop::wantDesktop(const QObject *surface, bool on)
{
    if (mark(m_wantingDesktop, surface, on))
        Q_EMIT desktopWantedChanged();
}

void GlassBackdrop::setDesktop(QQuickItem *item)
{
    assign(this, m_desktop, item, &GlassBackdrop::desktopChanged);
}

void GlassBackdrop::setDesktopTexture(QQuickItem *item)
{
    assign(this, m_desktopTexture, item, &GlassBackdrop::desktopTextureChanged);
}

void GlassBackdrop::setBlursWindows(bool on)
{
    assign(this, m_blursWindows, on, &GlassBackdrop::blursWindowsChanged);
}

bool GlassBackdrop::overWindows(const QQuickItem *item) const
{
    // Scene coordinates compare only within one QQuickWindow, hence the window test. A surface
    // that is itself part of the windows layer does not count as being over it.
    if (!m_blursWindows || !item || !m_windows || !m_beneath || !item->isVisible() || item->window() != m_windows->window()
        || !m_windows->isVisible() || inside(item, m_windows))
        return false;
    const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (at.isEmpty())
        return false;
    // Each direct child of the beneath item is taken as a window. Bounding rectangles are
    // compared, and two that merely share an edge do not intersect.
    const auto shown = m_beneath->childItems();
    for (const QQuickItem *w : shown) {
        if (w->isVisible() && w->width() > 0 && w->height() > 0
            && w->mapRectToScene(QRectF(0, 0, w->width(), w->height())).intersects(at))
            return true;
    }
    return false;
}

bool GlassBackdrop::overDesktop(const QQuickItem *item) const
{
    // No overlap is tested here, unlike in overWindows(): being visible in the desktop's window,
    // outside the desktop item, is enough.
    return m_blursWindows && item && m_desktop && item->isVisible() && item->window() == m_desktop->window()
        && m_desktop->isVisible() && !inside(item, m_desktop);
}

void GlassBackdrop::setBlursBeneath(bool on)
{
    assign(this, m_blursBeneath, on, &GlassBackdrop::blursBeneathChanged);
}

void GlassBackdrop::setOpaqueBase(bool on)
{
    assign(this, m_opaqueBase, on, &GlassBackdrop::opaqueBaseChanged);
}

void GlassBackdrop::setClock(QObject *clock)
{
    if (m_clock == clock)
        return;
    if (m_clock)
        disconnect(m_clock, nullptr, this, nullptr);
    m_clock = clock;
    if (m_clock) {
        // Connecting by name lets any QObject serve as the clock if it has these signals and the
        // running and intervalMs properties. The names are checked only at run time, so renaming
        // one in the clock breaks the pacing without a compile error.
        connect(m_clock, SIGNAL(runningChanged()), this, SLOT(readPace()));
        connect(m_clock, SIGNAL(ticked()), this, SLOT(countTick()));
        connect(m_clock, &QObject::destroyed, this, &GlassBackdrop::readPace);
    }
    Q_EMIT clockChanged();
    // The new clock may already be running, in which case no runningChanged would come to report
    // it.
    readPace();
}

void GlassBackdrop::readPace()
{
    const bool paced = m_clock && m_clock->property("running").toBool();
    const double rate = RenderMode::shared()->reduced() ? kReducedRefreshRate : kRefreshRate;
    const int ticks = paced ? GlassStyle::ticksPerRefresh(m_clock->property("intervalMs").toInt(), rate) : 1;
    // Leaving early also keeps the tick count, so a repeated notification does not postpone the
    // next refresh.
    if (paced == m_paced && ticks == m_ticksPerRefresh)
        return;
    m_paced = paced;
    m_ticksPerRefresh = ticks;
    m_ticksSinceRefresh = 0;
    Q_EMIT pacedChanged();
}

void GlassBackdrop::countTick()
{
    // An unpaced tick is not even counted. With four ticks per refresh, the first three return
    // here and the fourth emits refreshed().
    if (!m_paced || ++m_ticksSinceRefresh < m_ticksPerRefresh)
        return;
    m_ticksSinceRefresh = 0;
    Q_EMIT refreshed();
}

bool GlassBackdrop::inside(const QQuickItem *item, const QQuickItem *lifted)
{
    if (!lifted)
        return false;
    // The walk starts at the item itself, so an item is inside itself; a null item is inside
    // nothing.
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (p == lifted)
            return true;
    return false;
}

BackdropRect::BackdropRect(QObject *parent)
    : QObject(parent)
{
    // The per-frame measuring runs only while the window draws. These connections also catch a
    // change of registration when no frame is due.
    connect(GlassBackdrop::shared(), &GlassBackdrop::areaChanged, this, &BackdropRect::measure);
    connect(GlassBackdrop::shared(), &GlassBackdrop::liftedChanged, this, &BackdropRect::measure);
    connect(GlassBackdrop::shared(), &GlassBackdrop::windowsChanged, this, &BackdropRect::measure);
    connect(GlassBackdrop::shared(), &GlassBackdrop::blursWindowsChanged, this, &BackdropRect::measure);
    connect(GlassBackdrop::shared(), &GlassBackdrop::desktopChanged, this, &BackdropRect::measure);
}

BackdropRect::~BackdropRect()
{
    // The sets hold plain pointers. An entry left behind would dangle and keep its set from ever
    // becoming empty, so the copy would stay wanted.
    GlassBackdrop::shared()->want(this, false);
    GlassBackdrop::shared()->wantDesktop(this, false);
}

void BackdropRect::setWholeDesktop(bool on)
{
    if (m_wholeDesktop == on)
        return;
    m_wholeDesktop = on;
    Q_EMIT wholeDesktopChanged();
    measure();
}

void BackdropRect::setTarget(QQuickItem *item)
{
    if (m_target == item)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = item;
    if (m_target)
        connect(m_target, &QQuickItem::windowChanged, this, &BackdropRect::attachWindow);
    // A new target in the same window keeps the existing frame connection, and its rectangle is
    // read at the next frame.
    attachWindow();
    Q_EMIT targetChanged();
}

void BackdropRect::attachWindow()
{
    QQuickWindow *window = m_target ? m_target->window() : nullptr;
    if (window == m_window)
        return;
    // On the first call the handle is empty and disconnecting it does nothing.
    disconnect(m_frame);
    m_window = window;
    // afterAnimating is emitted on the GUI thread once per frame, after animations have moved
    // things and before the scene is synchronised, so a rect written here is drawn in that frame.
    if (m_window)
        m_frame = connect(m_window, &QQuickWindow::afterAnimating, this, &BackdropRect::measure);
    measure();
}

QRectF BackdropRect::normalised(const QRectF &inArea, const QSizeF &areaSize)
{
    // The negated form catches NaN as well as zero and negative sizes. In an area of 1000 × 500, a
    // rectangle at (250, 100) sized 500 × 200 becomes (0.25, 0.2, 0.5, 0.4).
    if (!(areaSize.width() > 0) || !(areaSize.height() > 0))
        return { 0, 0, 1, 1 };
    return { inArea.x() / areaSize.width(), inArea.y() / areaSize.height(), inArea.width() / areaSize.width(),
        inArea.height() / areaSize.height() };
}

void BackdropRect::measure()
{
    // The full unit square stands when there is no target, or when the target is in no window and
    // no area applies.
    QRectF r(0, 0, 1, 1);
    if (m_target) {
        QQuickItem *area = GlassBackdrop::shared()->area();
        const QRectF bounds(0, 0, m_target->width(), m_target->height());
        // Mapping to the area makes sense only within one window; a target elsewhere is measured
        // against its own window instead.
        if (area && area->window() == m_target->window())
            r = normalised(m_target->mapRectToItem(area, bounds), area->size());
        else if (m_target->window())
            r = normalised(m_target->mapRectToScene(bounds), m_target->window()->size());
    }
    if (r != m_rect) {
        m_rect = r;
        Q_EMIT rectChanged();
    }
    // A walk up the surface's ancestors, a dozen or so, once a frame: the lifted item changes
    // without the surface being told.
    const bool sees = GlassBackdrop::inside(m_target, GlassBackdrop::shared()->lifted());
    if (sees != m_seesBeneath) {
        m_seesBeneath = sees;
        Q_EMIT seesBeneathChanged();
    }
    // An overlay over the whole desktop sees the windows in the copy of it; with no desktop
    // registered it blurs the windows as any other surface does.
    const bool desktop = m_wholeDesktop && GlassBackdrop::shared()->overDesktop(m_target);
    if (desktop != m_overDesktop) {
        // Stored before the shared object is told, so handlers of desktopWantedChanged already
        // read the new value.
        m_overDesktop = desktop;
        GlassBackdrop::shared()->wantDesktop(this, desktop);
        Q_EMIT overDesktopChanged();
    }
    // As many windows as are open, mapped once a frame: a window moves, opens or closes under a
    // surface without the surface being told.
    const bool over = !desktop && GlassBackdrop::shared()->overWindows(m_target);
    if (over != m_overWindows) {
        m_overWindows = over;
        GlassBackdrop::shared()->want(this, over);
        Q_EMIT overWindowsChanged();
    }
}
