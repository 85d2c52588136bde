#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <optional>
#include <sys/types.h>

// A test binary can run a small part of itself in another process: as an unprivileged user, so that
// a permission holds even when the tests run as root, or as a process the test kills at a moment of
// its choosing. Started with "--kelo-test-child <mode> <arguments…>", the binary runs that mode
// instead of its tests (KELO_TEST_MAIN_WITH_CHILDREN below).
namespace TestChild {
using Mode = std::function<int(const QStringList &arguments)>;

// Called first in main(): the exit status when this process was started as a child, else nullopt.
std::optional<int> runIfAsked(int argc, char **argv, const QHash<QString, Mode> &modes);

// This binary, and the arguments that start it in a mode.
QString program();
QStringList arguments(const QString &mode, const QStringList &modeArguments);

struct Result
{
    bool started = false;
    int exitCode = -1; // -1 when it did not exit normally
    QByteArray output; // its standard output
    QString error; // why it could not run, and its standard error
};

// Runs a mode as the current user and waits for it to end.
Result run(const QString &mode, const QStringList &modeArguments, int timeoutMs = 30000);

// Runs a mode as the user "nobody" when this process is root (through util-linux's setpriv, with
// no supplementary groups), as the current user otherwise, and waits for it to end.
Result runUnprivileged(const QString &mode, const QStringList &modeArguments, int timeoutMs = 30000);

// A child in a mode, held by its pid (QProcess reaps its children on its own, which would race the
// waits below). Killed and reaped at destruction.
class Process
{
public:
    Process(const QString &mode, const QStringList &modeArguments);
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    bool isRunning() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // SIGSTOP, then waits until the child is stopped; false when it ended instead.
    bool stop();
    void resume();
    // SIGKILL, then reaps it; true when the signal is what ended it.
    bool kill();

private:
    pid_t m_pid = -1;
};
} // namespace TestChild

// A Qt Test main() that first serves the child modes of this binary.
#define KELO_TEST_MAIN_WITH_CHILDREN(TestObject, ...)                                                                  \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (const std::optional<int> childStatus = TestChild::runIfAsked(argc, argv, __VA_ARGS__))                     \
            return *childStatus;                                                                                       \
        QCoreApplication app(argc, argv);                                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
