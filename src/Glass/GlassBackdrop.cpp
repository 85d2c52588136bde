#include "GlassBackdrop.h"

#include "GlassStyle.h"
#include "RenderMode.h"

#include <QQmlEngine>
#include <QQuickWindow>

GlassBackdrop::GlassBackdrop(QObject *parent)
    : QObject(parent)
{
    connect(RenderMode::shared(), &RenderMode::reducedChanged, this, &GlassBackdrop::readPace);
}

GlassBackdrop *GlassBackdrop::shared()
{
    static GlassBackdrop *instance = new GlassBackdrop;
    return instance;
}

GlassBackdrop *GlassBackdrop::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(shared(), QJSEngine::CppOwnership);
    return shared();
}

void GlassBackdrop::setSource(QQuickItem *item)
{
    if (m_source == item)
        return;
    m_source = item;
    emit sourceChanged();
}

void GlassBackdrop::setTexture(QQuickItem *item)
{
    if (m_texture == item)
        return;
    m_texture = item;
    emit textureChanged();
}

void GlassBackdrop::setArea(QQuickItem *item)
{
    if (m_area == item)
        return;
    m_area = item;
    emit areaChanged();
}

void GlassBackdrop::setCopySize(QSize size)
{
    if (m_copySize == size)
        return;
    m_copySize = size;
    emit copySizeChanged();
}

void GlassBackdrop::setBeneath(QQuickItem *item)
{
    if (m_beneath == item)
        return;
    m_beneath = item;
    emit beneathChanged();
}

void GlassBackdrop::setLifted(QQuickItem *item)
{
    if (m_lifted == item)
        return;
    m_lifted = item;
    emit liftedChanged();
}

void GlassBackdrop::setBeneathTexture(QQuickItem *item)
{
    if (m_beneathTexture == item)
        return;
    m_beneathTexture = item;
    emit beneathTextureChanged();
}

void GlassBackdrop::setWindows(QQuickItem *item)
{
    if (m_windows == item)
        return;
    m_windows = item;
    emit windowsChanged();
}

void GlassBackdrop::setWindowsTexture(QQuickItem *item)
{
    if (m_windowsTexture == item)
        return;
    m_windowsTexture = item;
    emit windowsTextureChanged();
}

void GlassBackdrop::want(const QObject *surface, bool over)
{
    const bool was = windowsWanted();
    if (over)
        m_wanting.insert(surface);
    else
        m_wanting.remove(surface);
    if (windowsWanted() != was)
        emit windowsWantedChanged();
}

void GlassBackdrop::setBlursWindows(bool on)
{
    if (m_blursWindows == on)
        return;
    m_blursWindows = on;
    emit blursWindowsChanged();
}

bool GlassBackdrop::overWindows(const QQuickItem *item) const
{
    if (!m_blursWindows || !item || !m_windows || !m_beneath || !item->isVisible() || item->window() != m_windows->window()
        || !m_windows->isVisible() || inside(item, m_windows))
        return false;
    const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (at.isEmpty())
        return false;
    const auto shown = m_beneath->childItems();
    for (const QQuickItem *w : shown) {
        if (w->isVisible() && w->width() > 0 && w->height() > 0
            && w->mapRectToScene(QRectF(0, 0, w->width(), w->height())).intersects(at))
            return true;
    }
    return false;
}

void GlassBackdrop::setBlursBeneath(bool on)
{
    if (m_blursBeneath == on)
        return;
    m_blursBeneath = on;
    emit blursBeneathChanged();
}

void GlassBackdrop::setOpaqueBase(bool on)
{
    if (m_opaqueBase == on)
        return;
    m_opaqueBase = on;
    emit opaqueBaseChanged();
}

void GlassBackdrop::setClock(QObject *clock)
{
    if (m_clock == clock)
        return;
    if (m_clock)
        disconnect(m_clock, nullptr, this, nullptr);
    m_clock = clock;
    if (m_clock) {
        connect(m_clock, SIGNAL(runningChanged()), this, SLOT(readPace()));
        connect(m_clock, SIGNAL(ticked()), this, SLOT(countTick()));
        connect(m_clock, &QObject::destroyed, this, &GlassBackdrop::readPace);
    }
    emit clockChanged();
    readPace();
}

void GlassBackdrop::readPace()
{
    const bool paced = m_clock && m_clock->property("running").toBool();
    const double rate = RenderMode::shared()->reduced() ? kReducedRefreshRate : kRefreshRate;
    const int ticks = paced ? GlassStyle::ticksPerRefresh(m_clock->property("intervalMs").toInt(), rate) : 1;
    if (paced == m_paced && ticks == m_ticksPerRefresh)
        return;
    m_paced = paced;
    m_ticksPerRefresh = ticks;
    m_ticksSinceRefresh = 0;
    emit pacedChanged();
}

void GlassBackdrop::countTick()
{
    if (!m_paced || ++m_ticksSinceRefresh < m_ticksPerRefresh)
        return;
    m_ticksSinceRefresh = 0;
    emit refreshed();
}

bool GlassBackdrop::inside(const QQuickItem *item, const QQuickItem *lifted)
{
    if (!lifted)
        return false;
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (p == lifted)
            return true;
    return false;
}

BackdropRect::BackdropRect(QObject *parent)
    : QObject(parent)
{
    connect(GlassBackdrop::shared(), &GlassBackdrop::areaChanged, this, &BackdropRect::measure);
    connect(GlassBackdrop::shared(), &GlassBackdrop::liftedChanged, this, &BackdropRect::measure);
    connect(GlassBackdrop::shared(), &GlassBackdrop::windowsChanged, this, &BackdropRect::measure);
    connect(GlassBackdrop::shared(), &GlassBackdrop::blursWindowsChanged, this, &BackdropRect::measure);
}

BackdropRect::~BackdropRect()
{
    GlassBackdrop::shared()->want(this, false);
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
    attachWindow();
    emit targetChanged();
}

void BackdropRect::attachWindow()
{
    QQuickWindow *window = m_target ? m_target->window() : nullptr;
    if (window == m_window)
        return;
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
    if (!(areaSize.width() > 0) || !(areaSize.height() > 0))
        return { 0, 0, 1, 1 };
    return { inArea.x() / areaSize.width(), inArea.y() / areaSize.height(), inArea.width() / areaSize.width(),
        inArea.height() / areaSize.height() };
}

void BackdropRect::measure()
{
    QRectF r(0, 0, 1, 1);
    if (m_target) {
        QQuickItem *area = GlassBackdrop::shared()->area();
        const QRectF bounds(0, 0, m_target->width(), m_target->height());
        if (area && area->window() == m_target->window())
            r = normalised(m_target->mapRectToItem(area, bounds), area->size());
        else if (m_target->window())
            r = normalised(m_target->mapRectToScene(bounds), m_target->window()->size());
    }
    if (r != m_rect) {
        m_rect = r;
        emit rectChanged();
    }
    // A walk up the surface's ancestors, a dozen or so, once a frame: the lifted item changes
    // without the surface being told.
    const bool sees = GlassBackdrop::inside(m_target, GlassBackdrop::shared()->lifted());
    if (sees != m_seesBeneath) {
        m_seesBeneath = sees;
        emit seesBeneathChanged();
    }
    // As many windows as are open, mapped once a frame: a window moves, opens or closes under a
    // surface without the surface being told.
    const bool over = GlassBackdrop::shared()->overWindows(m_target);
    if (over != m_overWindows) {
        m_overWindows = over;
        GlassBackdrop::shared()->want(this, over);
        emit overWindowsChanged();
    }
}
