/*
 * Runs a child process on its own thread and carries its decoded output to the session through a
 * mutex-guarded queue. launch() builds thread and runner, then has start() create the QProcess
 * over there; later requests arrive through post(). read() queues text and waits when too much is
 * pending, finished() empties the pipes before it emits ended(). The runner deletes itself once
 * the child is done and no hold is left, and that ends the thread.
 */
#include "ChildRunner.h"

#include <QThread>
#include <future>
#include <signal.h>
#include <unistd.h>

QList<ChildOutput::Chunk> ChildOutput::take()
{
    QList<Chunk> chunks;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping with an empty list keeps the lock short; the count must return to 0 with it, or
        // the runner would go on waiting.
        chunks.swap(m_chunks);
        m_waitingChars = 0;
    }
    m_drained.wakeAll();
    return chunks;
}

// Zeroing the count and waking the condition frees a runner blocked in waitWhileFull(); the flag
// makes later put() calls drop their text.
void ChildOutput::detach()
{
    {
        QMutexLocker lock(&m_mutex);
        m_detached = true;
        m_chunks.clear();
        m_waitingChars = 0;
    }
    m_drained.wakeAll();
}

bool ChildOutput::put(TerminalText::Kind kind, const QString &text)
{
    QMutexLocker lock(&m_mutex);
    if (m_detached || text.isEmpty())
        return false;
    // Only the step from empty to filled returns true, so one outputReady() covers everything
    // queued until the next take(). Neighbouring text of one kind is merged into one chunk.
    const bool wasEmpty = m_chunks.isEmpty();
    if (!wasEmpty && m_chunks.last().kind == kind)
        m_chunks.last().text += text;
    else
        m_chunks.append({ kind, text });
    m_waitingChars += text.size();
    return wasEmpty;
}

void ChildOutput::waitWhileFull()
{
    QMutexLocker lock(&m_mutex);
    // The loop rechecks after each wakeup, since a condition may wake without cause. The check
    // follows put(), so the last chunk may exceed the limit.
    while (!m_detached && m_waitingChars > kMaxWaitingChars)
        m_drained.wait(&m_mutex);
}

ChildRunner::ChildRunner(std::shared_ptr<ChildOutput> output)
    : m_output(std::move(output))
{ }

ChildRunner *ChildRunner::launch(const QString &program, const QStringList &arguments, const QString &folder,
    const QProcessEnvironment &environment, std::shared_ptr<ChildOutput> output,
    const std::function<void(ChildRunner *)> &listen, QString *error)
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("kelo.terminal.child"));
    auto *runner = new ChildRunner(std::move(output));
    // Before the child exists: its first output and its end may come the moment it starts.
    if (listen)
        listen(runner);
    runner->moveToThread(thread);
    // Direct, so that quit() is called at once on the runner's thread and does not depend on the
    // caller's event loop.
    QObject::connect(runner, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();

    // The caller waits for the fork and exec only; the answer comes back through the promise.
    std::promise<QString> started;
    std::future<QString> answer = started.get_future();
    runner->post([&started, program, arguments, folder, environment](
                     ChildRunner *r) { started.set_value(r->start(program, arguments, folder, environment)); });
    // Blocks until start() has answered on the other thread; an empty string means success.
    const QString failure = answer.get();
    if (failure.isEmpty())
        return runner;
    if (error)
        *error = failure;
    // start() has already set m_done, so giving up the caller's hold deletes the runner and with
    // it the thread. Posted because the hold count belongs to the runner's thread.
    runner->post([](ChildRunner *r) { r->release(); });
    return nullptr;
}

// Queued even when called on the runner's own thread, so a request never runs in the middle of
// another handler.
void ChildRunner::post(std::function<void(ChildRunner *)> request)
{
    QMetaObject::invokeMethod(
        this, [this, request = std::move(request)] { request(this); }, Qt::QueuedConnection);
}

QString ChildRunner::start(
    const QString &program, const QStringList &arguments, const QString &folder, const QProcessEnvironment &environment)
{
    // Created here, not in the constructor, so that the process belongs to the runner's thread.
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(folder);
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // Its own process group, so that ^C reaches every process of a pipeline, not only the shell.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { read(QProcess::StandardOutput); });
    connect(m_process, &QProcess::readyReadStandardError, this, [this] { read(QProcess::StandardError); });
    connect(m_process, &QProcess::finished, this, &ChildRunner::finished);
    m_process->start(QIODevice::ReadWrite);
    if (m_process->waitForStarted(-1))
        return {};
    m_done = true;
    const QString error = m_process->errorString();
    return error.isEmpty() ? QStringLiteral("lancement impossible") : error;
}

void ChildRunner::read(QProcess::ProcessChannel channel)
{
    m_process->setReadChannel(channel);
    const QByteArray bytes = m_process->readAll();
    if (bytes.isEmpty())
        return;
    // Each channel has its own decoder: half a character from one stream must not be completed by
    // bytes from the other.
    Decoder &decoder = m_decoders[channel == QProcess::StandardOutput ? 0 : 1];
    const QString text = decoder.decode(bytes);
    const auto kind = channel == QProcess::StandardOutput ? TerminalText::Output : TerminalText::Error;
    if (m_output->put(kind, text))
        Q_EMIT outputReady();
    m_output->waitWhileFull();
}

void ChildRunner::finished(int exitCode, QProcess::ExitStatus status)
{
    // Whatever is still in the pipes has to be queued before ended() is emitted.
    read(QProcess::StandardOutput);
    read(QProcess::StandardError);
    // A character cut off by the end of the stream is shown as such, not dropped.
    for (int i = 0; i < 2; ++i) {
        if (m_decoders[i].holdsPartialCharacter()
            && m_output->put(i == 0 ? TerminalText::Output : TerminalText::Error, QString(QChar::ReplacementCharacter)))
            Q_EMIT outputReady();
    }
    m_done = true;
    Q_EMIT ended(exitCode, status == QProcess::CrashExit);
    deleteWhenUnused();
}

void ChildRunner::write(const QByteArray &bytes)
{
    // A child that closed its input or already ended makes the write fail; that is its business.
    if (m_process && m_process->state() == QProcess::Running)
        m_process->write(bytes);
}

void ChildRunner::interrupt()
{
    // A negative pid addresses a process group; its number is the child's pid because of the
    // setpgid(0, 0) at launch.
    if (m_process && m_process->state() == QProcess::Running)
        ::kill(-pid_t(m_process->processId()), SIGINT);
}

void ChildRunner::terminate()
{
    if (m_process && m_process->state() == QProcess::Running)
        ::kill(-pid_t(m_process->processId()), SIGTERM);
}

void ChildRunner::hold()
{
    // The count starts at 1 for the caller of launch() and has no lock, so it must be changed on
    // the runner's thread, through post().
    ++m_holds;
}

void ChildRunner::release()
{
    --m_holds;
    deleteWhenUnused();
}

void ChildRunner::deleteWhenUnused()
{
    // Called from both finished() and release(), so whichever comes last deletes the runner;
    // deleteLater() lets the running handler return first.
    if (m_done && m_holds <= 0)
        deleteLater();
}
