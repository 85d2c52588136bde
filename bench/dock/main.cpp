// The dock's cost while the pointer sweeps along it, measured on the real desktop.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/dock/bench_dock [seconds] [reduced]
//
// A dock of 7 pinned and 6 running host applications and 2 minimised windows. Over each period
// (30 s unless given, in fifteen rounds of 2 s that alternate with the other period), in full and
// in reduced effects: CPU time per frame (all threads) and frames
// per second of the idle desktop, then the same while real pointer moves sweep the dock back and
// forth; the ratio of the two, the extra CPU in % of one core, and the icon requests made during the
// sweep and the glass pictures (shadows, emblems) made during it. The icons are drawn once and their
// pictures made for them at rest, so both stay 0, but for the shadow of each name label in the first
// sweep of a run: a label is made the first time its icon is hovered. Beside the CPU of all
// threads, the GUI thread's own share: the pointer's delivery, the bindings and the layout run
// there. "reduced" measures reduced effects only.

#include "AppCatalog.h"
#include "AppIconProvider.h"
#include "BrowserProfile.h"
#include "FrameTiming.h"
#include "GlassImages.h"
#include "KeloSystem.h"
#include "RenderMode.h"
#include "WindowManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> g_requests { 0 };
std::atomic<int> g_pictures { 0 };

// The catalogue's icons, counted.
class CountingIconProvider final : public AppIconProvider
{
public:
    using AppIconProvider::AppIconProvider;
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        ++g_requests;
        return AppIconProvider::requestPixmap(id, size, requestedSize);
    }
};

// The glass kit's pictures, counted.
class CountingGlassProvider final : public GlassImageProvider
{
public:
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        ++g_pictures;
        return GlassImageProvider::requestImage(id, size, requestedSize);
    }
};

struct Sample : FrameTiming::Sample
{
    int requests = 0;
    int pictures = 0;

    Sample &operator+=(const Sample &other)
    {
        FrameTiming::Sample::operator+=(other);
        requests += other.requests;
        pictures += other.pictures;
        return *this;
    }
};

// Software GL's own cost a frame drifts by a tenth over a few seconds whatever is drawn (its tile
// clears run at one of two speeds): many short rounds spread that drift over both periods alike.
constexpr int kRounds = 15;

Sample measure(QQuickWindow *window, double seconds, const std::function<void()> &step = {})
{
    const int requests0 = g_requests;
    const int pictures0 = g_pictures;
    FrameTiming::Options options;
    options.step = step;
    Sample s;
    static_cast<FrameTiming::Sample &>(s) = FrameTiming::measure(window, seconds, options);
    s.requests = g_requests - requests0;
    s.pictures = g_pictures - pictures0;
    return s;
}

void print(const char *name, const Sample &s)
{
    std::printf("%-30s %7.1f fps  %7.2f ms CPU/frame (GUI thread %5.2f)  %6.1f %% of a core  %d icon requests  %d glass pictures\n",
        name, s.fps(), s.cpuPerFrameMs(), s.guiCpuPerFrameMs(), s.corePercent(), s.requests, s.pictures);
}

