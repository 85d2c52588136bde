#include "TerminalSession.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

// Usage: bench_terminal_window [lines]
// Runs under a real platform (Xvfb or a desktop) or offscreen. Types "seq 1 <lines>" and Return into
// a terminal window's input line and waits until the prompt is back, counting the frames drawn and
// the longest gap between two of them; then runs the same command through the same shell with its
// output thrown away. Prints both times, their ratio and the frame figures.
int main(int argc, char **argv)
{
    // A home of its own: the history and settings of the benchmark stay out of the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());

    QGuiApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString command = QStringLiteral("seq 1 %1").arg(lines);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(780, 480);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Apps/Terminal/TerminalAppView.qml")));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the terminal window did not load\n");
        return 1;
    }
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    auto *session = view.rootObject()->property("model").value<TerminalSession *>();
    auto *field = view.rootObject()->property("inputField").value<QQuickItem *>();
    if (!session || !QTest::qWaitFor([&] { return field && field->hasActiveFocus(); }))
        return 1;

    QElapsedTimer sinceFrame;
    qint64 longestNs = 0;
    int frames = 0;
    int overAFrame = 0;
    bool measuring = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        if (!measuring)
            return;
        const qint64 gap = sinceFrame.nsecsElapsed();
        sinceFrame.restart();
        longestNs = std::max(longestNs, gap);
        overAFrame += gap > 50'000'000 ? 1 : 0;
        ++frames;
    });

    for (const QChar c : command)
        QTest::keyClick(&view, c.toLatin1());
    QElapsedTimer timer;
    measuring = true;
    sinceFrame.start();
    timer.start();
    QTest::keyClick(&view, Qt::Key_Return);
    const bool ended = QTest::qWaitFor([&] { return !session->isRunning(); }, 600000);
    const double windowMs = timer.nsecsElapsed() / 1e6;
    measuring = false;
    const auto &shown = session->lines()->lines();
    const QString last = shown.isEmpty() ? QString() : shown.last().text;

    // The same shell, arguments and environment, output thrown away, in the same run.
    timer.restart();
    QProcess direct;
    direct.start(QStringLiteral("/bin/zsh"),
        { QStringLiteral("-l"), QStringLiteral("-c"), command + QStringLiteral(" > /dev/null") });
    direct.waitForFinished(-1);
    const double directMs = timer.nsecsElapsed() / 1e6;

    std::printf("platform: %s, lines: %d\n", qPrintable(QGuiApplication::platformName()), lines);
    std::printf("to /dev/null:        %9.1f ms\n", directMs);
    std::printf("in the window:       %9.1f ms (transcript %d lines, last \"%s\")\n", windowMs,
        session->lines()->count(), qPrintable(last));
    std::printf("ratio: %.2f\n", windowMs / directMs);
    std::printf("frames: %d (%.1f a second), longest gap %.1f ms, %d gaps over 50 ms\n", frames,
        frames / (windowMs / 1000), longestNs / 1e6, overAFrame);
    return ended && last == QString::number(lines) ? 0 : 1;
}
