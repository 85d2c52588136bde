#include "AppShell.h"
#include "BrowserProfile.h"
#include "CommandLine.h"
#include "IconRenderer.h"
#include "MotionPace.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleFactory>

#include <cstdio>

namespace {

QStringList rawArguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

int writeIconset(int argc, char **argv, const QString &folder)
{
    // Text drawing needs a GUI application, but no window: the offscreen platform serves when there
    // is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList failed = IconRenderer::writeIconset(QDir::current().absoluteFilePath(folder));
    for (const QString &path : failed)
        std::fprintf(stderr, "keloos: could not write %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return failed.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (const auto folder = CommandLine::iconsetFolder(rawArguments(argc, argv)))
        return writeIconset(argc, argv, *folder);

    QCoreApplication::setApplicationName(QStringLiteral("KeloOS"));
    QCoreApplication::setOrganizationName(QStringLiteral("keloos"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Nothing here links the web engine: its libraries load with its QML module, after the
    // desktop's first frame.
    BrowserProfile::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setQuitOnLastWindowClosed(true);
    // Before the window: the scene graph's own driver would otherwise run the animations, as fast
    // as frames come, also in reduced effects.
    MotionPace::installDriver();

    AppShell shell;
    shell.start();
    return app.exec();
}
