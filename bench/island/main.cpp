// The island's and the control center's rendering cost, measured on the real desktop.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/island/bench_island [seconds]
//
// Over each period (5 s unless given): with the wallpaper paused, the frames per second a playing
// track's level bars draw, against their cap of 30; then on the animated desktop, CPU time per frame
// with the control center open against closed (over the period, in five rounds that alternate the
// two), and frames per second while it opens against the idle desktop, in the same run.

#include "BrowserProfile.h"
#include "FrameTiming.h"
#include "GlassBackdrop.h"
#include "KeloSystem.h"
#include "MediaMonitor.h"
#include "PrivateBus.h"
#include "RenderMode.h"
#include "TestMprisPlayer.h"
#include "WindowManager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using FrameTiming::measure;
using FrameTiming::Sample;
using FrameTiming::settle;

constexpr int kRounds = 5;

void print(const char *name, const Sample &s)
{
    std::printf("%-40s %7.1f fps  %7.2f ms CPU/frame  (%d frames in %.1f s)\n", name, s.fps(), s.cpuPerFrameMs(),
        s.frames, s.seconds);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    // The players are asked on a bus of the bench's own, where one test player plays.
    PrivateBus bus;
    if (!bus.isValid()) {
        std::fprintf(stderr, "bench_island: no dbus-daemon\n");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // As keloos does: the web engine, loaded with the app views, draws with a shared GL context.
    BrowserProfile::prepareApplication();
    QGuiApplication app(argc, argv);
    FrameTiming::installPacing();
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5.0;

    TestPlayer player(bus.connect(), QStringLiteral("org.mpris.MediaPlayer2.kelobench"));
    player.title = QStringLiteral("Morceau de mesure");
    player.artists = { QStringLiteral("Banc d'essai") };

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    KeloSystem &sys = KeloSystem::shared();
    sys.setWallpaperReactsToMouse(false);
    sys.setWallpaperSpeed(0);

    QQuickView desktop(&engine, nullptr);
    desktop.setResizeMode(QQuickView::SizeRootObjectToView);
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Desktop/DesktopView.qml")));
    if (desktop.status() != QQuickView::Ready) {
        std::fprintf(stderr, "bench_island: the desktop did not load\n");
        return 1;
    }
    RenderMode::shared()->watch(&desktop);
    FrameTiming::dropUnpaced();
    desktop.showFullScreen();
    std::printf("pacing: %s\n", FrameTiming::pacingName());
    MediaMonitor &media = MediaMonitor::shared();
    media.poll();
    QElapsedTimer wait;
    wait.start();
    while (!media.hasNowPlaying() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!media.hasNowPlaying()) {
        std::fprintf(stderr, "bench_island: the test player's track never showed\n");
        return 1;
    }
    // The track's announcement goes by, and the island settles in its compact music form.
    for (int i = 0; i < 20 && (sys.hasActiveNotice() || sys.queuedNoticeCount() > 0 || i == 0); ++i)
        settle(1.5);
    settle(1.5);

    const Sample bars = measure(&desktop, seconds);
    print("paused wallpaper, playing track", bars);
    player.status = QStringLiteral("Paused");
    media.poll();
    settle(1.5);
    const Sample still = measure(&desktop, seconds);
    print("paused wallpaper, paused track", still);

    // Closed and open periods alternate, so that a change in the machine's load falls on both
    // alike; each figure adds up its periods.
    sys.setWallpaperSpeed(0.5);
    Sample closed;
    Sample open;
    for (int round = 0; round < kRounds; ++round) {
        settle(1);
        closed += measure(&desktop, seconds / kRounds);
        sys.toggleControlCenter();
        settle(1);
        open += measure(&desktop, seconds / kRounds);
        sys.closeOverlays();
    }
    settle(1);
    print("animated desktop, control center closed", closed);
    print("animated desktop, control center open", open);

    // Opening, over and over: each entry measured until it has had time to end.
    Sample opening;
    for (int i = 0; i < 8; ++i) {
        sys.toggleControlCenter();
        opening += measure(&desktop, 0.4);
        sys.closeOverlays();
        settle(0.6);
    }
    print("animated desktop, control center opening", opening);

    // The control center over a window: its glass blurs it through the one copy of the windows,
    // against blurring the wallpaper alone as it did before.
    const QUuid window = WindowManager::shared().open(KeloAppKind::Files, {}, true);
    WindowManager::shared().setFrame(window, QRectF(700, 40, 720, 640));
    settle(1.5);
    sys.toggleControlCenter();
    settle(1);
    const Sample overWindow = measure(&desktop, seconds);
    print("control center over a window", overWindow);
    GlassBackdrop::shared()->setBlursWindows(false);
    settle(1);
    const Sample overWindowWallpaper = measure(&desktop, seconds);
    print("same, wallpaper only", overWindowWallpaper);
    GlassBackdrop::shared()->setBlursWindows(true);
    sys.closeOverlays();

    std::printf("\nratios:\n");
    std::printf("  playing bars: %.1f fps against a cap of 30 (%.2f×)\n", bars.fps(), bars.fps() / 30.0);
    std::printf("  paused track: %d frames (target 0)\n", still.frames);
    std::printf("  CPU/frame, control center open / closed: %.2f×\n", open.cpuPerFrameMs() / closed.cpuPerFrameMs());
    std::printf("  fps, control center opening / idle: %.2f×\n", opening.fps() / closed.fps());
    std::printf("  control center over a window, with its copy / wallpaper alone: CPU/frame %.2f×, fps %.2f×\n",
        overWindow.cpuPerFrameMs() / overWindowWallpaper.cpuPerFrameMs(), overWindow.fps() / overWindowWallpaper.fps());
    return 0;
}
