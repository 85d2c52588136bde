#pragma once

#include "TerminalText.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QStringDecoder>
#include <QWaitCondition>
#include <functional>
#include <memory>

// The output of one child on its way from the runner's thread to the session: decoded chunks in the
// order they were read. The runner waits while too much is waiting to be taken, so a command that
// writes faster than the window can show is slowed down by its full pipe instead of filling memory.
class ChildOutput
{
public:
    struct Chunk
    {
        TerminalText::Kind kind;
        QString text;
    };
    static constexpr qsizetype kMaxWaitingChars = 1 << 20;

    // Session side: everything read so far.
    QList<Chunk> take();
    // Session side: the session is gone; whatever the child writes from now on is read and dropped.
    void detach();

    // Runner side: queues a chunk; returns true when the queue was empty (the session must be told).
    // Blocks while the queue is full and the session still takes from it.
    bool put(TerminalText::Kind kind, const QString &text);
    void waitWhileFull();

private:
    QMutex m_mutex;
    QWaitCondition m_drained;
    QList<Chunk> m_chunks;
    qsizetype m_waitingChars = 0;
    bool m_detached = false;
};

// One child process and its pipes, on a thread of its own so that reading and decoding its output
// never wait for the window. It lives until the child has ended and every holder let go: the
// session (until it has handled the end, or until it dies) and each pending terminate after ^C.
// It never kills its child on its own: a command whose window closed keeps running.
class ChildRunner : public QObject
{
    Q_OBJECT
public:
    // Starts the runner's thread and the child on it; waits only for the fork and exec. listen is
    // called with the runner before the child starts, so that a child ending at once cannot emit
    // its signals before anyone listens. Returns the runner (held once for the caller) or, when the
    // launch fails, nullptr and the error text; a runner whose launch failed emits nothing.
    static ChildRunner *launch(const QString &program, const QStringList &arguments, const QString &folder,
        const QProcessEnvironment &environment, std::shared_ptr<ChildOutput> output,
        const std::function<void(ChildRunner *)> &listen, QString *error);

    // Thread-safe requests, carried out on the runner's thread in the order they were made.
    void post(std::function<void(ChildRunner *)> request);

    // On the runner's thread:
    void write(const QByteArray &bytes);
    // Sends the interrupt signal to the child's whole process group (a pipeline's members
    // included), while the child runs.
    void interrupt();
    // Sends the terminate signal to the process group if the child still runs.
    void terminate();
    void hold();
    void release();

Q_SIGNALS:
    // Output waits in the ChildOutput.
    void outputReady();
    // The child ended: its exit code, or the signal number when a signal ended it. Emitted after
    // the last of its output was queued.
    void ended(int status, bool bySignal);

private:
    explicit ChildRunner(std::shared_ptr<ChildOutput> output);
    QString start(const QString &program, const QStringList &arguments, const QString &folder,
        const QProcessEnvironment &environment);
    void read(QProcess::ProcessChannel channel);
    void finished(int exitCode, QProcess::ExitStatus status);
    void deleteWhenUnused();

    // A UTF-8 decoder that keeps a character cut between two reads for the next one, and can tell
    // at the end whether a cut character was left over.
    struct Decoder : QStringDecoder
    {
        Decoder()
            : QStringDecoder(QStringDecoder::Utf8)
        { }
        bool holdsPartialCharacter() const { return state.remainingChars > 0; }
    };

    std::shared_ptr<ChildOutput> m_output;
    QProcess *m_process = nullptr;
    Decoder m_decoders[2];
    int m_holds = 1;
    bool m_done = false;
};
