#include "AppShell.h"

#include "AppCatalog.h"
#include "AppIconProvider.h"
#include "FileIconProvider.h"
#include "HardwareControls.h"
#include "HomeFileIndex.h"
#include "HomeFiles.h"
#include "KeloSystem.h"
#include "KeloWindow.h"
#include "KeyRouter.h"
#include "MediaMonitor.h"
#include "Scheduler.h"
#include "Shortcuts.h"
#include "SystemMonitor.h"
#include "WindowManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalFds[2] = { -1, -1 };

void onQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalFds[0], &byte, 1);
}
} // namespace

AppShell::AppShell(QObject *parent)
    : QObject(parent)
{ }

AppShell::~AppShell()
{
    delete m_window;
}

void AppShell::start()
{
    KeloSystem &system = KeloSystem::shared();
    system.applyAppearance();

    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppIconProvider::install(m_engine.get());
    FileIconProvider::install(m_engine.get());
    m_window = new KeloWindow(m_engine.get());
    WindowManager::shared().installMouseMonitor(m_window);
    m_window->fitToScreen();

    // The shared models, in the order the views receive them.
    WindowManager::shared();
    SystemMonitor::shared();
    HardwareControls::shared();
    MediaMonitor::shared();
    AppCatalog::shared();

    m_window->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/App/Main.qml")));
    if (qEnvironmentVariableIsSet("KELO_BENCH_FIRST_FRAME"))
        reportFirstFramesAndQuit();
    // What the desktop does not show waits until it is on screen, so that it never delays it:
    // the walk of the home's names, the catalogue's scan, the media players' poll and the welcome
    // notice's delay. The desktop's own watcher tells the hub when it is first drawn whole (the
    // wallpaper comes a frame or more before the rest); a root without one counts as shown
    // already, and starts on the next turn of the event loop.
    if (system.desktopShown())
        QMetaObject::invokeMethod(this, &AppShell::startAfterFirstFrame, Qt::QueuedConnection);
    else
        connect(&system, &KeloSystem::desktopShownChanged, this, &AppShell::startAfterFirstFrame);
    m_window->showFullScreen();
    m_window->raise();
    m_window->requestActivate();

    m_keyMonitor = new KeyRouter(m_window, this);
    QCoreApplication::instance()->installEventFilter(m_keyMonitor);

    auto *app = qGuiApp;
    connect(app, &QGuiApplication::screenAdded, this, &AppShell::screenChanged);
    connect(app, &QGuiApplication::screenRemoved, this, [this] {
        // The removed screen is still listed while this runs.
        QMetaObject::invokeMethod(this, &AppShell::screenChanged, Qt::QueuedConnection);
    });
    connect(app, &QGuiApplication::primaryScreenChanged, this, &AppShell::screenChanged);
    connect(m_window, &QWindow::screenChanged, this, [this](QScreen *screen) {
        if (screen)
            connect(screen, &QScreen::geometryChanged, this, &AppShell::screenChanged, Qt::UniqueConnection);
        screenChanged();
    });
    if (QScreen *screen = m_window->screen())
        connect(screen, &QScreen::geometryChanged, this, &AppShell::screenChanged, Qt::UniqueConnection);
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            becameActive();
    });
    connect(app, &QCoreApplication::aboutToQuit, this, &AppShell::willTerminate);
    installQuitSignals();
}

void AppShell::startAfterFirstFrame()
{
    if (m_firstFrameShown || !KeloSystem::shared().desktopShown())
        return;
    m_firstFrameShown = true;
    disconnect(&KeloSystem::shared(), &KeloSystem::desktopShownChanged, this, &AppShell::startAfterFirstFrame);
    HomeFiles::index().start();
    AppCatalog::shared().scan();
    MediaMonitor::shared().start();

    Scheduler::instance().after(kWelcomeDelayMs, this, [] {
        KeloSystem &s = KeloSystem::shared();
        s.post(QStringLiteral("Bienvenue dans Kelo OS"), Shortcuts::welcomeMessage(), QStringLiteral("sparkles"),
            s.accentColor());
    });
}

void AppShell::reportFirstFramesAndQuit()
{
    // For bench/startup: the monotonic time of the first frame on screen, then of the first frame
    // that shows the whole desktop (the hub says it is shown then), and quit. Each time is taken on
    // the render thread as the frame is swapped, so that what the GUI thread does after a frame
    // does not count in it.
    auto lastSwap = std::make_shared<std::atomic<qint64>>(0);
    connect(
        m_window, &QQuickWindow::frameSwapped, m_window,
        [lastSwap] {
            timespec ts {};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            const qint64 now = qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
            if (lastSwap->exchange(now) == 0) {
                std::printf("first-frame %lld\n", static_cast<long long>(now));
                std::fflush(stdout);
            }
        },
        Qt::DirectConnection);
    const auto reportShown = [lastSwap] {
        if (!KeloSystem::shared().desktopShown())
            return;
        std::printf("desktop-shown %lld\n", static_cast<long long>(lastSwap->load()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    // A root that never holds the hub is whole at its first frame.
    if (KeloSystem::shared().desktopShown())
        connect(m_window, &QQuickWindow::frameSwapped, this, reportShown, Qt::SingleShotConnection);
    else
        connect(&KeloSystem::shared(), &KeloSystem::desktopShownChanged, this, reportShown);
}

void AppShell::screenChanged()
{
    if (m_window)
        m_window->fitToScreen();
}

void AppShell::becameActive()
{
    if (!m_window)
        return;
    m_window->bringToFront();
    HardwareControls::shared().refresh();
}

void AppShell::willTerminate()
{
    if (HardwareControls::shared().gammaTouched())
        HardwareControls::shared().restoreDisplayColors();
}

void AppShell::installQuitSignals()
{
    // A signal handler may only write to a socket; the event loop then quits in the normal way, so
    // the display colours are restored on kill and logout too.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
        return;
    m_signalNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [] {
        char byte;
        [[maybe_unused]] const auto got = ::read(g_signalFds[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : { SIGTERM, SIGINT, SIGHUP })
        sigaction(sig, &action, nullptr);
}
