#include "TerminalSession.h"

#include "ChildRunner.h"
#include "HardwareInfo.h"
#include "HomePath.h"
#include "KeloLogging.h"
#include "KeloSystem.h"
#include "Scheduler.h"
#include "Shortcuts.h"
#include "TerminalHistory.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace {
QString accountName()
{
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString computerName()
{
    return TerminalText::computerName(QSysInfo::machineHostName());
}

QString bannerLine(const QString &systemName)
{
    return QStringLiteral("Kelo Terminal — zsh sur ") + computerName() + QStringLiteral(" (") + systemName
        + QLatin1Char(')');
}
} // namespace

TerminalSession::TerminalSession(QObject *parent)
    : TerminalSession(TerminalHistory::shared(), QString(), parent)
{ }

TerminalSession::TerminalSession(TerminalHistory &history, const QString &startFolder, QObject *parent)
    : QObject(parent)
    , m_history(history)
    , m_home(QDir::homePath())
{
    m_cwd = startFolder.isEmpty() ? m_home : QDir::cleanPath(startFolder);
    m_startedAt = Scheduler::instance().now();
    // A zero-interval timer, not the scheduler: it only yields to the event loop and must run
    // whatever clock a test installed.
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &TerminalSession::handleOutput);
    // The system's name comes from the host facts read off the GUI thread. Before their first read
    // has landed the banner says "Linux", and names the system once it has.
    const HardwareInfo &facts = HardwareInfo::shared();
    append(bannerLine(facts.ready() ? facts.osName() : QStringLiteral("Linux")), TerminalText::Info);
    if (!facts.ready()) {
        const qint64 bannerId = m_lines.line(0).id;
        connect(
            &facts, &HardwareInfo::factsChanged, this,
            [this, bannerId] {
                if (m_lines.count() > 0 && m_lines.line(0).id == bannerId)
                    m_lines.setText(0, bannerLine(HardwareInfo::shared().osName()));
            },
            Qt::SingleShotConnection);
    }
    append(QStringLiteral("Commandes réelles exécutées sur votre ordinateur. ↑/↓ historique · Tab complétion · "
                          "%1 interrompre · %2 effacer")
               .arg(Shortcuts::displayText(Shortcuts::TerminalInterrupt),
                   Shortcuts::displayText(Shortcuts::TerminalClear)),
        TerminalText::Info);
}

TerminalSession::~TerminalSession()
{
    // A command still running keeps running unseen: its output is dropped and its end goes
    // unreported, but nothing stops it.
    if (m_runner) {
        m_output->detach();
        m_runner->post([](ChildRunner *r) { r->release(); });
    }
}

void TerminalSession::setStartDirectory(const QUrl &folder)
{
    if (folder == m_startDirectory)
        return;
    m_startDirectory = folder;
    const QString path = folder.isLocalFile() ? QDir::cleanPath(folder.toLocalFile()) : m_home;
    if (path != m_cwd) {
        m_cwd = path;
        Q_EMIT cwdChanged();
    }
    Q_EMIT startDirectoryChanged();
}

QString TerminalSession::promptIdentity() const
{
    return accountName() + QLatin1Char('@') + computerName();
}

QString TerminalSession::prompt() const
{
    return promptIdentity() + QLatin1Char(' ') + shortPath(m_cwd) + QStringLiteral(" %");
}

QString TerminalSession::shortPath(const QString &path) const
{
    return HomePath::abbreviated(path, m_home);
}

void TerminalSession::setInput(const QString &input)
{
    if (input == m_input)
        return;
    m_input = input;
    Q_EMIT inputChanged();
}

void TerminalSession::append(const QString &text, TerminalText::Kind kind)
{
    m_lines.append(text, kind);
}

void TerminalSession::ingest(QStringView text, TerminalText::Kind kind)
{
    // Stripped slice by slice (a slice never cuts a control sequence in two), so that one slice
    // costs little however much output waits. Most output holds no escape at all: not copied.
    if (!text.contains(QChar(0x1B))) {
        TerminalText::ingest(m_lines, m_open, text, kind);
        return;
    }
    TerminalText::ingest(m_lines, m_open, TerminalText::stripControlSequences(text.toString()), kind);
}