void writeEntry(const QString &dir, const QString &id, const QString &name, const QString &exec, const QString &icon)
{
    QFile f(dir + u'/' + id + QStringLiteral(".desktop"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nIcon=%3\n")
                .arg(name, exec, icon)
                .toUtf8());
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    // Only the bench's own applications.
    qputenv("XDG_DATA_DIRS", (home.path() + "/none").toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // As keloos does: the web engine, loaded with the app views, draws with a shared GL context.
    BrowserProfile::prepareApplication();
    QGuiApplication app(argc, argv);
    FrameTiming::installPacing();
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 30.0;

    // Seven pinned applications and six running ones, each with its own program and icon.
    const QString apps = home.path() + QStringLiteral("/.local/share/applications");
    const QString bin = home.path() + QStringLiteral("/bin");
    QDir().mkpath(apps);
    QDir().mkpath(bin);
    QImage icon(256, 256, QImage::Format_ARGB32);
    const QStringList pinned
        = { QStringLiteral("org.gnome.Nautilus"), QStringLiteral("firefox-esr"), QStringLiteral("org.gnome.Evolution"),
              QStringLiteral("org.gnome.Rhythmbox3"), QStringLiteral("org.gnome.Calendar"),
              QStringLiteral("org.gnome.Software"), QStringLiteral("org.gnome.Settings") };
    int n = 0;
    for (const QString &id : pinned) {
        icon.fill(QColor::fromHsv((n++ * 40) % 360, 200, 220));
        const QString png = home.path() + u'/' + id + QStringLiteral(".png");
        icon.save(png);
        writeEntry(apps, id, id, QStringLiteral("/nonexistent/") + id, png);
    }
    QList<QProcess *> children;
    for (int i = 1; i <= 6; ++i) {
        const QString program = bin + QStringLiteral("/benchrun%1").arg(i);
        QFile::copy(QStringLiteral("/bin/sleep"), program);
        icon.fill(QColor::fromHsv((n++ * 40) % 360, 200, 220));
        const QString png = home.path() + QStringLiteral("/run%1.png").arg(i);
        icon.save(png);
        writeEntry(apps, QStringLiteral("benchrun%1").arg(i), QStringLiteral("Run %1").arg(i),
            program + QStringLiteral(" 600"), png);
        auto *p = new QProcess;
        p->start(program, { QStringLiteral("600") });
        children << p;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("appicon"), new CountingIconProvider(AppCatalog::shared()));
    engine.addImageProvider(QLatin1String(GlassImages::providerId), new CountingGlassProvider);
    KeloSystem &sys = KeloSystem::shared();
    sys.setWallpaperSpeed(0.5);
    sys.setWallpaperReactsToMouse(false);
    sys.setDockShowsHostApps(true);
    AppCatalog &catalog = AppCatalog::shared();
    {
        QSignalSpy scanned(&catalog, &AppCatalog::appsChanged);
        catalog.scan();
        scanned.wait(10000);
    }
    QElapsedTimer waited;
    waited.start();
    while (catalog.runningDesktopIds().size() < 6 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QQuickView desktop(&engine, nullptr);
    desktop.setResizeMode(QQuickView::SizeRootObjectToView);
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Desktop/DesktopView.qml")));
    if (desktop.status() != QQuickView::Ready) {
        std::fprintf(stderr, "bench_dock: the desktop did not load\n");
        return 1;
    }
    RenderMode::shared()->watch(&desktop);
    FrameTiming::dropUnpaced();
    desktop.showFullScreen();

    WindowManager &wm = WindowManager::shared();
    wm.minimize(wm.open(KeloAppKind::Files, {}, true));
    wm.minimize(wm.open(KeloAppKind::Browser, {}, true));
    FrameTiming::settle(2);
    auto *dock = desktop.rootObject()->findChild<QQuickItem *>(QStringLiteral("dockView"));
    auto *model = dock ? dock->property("model").value<QObject *>() : nullptr;
    const int items = model ? model->property("count").toInt() : 0;
    const double width = model ? model->property("contentWidth").toDouble() : 0;
    std::printf("renderer: %s\n", qPrintable(RenderMode::shared()->renderer()));
    std::printf("pacing: %s\n", FrameTiming::pacingName());
    std::printf("dock: %d items, %.0f wide; running host apps %lld\n", items, width,
        (long long)catalog.runningDesktopIds().size());

    const QSize screen = desktop.size();
    const int y = screen.height() - 4 - 9 - int(sys.dockIconSize() / 2);
    const int left = int((screen.width() - width) / 2);
    int step = 0;
    const auto sweep = [&] {
        // Along the row and back in 4 s.
        const int k = step++ % 250;
        const double t = k < 125 ? k / 125.0 : (250 - k) / 125.0;
        QTest::mouseMove(&desktop, QPoint(left + int(t * width), y));
    };

    const bool reducedOnly = argc > 2 && qstrcmp(argv[2], "reduced") == 0;
    for (bool reduced : { false, true }) {
        if (reducedOnly && !reduced)
            continue;
        RenderMode::shared()->setReduced(reduced);
        // Idle and sweeping periods alternate, so that a change in the machine's load falls on both
        // alike; each figure adds up its periods.
        Sample idle;
        Sample swept;
        for (int round = 0; round < kRounds; ++round) {
            QTest::mouseMove(&desktop, QPoint(screen.width() / 2, screen.height() / 3));
            FrameTiming::settle(1);
            idle += measure(&desktop, seconds / kRounds);
            swept += measure(&desktop, seconds / kRounds, sweep);
        }
        print(reduced ? "idle, reduced effects" : "idle, full effects", idle);
        print(reduced ? "sweeping, reduced effects" : "sweeping, full effects", swept);
        std::printf("  ratio sweep/idle: CPU/frame %.2f×, fps %.2f×; extra CPU %.1f %% of a core (GUI thread %+.2f ms "
                    "a frame); icon requests during the sweep %d; glass pictures made during it %d\n",
            swept.cpuPerFrameMs() / idle.cpuPerFrameMs(), swept.fps() / idle.fps(),
            swept.corePercent() - idle.corePercent(), swept.guiCpuPerFrameMs() - idle.guiCpuPerFrameMs(),
            swept.requests, swept.pictures);
    }
    for (QProcess *p : children) {
        p->kill();
        p->waitForFinished(2000);
        delete p;
    }
    return 0;
}
