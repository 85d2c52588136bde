// The settings window's cost on the real store and desktop.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/settings/bench_settings [seconds]
//
// Over each period (5 s unless given): frames per second, CPU time per frame (all threads), the
// 95th percentile frame gap and the longest GUI-thread stall of the idle desktop with a settings
// window open, then the same while the blur slider and then the dock-size slider are dragged to
// and fro (every value written to defaults.json at once, as the user's drag does); the ratios
// against idle (goal: frame time at most 1.3 times idle, no stall longer than one idle frame).
// Then a volume drag on a null sink of the bench's own PulseAudio server: the writes that reach
// the sink per drag, and the delay from the last movement to the sink's last change, against the
// time one `pactl set-sink-volume` takes.

#include "BrowserProfile.h"
#include "FrameTiming.h"
#include "HardwareControls.h"
#include "KeloSystem.h"
#include "PulseServer.h"
#include "RenderMode.h"
#include "WindowManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <cstdio>

namespace {

using FrameTiming::findNamed;

void print(const char *name, const FrameTiming::Sample &s)
{
    std::printf("%-30s %6.1f fps  %6.2f ms CPU/frame  p95 gap %6.1f ms  longest stall %6.1f ms  (%d frames)\n", name,
        s.fps(), s.cpuPerFrameMs(), FrameTiming::percentile(s.frameGapsMs, 0.95), s.longestStallMs, s.frames);
}

void compare(const FrameTiming::Sample &idle, const FrameTiming::Sample &drag)
{
    std::printf("  against idle: CPU/frame %.2f×, frame interval %.2f×, longest stall %.2f idle frames%s\n",
        idle.cpuPerFrameMs() ? drag.cpuPerFrameMs() / idle.cpuPerFrameMs() : 0,
        idle.frameIntervalMs() ? drag.frameIntervalMs() / idle.frameIntervalMs() : 0,
        idle.frameIntervalMs() ? drag.longestStallMs / idle.frameIntervalMs() : 0,
        drag.longestStallMs > idle.frameIntervalMs() ? "  (a stall over a frame)" : "");
}

// Drags a slider to and fro across its track, one pointer move per step, a press first.
struct Drag
{
    QQuickWindow *window;
    QQuickItem *slider;
    int step = 0;
    void operator()()
    {
        // End to end and back in 2 s at one move every 16 ms.
        const int k = step++ % 125;
        const double t = 0.05 + 0.9 * (k < 62 ? k / 62.0 : (125 - k) / 63.0);
        const QPoint at = FrameTiming::across(slider, t);
        if (step == 1)
            QTest::mousePress(window, Qt::LeftButton, {}, at);
        else
            QTest::mouseMove(window, at);
    }
    void release() { QTest::mouseRelease(window, Qt::LeftButton, {}, FrameTiming::across(slider, 0.5)); }
};

// A key of the settings file as it stands on disk.
QString stored(const QString &path, const char *key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no file");
    const QJsonValue v = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(key));
    return QStringLiteral("%1 = %2").arg(
        QLatin1String(key), v.isDouble() ? QString::number(v.toDouble()) : QStringLiteral("absent"));
}

bool choose(QQuickView &desktop, int section)
{
    QQuickItem *row = findNamed(desktop.rootObject(), QStringLiteral("row_%1").arg(section));
    if (!row)
        return false;
    QTest::mouseClick(&desktop, Qt::LeftButton, {}, FrameTiming::centreOf(row));
    FrameTiming::settle(1);
    return true;
}

FrameTiming::Sample dragged(QQuickView &desktop, const char *name, double seconds)
{
    Drag drag { &desktop, findNamed(desktop.rootObject(), QLatin1String(name)) };
    if (!drag.slider) {
        std::fprintf(stderr, "bench_settings: no %s\n", name);
        std::exit(1);
    }
    FrameTiming::Options options;
    options.step = [&drag] { drag(); };
    const FrameTiming::Sample s = FrameTiming::measure(&desktop, seconds, options);
    drag.release();
    return s;
}

