// The desktop's rendering budget, measured on the real views.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/desktop/bench_desktop [seconds]
//
// Over each period (10 s unless given): CPU time per frame (all threads), frames per second and
// frames per wallpaper tick of the idle desktop with two windows open, in full and reduced effects,
// each against a bare full-screen window that runs one animated shader at the same rate; the frames
// a paused desktop renders; frame times while a window is dragged.

#include "KeloSystem.h"
#include "RenderMode.h"
#include "WindowManager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Sample
{
    double seconds = 0;
    double cpu = 0;
    int frames = 0;
    quint64 ticks = 0;
    QList<double> frameGapsMs;

    double fps() const { return frames / seconds; }
    double cpuPerFrameMs() const { return frames ? cpu * 1000 / frames : 0; }
    double framesPerTick() const { return ticks ? double(frames) / double(ticks) : 0; }
};

// Runs the event loop for a period, counting the window's frames and, when given, the clock's ticks.
Sample measure(QQuickWindow *window, double seconds, QObject *clock, const std::function<void()> &step = {})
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
        if (last >= 0)
            s.frameGapsMs << double(now - last) / 1e6;
        last = now;
    });
    QTimer stepper;
    if (step) {
        QObject::connect(&stepper, &QTimer::timeout, step);
        stepper.start(16);
    }
    const quint64 ticks0 = clock ? clock->property("ticks").toULongLong() : 0;
    const double cpu0 = cpuSeconds();
    since.restart();
    last = -1;
    while (since.elapsed() < qint64(seconds * 1000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    s.seconds = since.elapsed() / 1000.0;
    s.cpu = cpuSeconds() - cpu0;
    s.ticks = clock ? clock->property("ticks").toULongLong() - ticks0 : 0;
    return s;
}

void settle(double seconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < qint64(seconds * 1000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void print(const char *name, const Sample &s)
{
    std::printf("%-34s %7.1f fps  %7.2f ms CPU/frame  %5.2f frames/tick  (%d frames, %llu ticks)\n", name, s.fps(),
        s.cpuPerFrameMs(), s.framesPerTick(), s.frames, (unsigned long long)s.ticks);
}

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size())))];
}

// One full-screen shader, animated by a plain timer at the wallpaper's rate: the floor any
// animated full-screen picture pays on this renderer.
const char *kBare = R"(
import QtQuick
import Kelo.Core
import Kelo.Desktop
CanvasBlobs {
    property int interval: 9
    property real phase: 0
    t: phase
    colors: Theme.paletteMesh(KeloSystem.palette)
    accentColor: KeloSystem.accentColor
    Timer { interval: parent.interval; repeat: true; running: true; onTriggered: parent.phase += 0.01 }
}
)";

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 10.0;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    KeloSystem &sys = KeloSystem::shared();
    sys.setWallpaperSpeed(0.5);
    sys.setWallpaperReactsToMouse(false);

    QQuickView desktop(&engine, nullptr);
    desktop.setResizeMode(QQuickView::SizeRootObjectToView);
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Desktop/DesktopView.qml")));
    if (desktop.status() != QQuickView::Ready) {
        std::fprintf(stderr, "bench_desktop: the desktop did not load\n");
        return 1;
    }
    RenderMode::shared()->watch(&desktop);
    desktop.showFullScreen();
    QObject *clock
        = desktop.rootObject()->property("wallpaper").value<QObject *>()->property("clock").value<QObject *>();

    WindowManager &wm = WindowManager::shared();
    const QUuid a = wm.open(KeloAppKind::Files, {}, true);
    // Two windows without a text caret, whose blinking would draw frames of its own.
    const QUuid b = wm.open(KeloAppKind::Browser, {}, true);
    wm.setFrame(a, QRectF(120, 120, 800, 520));
    wm.setFrame(b, QRectF(560, 300, 800, 520));
    settle(2);
    std::printf("renderer: %s\n", qPrintable(RenderMode::shared()->renderer()));

    RenderMode::shared()->setReduced(false);
    settle(1);
    const Sample full = measure(&desktop, seconds, clock);
    print("desktop, full effects", full);
    RenderMode::shared()->setReduced(true);
    settle(1);
    const Sample reduced = measure(&desktop, seconds, clock);
    print("desktop, reduced effects", reduced);

    // The paused desktop: nothing moves, so nothing should be drawn.
    sys.setWallpaperSpeed(0);
    settle(1);
    const Sample paused = measure(&desktop, seconds, clock);
    print("desktop, paused wallpaper", paused);
    sys.setWallpaperSpeed(0.5);

    // A title-bar drag, one pointer step per 16 ms, back and forth.
    RenderMode::shared()->setReduced(false);
    settle(1);
    const QPoint grab(760, 319);
    QTest::mouseMove(&desktop, grab);
    QTest::mousePress(&desktop, Qt::LeftButton, {}, grab);
    int n = 0;
    const Sample drag = measure(&desktop, seconds, clock, [&] {
        const int k = n++ % 120;
        const int dx = k < 60 ? k * 4 : (120 - k) * 4;
        QTest::mouseMove(&desktop, grab + QPoint(dx, dx / 3));
    });
    QTest::mouseRelease(&desktop, Qt::LeftButton, {}, grab);
    print("desktop, dragging a window", drag);
    std::printf("%-34s mean %.1f ms  p50 %.1f ms  p95 %.1f ms  max %.1f ms\n", "  frame times while dragging",
        drag.frameGapsMs.isEmpty()
            ? 0.0
            : std::accumulate(drag.frameGapsMs.begin(), drag.frameGapsMs.end(), 0.0) / drag.frameGapsMs.size(),
        percentile(drag.frameGapsMs, 0.5), percentile(drag.frameGapsMs, 0.95), percentile(drag.frameGapsMs, 1.0));
    desktop.hide();

    // The bare window at each mode's rate.
    QQuickView bare(&engine, nullptr);
    bare.setResizeMode(QQuickView::SizeRootObjectToView);
    bare.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QQmlComponent component(&engine);
    component.setData(kBare, QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
    auto *shader = qobject_cast<QQuickItem *>(component.create());
    if (!shader) {
        std::fprintf(stderr, "bench_desktop: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    bare.setContent(QUrl(), &component, shader);
    bare.showFullScreen();
    shader->setProperty("interval", 9);
    settle(1);
    const Sample bareFull = measure(&bare, seconds, nullptr);
    print("bare shader window, 120 fps timer", bareFull);
    shader->setProperty("interval", 34);
    settle(1);
    const Sample bareReduced = measure(&bare, seconds, nullptr);
    print("bare shader window, 30 fps timer", bareReduced);

    std::printf("\nratios (desktop / bare):\n");
    std::printf("  full:    CPU/frame %.2f×, fps %.2f×\n", full.cpuPerFrameMs() / bareFull.cpuPerFrameMs(),
        full.fps() / bareFull.fps());
    std::printf("  reduced: CPU/frame %.2f×, fps %.2f×\n", reduced.cpuPerFrameMs() / bareReduced.cpuPerFrameMs(),
        reduced.fps() / bareReduced.fps());
    std::printf("  frames per wallpaper tick: full %.2f, reduced %.2f (target 1 or less)\n", full.framesPerTick(),
        reduced.framesPerTick());
    std::printf("  frames rendered while paused: %d (target 0)\n", paused.frames);
    return 0;
}
