// The lock screen's and the about panel's cost, measured on the real desktop.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/lock/bench_lock [seconds]
//
// Over each period (10 s unless given), in full and in reduced effects: CPU time per frame (all
// threads) and frames per second of the bare desktop (no window), then locked with three windows
// beneath, then the bare desktop with the about panel open; the ratio of each to the bare desktop of
// the same run. The goal is at most 1.1× for each: the layers beneath the lock are not drawn, and
// the panel adds one glass surface. With the panel open it also measures the panel's full-screen
// dim alone, the card hidden: the part of the panel's cost that no drawing of the card can take
// away, for the wallpaper beneath changes every frame and the dim is blended over it each time.

#include "BrowserProfile.h"
#include "FrameTiming.h"
#include "KeloSystem.h"
#include "RenderMode.h"
#include "WindowManager.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

using FrameTiming::findNamed;
using FrameTiming::measure;
using FrameTiming::Sample;
using FrameTiming::settle;

void print(const char *name, const Sample &s)
{
    std::printf("%-32s %7.1f fps  %7.2f ms CPU/frame\n", name, s.fps(), s.cpuPerFrameMs());
}

void ratio(const char *name, const Sample &s, const Sample &bare)
{
    std::printf("  ratio %-24s CPU/frame %.2f×, fps %.2f×\n", name, s.cpuPerFrameMs() / bare.cpuPerFrameMs(),
        s.fps() / bare.fps());
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // As keloos does: the web engine, loaded with the app views, draws with a shared GL context.
    BrowserProfile::prepareApplication();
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
        std::fprintf(stderr, "bench_lock: the desktop did not load\n");
        return 1;
    }
    RenderMode::shared()->watch(&desktop);
    desktop.showFullScreen();
    QTest::mouseMove(&desktop, QPoint(desktop.width() / 2, desktop.height() / 3));
    // The render mode reads the renderer on the first frame and chooses its own mode then: a mode
    // set before that would be overridden, so each mode is chosen once the renderer is known.
    if (!QTest::qWaitFor([] { return !RenderMode::shared()->renderer().isEmpty(); }, 30000)) {
        std::fprintf(stderr, "bench_lock: the desktop drew no frame\n");
        return 1;
    }
    settle(1);
    std::printf("renderer: %s\n", qPrintable(RenderMode::shared()->renderer()));

    // Nothing here can unlock (no one types a password), so the locked runs come last.
    struct Mode
    {
        bool reduced;
        const char *name;
        Sample bare, about, dimAlone, locked;
    };
    Mode modes[] = { { false, "full effects", {}, {}, {}, {} }, { true, "reduced effects", {}, {}, {}, {} } };
    for (Mode &m : modes) {
        RenderMode::shared()->setReduced(m.reduced);
        settle(2);
        m.bare = measure(&desktop, seconds);
        print(qPrintable(QStringLiteral("bare, %1").arg(m.name)), m.bare);
        sys.showAboutPanel();
        settle(2);
        m.about = measure(&desktop, seconds);
        print(qPrintable(QStringLiteral("about open, %1").arg(m.name)), m.about);
        QQuickItem *card = findNamed(desktop.rootObject(), QStringLiteral("aboutCard"));
        card->setVisible(false);
        settle(1);
        m.dimAlone = measure(&desktop, seconds);
        print(qPrintable(QStringLiteral("about's dim alone, %1").arg(m.name)), m.dimAlone);
        card->setVisible(true);
        sys.closeOverlays();
    }
    WindowManager &wm = WindowManager::shared();
    for (KeloAppKind::Value kind : { KeloAppKind::Files, KeloAppKind::Notes, KeloAppKind::Settings })
        wm.open(kind, {}, true);
    settle(2);
    sys.lock();
    for (Mode &m : modes) {
        RenderMode::shared()->setReduced(m.reduced);
        settle(2);
        m.locked = measure(&desktop, seconds);
        print(qPrintable(QStringLiteral("locked over 3 windows, %1").arg(m.name)), m.locked);
    }
    for (const Mode &m : modes) {
        std::printf("%s:\n", m.name);
        ratio("locked / bare:", m.locked, m.bare);
        ratio("about / bare:", m.about, m.bare);
        ratio("about's dim alone / bare:", m.dimAlone, m.bare);
    }
    return 0;
}
