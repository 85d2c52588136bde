#include "SettingsStore.h"
#include "TerminalHistory.h"
#include "TerminalSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

// Usage: bench_terminal_output [lines]. Prints both times and their ratio.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString command = QStringLiteral("seq 1 %1").arg(lines);
    QTemporaryDir dir; // the history of the benchmark stays out of the user's settings
    SettingsStore store(dir.filePath(QStringLiteral("defaults.json")));
    TerminalHistory history(store);

    // The same shell, arguments and environment, output thrown away.
    QElapsedTimer timer;
    timer.start();
    QProcess direct;
    direct.start(QStringLiteral("/bin/zsh"),
        { QStringLiteral("-l"), QStringLiteral("-c"), command + QStringLiteral(" > /dev/null") });
    direct.waitForFinished(-1);
    const double directMs = timer.nsecsElapsed() / 1e6;

    TerminalSession session(history, dir.path());
    timer.restart();
    QObject::connect(&session, &TerminalSession::isRunningChanged, &app, [&] {
        if (!session.isRunning())
            app.quit();
    });
    session.setInput(command);
    session.submit();
    app.exec();
    // The end is handled 80 ms after the child exits; that wait is part of what the user sees.
    const double sessionMs = timer.nsecsElapsed() / 1e6;
    const auto &shown = session.lines()->lines();
    const QString last = shown.isEmpty() ? QString() : shown.last().text;

    std::printf("lines: %d\n", lines);
    std::printf("to /dev/null:        %9.1f ms\n", directMs);
    std::printf("through the session: %9.1f ms (transcript %lld lines, last \"%s\")\n", sessionMs,
        qlonglong(shown.size()), qPrintable(last));
    std::printf("ratio: %.2f\n", sessionMs / directMs);
    return last == QString::number(lines) ? 0 : 1;
}
