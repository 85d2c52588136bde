#include "MotionPace.h"

#include "Scheduler.h"

#include <QEvent>
#include <QQuickWindow>
#include <vector>

// ---- FramePace ----

FramePace &FramePace::shared()
{
    static FramePace *pace = new FramePace;
    return *pace;
}

FramePace::ListenerId FramePace::listen(QObject *context, std::function<void()> fn)
{
    const ListenerId id = m_next++;
    m_listeners[id] = { context, std::move(fn) };
    // A test may have put another clock in force since the tick started.
    if (running() && m_scheduler != &Scheduler::instance())
        stop();
    if (!running())
        start();
    return id;
}

void FramePace::remove(ListenerId id)
{
    m_listeners.erase(id);
    if (m_listeners.empty())
        stop();
}

void FramePace::start()
{
    m_context = new QObject(this);
    m_scheduler = &Scheduler::instance();
    m_scheduler->every(kIntervalMs, m_context, [this] { tick(); });
}

void FramePace::stop()
{
    // Deleting the context ends the task on its own clock, even one no longer in force.
    delete m_context;
    m_context = nullptr;
    m_scheduler = nullptr;
}

void FramePace::tick()
{
    ++m_ticks;
    std::vector<ListenerId> ids;
    ids.reserve(m_listeners.size());
    for (const auto &[id, listener] : m_listeners)
        ids.push_back(id);
    for (ListenerId id : ids) {
        const auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue; // removed by an earlier listener of this tick
        if (!it->second.context) {
            m_listeners.erase(it);
            continue;
        }
        const std::function<void()> fn = it->second.fn;
        fn();
    }
    Q_EMIT ticked();
    if (m_listeners.empty())
        stop();
}

// ---- PacedAnimationDriver ----

PacedAnimationDriver::PacedAnimationDriver(QObject *parent)
    : QAnimationDriver(parent)
{ }

PacedAnimationDriver::~PacedAnimationDriver()
{
    unfollow();
}

void PacedAnimationDriver::setReduced(bool reduced)
{
    if (reduced != m_reduced)
        changeFollowing([&] { m_reduced = reduced; });
}

void PacedAnimationDriver::setWindow(QQuickWindow *window)
{
    if (window != m_window)
        changeFollowing([&] { m_window = window; });
}

void PacedAnimationDriver::changeFollowing(const std::function<void()> &change)
{
    // A running driver moves from what it followed to what it follows now.
    const bool following = isRunning();
    if (following)
        unfollow();
    change();
    if (following)
        follow();
}

void PacedAnimationDriver::start()
{
    // elapsed() counts from the driver's start: the animation timer adds it to where it stood.
    m_time = 0;
    m_clock = &Scheduler::instance();
    m_lastNow = m_clock->now();
    QAnimationDriver::start();
    follow();
}

void PacedAnimationDriver::stop()
{
    unfollow();
    QAnimationDriver::stop();
}

qint64 PacedAnimationDriver::elapsed() const
{
    const Scheduler &clock = Scheduler::instance();
    if (!isRunning() || &clock != m_clock)
        return m_time;
    return m_time + std::max<qint64>(0, clock.now() - m_lastNow);
}

void PacedAnimationDriver::advance()
{
    Scheduler &clock = Scheduler::instance();
    const qint64 now = clock.now();
    if (&clock == m_clock)
        m_time += std::max<qint64>(0, now - m_lastNow);
    m_clock = &clock;
    m_lastNow = now;
    ++m_advances;
    advanceAnimation();
}

void PacedAnimationDriver::follow()
{
    if (m_reduced) {
        m_listener = FramePace::shared().listen(this, [this] { advance(); });
    } else if (m_window) {
        // In full effects the window's own frames are the pace, as fast as the display shows them;
        // each frame asks for the next while something runs.
        m_frameConnection = connect(m_window, &QQuickWindow::afterAnimating, this, &PacedAnimationDriver::onFrame);
        m_window->update();
    } else {
        m_fallback = new QObject(this);
        Scheduler::instance().every(16, m_fallback, [this] { advance(); });
    }
}

void PacedAnimationDriver::unfollow()
{
    if (m_listener) {
        FramePace::shared().remove(m_listener);
        m_listener = 0;
    }
    disconnect(m_frameConnection);
    delete m_fallback;
    m_fallback = nullptr;
}

void PacedAnimationDriver::onFrame()
{
    advance();
    if (isRunning() && m_window)
        m_window->update();
}

// ---- FrameGate ----

FrameGate::FrameGate(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

FrameGate::~FrameGate()
{
    if (m_listener)
        FramePace::shared().remove(m_listener);
}

void FrameGate::setReduced(bool reduced)
{
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    m_ticket = false;
    if (!reduced) {
        if (m_listener)
            FramePace::shared().remove(m_listener);
        m_listener = 0;
        if (m_pending && m_window)
            m_window->requestUpdate();
        m_pending = false;
    }
}

bool FrameGate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest || watched != m_window)
        return false;
    if (!m_reduced || m_ticket) {
        m_ticket = false;
        m_idleTicks = 0;
        ++m_passed;
        return false;
    }
    // Held until the next tick; whatever else changes until then is drawn in that one frame.
    ++m_held;
    m_pending = true;
    if (!m_listener)
        m_listener = FramePace::shared().listen(this, [this] { onTick(); });
    return true;
}

void FrameGate::onTick()
{
    // Everything the tick changes asks for its frame after this listener has run, so the ticket
    // stands until the first request uses it or the next tick replaces it.
    m_ticket = true;
    if (m_pending) {
        m_pending = false;
        m_idleTicks = 0;
        if (m_window)
            m_window->requestUpdate();
        return;
    }
    // Nothing held for a second: stop following the tick, so that a still desktop lets it stop.
    // The next request then waits for the tick it starts again.
    if (++m_idleTicks >= kIdleTicksBeforeRest) {
        FramePace::shared().remove(m_listener);
        m_listener = 0;
        m_ticket = false;
        m_idleTicks = 0;
    }
}

// ---- MotionPace ----

namespace {
PacedAnimationDriver *g_driver = nullptr;
QPointer<FrameGate> g_gate;
bool g_reduced = false;
} // namespace

namespace MotionPace {

PacedAnimationDriver *installDriver()
{
    if (!g_driver) {
        g_driver = new PacedAnimationDriver;
        g_driver->setReduced(g_reduced);
        g_driver->install();
    }
    return g_driver;
}

PacedAnimationDriver *driver()
{
    return g_driver;
}

FrameGate *attach(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (g_gate && g_gate->parent() == window)
        return g_gate;
    delete g_gate;
    g_gate = new FrameGate(window);
    g_gate->setReduced(g_reduced);
    if (g_driver)
        g_driver->setWindow(window);
    return g_gate;
}

FrameGate *gate()
{
    return g_gate;
}

void setReduced(bool reduced)
{
    g_reduced = reduced;
    if (g_driver)
        g_driver->setReduced(reduced);
    if (g_gate)
        g_gate->setReduced(reduced);
}

} // namespace MotionPace
