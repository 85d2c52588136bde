#include "SettingsStore.h"
#include "TerminalHistory.h"
#include "TerminalSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
// Runs one command in the session and returns once its end was handled.
void runToTheEnd(QCoreApplication &app, TerminalSession &session, const QString &command)
{
    const QMetaObject::Connection ended = QObject::connect(&session, &TerminalSession::isRunningChanged, &app, [&] {
        if (!session.isRunning())
            app.quit();
    });
    session.setInput(command);
    session.submit();
    app.exec();
    QObject::disconnect(ended);
}

QString lastLine(TerminalSession &session)
{
    const auto &shown = session.lines()->lines();
    return shown.isEmpty() ? QString() : shown.last().text;
}

// The processor time this thread has used, in nanoseconds: a gap between two ticks that holds
// little of it was the machine running something else, not the session working.
qint64 threadCpuNs()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs a flooding command through a new session while a zero-interval timer ticks on the GUI
// thread; the longest gap between two ticks is the longest the GUI thread kept away from its
// event loop. Prints the figures; returns whether the last line and the cap are as expected.
bool flood(QCoreApplication &app, TerminalHistory &history, const QString &folder, const char *name,
    const QString &command, const QString &expectedLast)
{
    TerminalSession session(history, folder);
    QElapsedTimer sinceTick;
    qint64 cpuAtTick = 0;
    qint64 longestNs = 0;
    qint64 longestCpuNs = 0;
    int ticks = 0;
    int overAFrame = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        const qint64 gap = sinceTick.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        sinceTick.restart();
        longestNs = std::max(longestNs, gap);
        longestCpuNs = std::max(longestCpuNs, cpu - cpuAtTick);
        cpuAtTick = cpu;
        ++ticks;
        overAFrame += gap > 16'000'000 ? 1 : 0;
    });
    int most = 0;
    QObject::connect(session.lines(), &TranscriptModel::countChanged, &app,
        [&] { most = std::max(most, session.lines()->count()); });

    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    cpuAtTick = threadCpuNs();
    tick.start();
    runToTheEnd(app, session, command);
    tick.stop();
    const double ms = timer.nsecsElapsed() / 1e6;
    const QString last = lastLine(session);

    std::printf("flood of %s: %.1f ms (transcript at most %d lines, last \"%s\")\n", name, ms, most, qPrintable(last));
    std::printf("  longest GUI stall: %.1f ms, of which %.1f ms on the processor (%d of %d turns over 16 ms)\n",
        longestNs / 1e6, longestCpuNs / 1e6, overAFrame, ticks);
    return last == expectedLast && most <= TerminalText::kMaxLines + TerminalText::kDropLines;
}
} // namespace

// Usage: bench_terminal_output [lines] [flood bytes]
// 1. "seq 1 <lines>" through a session against the same command writing to /dev/null: both times
//    and their ratio.
// 2. Floods of <flood bytes> through a session: short lines ("yes | head -c …") and a coloured
//    progress bar redrawn with carriage returns and no line feed. For each, the longest the GUI
//    thread kept away from its event loop; a frame is about 16 ms. On a busy machine the wall time
//    also counts the time the thread waited for a processor; the processor time does not.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const qint64 floodBytes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 200LL * 1024 * 1024;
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
    runToTheEnd(app, session, command);
    // The end is handled 80 ms after the child exits; that wait is part of what the user sees.
    const double sessionMs = timer.nsecsElapsed() / 1e6;
    const QString last = lastLine(session);

    std::printf("lines: %d\n", lines);
    std::printf("to /dev/null:        %9.1f ms\n", directMs);
    std::printf("through the session: %9.1f ms (transcript %d lines, last \"%s\")\n", sessionMs,
        session.lines()->count(), qPrintable(last));
    std::printf("ratio: %.2f\n", sessionMs / directMs);

    bool complete = last == QString::number(lines);
    complete &= flood(app, history, dir.path(), "short lines", QStringLiteral("yes | head -c %1").arg(floodBytes),
        QStringLiteral("y"));
    // 28 bytes a redraw; the flood is cut at a whole one.
    const QString redraw = QStringLiteral("\\r\\e[1;32m[#####     ] 50%\\e[0m");
    complete &= flood(app, history, dir.path(), "progress redraws",
        QStringLiteral("yes $'%1' | tr -d '\\n' | head -c %2").arg(redraw).arg(floodBytes / 28 * 28),
        QStringLiteral("[#####     ] 50%"));
    return complete ? 0 : 1;
}
