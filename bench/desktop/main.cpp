// The desktop's rendering budget, measured on the real views.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/desktop/bench_desktop [seconds [resolution]]
//
// Over each period (10 s unless given): CPU time per frame (all threads), frames per second and
// frames per wallpaper tick of the idle desktop with two windows open, in full and reduced effects,
// with the cheaper drawing routes on and off; the frames a paused desktop renders; frame times while
// a window is dragged; the launcher open over the windows. Then the floors on this renderer, at the desktop's two rates: a bare
// full-screen window running one animated shader, and one whose only content is a full-screen solid
// colour animated by a timer. Every figure is taken in the same run, so the ratios hold under
// whatever load the machine carries; the printed goals are those the desktop is held to.

#include "BrowserProfile.h"
#include "FrameTiming.h"
#include "GlassBackdrop.h"
#include "KeloSystem.h"
#include "RenderMode.h"
#include "WindowManager.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

using FrameTiming::percentile;
using FrameTiming::settle;

struct Sample : FrameTiming::Sample
{
    quint64 ticks = 0;

    double cores() const { return corePercent() / 100; }
    double framesPerTick() const { return ticks ? double(frames) / double(ticks) : 0; }
};

// Measures the window over a period, counting also the clock's ticks when given.
Sample measure(QQuickWindow *window, double seconds, QObject *clock, const std::function<void()> &step = {})
{
    FrameTiming::Options options;
    options.step = step;
    const quint64 ticks0 = clock ? clock->property("ticks").toULongLong() : 0;
    Sample s;
    static_cast<FrameTiming::Sample &>(s) = FrameTiming::measure(window, seconds, options);
    s.ticks = clock ? clock->property("ticks").toULongLong() - ticks0 : 0;
    return s;
}

