/*
 * Computes the live wallpaper's geometry and drives its frames. The free functions turn a
 * wall-clock time and a speed into a phase, then a phase, a pointer and a canvas size into mesh
 * points and blob circles; they keep no changing state. WallpaperClock uses them on each tick,
 * which comes from the shared frame pace or from a scheduler task, and stores phase and pointer
 * before announcing them. Starting is decided in reschedule(), and the two ids it stores are the
 * only record of whether the clock runs.
 */
#include "Wallpaper.h"

#include "MotionPace.h"
#include "Scheduler.h"

#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace WallpaperMath {

// A Unix time of 978307201500 ms gives 978307201 - 978307200 + 0.5 = 1.5 seconds.
double referenceSeconds(qint64 unixMs)
{
    // Split before converting so that the milliseconds keep their precision.
    return double(unixMs / 1000) - kReferenceEpochOffset + double(unixMs % 1000) / 1000.0;
}

double rate(double speed)
{
    return 0.15 + 0.85 * speed;
}

bool paused(double speed)
{
    // Written as a negation so that NaN, which fails every comparison, counts as paused. A speed
    // of exactly 0.01 still runs.
    return !(speed >= kPauseBelowSpeed);
}

double phase(double referenceSeconds, double speed)
{
    return referenceSeconds * rate(speed);
}

int intervalMs(int fps)
{
    // Rounding up keeps the cap: 120 fps needs 8.33 ms and gets 9, where 8 would allow 125 frames.
    // fps must be positive.
    return int(std::ceil(1000.0 / double(fps)));
}

std::array<QPointF, 9> meshPoints(double t, QPointF mouse)
{
    const double mx = mouse.x(), my = mouse.y();
    auto f = [](double v) { return double(float(v)); };
    // Corners stay put and edge midpoints slide only along their own edge, so the mesh keeps
    // filling the unit square. Only the centre follows the pointer, by at most 0.07 per axis while
    // the pointer is within 0–1.
    return {
        QPointF(0, 0),
        QPointF(f(0.5 + 0.12 * std::sin(0.53 * t)), 0),
        QPointF(1, 0),
        QPointF(0, f(0.5 + 0.14 * std::sin(0.71 * t))),
        QPointF(f(0.5 + 0.17 * std::sin(0.47 * t) + 0.14 * (mx - 0.5)),
            f(0.5 + 0.15 * std::cos(0.59 * t) + 0.14 * (my - 0.5))),
        QPointF(1, f(0.5 + 0.13 * std::cos(0.83 * t))),
        QPointF(0, 1),
        QPointF(f(0.5 + 0.14 * std::cos(0.61 * t)), 1),
        QPointF(1, 1),
    };
}

const std::array<Blob, 5> &blobTable()
{
    static const std::array<Blob, 5> table { {
        { 4, 0.5, 0.5, 0.55, 0.47 },
        { 3, 0.2, 0.4, 0.45, 0.71 },
        { 5, 0.8, 0.55, 0.5, 0.83 },
        { 1, 0.45, 0.1, 0.4, 0.53 },
        { 7, 0.55, 0.9, 0.45, 0.61 },
    } };
    return table;
}

std::array<QVector4D, 5> blobCircles(double t, QPointF mouse, QSizeF size)
{
    const double w = size.width(), h = size.height();
    const double ox = (mouse.x() - 0.5) * 0.08, oy = (mouse.y() - 0.5) * 0.08;
    // Radii scale with the longer side: on 1920 × 1080 the first blob's 0.55 becomes 1056 pixels.
    const double m = std::max(w, h);
    std::array<QVector4D, 5> out;
    for (size_t i = 0; i < out.size(); ++i) {
        const Blob &b = blobTable()[i];
        // The product of speed and an 8·10⁸ s clock is reduced here, in double, before it meets sin.
        const double a = b.speed * t;
        const double cx = (0.12 * std::sin(a) + b.x + ox) * w;
        const double cy = (0.12 * std::cos(1.1 * a) + b.y + oy) * h;
        out[i] = QVector4D(float(cx), float(cy), float(b.radius * m), 0.f);
    }
    return out;
}

