// The cost of the menu bar's drop-downs, measured on the real desktop.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/menus/bench_menus [seconds]
//
// Over each period (10 s unless given): frames per second and CPU time per frame (all threads) of the
// idle desktop, then of the same desktop while a title is clicked every 300 ms, alternating between
// two menus (each menu is opened by one click and closed by the next, on the backdrop); and the time
// from a click to the first frame that shows the new drop-down, against the idle frame interval; then
// the same clicks over a window, with the drop-downs blurring it and blurring the wallpaper alone.

#include "BrowserProfile.h"
#include "FrameTiming.h"
#include "GlassBackdrop.h"
#include "KeloSystem.h"
#include "RenderMode.h"
#include "WindowManager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

using FrameTiming::centreOf;
using FrameTiming::findNamed;

struct Sample : FrameTiming::Sample
{
    QList<double> clickToPanelMs;
};

// Runs the event loop for a period, counting frames; with titles, clicks one every 300 ms.
Sample measure(QQuickView *view, double seconds, const QList<QQuickItem *> &titles = {})
{
    Sample s;
    QQuickItem *dropdowns = findNamed(view->rootObject(), QStringLiteral("dropdownPlace"));
    QElapsedTimer since;
    since.start();
    qint64 clickedAt = -1;
    FrameTiming::Options options;
    options.frame = [&] {
        if (clickedAt >= 0 && dropdowns->property("current").value<QQuickItem *>()) {
            s.clickToPanelMs << double(since.nsecsElapsed() - clickedAt) / 1e6;
            clickedAt = -1;
        }
    };
    int n = 0;
    if (!titles.isEmpty()) {
        options.stepMs = 300;
        options.step = [&] {
            // Click 2k opens title k's menu, click 2k + 1 closes it on the backdrop.
            const int k = n++;
            QQuickItem *title = titles.at((k / 2) % titles.size());
            const bool opens = k % 2 == 0;
            QTest::mouseClick(view, Qt::LeftButton, {}, opens ? centreOf(title) : QPoint(700, 600));
            clickedAt = opens ? since.nsecsElapsed() : -1;
        };
    }
    static_cast<FrameTiming::Sample &>(s) = FrameTiming::measure(view, seconds, options);
    return s;
}

void print(const char *name, const Sample &s)
{
    std::printf("%-28s %7.1f fps  %7.2f ms CPU/frame  (%d frames)\n", name, s.fps(), s.cpuPerFrameMs(), s.frames);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // As keloos does: the web engine, loaded with the app views, draws with a shared GL context.
    BrowserProfile::prepareApplication();
    QGuiApplication app(argc, argv);
    FrameTiming::installPacing();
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
        std::fprintf(stderr, "bench_menus: the desktop did not load\n");
        return 1;
    }
    RenderMode::shared()->watch(&desktop);
    FrameTiming::dropUnpaced();
    desktop.showFullScreen();
    QQuickItem *root = desktop.rootObject();
    // The menu bar comes with the shell, at a frame after the first one.
    QList<QQuickItem *> titles;
    const bool found = QTest::qWaitFor(
        [&] {
            titles = { findNamed(root, QStringLiteral("title-file")), findNamed(root, QStringLiteral("title-edit")) };
            return titles.first() && titles.last();
        },
        30000);
    if (!found) {
        std::fprintf(stderr, "bench_menus: no menu titles\n");
        return 1;
    }
    FrameTiming::settle(2);
    std::printf("renderer: %s\n", qPrintable(RenderMode::shared()->renderer()));
    std::printf("pacing: %s\n", FrameTiming::pacingName());

    const Sample idle = measure(&desktop, seconds);
    print("desktop, idle", idle);
    QTest::mouseMove(&desktop, QPoint(700, 600));
    const Sample menus = measure(&desktop, seconds, titles);
    print("desktop, menus every 300 ms", menus);

    const QList<double> &c = menus.clickToPanelMs;
    const double mean = FrameTiming::mean(c);
    const double worst = c.isEmpty() ? 0 : *std::max_element(c.begin(), c.end());
    std::printf("click to panel: mean %.1f ms, max %.1f ms over %lld opens; idle frame interval %.1f ms\n", mean, worst,
        (long long)c.size(), idle.frameIntervalMs());
    std::printf("ratios: fps %.2f, CPU/frame %.2f, click-to-panel / frame interval %.2f (max %.2f)\n",
        idle.fps() ? menus.fps() / idle.fps() : 0,
        idle.cpuPerFrameMs() ? menus.cpuPerFrameMs() / idle.cpuPerFrameMs() : 0,
        idle.frameIntervalMs() ? mean / idle.frameIntervalMs() : 0,
        idle.frameIntervalMs() ? worst / idle.frameIntervalMs() : 0);

    // The same clicks over a window that fills the drop-downs' place: their glass blurs it through
    // the one copy of the windows, against blurring the wallpaper alone as it did before.
    const QUuid window = WindowManager::shared().open(KeloAppKind::Files, {}, true);
    WindowManager::shared().setFrame(window, QRectF(20, 60, 1000, 620));
    FrameTiming::settle(2);
    const Sample overWindow = measure(&desktop, seconds, titles);
    print("menus over a window", overWindow);
    GlassBackdrop::shared()->setBlursWindows(false);
    FrameTiming::settle(1);
    const Sample overWindowWallpaper = measure(&desktop, seconds, titles);
    print("same, wallpaper only", overWindowWallpaper);
    std::printf("menus over a window, with its copy against the wallpaper alone: fps %.2f, CPU/frame %.2f\n",
        overWindowWallpaper.fps() ? overWindow.fps() / overWindowWallpaper.fps() : 0,
        overWindowWallpaper.cpuPerFrameMs() ? overWindow.cpuPerFrameMs() / overWindowWallpaper.cpuPerFrameMs() : 0);
    return 0;
}