// The sink's changes as `pactl subscribe` reports them, each stamped when it arrives. The reader
// runs on a thread of its own: on the GUI thread a stamp would wait for the frame being rendered.
class SinkChanges
{
public:
    SinkChanges(const QByteArray &server, const QElapsedTimer &clock)
        : m_clock(clock)
    {
        m_reader.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_reader,
            [this, server] {
                m_process = new QProcess(&m_reader);
                QObject::connect(m_process, &QProcess::readyReadStandardOutput, &m_reader, [this] {
                    while (m_process->canReadLine()) {
                        if (!m_process->readLine().contains("'change' on sink #"))
                            continue;
                        const QMutexLocker lock(&m_mutex);
                        m_times << m_clock.nsecsElapsed();
                    }
                });
                m_process->start(QStringLiteral("pactl"),
                    { QStringLiteral("--server=") + QString::fromLocal8Bit(server), QStringLiteral("subscribe") });
                m_process->waitForStarted(5000);
            },
            Qt::BlockingQueuedConnection);
    }
    ~SinkChanges()
    {
        QMetaObject::invokeMethod(
            &m_reader,
            [this] {
                m_process->kill();
                m_process->waitForFinished(2000);
                delete m_process;
                // Back home, so that it is destroyed where it then lives.
                m_reader.moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QList<qint64> times() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_times;
    }
    void clear()
    {
        const QMutexLocker lock(&m_mutex);
        m_times.clear();
    }

private:
    const QElapsedTimer &m_clock;
    QThread m_thread;
    QObject m_reader;
    QProcess *m_process = nullptr; // lives on m_thread
    mutable QMutex m_mutex;
    QList<qint64> m_times;
};

void volumeDrag(QQuickView &desktop, PulseServer &pulse)
{
    QList<double> delays;
    if (!choose(desktop, 3)) {
        std::fprintf(stderr, "bench_settings: no display section\n");
        return;
    }
    QQuickItem *slider = findNamed(desktop.rootObject(), QStringLiteral("volumeSlider"));
    if (!slider) {
        std::fprintf(stderr, "bench_settings: no volume slider\n");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    SinkChanges changes(pulse.server(), clock);
    FrameTiming::settle(1);

    for (int drag = 0; drag < 5; ++drag) {
        changes.clear();
        const double from = drag % 2 ? 0.9 : 0.1, to = drag % 2 ? 0.15 : 0.85;
        constexpr int moves = 60;
        QTest::mousePress(&desktop, Qt::LeftButton, {}, FrameTiming::across(slider, from));
        qint64 lastMove = 0;
        for (int i = 1; i <= moves; ++i) {
            // Stamped before: the move is handled, and may reach the sink, before mouseMove returns.
            lastMove = clock.nsecsElapsed();
            QTest::mouseMove(&desktop, FrameTiming::across(slider, from + (to - from) * i / moves));
            FrameTiming::settle(0.016);
        }
        QTest::mouseRelease(&desktop, Qt::LeftButton, {}, FrameTiming::across(slider, to));
        // The sink has settled once it has kept still for a second.
        qint64 quietSince = clock.nsecsElapsed();
        qsizetype seen = -1;
        while (clock.nsecsElapsed() - quietSince < 1'000'000'000) {
            FrameTiming::settle(0.02);
            if (changes.times().size() != seen) {
                seen = changes.times().size();
                quietSince = clock.nsecsElapsed();
            }
        }
        const QList<qint64> t = changes.times();
        if (!t.isEmpty())
            delays << double(t.last() - lastMove) / 1e6;
        const double onSink = pulse.sinkVolume().value_or(-1);
        std::printf("volume drag %d: %d moves, %lld writes reached the sink, last movement to last change %.1f ms, "
                    "sink at %.3f for %.3f shown\n",
            drag + 1, moves, (long long)t.size(), t.isEmpty() ? -1.0 : double(t.last() - lastMove) / 1e6, onSink,
            HardwareControls::shared().volume());
    }

    QElapsedTimer one;
    double total = 0;
    constexpr int runs = 5;
    for (int i = 0; i < runs; ++i) {
        QProcess pactl;
        one.start();
        pactl.start(QStringLiteral("pactl"),
            { QStringLiteral("--server=") + QString::fromLocal8Bit(pulse.server()), QStringLiteral("set-sink-volume"),
                QStringLiteral("kelotest"), QStringLiteral("%1%").arg(30 + 10 * i) });
        pactl.waitForFinished(5000);
        total += double(one.nsecsElapsed()) / 1e6;
    }
    const double pactl = total / runs;
    const double delay = FrameTiming::percentile(delays, 0.5);
    std::printf("one pactl set-sink-volume: %.1f ms (mean of %d); last movement to sink, median %.1f ms: %.2f of it\n",
        pactl, runs, delay, pactl > 0 ? delay / pactl : 0);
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
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5.0;

    // The desktop's controls talk to this server from the start.
    PulseServer pulse;
    const bool sound = pulse.waitReady();
    if (sound)
        qputenv("PULSE_SERVER", pulse.server());
    else
        std::fprintf(stderr, "bench_settings: no PulseAudio server: %s\n", pulse.output().constData());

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
        std::fprintf(stderr, "bench_settings: the desktop did not load\n");
        return 1;
    }
    RenderMode::shared()->watch(&desktop);
    desktop.showFullScreen();
    WindowManager::shared().open(KeloAppKind::Settings, {}, true);
    FrameTiming::settle(2);
    std::printf("renderer: %s\n", qPrintable(RenderMode::shared()->renderer()));
    const QString store = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/keloos/defaults.json");

    const FrameTiming::Sample idle = FrameTiming::measure(&desktop, seconds);
    print("idle, settings open", idle);
    const FrameTiming::Sample blur = dragged(desktop, "blurSlider", seconds);
    print("dragging the blur slider", blur);
    compare(idle, blur);
    std::printf("  defaults.json after the drag: %s\n", qPrintable(stored(store, KeloSystem::kBlurIntensity)));

    if (!choose(desktop, 2))
        return 1;
    const FrameTiming::Sample idleDock = FrameTiming::measure(&desktop, seconds);
    print("idle, dock section", idleDock);
    const FrameTiming::Sample size = dragged(desktop, "sizeSlider", seconds);
    print("dragging the dock size", size);
    compare(idleDock, size);
    std::printf("  defaults.json after the drag: %s\n", qPrintable(stored(store, KeloSystem::kDockIconSize)));

    if (sound)
        volumeDrag(desktop, pulse);
    return 0;
}