QPointF unitPointer(QPointF p, const QList<QRectF> &screens, int mainIndex)
{
    const QRectF *chosen = nullptr;
    for (const QRectF &r : screens) {
        // With two 1920-wide screens side by side, x = 1920 belongs to the right one alone.
        if (p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() && p.y() < r.top() + r.height()) {
            chosen = &r;
            break;
        }
    }
    if (!chosen && mainIndex >= 0 && mainIndex < screens.size())
        chosen = &screens[mainIndex];
    // Also keeps the divisions below from meeting a screen of zero size.
    if (!chosen || chosen->width() <= 0 || chosen->height() <= 0)
        return { 0.5, 0.5 };
    // Global coordinates already run downwards here, so no flip.
    return { (p.x() - chosen->left()) / chosen->width(), (p.y() - chosen->top()) / chosen->height() };
}

} // namespace WallpaperMath

WallpaperClock::WallpaperClock(QObject *parent)
    : QObject(parent)
    , m_wallClock([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_pointer(&hostPointer)
{
    // Gives t a value even if nothing is started. With the default members reschedule() does start
    // the clock, and so ticks a second time.
    tick();
    reschedule();
}

WallpaperClock::~WallpaperClock()
{
    stopTicking();
}

void WallpaperClock::setSpeed(double speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    Q_EMIT speedChanged();
    reschedule();
}

void WallpaperClock::setReactsToMouse(bool on)
{
    if (on == m_reactsToMouse)
        return;
    m_reactsToMouse = on;
    Q_EMIT reactsToMouseChanged();
}

void WallpaperClock::setReduced(bool on)
{
    if (on == m_reduced)
        return;
    m_reduced = on;
    Q_EMIT reducedChanged();
    // reschedule() compares only wanted with running, so it would leave the old tick source in
    // place. Stopping first makes it start again with the source and interval of the new mode.
    if (running()) {
        stopTicking();
        Q_EMIT runningChanged();
    }
    reschedule();
}

void WallpaperClock::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    Q_EMIT activeChanged();
    reschedule();
}

int WallpaperClock::intervalMs() const
{
    return WallpaperMath::intervalMs(m_reduced ? WallpaperMath::kReducedFps : WallpaperMath::kFullFps);
}

void WallpaperClock::setWallClock(std::function<qint64()> clock)
{
    // First read at the next tick. It must not be empty, because tick() calls it unchecked.
    m_wallClock = std::move(clock);
}

void WallpaperClock::setPointer(std::function<QPointF()> pointer)
{
    m_pointer = std::move(pointer);
}

QPointF WallpaperClock::hostPointer()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRectF> rects;
    for (QScreen *s : screens)
        rects << QRectF(s->geometry());
    // Without a primary screen this is -1, which unitPointer() rejects in favour of the centre.
    const int main = int(screens.indexOf(QGuiApplication::primaryScreen()));
    return WallpaperMath::unitPointer(QPointF(QCursor::pos()), rects, main);
}

void WallpaperClock::tick()
{
    // The phase comes from absolute time rather than a running sum, so late or skipped ticks cause
    // no drift.
    m_t = WallpaperMath::phase(WallpaperMath::referenceSeconds(m_wallClock()), m_speed);
    m_mouse = m_reactsToMouse ? m_pointer() : QPointF(0.5, 0.5);
    ++m_ticks;
    Q_EMIT ticked();
}

void WallpaperClock::reschedule()
{
    const bool want = m_active && !WallpaperMath::paused(m_speed);
    if (want == running())
        return;
    if (want) {
        // A speed change while running is picked up by the next tick; only a start or a stop needs
        // the schedule rebuilt. The first frame comes at once so that resuming shows the new phase.
        if (m_reduced)
            m_paceId = FramePace::shared().listen(this, [this] { tick(); });
        else
            m_taskId = Scheduler::instance().every(intervalMs(), this, [this] { tick(); });
        tick();
    } else {
        stopTicking();
    }
    Q_EMIT runningChanged();
}

void WallpaperClock::stopTicking()
{
    if (m_taskId)
        Scheduler::instance().cancel(m_taskId);
    if (m_paceId)
        FramePace::shared().remove(m_paceId);
    // Zeroed ids make running() false and a second call harmless.
    m_taskId = 0;
    m_paceId = 0;
}

QList<QVector4D> Wallpaper::blobCircles(double t, QPointF mouse, QSizeF size) const
{
    const auto c = WallpaperMath::blobCircles(t, mouse, size);
    return QList<QVector4D>(c.begin(), c.end());
}

QList<QPointF> Wallpaper::meshPoints(double t, QPointF mouse) const
{
    const auto p = WallpaperMath::meshPoints(t, mouse);
    return QList<QPointF>(p.begin(), p.end());
}