void TerminalSession::clearTranscript()
{
    m_lines.clear();
    m_open.clear();
}

void TerminalSession::historyUp()
{
    const QStringList &entries = m_history.entries();
    if (entries.isEmpty())
        return;
    const int from = m_historyIndex < 0 ? int(entries.size()) : std::min(m_historyIndex, int(entries.size()));
    m_historyIndex = std::max(0, from - 1);
    setInput(entries[m_historyIndex]);
}

void TerminalSession::historyDown()
{
    if (m_historyIndex < 0)
        return;
    const QStringList &entries = m_history.entries();
    const int next = m_historyIndex + 1;
    if (next < entries.size()) {
        m_historyIndex = next;
        setInput(entries[next]);
    } else {
        m_historyIndex = -1;
        setInput(QString());
    }
}

void TerminalSession::complete()
{
    const TerminalText::Completion result = TerminalText::complete(m_input, m_cwd, m_home);
    if (!result.listing.isEmpty())
        append(result.listing, TerminalText::Info);
    setInput(result.input);
}

void TerminalSession::submit()
{
    const QString typed = m_input;
    setInput(QString());
    m_historyIndex = -1;

    if (m_runner) {
        append(typed, TerminalText::Prompt);
        const QByteArray bytes = (typed + QLatin1Char('\n')).toUtf8();
        m_runner->post([bytes](ChildRunner *r) { r->write(bytes); });
        return;
    }

    append(prompt() + QLatin1Char(' ') + typed, TerminalText::Prompt);
    const QString command = TerminalText::trimCommand(typed);
    if (command.isEmpty())
        return;
    m_history.add(command);

    const TerminalText::Builtin builtin = TerminalText::parseBuiltin(command);
    switch (builtin.which) {
    case TerminalText::Builtin::Clear: clearTranscript(); return;
    case TerminalText::Builtin::Exit:
        // The window stays open: closing it is the user's own gesture.
        append(QStringLiteral("Fermez la fenêtre avec le bouton rouge ou %1.")
                   .arg(Shortcuts::displayText(Shortcuts::CloseWindow)),
            TerminalText::Info);
        return;
    case TerminalText::Builtin::History:
        for (const QString &line : TerminalText::historyListing(m_history.entries()))
            append(line, TerminalText::Output);
        return;
    case TerminalText::Builtin::Cd: changeDirectory(builtin.argument); return;
    case TerminalText::Builtin::None: run(command); return;
    }
}

void TerminalSession::changeDirectory(const QString &argument)
{
    const std::optional<QString> target = TerminalText::cdTarget(argument, m_cwd, m_home);
    if (!target)
        return;
    if (!QFileInfo(*target).isDir()) {
        append(QStringLiteral("cd: aucun dossier de ce type : ") + argument, TerminalText::Error);
        return;
    }
    if (*target != m_cwd) {
        m_cwd = *target;
        Q_EMIT cwdChanged();
    }
}

void TerminalSession::run(const QString &command)
{
    if (!QFileInfo(m_shell).isExecutable()) {
        qCWarning(lcTerminal) << "cannot run a command: no shell at" << m_shell;
        append(QStringLiteral("zsh: %1 est introuvable ; installez le paquet zsh.").arg(m_shell), TerminalText::Error);
        return;
    }
    auto output = std::make_shared<ChildOutput>();
    // Made before the child starts, or a child that ends at once would end unseen. Queued: the
    // runner's signals come from its own thread, and go nowhere once the session is gone. Until
    // launch returns, m_runner is not this runner yet, but nothing queued is delivered before that.
    const auto listen = [this](ChildRunner *runner) {
        connect(
            runner, &ChildRunner::outputReady, this,
            [this, runner] {
                if (runner == m_runner && !m_nextTurn.isActive())
                    m_nextTurn.start();
            },
            Qt::QueuedConnection);
        connect(
            runner, &ChildRunner::ended, this,
            [this, runner](int status, bool bySignal) {
                if (runner != m_runner)
                    return;
                m_end = End { status, bySignal };
                if (!m_nextTurn.isActive())
                    m_nextTurn.start();
            },
            Qt::QueuedConnection);
    };
    QString error;
    ChildRunner *runner = ChildRunner::launch(m_shell, { QStringLiteral("-l"), QStringLiteral("-c"), command }, m_cwd,
        TerminalText::childEnvironment(QProcessEnvironment::systemEnvironment(), m_home), output, listen, &error);
    if (!runner) {
        // The command itself stays out of the log: a typed line may hold a password.
        qCWarning(lcTerminal) << "cannot start" << m_shell << "in" << m_cwd << ":" << error;
        append(QStringLiteral("zsh: ") + error, TerminalText::Error);
        return;
    }
    m_output = std::move(output);
    m_runner = runner;
    m_startedAt = Scheduler::instance().now();
    m_runningCommand = command;
    Q_EMIT isRunningChanged();
}

