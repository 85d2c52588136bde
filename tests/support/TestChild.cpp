/*
 * Starts the running test binary again as a child process and, inside that child, picks the
 * function to run in place of the tests. The parent side builds the command line with program()
 * and arguments(), and runIfAsked() reads the same layout back, so the two must change together.
 * One-shot runs go through QProcess and come back as a Result, whereas Process spawns its child
 * directly and keeps the bare pid, so that its own waitpid() calls collect the child's state.
 */
#include "TestChild.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
const char kChildOption[] = "--kelo-test-child";
}

std::optional<int> TestChild::runIfAsked(int argc, char **argv, const QHash<QString, Mode> &modes)
{
    // The shortest child command line has three words: the binary, the option and the mode.
    // Anything else gives nullopt, and the caller goes on to its tests.
    if (argc < 3 || qstrcmp(argv[1], kChildOption) != 0)
        return std::nullopt;
    // QCoreApplication keeps a reference to this count, so it must outlive app. At 1, Qt sees the
    // program name alone and none of the child's words.
    int appArgc = 1;
    QCoreApplication app(appArgc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    QStringList rest;
    for (int i = 3; i < argc; ++i)
        rest << QString::fromLocal8Bit(argv[i]);
    const auto found = modes.constFind(mode);
    if (found == modes.constEnd()) {
        fprintf(stderr, "no child mode named %s\n", argv[2]);
        return 127;
    }
    return (*found)(rest);
}

QString TestChild::program()
{
    // The link resolves to an absolute path, so it still holds after runAndWait() sets the working
    // directory to "/".
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QStringList TestChild::arguments(const QString &mode, const QStringList &modeArguments)
{
    return QStringList { QString::fromLatin1(kChildOption), mode } + modeArguments;
}

namespace {
TestChild::Result runAndWait(const QString &program, const QStringList &arguments, int timeoutMs)
{
    TestChild::Result result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QStringLiteral("/")); // the test's own folder may be closed to others
    process.start();
    if (!process.waitForStarted()) {
        result.error = program + QStringLiteral(": ") + process.errorString();
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets QProcess collect the killed child. Its exit status is then a crash,
        // which leaves exitCode at -1 while started stays true.
        process.kill();
        process.waitForFinished();
        result.error = QStringLiteral("the child did not end within %1 ms. ").arg(timeoutMs);
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    // Appended, so that a timeout message stays in front of what the child wrote.
    result.error += QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}
} // namespace

TestChild::Result TestChild::run(const QString &mode, const QStringList &modeArguments, int timeoutMs)
{
    return runAndWait(program(), arguments(mode, modeArguments), timeoutMs);
}

TestChild::Result TestChild::runUnprivileged(const QString &mode, const QStringList &modeArguments, int timeoutMs)
{
    Result result;
    QString program = TestChild::program();
    QStringList arguments = TestChild::arguments(mode, modeArguments);
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) {
            result.error = QStringLiteral("setpriv (util-linux) is not installed: nothing can run unprivileged");
            return result;
        }
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody) {
            result.error = QStringLiteral("there is no user \"nobody\" to run as");
            return result;
        }
        // The "--" ends setpriv's own options; the binary and its child arguments follow. The list
        // needs the binary's path, so it is built before program is replaced by setpriv.
        arguments = QStringList { QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
            QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"), QStringLiteral("--"),
            program }
            + arguments;
        program = setpriv;
    }
    return runAndWait(program, arguments, timeoutMs);
}

TestChild::Process::Process(const QString &mode, const QStringList &modeArguments)
{
    std::vector<QByteArray> words { QFile::encodeName(program()) };
    for (const QString &a : arguments(mode, modeArguments))
        words.push_back(a.toLocal8Bit());
    // These pointers lead into the buffers that words owns, so words must be complete before this
    // loop and stay unchanged until the spawn.
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // When the spawn fails, m_pid stays -1, and the other methods then do nothing.
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0)
        m_pid = pid;
}

TestChild::Process::~Process()
{
    kill();
}

bool TestChild::Process::stop()
{
    // The pid check must come first: kill() with -1 would signal every process this user may
    // signal.
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0)
        return false;
    int status = 0;
    pid_t got;
    // WUNTRACED makes waitpid() report a stop as well as an end; without it this would block until
    // the child ended. A signal arriving here merely restarts the wait.
    do
        got = ::waitpid(m_pid, &status, WUNTRACED);
    while (got < 0 && errno == EINTR);
    if (got == m_pid && WIFSTOPPED(status))
        return true;
    m_pid = -1; // it ended, and is reaped
    return false;
}

void TestChild::Process::resume()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
}

bool TestChild::Process::kill()
{
    if (m_pid <= 0)
        return false;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    pid_t got;
    do
        got = ::waitpid(m_pid, &status, 0);
    while (got < 0 && errno == EINTR);
    // Once reaped, the pid may be given to another process, so it is forgotten here. The
    // destructor's later call then returns at the top.
    m_pid = -1;
    // A child that had already ended still accepts the signal, but its status tells its own
    // ending, so the result is false.
    return got > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
