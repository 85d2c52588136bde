// Frame cost of the glass kit: the gallery (six glass surfaces and a blur view) over a moving
// backdrop, in full and reduced effects, against the same backdrop with no glass. Each tick moves
// the backdrop once; the program waits for the frame it causes, then for any further frame the same
// tick causes (a live texture chain that lags renders twice). Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/glass/glass_bench
#include "GlassBackdrop.h"
#include "RenderMode.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <ctime>

namespace {

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Result
{
    double wallMs; // from the tick to its frame on screen
    double cpuMs; // process CPU (all threads) per tick
    double framesPerTick;
};

// Runs the event loop until `frames` reaches `target` or `ms` pass; returns whether it was reached.
// The loop sleeps between events, so the CPU counted is the drawing's, not this wait's.
bool waitFrames(QQuickWindow &window, const int &frames, int target, int ms)
{
    if (frames >= target)
        return true;
    QEventLoop loop;
    const auto reached = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            if (frames >= target)
                loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(reached);
    return frames >= target;
}

Result run(QQuickWindow &window, QQuickItem *gallery, int ticks)
{
    int frames = 0;
    const auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    double wall = 0, cpu = 0;
    for (int i = 0; i < ticks + 10; ++i) {
        const bool measured = i >= 10; // the first ticks warm caches and shaders up
        const int before = frames;
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        gallery->setProperty("phase", gallery->property("phase").toDouble() + 0.03);
        waitFrames(window, frames, before + 1, 2000);
        const double w = t.nsecsElapsed() / 1e6;
        // Any frame that still follows from this tick shows up within a few frame times.
        waitFrames(window, frames, before + 2, int(qMax(40.0, 3 * w)));
        if (measured) {
            wall += w;
            cpu += cpuMs() - c0;
        }
        if (!measured)
            continue;
    }
    // Count the frames per tick over the measured ticks only.
    const int start = frames;
    for (int i = 0; i < ticks; ++i) {
        gallery->setProperty("phase", gallery->property("phase").toDouble() + 0.03);
        waitFrames(window, frames, frames + 1, 2000);
        waitFrames(window, frames, frames + 1, 40);
    }
    const double perTick = double(frames - start) / ticks;
    QObject::disconnect(c);
    return { wall / ticks, cpu / ticks, perTick };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(KELO_GALLERY)));
    auto *gallery = qobject_cast<QQuickItem *>(component.create());
    if (!gallery) {
        QTextStream(stderr) << component.errorString();
        return 1;
    }
    QQuickWindow window;
    window.resize(int(gallery->width()), int(gallery->height()));
    gallery->setParentItem(window.contentItem());
    RenderMode::shared()->watch(&window);
    window.show();
    int shown = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&shown] { ++shown; });
    waitFrames(window, shown, 3, 5000);
    gallery->setProperty("animated", true);

    const int ticks = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 120;
    QTextStream out(stdout);
    out << "renderer: " << RenderMode::shared()->renderer() << ", " << window.width() << "x" << window.height() << ", "
        << ticks << " ticks\n";

    gallery->setProperty("glass", false);
    const Result bare = run(window, gallery, ticks);
    gallery->setProperty("glass", true);
    RenderMode::shared()->setReduced(false);
    const Result full = run(window, gallery, ticks);
    RenderMode::shared()->setReduced(true);
    const Result reduced = run(window, gallery, ticks);

    auto line = [&](const char *name, const Result &r) {
        out << QString::asprintf(
            "%-14s wall %7.2f ms/frame  cpu %7.2f ms/frame  frames/tick %.2f  ratio %.2f (cpu %.2f)\n", name, r.wallMs,
            r.cpuMs, r.framesPerTick, r.wallMs / bare.wallMs, r.cpuMs / bare.cpuMs);
    };
    line("no glass", bare);
    line("glass full", full);
    line("glass reduced", reduced);
    return 0;
}
