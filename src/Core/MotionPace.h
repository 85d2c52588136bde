#pragma once

#include <QAnimationDriver>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QQuickWindow;
class Scheduler;

// The pace of reduced effects. On a software renderer every frame costs a full-screen redraw, so
// there everything that moves (the wallpaper, Qt Quick's animations, what input changes) shares one
// tick of 30 a second on the Scheduler clock, and the window draws at most one frame per tick.
//
//  - FramePace is the tick: one Scheduler task, running only while someone listens.
//  - PacedAnimationDriver advances Qt Quick's animations by the time elapsed on the Scheduler clock:
//    at each tick when reduced, at each frame of the window otherwise, so an animation lasts as long
//    and ends where it ends in both modes.
//  - FrameGate holds a window's frame requests until the next tick when reduced; input is still
//    handled at once, only its picture waits.
//
// MotionPace ties them together for the one window of the process.
class FramePace : public QObject
{
    Q_OBJECT
public:
    using ListenerId = quint64;

    // ceil(1000 / 30): at most 30 ticks a second, as the wallpaper's reduced pace.
    static constexpr int kIntervalMs = 34;

    static FramePace &shared();

    // fn runs at each tick until removed or the context dies; the first listener starts the tick.
    ListenerId listen(QObject *context, std::function<void()> fn);
    void remove(ListenerId id);
    bool running() const { return m_context != nullptr; }
    quint64 ticks() const { return m_ticks; }

Q_SIGNALS:
    // After every listener of the tick has run.
    void ticked();

private:
    void tick();
    void start();
    void stop();

    struct Listener
    {
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_next = 1;
    quint64 m_ticks = 0;
    // The task's context: deleting it ends the task on whichever clock it was scheduled.
    QObject *m_context = nullptr;
    Scheduler *m_scheduler = nullptr;
};

class PacedAnimationDriver : public QAnimationDriver
{
    Q_OBJECT
public:
    explicit PacedAnimationDriver(QObject *parent = nullptr);
    ~PacedAnimationDriver() override;

    void setReduced(bool reduced);
    bool reduced() const { return m_reduced; }
    // The window whose frames advance the animations in full effects.
    void setWindow(QQuickWindow *window);

    // Milliseconds on the Scheduler clock since the driver started, read live: an animation that
    // starts between two ticks counts from the moment it starts.
    qint64 elapsed() const override;
    void advance() override;
    // Advances made so far, for tests.
    quint64 advances() const { return m_advances; }

protected:
    void start() override;
    void stop() override;

private:
    void follow();
    void unfollow();
    void changeFollowing(const std::function<void()> &change);
    void onFrame();

    bool m_reduced = false;
    QPointer<QQuickWindow> m_window;
    FramePace::ListenerId m_listener = 0;
    QObject *m_fallback = nullptr; // the timer's context in full effects without a window
    QMetaObject::Connection m_frameConnection;
    qint64 m_time = 0;
    qint64 m_lastNow = 0;
    Scheduler *m_clock = nullptr;
    quint64 m_advances = 0;
};

class FrameGate : public QObject
{
    Q_OBJECT
public:
    explicit FrameGate(QQuickWindow *window);
    ~FrameGate() override;

    void setReduced(bool reduced);
    bool reduced() const { return m_reduced; }
    // Frames let through and frame requests held back so far, for tests and the benches.
    quint64 passed() const { return m_passed; }
    quint64 held() const { return m_held; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTick();

    QPointer<QQuickWindow> m_window;
    bool m_reduced = false;
    bool m_ticket = false;
    bool m_pending = false;
    int m_idleTicks = 0;
    static constexpr int kIdleTicksBeforeRest = 30;
    FramePace::ListenerId m_listener = 0;
    quint64 m_passed = 0;
    quint64 m_held = 0;
};

namespace MotionPace {
// Installs the paced driver for the GUI thread. Must run before the first Qt Quick window is made:
// the scene graph installs its own driver then, and only the first one installed counts.
PacedAnimationDriver *installDriver();
PacedAnimationDriver *driver();
// Paces the window: its frames drive the animations in full effects, its frames wait for the tick
// when reduced. Returns the window's gate.
FrameGate *attach(QQuickWindow *window);
FrameGate *gate();
// Switches the driver and the gate between the two modes.
void setReduced(bool reduced);
} // namespace MotionPace