void TerminalSession::handleOutput()
{
    if (!m_output)
        return;
    // Turns end by time, not by amount: a slice of short lines costs far more than one of long
    // ones. Each turn handles at least one slice, so a flood moves on however slow the machine.
    QElapsedTimer spent;
    spent.start();
    bool more = false;
    m_lines.beginBatch();
    do {
        if (m_backlog.isEmpty()) {
            m_backlog = m_output->take();
            m_backlogDone = 0;
        }
        more = !m_backlog.isEmpty();
        if (more)
            handleSlice();
    } while (more && spent.nsecsElapsed() < qint64(m_outputBudgetMs) * 1000000);
    m_lines.endBatch();

    if (more) {
        m_nextTurn.start();
        return;
    }
    // Everything the child wrote is in: its end can be handled.
    if (m_end && !m_finishPending) {
        m_finishPending = true;
        ChildRunner *runner = m_runner;
        const End end = *m_end;
        Scheduler::instance().after(kFinishDelayMs, this, [this, runner, end] {
            if (runner == m_runner)
                finish(end.status, end.bySignal);
        });
    }
}

void TerminalSession::handleSlice()
{
    // At most kMaxLineFeedsPerSlice lines, so that the cap after each slice keeps the transcript
    // bounded however large one read was, and at most kMaxSliceChars characters, so that a slice of
    // one endless line costs no more than one of short lines.
    const ChildOutput::Chunk &chunk = m_backlog.first();
    const QStringView rest = QStringView(chunk.text).mid(m_backlogDone);
    const qsizetype length = TerminalText::sliceLength(rest, TerminalText::kMaxLineFeedsPerSlice);
    ingest(rest.left(length), chunk.kind);
    m_backlogDone += length;
    if (m_backlogDone >= chunk.text.size()) {
        m_backlog.removeFirst();
        m_backlogDone = 0;
    }
}

void TerminalSession::finish(int status, bool bySignal)
{
    // The end was reported after the child's last output, and is handled once that is all in.
    m_open.clear();
    if (const std::optional<QString> line = TerminalText::exitLine(status, bySignal))
        append(*line, TerminalText::Info);
    const qint64 elapsed = Scheduler::instance().now() - m_startedAt;
    if (const auto notice = TerminalText::finishNotice(m_runningCommand, elapsed, status)) {
        KeloSystem::shared().post(
            notice->title, notice->message, notice->symbol, notice->failed ? QColor(Qt::red) : QColor(Qt::green));
    }
    m_runner->post([](ChildRunner *r) { r->release(); });
    m_runner = nullptr;
    m_output.reset();
    m_end.reset();
    m_finishPending = false;
    Q_EMIT isRunningChanged();
}

void TerminalSession::interrupt()
{
    append(QStringLiteral("^C"), TerminalText::Info);
    if (!m_runner)
        return;
    m_runner->post([](ChildRunner *r) {
        r->hold();
        r->interrupt();
    });
    // The delayed terminate holds the child, not the session: it happens even if the window closed.
    ChildRunner *runner = m_runner;
    Scheduler::instance().after(kTerminateDelayMs, nullptr, [runner] {
        runner->post([](ChildRunner *r) {
            r->terminate();
            r->release();
        });
    });
}
