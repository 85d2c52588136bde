/*
 * Measures how a Qt Quick window performs while the calling thread runs a nested event loop, so it
 * needs a live application object and a window that renders. Frame swaps, a heartbeat timer and an
 * optional stepping timer all report to lambdas on the caller's stack, and the loop's end closes
 * the period. The resulting samples can be summed and their gaps reduced to a percentile or mean.
 * Other helpers pick the animation pacing from one environment variable and turn named items into
 * points for synthetic mouse events.
 */
#include "FrameTiming.h"

#include "MotionPace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <ctime>
#include <sys/resource.h>

namespace FrameTiming {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Sample &Sample::operator+=(const Sample &other)
{
    seconds += other.seconds;
    cpu += other.cpu;
    guiCpu += other.guiCpu;
    frames += other.frames;
    // Appends the gaps, so percentiles cover both periods; the pause between the two never counts
    // as a gap.
    frameGapsMs += other.frameGapsMs;
    // Stalls do not add up: 12 ms and 30 ms give 30 ms.
    longestStallMs = std::max(longestStallMs, other.longestStallMs);
    return *this;
}

Sample measure(QQuickWindow *window, double seconds, const Options &options)
{
    Sample s;
    QElapsedTimer since;
    since.start();
    qint64 last = -1;
    // Frames are reported from the render thread through queued calls; a context that dies with this
    // function drops any still on their way, which would otherwise land on a finished sample.
    QObject context;
    QObject::connect(window, &QQuickWindow::frameSwapped, &context, [&] {
        ++s.frames;
        const qint64 now = since.nsecsElapsed();
        // The first frame has no predecessor, so n frames give n - 1 gaps.
        if (last >= 0)
            s.frameGapsMs << double(now - last) / 1e6;
        last = now;
        if (options.frame)
            options.frame();
    });
    QTimer stepper;
    if (options.step) {
        QObject::connect(&stepper, &QTimer::timeout, &context, options.step);
        stepper.start(options.stepMs);
    }
    // The loop sleeps between events, so the CPU counted is the desktop's, not this function's. A
    // heartbeat tells how long the thread was held: the time past its period between two beats.
    constexpr int beatMs = 4;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    qint64 lastBeat = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, &context, [&] {
        const qint64 now = since.nsecsElapsed();
        // Beats 54 ms apart count as a 50 ms stall. An early beat gives a negative value, which
        // the starting 0 outweighs.
        s.longestStallMs = std::max(s.longestStallMs, double(now - lastBeat) / 1e6 - beatMs);
        lastBeat = now;
    });
    QEventLoop loop;
    QTimer::singleShot(qint64(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double cpu0 = cpuSeconds();
    const double guiCpu0 = threadCpuSeconds();
    // Restarted after the set-up, right before the loop, so that frames and beats count from the
    // same zero as lastBeat.
    since.restart();
    last = -1;
    heartbeat.start(beatMs);
    loop.exec();
    // The time really spent, since a busy thread can end the loop later than asked.
    s.seconds = since.elapsed() / 1000.0;
    s.cpu = cpuSeconds() - cpu0;
    s.guiCpu = threadCpuSeconds() - guiCpu0;
    s.longestStallMs = std::max(0.0, s.longestStallMs);
    return s;
}

double toNextFrame(QQuickWindow *window, const std::function<void()> &act, double timeoutSeconds)
{
    QElapsedTimer t;
    qint64 at = -1;
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (at < 0)
            at = t.nsecsElapsed();
        loop.quit();
    });
    QTimer::singleShot(qint64(timeoutSeconds * 1000), &loop, &QEventLoop::quit);
    t.start();
    act();
    // Asks for a frame even when the action changed nothing visible; otherwise the wait could last
    // until the timeout.
    window->requestUpdate();
    // A frame may already have come during the action; quitting a loop not yet running has no
    // effect, so entering it now would wait needlessly.
    if (at < 0)
        loop.exec();
    return double(at) / 1e6;
}

void settle(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(qint64(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // Five values at 0.5 give index 2, the middle one; the cap keeps p = 1 on the last.
    return values[std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size())))];
}

double mean(const QList<double> &values)
{
    return values.isEmpty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

namespace {
bool unpaced()
{
    // Unset or non-numeric text reads as 0, which keeps the shared pace.
    return qEnvironmentVariableIntValue("KELO_BENCH_UNPACED") == 1;
}
} // namespace

void installPacing()
{
    if (!unpaced())
        MotionPace::installDriver();
}

void dropUnpaced()
{
    if (unpaced())
        delete MotionPace::gate();
}

const char *pacingName()
{
    return unpaced() ? "Qt Quick's own driver, no frame gate" : "shared pace";
}

QQuickItem *findNamed(QQuickItem *in, const QString &name)
{
    if (!in)
        return nullptr;
    if (in->objectName() == name)
        return in;
    for (QQuickItem *c : in->childItems()) {
        if (QQuickItem *f = findNamed(c, name))
            return f;
    }
    return nullptr;
}

QPoint centreOf(QQuickItem *item)
{
    return across(item, 0.5);
}

QPoint across(QQuickItem *item, double fraction)
{
    // The item must not be null, though findNamed can return null.
    return item->mapToScene(QPointF(item->width() * fraction, item->height() / 2)).toPoint();
}

} // namespace FrameTiming
