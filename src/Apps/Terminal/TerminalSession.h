#pragma once

#include "ChildRunner.h"
#include "TerminalText.h"
#include "TranscriptModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class TerminalHistory;

// The model of one terminal window: the transcript, the working folder, the line being typed, the
// shared command history and the command that runs. A submitted line is a built-in ("clear",
// "exit", "history", "cd") or runs as "/bin/zsh -l -c <line>" in the session's folder; while a
// command runs, submitted lines go to its standard input. The session emulates no screen: it
// strips control sequences and honours only line feeds and carriage returns.
class TerminalSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TranscriptModel *lines READ lines CONSTANT FINAL)
    // The start folder: the window's payload; empty for the home folder. Set when the window
    // creates the session.
    Q_PROPERTY(QUrl startDirectory READ startDirectory WRITE setStartDirectory NOTIFY startDirectoryChanged FINAL)
    Q_PROPERTY(QString cwd READ cwd NOTIFY cwdChanged FINAL)
    // The same folder as a URL, as the window layer reads every app's folder.
    Q_PROPERTY(QUrl workingDirectory READ workingDirectory NOTIFY cwdChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt NOTIFY cwdChanged FINAL)
    // The prompt's first run: account "@" computer.
    Q_PROPERTY(QString promptIdentity READ promptIdentity CONSTANT FINAL)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged FINAL)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged FINAL)
public:
    enum Kind {
        Prompt = TerminalText::Prompt,
        Output = TerminalText::Output,
        Error = TerminalText::Error,
        Info = TerminalText::Info
    };
    Q_ENUM(Kind)

    // A session in the home folder, on the process's shared history.
    explicit TerminalSession(QObject *parent = nullptr);
    TerminalSession(TerminalHistory &history, const QString &startFolder, QObject *parent = nullptr);
    ~TerminalSession() override;

    TranscriptModel *lines() { return &m_lines; }
    QUrl startDirectory() const { return m_startDirectory; }
    void setStartDirectory(const QUrl &folder);
    QString cwd() const { return m_cwd; }
    QUrl workingDirectory() const { return QUrl::fromLocalFile(m_cwd); }
    QString prompt() const;
    QString promptIdentity() const;
    bool isRunning() const { return m_runner != nullptr; }
    QString input() const { return m_input; }
    void setInput(const QString &input);

    Q_INVOKABLE QString shortPath(const QString &path) const;
    Q_INVOKABLE void historyUp();
    Q_INVOKABLE void historyDown();
    Q_INVOKABLE void complete();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void interrupt();
    // Empties the transcript and forgets its open lines; ids, history and the command are kept.
    Q_INVOKABLE void clearTranscript();

    // The shell each command runs in; only tests change it.
    void setShellProgram(const QString &program) { m_shell = program; }
    // How long one turn of output handling may keep the GUI thread before it lets the event loop
    // run, well inside a frame; only tests change it (0: one slice of output per turn).
    void setOutputBudgetMs(int ms) { m_outputBudgetMs = ms; }
    static constexpr int kOutputBudgetMs = 4;
    static constexpr int kFinishDelayMs = 80;
    static constexpr int kTerminateDelayMs = 1500;

Q_SIGNALS:
    void startDirectoryChanged();
    void cwdChanged();
    void isRunningChanged();
    void inputChanged();

private:
    void append(const QString &text, TerminalText::Kind kind);
    void ingest(QStringView text, TerminalText::Kind kind);
    void changeDirectory(const QString &argument);
    void run(const QString &command);
    void handleOutput();
    void handleSlice();
    void finish(int status, bool bySignal);

    TranscriptModel m_lines;
    TerminalText::OpenLines m_open;
    TerminalHistory &m_history;
    QUrl m_startDirectory;
    QString m_home;
    QString m_cwd;
    QString m_input;
    QString m_shell = QStringLiteral("/bin/zsh");
    int m_historyIndex = -1;
    qint64 m_startedAt = 0;
    QString m_runningCommand;
    ChildRunner *m_runner = nullptr;
    std::shared_ptr<ChildOutput> m_output;
    // Output taken from the runner but not in the transcript yet, and how much of its first chunk
    // is in already. The session takes more only once this is done, so that a flood waits in the
    // runner's bounded queue (and, behind it, in the child's full pipe) rather than here.
    QList<ChildOutput::Chunk> m_backlog;
    qsizetype m_backlogDone = 0;
    // The next turn of output handling, after the event loop has run.
    QTimer m_nextTurn;
    int m_outputBudgetMs = kOutputBudgetMs;
    // The runner's end, once reported; it is handled when all output before it is in.
    struct End
    {
        int status;
        bool bySignal;
    };
    std::optional<End> m_end;
    bool m_finishPending = false;
};
