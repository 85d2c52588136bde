// The baseline: a full-screen Qt Quick window with a gradient, reporting its first frame as KeloOS does.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setFlags(Qt::Window | Qt::FramelessWindowHint);
    view.setColor(Qt::black);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
    if (!view.errors().isEmpty())
        return 1;
    // The time is taken on the render thread as the frame is swapped, as KeloOS takes it.
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [] {
            timespec ts {};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("first-frame %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    view.setGeometry(QGuiApplication::primaryScreen()->geometry());
    view.showFullScreen();
    return app.exec();
}
