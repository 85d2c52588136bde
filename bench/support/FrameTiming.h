#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class QQuickItem;
class QQuickWindow;

// What every bench of the real desktop measures the same way: frames a window swaps, the CPU time
// the process spends (all threads) and how long the GUI thread is kept from its event loop.
namespace FrameTiming {

// User and system time of the whole process so far.
double cpuSeconds();
// Of the calling thread alone.
double threadCpuSeconds();

struct Sample
{
    double seconds = 0;
    double cpu = 0;
    double guiCpu = 0; // the GUI thread's part of it
    int frames = 0;
    QList<double> frameGapsMs; // between consecutive frames
    double longestStallMs = 0; // the longest time the event loop did not come round

    double fps() const { return seconds > 0 ? frames / seconds : 0; }
    double cpuPerFrameMs() const { return frames ? cpu * 1000 / frames : 0; }
    double guiCpuPerFrameMs() const { return frames ? guiCpu * 1000 / frames : 0; }
    double frameIntervalMs() const { return frames ? seconds * 1000 / frames : 0; }
    double corePercent() const { return seconds > 0 ? cpu * 100 / seconds : 0; }

    // Adds another period to this one, as if measured in one run: for effects too short to be
    // measured alone and repeated instead.
    Sample &operator+=(const Sample &other);
};

struct Options
{
    // Runs every stepMs while measuring (a pointer move, a click), when set.
    std::function<void()> step;
    int stepMs = 16;
    // Runs after each counted frame.
    std::function<void()> frame;
};

// Runs the event loop for a period, counting the window's frames.
Sample measure(QQuickWindow *window, double seconds, const Options &options = {});

// The time from `act` to the first frame the window swaps after it, in ms (below 0 when none came
// within the timeout).
double toNextFrame(QQuickWindow *window, const std::function<void()> &act, double timeoutSeconds = 30);

// Runs the event loop for a period without measuring (start-up, animations ending).
void settle(double seconds);

// The p-th fraction of the values, 0 for none.
double percentile(QList<double> values, double p);
// Their mean, 0 for none.
double mean(const QList<double> &values);

// The shared pace of reduced effects, as the real binary has it, unless KELO_BENCH_UNPACED=1 asks
// for Qt Quick's own animation driver and no frame gate, to compare with the desktop before it.
// installPacing() runs before the first window is made, dropUnpaced() after RenderMode watches it;
// pacingName() says which of the two the run measures.
void installPacing();
void dropUnpaced();
const char *pacingName();

// An item of the tree by its objectName, depth first.
QQuickItem *findNamed(QQuickItem *in, const QString &name);
QPoint centreOf(QQuickItem *item);
// A point across an item: fraction of its width, at half its height, in scene coordinates.
QPoint across(QQuickItem *item, double fraction);

} // namespace FrameTiming