void print(const char *name, const Sample &s)
{
    std::printf("%-40s %7.1f fps  %7.2f ms CPU/frame  %5.2f cores  %5.2f frames/tick  (%d frames, %llu ticks)\n", name,
        s.fps(), s.cpuPerFrameMs(), s.cores(), s.framesPerTick(), s.frames, (unsigned long long)s.ticks);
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

// One full-screen solid colour, changed by the same timer: what a frame costs on this renderer and
// display when nothing is drawn but one flat quad.
const char *kSolid = R"(
import QtQuick
Rectangle {
    property int interval: 9
    property real phase: 0
    color: Qt.hsla(phase % 1, 0.5, 0.4, 1)
    Timer { interval: parent.interval; repeat: true; running: true; onTriggered: parent.phase += 0.003 }
}
)";

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// Shows a floor window made from QML text and measures it at each timer interval.
QList<Sample> floorWindow(QQmlEngine &engine, const char *qml, const QList<int> &intervals, double seconds)
{
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        std::fprintf(stderr, "bench_desktop: %s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    view.setContent(QUrl(), &component, item);
    view.showFullScreen();
    QList<Sample> out;
    for (int interval : intervals) {
        item->setProperty("interval", interval);
        settle(1);
        out << measure(&view, seconds, nullptr);
    }
    view.hide();
    return out;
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
        std::fprintf(stderr, "bench_desktop: the desktop did not load\n");
        return 1;
    }
    RenderMode::shared()->watch(&desktop);
    FrameTiming::dropUnpaced();
    desktop.showFullScreen();
    QObject *wallpaper = desktop.rootObject()->property("wallpaper").value<QObject *>();
    QObject *clock = wallpaper->property("clock").value<QObject *>();
    // The drawing routes the desktop takes by default, and the plain drawing they replace.
    const QVariant declared = wallpaper->property("resolution");
    // A second argument tries another wallpaper resolution in place of the desktop's own.
    const QVariant lowResolution = argc > 2 ? QVariant(QString::fromLocal8Bit(argv[2]).toDouble())
        : declared.isValid()                ? declared
                                            : QVariant(1.0);
    // Sets a property on every item of the desktop whose QML type has the given name.
    std::function<void(QQuickItem *, const char *, const char *, bool)> setOnEvery
        = [&](QQuickItem *item, const char *type, const char *property, bool on) {
              if (QByteArray(item->metaObject()->className()).startsWith(type))
                  item->setProperty(property, on);
              for (QQuickItem *child : item->childItems())
                  setOnEvery(child, type, property, on);
          };
    // Shadows drawn only around their surfaces, or as whole pictures.
    auto shadowsInPieces = [&](bool on) { setOnEvery(desktop.rootObject(), "GlassShadow", "inPieces", on); };
    // Windows drawn through their one layer each, or straight among the others (as reduced effects
    // drew them before).
    auto windowsLayered = [&](bool on) { setOnEvery(desktop.rootObject(), "WindowChrome", "layered", on); };
    auto routes = [&](bool on) {
        wallpaper->setProperty("resolution", on ? lowResolution : QVariant(1.0));
        shadowsInPieces(on);
        // Full effects always drew the windows through their layers, which desaturate them.
        windowsLayered(on || !RenderMode::shared()->reduced());
        settle(1);
    };
    // The ways the glass can keep what lies beneath from showing sharp: the top window lifted out
    // of one copy of what lies beneath, which its glass blurs over the wallpaper (the desktop's
    // own); the blur layer drawn opaque over the wallpaper's copy; or neither, the wallpaper alone.
    enum Beneath { Copied, OpaqueBase, WallpaperOnly };
    auto beneath = [&](Beneath way) {
        GlassBackdrop::shared()->setBlursBeneath(way == Copied);
        GlassBackdrop::shared()->setOpaqueBase(way == OpaqueBase);
        settle(1);
    };
    // One route alone switched off with the others on, to see what it brings.
    auto shadowsOnly = [&](bool on) {
        routes(true);
        shadowsInPieces(on);
        settle(1);
    };
    auto layersOnly = [&](bool on) {
        routes(true);
        windowsLayered(on);
        settle(1);
    };

    WindowManager &wm = WindowManager::shared();
    const QUuid a = wm.open(KeloAppKind::Files, {}, true);
    // Two windows without a text caret, whose blinking would draw frames of its own.
    const QUuid b = wm.open(KeloAppKind::Browser, {}, true);
    wm.setFrame(a, QRectF(120, 120, 800, 520));
    wm.setFrame(b, QRectF(560, 300, 800, 520));
    settle(2);
    std::printf("renderer: %s\n", qPrintable(RenderMode::shared()->renderer()));
    std::printf("pacing: %s\n", FrameTiming::pacingName());

    std::printf("wallpaper: %d grid cells along the longer side on screen, its small picture at %.3g of the "
                "screen's width and height\n",
        wallpaper->property("meshCells").toInt(), lowResolution.toDouble());

    // Each figure measured over the same period and printed under its label.
    const auto measured = [&](const char *label) {
        const Sample sample = measure(&desktop, seconds, clock);
        print(label, sample);
        return sample;
    };
    RenderMode::shared()->setReduced(false);
    routes(false);
    const Sample fullPlain = measured("desktop, full effects, plain drawing");
    routes(true);
    const Sample full = measured("desktop, full effects");
    RenderMode::shared()->setReduced(true);
    routes(false);
    const Sample reducedPlain = measured("desktop, reduced effects, plain drawing");
    routes(true);
    const Sample reduced = measured("desktop, reduced effects");
    shadowsOnly(false);
    const Sample reducedWholeShadows = measured("desktop, reduced, whole shadows");
    layersOnly(false);
    const Sample reducedStraight = measured("desktop, reduced, windows drawn straight");
    routes(true);

    beneath(OpaqueBase);
    const Sample reducedOpaque = measured("desktop, reduced, opaque blur base");
    beneath(WallpaperOnly);
    const Sample reducedWallpaperOnly = measured("desktop, reduced, glass blurs wallpaper only");
    RenderMode::shared()->setReduced(false);
    settle(1);
    beneath(OpaqueBase);
    const Sample fullOpaque = measured("desktop, full, opaque blur base");
    beneath(WallpaperOnly);
    const Sample fullWallpaperOnly = measured("desktop, full, glass blurs wallpaper only");
    beneath(Copied);

    // A window under the dock (windows stay below the menu bar's band): its glass blurs it through
    // the one copy of the windows, against blurring the wallpaper alone as it did before (the idle
    // desktop above has no window beneath the dock, so it takes no such copy).
    wm.setFrame(b, QRectF(560, 20, 800, 860));
    settle(2);
    // The desktop as it stands, in full and reduced effects, with the glass above the windows
    // blurring what lies beneath it and blurring the wallpaper alone.
    struct AgainstWallpaper
    {
        Sample full, fullWallpaper, reduced, reducedWallpaper;
    };
    auto againstWallpaper = [&](const char *fullLabel, const char *reducedLabel) {
        AgainstWallpaper out;
        for (const bool reducedMode : { false, true }) {
            RenderMode::shared()->setReduced(reducedMode);
            for (const bool on : { true, false }) {
                GlassBackdrop::shared()->setBlursWindows(on);
                settle(1);
                const char *label = on ? (reducedMode ? reducedLabel : fullLabel)
                    : reducedMode      ? "desktop, reduced, same, wallpaper only"
                                       : "desktop, full, same, wallpaper only";
                (reducedMode ? (on ? out.reduced : out.reducedWallpaper) : (on ? out.full : out.fullWallpaper))
                    = measured(label);
            }
        }
        GlassBackdrop::shared()->setBlursWindows(true);
        return out;
    };
    const AgainstWallpaper under
        = againstWallpaper("desktop, full, window under the dock", "desktop, reduced, window under the dock");
    const Sample &fullUnder = under.full, &fullUnderWallpaper = under.fullWallpaper, &reducedUnder = under.reduced,
                 &reducedUnderWallpaper = under.reducedWallpaper;
    wm.setFrame(b, QRectF(560, 300, 800, 520));
    settle(1);

    // The launcher open over the two windows: its blur shows the whole desktop beneath it (windows,
    // bar, island, dock) through the one copy of it, against blurring the wallpaper alone.
    sys.toggleLaunchpad();
    settle(2);
    const AgainstWallpaper launcher = againstWallpaper("desktop, full, launcher open", "desktop, reduced, launcher open");
    const Sample &fullLauncher = launcher.full, &fullLauncherWallpaper = launcher.fullWallpaper,
                 &reducedLauncher = launcher.reduced, &reducedLauncherWallpaper = launcher.reducedWallpaper;
    sys.closeOverlays();
    settle(2);

    // The paused desktop: nothing moves, so nothing should be drawn.
    sys.setWallpaperSpeed(0);
    settle(1);
    const Sample paused = measured("desktop, paused wallpaper");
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
        FrameTiming::mean(drag.frameGapsMs), percentile(drag.frameGapsMs, 0.5), percentile(drag.frameGapsMs, 0.95),
        percentile(drag.frameGapsMs, 1.0));
    desktop.hide();

    // The floors, at each mode's rate.
    const QList<Sample> bare = floorWindow(engine, kBare, { 9, 34 }, seconds);
    print("bare shader window, 120 fps timer", bare[0]);
    print("bare shader window, 30 fps timer", bare[1]);
    const QList<Sample> solid = floorWindow(engine, kSolid, { 9, 34 }, seconds);
    print("solid colour window, 120 fps timer", solid[0]);
    print("solid colour window, 30 fps timer", solid[1]);

    std::printf("\nratios (same run; goals in brackets):\n");
    std::printf("  reduced: %.2f cores at %.1f fps (at most 1 at 30 fps)\n", reduced.cores(), reduced.fps());
    std::printf("  reduced: CPU/frame %.2f× the solid colour at 30 fps (at most 4×)\n",
        ratio(reduced.cpuPerFrameMs(), solid[1].cpuPerFrameMs()));
    std::printf("  reduced: CPU/frame %.2f× the bare shader at 30 fps (at most 0.5×)\n",
        ratio(reduced.cpuPerFrameMs(), bare[1].cpuPerFrameMs()));
    std::printf(
        "  reduced: CPU/frame %.2f× the plain drawing\n", ratio(reduced.cpuPerFrameMs(), reducedPlain.cpuPerFrameMs()));
    std::printf("  reduced: CPU/frame %.2f× with shadows drawn whole, %.2f× with the windows drawn straight\n",
        ratio(reduced.cpuPerFrameMs(), reducedWholeShadows.cpuPerFrameMs()),
        ratio(reduced.cpuPerFrameMs(), reducedStraight.cpuPerFrameMs()));
    std::printf("  full:    %.1f fps (at least 60), CPU/frame %.2f× the plain drawing (at most 0.5×)\n", full.fps(),
        ratio(full.cpuPerFrameMs(), fullPlain.cpuPerFrameMs()));
    std::printf("  full:    CPU/frame %.2f× the solid colour at 120 fps, %.2f× the bare shader at 120 fps\n",
        ratio(full.cpuPerFrameMs(), solid[0].cpuPerFrameMs()), ratio(full.cpuPerFrameMs(), bare[0].cpuPerFrameMs()));
    std::printf("  frames per wallpaper tick: full %.2f, reduced %.2f (exactly 1)\n", full.framesPerTick(),
        reduced.framesPerTick());
    std::printf("  glass over lower windows, CPU/frame against the wallpaper alone: copy beneath %.2f× full, "
                "%.2f× reduced; opaque base %.2f× full, %.2f× reduced\n",
        ratio(full.cpuPerFrameMs(), fullWallpaperOnly.cpuPerFrameMs()),
        ratio(reduced.cpuPerFrameMs(), reducedWallpaperOnly.cpuPerFrameMs()),
        ratio(fullOpaque.cpuPerFrameMs(), fullWallpaperOnly.cpuPerFrameMs()),
        ratio(reducedOpaque.cpuPerFrameMs(), reducedWallpaperOnly.cpuPerFrameMs()));
    std::printf("  window under the dock, CPU/frame with its copy against the wallpaper alone: %.2f× full, "
                "%.2f× reduced; %.1f against %.1f fps full, %.1f against %.1f reduced\n",
        ratio(fullUnder.cpuPerFrameMs(), fullUnderWallpaper.cpuPerFrameMs()),
        ratio(reducedUnder.cpuPerFrameMs(), reducedUnderWallpaper.cpuPerFrameMs()), fullUnder.fps(),
        fullUnderWallpaper.fps(), reducedUnder.fps(), reducedUnderWallpaper.fps());
    std::printf("  launcher open, CPU/frame with the copy of the desktop against the wallpaper alone: %.2f× full, "
                "%.2f× reduced; %.1f against %.1f fps full, %.1f against %.1f reduced; frames per tick %.2f full, "
                "%.2f reduced (exactly 1)\n",
        ratio(fullLauncher.cpuPerFrameMs(), fullLauncherWallpaper.cpuPerFrameMs()),
        ratio(reducedLauncher.cpuPerFrameMs(), reducedLauncherWallpaper.cpuPerFrameMs()), fullLauncher.fps(),
        fullLauncherWallpaper.fps(), reducedLauncher.fps(), reducedLauncherWallpaper.fps(), fullLauncher.framesPerTick(),
        reducedLauncher.framesPerTick());
    std::printf("  frames rendered while paused: %d (none)\n", paused.frames);
    return 0;
}
