/*
 * Runs real commands through /bin/zsh in terminal sessions and checks the transcript they leave.
 * Two kinds of time meet here: child processes run in real time, while the session's own delays
 * sit on a manual clock that moves when a test advances it. A test therefore waits in the event
 * loop until the end of the child has queued its handling on the clock, then advances by
 * kFinishDelayMs. The clock, store and history are new for each data row, but the temporary home
 * is shared, so files left by one test are still there for the next.
 */
#include "BlockingHostFacts.h"
#include "HardwareInfo.h"
#include "KeloSystem.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "TerminalHistory.h"
#include "TerminalSession.h"
#include "TestHome.h"
#include "TestTime.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {
// The transcript lines after the echo of the last command, as "o:…", "e:…", "i:…", "p:…".
QStringList tail(TerminalSession &s, int from)
{
    // Indexed by the kind of the line, so the order has to match the kinds: prompt, output, error,
    // info.
    static const char *tags[] = { "p:", "o:", "e:", "i:" };
    QStringList out;
    const auto &lines = s.lines()->lines();
    // A start index at or beyond the last line gives an empty list, so tests can compare even when
    // nothing was added.
    for (int i = from; i < lines.size(); ++i)
        out.append(QLatin1String(tags[lines[i].kind]) + lines[i].text);
    return out;
}

// Processes ids of every process whose process group is pgid.
QStringList processesInGroup(const QString &pgid)
{
    QStringList found;
    // Lists the directories under /proc, not just those of processes; one without a stat file is
    // skipped when the open fails.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may also end between the listing and this open, which is no error.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // Fields after the command name (which may hold spaces): state ppid pgrp …
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // For "812 (my prog) S 1 812 …" the fields are S, 1 and 812: state, parent and group.
        // Cutting after the last bracket keeps spaces in the name from shifting them. Zombies,
        // state Z, have ended and just wait to be collected, so they do not count as running.
        if (fields.size() > 2 && fields[1] != "0" && fields[0] != "Z" && fields[2] == pgid.toUtf8())
            found.append(pid);
    }
    return found;
}

// Everything logged while it lives, with the category of each message.
class LogCapture
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };
    // The pointer is set before the handler is installed, as a message may arrive from another
    // thread at once. With a single static pointer, one capture can live at a time.
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // The reverse order of the constructor: the former handler comes back before the pointer is
    // cleared, so a new message no longer reaches handle() with a null pointer.
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    // Returns a copy made under the lock, which stays valid and unchanged after the capture has
    // ended.
    QList<Message> messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

private:
    // Qt calls this on whichever thread logs, hence the lock. Messages are kept and not passed on
    // to the former handler, so they do not show in the test's output.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QMutexLocker lock(&s_current->m_mutex);
        s_current->m_messages.append({ type, QString::fromLatin1(context.category), text });
    }
    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QList<Message> m_messages;
};

// Runs the event loop until done() holds, checking it every millisecond, for at most timeoutMs.
// Unlike QTRY_VERIFY it never sleeps between turns of the loop: output is handled turn by turn, and
// some cases run hundreds of commands.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    // The limit is scaled for the machine by TestTime, so callers give plain milliseconds.
    timeoutMs = TestTime::scaled(timeoutMs);
    // Returns without entering the loop when there is nothing to wait for. The condition is
    // evaluated many times, so it must have no side effects.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    // A precise timer holds the 1 ms interval, where a coarse one may drift.
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeoutMs);
    loop.exec();
    // The loop ends in the same way for success and for the deadline, so the condition is asked
    // once more to tell them apart.
    return done();
}

// Busy loops that keep the processors loaded while they live, so that the threads of the session
// and of its children get scheduled late and in odd orders. Each loop ends by itself after two
// minutes should the test die before it stops them.
class BusyMachine
{
public:
    explicit BusyMachine(int loops)
    {
        for (int i = 0; i < loops; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("timeout"),
                { QStringLiteral("120"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("while :; do :; done") });
            // Keeps only the loops that really started. The others are dropped at the end of this
            // pass, and count() lets the test notice that some are missing.
            if (p->waitForStarted())
                m_loops.push_back(std::move(p));
        }
    }
    ~BusyMachine()
    {
        // The terminate signal reaches timeout, which passes it on to its loop.
        for (auto &p : m_loops)
            p->terminate();
        // A second pass, so that the loops were all told to stop before the first wait and can end
        // side by side.
        for (auto &p : m_loops)
            p->waitForFinished();
    }
    int count() const { return int(m_loops.size()); }

private:
    std::vector<std::unique_ptr<QProcess>> m_loops;
};
} // namespace

// Holds what the sessions of a test share. The home lives for the whole run; init() builds the
// clock, store and history for each data row and cleanup() takes them down. Sessions are locals of
// the tests, so they are gone before the history they refer to.
class TerminalSessionTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScopedManualClock> m_clock;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<TerminalHistory> m_history;

    // The session keeps using this history by reference, so several sessions made in one test see
    // each other's commands.
    std::unique_ptr<TerminalSession> session(const QString &folder = {})
    {
        return std::make_unique<TerminalSession>(*m_history, folder);
    }
    // Submits a line and, when it started a command, lets the command run to its handled end.
    int run(TerminalSession &s, const QString &line, int advanceWhileRunningMs = 0)
    {
        // The line count before submitting is the index that the echoed command will get. It is
        // returned so that tail() can start at the echo, and mid(1) then drops it.
        const int echo = s.lines()->count();
        s.setInput(line);
        s.submit();
        // Built-ins, blank lines and failed launches have finished by now. Waiting for the end of
        // a child would only run into the time limit.
        if (!s.isRunning())
            return echo;
        // Taken after the start, so that anything the start itself put on the clock is not
        // mistaken for the end of the child.
        const int pending = m_clock->clock().pendingCount();
        if (advanceWhileRunningMs)
            m_clock->advance(advanceWhileRunningMs);
        // The end of the child schedules its handling on the clock.
        [&] {
            // QVERIFY2 expands to a plain return, which does not compile in a function returning
            // int; the lambda gives it a void function to leave.
            QVERIFY2(waitUntil([&] { return m_clock->clock().pendingCount() > pending; }),
                qPrintable("no end seen of: " + line));
        }();
        // Fires the handling that the end of the child has queued; until then the session still
        // counts as running.
        m_clock->advance(TerminalSession::kFinishDelayMs);
        return echo;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The notices' hub reads the settings of whatever home is current when first used.
        m_home = std::make_unique<TestHome>();
        KeloSystem::shared();
        // The tests run real commands, so zsh is a requirement and not something to skip: when it
        // is missing, no test function runs.
        QVERIFY(QFileInfo(QStringLiteral("/bin/zsh")).isExecutable());
    }
    // The manual clock comes first, so that it is in place before a session can schedule anything.
    void init()
    {
        m_clock = std::make_unique<ScopedManualClock>();
        m_store = std::make_unique<SettingsStore>(m_home->configHome() + "/keloos/defaults.json");
        // The home, and with it defaults.json, outlives each test. Without this the history would
        // start with the commands of the test before.
        m_store->remove(TerminalHistory::kKey);
        m_history = std::make_unique<TerminalHistory>(*m_store);
    }
    // Takes things down in reverse, as the history refers to the store.
    void cleanup()
    {
        m_history.reset();
        m_store.reset();
        m_clock.reset();
        // Lets a read that is still going on finish before the facts it uses are taken away for
        // the next test.
        HardwareInfo::shared().waitForFacts();
        HardwareInfo::setFacts(nullptr);
    }

    // First of all, while no host facts have been read yet: the banner does not wait for them, and
    // names the system once they land.
    void bannerNamesTheSystemWhenTheFactsLand()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir().mkpath(root.path() + "/etc"));
        QFile release(root.path() + "/etc/os-release");
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.write("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        release.close();
        LinuxHostFacts::Roots roots;
        roots.etc = root.path() + "/etc";
        const auto blocking = std::make_shared<BlockingHostFacts>(roots);
        // Installed before the session exists, so that the read which the banner needs is the one
        // that blocks.
        HardwareInfo::setFacts(blocking);

        auto s = session();
        // Waits until the reading thread is held inside the facts. From here to release() the
        // system's name cannot be known, so the lines below show the banner as it stands without
        // it.
        QTRY_COMPARE(blocking->waiting(), 1);
        const QString computer = TerminalText::computerName(QSysInfo::machineHostName());
        QCOMPARE(s->lines()->count(), 2);
        QCOMPARE(s->lines()->text(0), QStringLiteral("Kelo Terminal — zsh sur ") + computer + " (Linux)");
        blocking->release();
        HardwareInfo::shared().waitForFacts();
        // The first line has changed in place: its text now holds the full name while the count
        // below is still 2, so no line was added.
        QCOMPARE(s->lines()->text(0),
            QStringLiteral("Kelo Terminal — zsh sur ") + computer + " (Debian GNU/Linux 12 (bookworm))");
        QCOMPARE(s->lines()->count(), 2);
        // A read on the GUI thread would freeze the desktop for as long as the files take, so the
        // blocking facts count such reads.
        QCOMPARE(blocking->readsOnGuiThread(), 0);
    }

    // The system's name is os-release's, read as the rest of the desktop reads it.
    void bannerNamesTheSystem_data()
    {
        QTest::addColumn<QByteArray>("osRelease"); // empty: no file
        QTest::addColumn<QString>("system");
        QTest::newRow("pretty name") << QByteArray("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                                   "(bookworm)\"\n")
                                     << "Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("escaped quotes and backslash")
            << QByteArray("PRETTY_NAME=\"Kelo \\\"Nuit\\\" \\\\ 1\"\n") << "Kelo \"Nuit\" \\ 1";
        QTest::newRow("unquoted") << QByteArray("PRETTY_NAME=Plain\n") << "Plain";
        // Without a pretty name the text is put together from two other fields: Fedora Linux and
        // 40.
        QTest::newRow("no pretty name") << QByteArray("NAME=\"Fedora Linux\"\nVERSION_ID=40\n") << "Fedora Linux 40";
        QTest::newRow("no file") << QByteArray() << QSysInfo::prettyProductName();
    }
    void bannerNamesTheSystem()
    {
        QFETCH(QByteArray, osRelease);
        QFETCH(QString, system);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir().mkpath(root.path() + "/etc"));
        // The file is written in a scope of its own, so it is closed and complete on disk before
        // the facts are read.
        if (!osRelease.isEmpty()) {
            QFile release(root.path() + "/etc/os-release");
            QVERIFY(release.open(QIODevice::WriteOnly));
            QCOMPARE(release.write(osRelease), osRelease.size());
        }
        LinuxHostFacts::Roots roots;
        roots.etc = root.path() + "/etc";
        // A folder that is never created. Without it the row with no file could find the copy that
        // a Linux system keeps under /usr/lib.
        roots.usrLib = root.path() + "/usrlib";
        HardwareInfo::setFacts(std::make_shared<LinuxHostFacts>(roots));
        // The facts are read to the end before the session is made, so its banner has the name
        // from the start; the change afterwards is covered by the test above.
        HardwareInfo::shared().refresh();
        HardwareInfo::shared().waitForFacts();
        auto s = session();
        QCOMPARE(s->lines()->text(0),
            QStringLiteral("Kelo Terminal — zsh sur ") + TerminalText::computerName(QSysInfo::machineHostName()) + " ("
                + system + ")");
    }

    void bannerAndPrompt()
    {
        auto s = session();
        // A copy of the lines, unaffected by the clear further down.
        const auto lines = s->lines()->lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].id, 0);
        QCOMPARE(lines[1].id, 1);
        const QString computer = TerminalText::computerName(QSysInfo::machineHostName());
        QVERIFY(lines[0].text.startsWith(QStringLiteral("Kelo Terminal — zsh sur ") + computer + " ("));
        QVERIFY(lines[0].text.endsWith(u')'));
        QCOMPARE(lines[1].text,
            QStringLiteral("Commandes réelles exécutées sur votre ordinateur. ↑/↓ historique · "
                           "Tab complétion · Ctrl+C interrompre · Ctrl+L effacer"));
        QCOMPARE(lines[0].kind, TerminalText::Info);
        QCOMPARE(s->cwd(), QDir::homePath());
        QVERIFY(s->prompt().endsWith(QStringLiteral(" ~ %")));
        QVERIFY(s->prompt().startsWith(s->promptIdentity() + ' '));
        QVERIFY(s->promptIdentity().endsWith('@' + computer));
        // Ids go on after a clear.
        s->clearTranscript();
        // A built-in is used because it adds lines without starting a process. The banner had ids
        // 0 and 1, so the echo of this command gets 2: ids are not reused, even after a clear.
        run(*s, QStringLiteral("exit"));
        QCOMPARE(s->lines()->line(0).id, 2);
    }

    void startDirectoryFromQmlPayload()
    {
        TerminalSession s(*m_history, {});
        QSignalSpy cwd(&s, &TerminalSession::cwdChanged);
        // The path is cleaned on the way in: the "." step and the final slash disappear.
        s.setStartDirectory(QUrl::fromLocalFile(QStringLiteral("/tmp/./missing/")));
        QCOMPARE(s.cwd(), QStringLiteral("/tmp/missing")); // a missing folder is taken all the same
        QCOMPARE(cwd.count(), 1);
        QVERIFY(s.prompt().endsWith(QStringLiteral(" /tmp/missing %")));
    }

    void emptyLinesAndBuiltins()
    {
        auto s = session();
        // The echo is the prompt, one separating space and the three typed ones, hence four spaces
        // in the expected text. A blank line leaves no trace in the history.
        int from = run(*s, QStringLiteral("   "));
        QCOMPARE(tail(*s, from), QStringList { "p:" + s->prompt() + "    " });
        QVERIFY(m_history->entries().isEmpty());

        from = run(*s, QStringLiteral("exit"));
        QCOMPARE(tail(*s, from).last(), QStringLiteral("i:Fermez la fenêtre avec le bouton rouge ou Ctrl+W."));

        // Entered twice but listed once below, as an immediate repeat is not added again. The
        // blank line is missing from the list, and history itself is in it, so a command is
        // recorded before it runs.
        run(*s, QStringLiteral("a"));
        run(*s, QStringLiteral("a"));
        from = run(*s, QStringLiteral("history"));
        QCOMPARE(tail(*s, from).mid(1), (QStringList { "o:    1  exit", "o:    2  a", "o:    3  history" }));

        // Removes the whole transcript, with the banner and the echo of the clear command itself.
        run(*s, QStringLiteral("clear"));
        QCOMPARE(s->lines()->count(), 0);
    }

    void historyIsSharedAndStored()
    {
        auto first = session();
        auto second = session();
        // Surrounding spaces are trimmed before storing: the file holds "true".
        run(*first, QStringLiteral("  true  "));
        run(*second, QStringLiteral("false"));
        QCOMPARE(m_store->value(TerminalHistory::kKey).toArray(), QJsonArray({ "true", "false" }));
        // Browsing in one window sees the other's commands.
        first->historyUp();
        QCOMPARE(first->input(), QStringLiteral("false"));

        // A new history reads what was stored; anything but strings reads as nothing.
        QCOMPARE(TerminalHistory(*m_store).entries(), (QStringList { "true", "false" }));
        // One entry of the wrong type discards the whole list; "ok" is not kept on its own.
        m_store->setValue(TerminalHistory::kKey, QJsonArray({ "ok", 3 }));
        QVERIFY(TerminalHistory(*m_store).entries().isEmpty());
        m_store->setValue(TerminalHistory::kKey, QStringLiteral("ls"));
        QVERIFY(TerminalHistory(*m_store).entries().isEmpty());
    }

    void historyNavigation()
    {
        auto s = session();
        s->historyUp(); // empty history: nothing
        QCOMPARE(s->input(), QString());
        for (const char *c : { "a", "b", "c" })
            m_history->add(QString::fromLatin1(c));
        s->historyDown(); // not browsing: nothing
        QCOMPARE(s->input(), QString());
        QStringList shown;
        // Four steps up over three entries show c, b, a and again a, as browsing stops at the
        // oldest. Three steps down give b, c and then the empty line from before browsing.
        for (int i = 0; i < 4; ++i) {
            s->historyUp();
            shown.append(s->input());
        }
        for (int i = 0; i < 3; ++i) {
            s->historyDown();
            shown.append(s->input());
        }
        QCOMPARE(shown, (QStringList { "c", "b", "a", "a", "b", "c", "" }));
    }

    void changeDirectory_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("folder"); // relative to the home; "=" for unchanged
        QTest::addColumn<QString>("error");
        QTest::newRow("home") << "cd"
                              << ""
                              << "";
        QTest::newRow("folder") << "cd Documents"
                                << "Documents"
                                << "";
        QTest::newRow("tilde") << "cd ~/Documents"
                               << "Documents"
                               << "";
        // In a session that has not changed folder yet, cd - stays where it is and reports
        // nothing.
        QTest::newRow("dash") << "cd -"
                              << "="
                              << "";
        QTest::newRow("parent") << "cd .."
                                << ".."
                                << "";
        QTest::newRow("escaped space") << "cd My\\ Folder"
                                       << "My Folder"
                                       << "";
        // The folder keeps the name of the link that was typed instead of resolving to My Folder.
        QTest::newRow("link kept") << "cd Documents/link"
                                   << "Documents/link"
                                   << "";
        QTest::newRow("missing") << "cd nowhere"
                                 << "="
                                 << "cd: aucun dossier de ce type : nowhere";
        QTest::newRow("file") << "cd Documents/file.txt"
                              << "="
                              << "cd: aucun dossier de ce type : Documents/file.txt";
        // Everything after cd is taken as one folder name, so the ls is never run and the error
        // repeats the whole text.
        QTest::newRow("compound") << "cd Documents && ls"
                                  << "="
                                  << "cd: aucun dossier de ce type : Documents && ls";
    }

    void changeDirectory()
    {
        QFETCH(QString, argument);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        const QString home = QDir::homePath();
        QDir().mkpath(home + "/Documents");
        QDir().mkpath(home + "/My Folder");
        // The home is shared between rows, so from the second row on the link exists already and
        // this call just fails without harm.
        QFile::link(home + "/My Folder", home + "/Documents/link");
        m_home->write("Documents/file.txt", "x");
        auto s = session();
        const int from = run(*s, argument);
        QCOMPARE(s->cwd(), folder == u"=" ? home : QDir::cleanPath(home + "/" + folder));
        QCOMPARE(tail(*s, from).mid(1), error.isEmpty() ? QStringList {} : QStringList { "e:" + error });
        // cd is handled inside the session, because a child shell could not change the folder for
        // the commands that follow.
        QVERIFY(!s->isRunning());
    }

    void outputErrorsAndExitCodes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lines");
        // The order between the two streams is the order their reads arrive in; within one it holds.
        QTest::newRow("output") << "echo out; echo more" << QStringList { "o:out", "o:more" };
        QTest::newRow("errors") << "echo err >&2; echo again >&2; exit 4"
                                << QStringList { "e:err", "e:again", "i:[code de sortie 4]" };
        QTest::newRow("exit 1") << "exit 1" << QStringList { "i:[code de sortie 1]" };
        QTest::newRow("exit 0") << "exit 0" << QStringList {};
        // An exit with code 2 is shown, while death by signal 2 two rows below is not, so the two
        // must be told apart although the number is the same.
        QTest::newRow("exit 2 shows") << "exit 2" << QStringList { "i:[code de sortie 2]" };
        QTest::newRow("interrupted itself") << "kill -INT $$" << QStringList {};
        QTest::newRow("terminated itself") << "kill -TERM $$" << QStringList {};
        // Death by a signal other than interrupt or terminate is reported, with the signal's
        // number in place of a code.
        QTest::newRow("killed") << "kill -KILL $$" << QStringList { "i:[code de sortie 9]" };
        QTest::newRow("no final line feed")
            << "printf 'a\\nb'; exit 3" << QStringList { "o:a", "o:b", "i:[code de sortie 3]" };
        // A carriage return starts the line over, so just the last state remains: 10%, 50%, then
        // 100%.
        QTest::newRow("progress line") << "printf '10%%\\r50%%\\r100%%\\n'" << QStringList { "o:100%" };
        // The same with pauses between the writes, so the unfinished line has to be kept from one
        // read to the next and replaced in place.
        QTest::newRow("progress across writes")
            << "printf '10%%'; sleep 0.2; printf '\\r50%%'; sleep 0.2; printf '\\r100%%\\n'"
            << QStringList { "o:100%" };
        // 0xC3 0xA9 is one character, é. The first byte arrives alone and must wait for the second
        // instead of being shown as broken.
        QTest::newRow("utf-8 cut between writes")
            << "printf '\\xc3'; sleep 0.2; printf '\\xa9\\n'" << QStringList { "o:é" };
        // When the output ends in the middle of a character, the waiting byte becomes a
        // replacement mark and is not lost.
        QTest::newRow("cut character at the end") << "printf 'a\\xc3'" << QStringList { "o:a\uFFFD" };
        QTest::newRow("invalid bytes") << "printf 'x\\xffy\\n'" << QStringList { "o:x\uFFFDy" };
        QTest::newRow("missing program") << "no-such-program-here"
                                         << QStringList { "e:zsh:1: command not found: no-such-program-here",
                                                "i:[code de sortie 127]" };
    }

    void outputErrorsAndExitCodes()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, lines);
        auto s = session();
        // Follows the model's signals during the run and fails the test when they do not agree
        // with its contents.
        QAbstractItemModelTester tester(s->lines(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int from = run(*s, command);
        QCOMPARE(tail(*s, from).mid(1), lines);
        QVERIFY(!s->isRunning());
    }

    void environmentAndFolder()
    {
        const QString home = QDir::homePath();
        QDir().mkpath(home + "/work");
        QDir().mkpath(home + "/.local/bin");
        const QByteArray savedPath = qgetenv("PATH");
        // Set in the test's own process, which the child's environment starts from. A known short
        // PATH makes the folder added in front of it visible in the output.
        qputenv("PATH", "/usr/bin");
        // A capable terminal is announced on purpose: the command must still see TERM as dumb.
        qputenv("TERM", "xterm-256color");
        auto s = session(home + "/work");
        const int from = run(*s,
            QStringLiteral("pwd; echo $PATH; echo $TERM $NO_COLOR $CLICOLOR $PAGER $GIT_PAGER $COLUMNS; echo $0 $#; [[ "
                           "-o login ]] && echo login"));
        // Put back before the first check, because a failing check leaves the function and would
        // pass the changed PATH on to later tests.
        qputenv("PATH", savedPath);
        QCOMPARE(tail(*s, from).mid(1),
            (QStringList { "o:" + home + "/work", "o:" + home + "/.local/bin:/usr/bin", "o:dumb 1 0 cat cat 120",
                "o:/bin/zsh 0", "o:login" }));
        // An export lives only as long as its command's shell.
        run(*s, QStringLiteral("export KELO_TEST_X=1"));
        // A second command runs in a new shell, so the variable exported before is empty and just
        // the brackets are printed.
        const int next = run(*s, QStringLiteral("echo \"[$KELO_TEST_X]\""));
        QCOMPARE(tail(*s, next).mid(1), QStringList { "o:[]" });
    }

    void colouredOutputIsStripped()
    {
        const QString home = QDir::homePath();
        QDir().mkpath(home + "/c/folder");
        m_home->write("c/file.txt", "alpha\nbeta\ngamma\n");
        auto s = session(home + "/c");
        // Forces escape sequences even though the output is not a terminal. The run without
        // colours gives the text to expect.
        int from = run(*s, QStringLiteral("ls --color=always; grep --color=always -n 'et' file.txt"));
        const QStringList coloured = tail(*s, from).mid(1);
        from = run(*s, QStringLiteral("ls --color=never; grep --color=never -n 'et' file.txt"));
        const QStringList plain = tail(*s, from).mid(1);
        QCOMPARE(coloured, plain);
        QCOMPARE(plain, (QStringList { "o:file.txt", "o:folder", "o:2:beta" }));
    }

    void inputGoesToTheRunningCommand()
    {
        auto s = session();
        s->setInput(QStringLiteral("cat"));
        s->submit();
        QVERIFY(s->isRunning());
        s->setInput(QStringLiteral("hello"));
        s->submit();
        // Index 3 is the first line after the start: the banner takes 0 and 1 and the echo of cat
        // takes 2.
        QTRY_VERIFY(tail(*s, 3).contains(QStringLiteral("o:hello")));
        // A line sent to a running command is echoed without the prompt in front.
        QCOMPARE(tail(*s, 3), (QStringList { "p:hello", "o:hello" }));
        QCOMPARE(m_history->entries(), QStringList { "cat" }); // the typed line is not a command
        const int pending = m_clock->clock().pendingCount();
        s->interrupt();
        // The interrupt puts its own delayed terminate on the clock, which accounts for one more
        // entry. The end of the child is seen when a further one appears, hence pending + 1.
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->clock().pendingCount() > pending + 1, 20000);
        m_clock->advance(TerminalSession::kFinishDelayMs);
        QVERIFY(!s->isRunning());
        QCOMPARE(tail(*s, 5), QStringList { "i:^C" });
    }

    void writingToAClosedInputIsHarmless()
    {
        auto s = session();
        // Closes the command's standard input, then stays alive long enough for the lines below to
        // be sent into a pipe that nobody reads.
        s->setInput(QStringLiteral("exec 0<&-; sleep 0.3; echo alive"));
        s->submit();
        const int pending = m_clock->clock().pendingCount();
        for (int i = 0; i < 3; ++i) {
            s->setInput(QStringLiteral("ignored"));
            s->submit();
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->clock().pendingCount() > pending, 20000);
        m_clock->advance(TerminalSession::kFinishDelayMs);
        QVERIFY(!s->isRunning());
        // The lines are still echoed, and the command runs on to its last echo unharmed.
        QCOMPARE(tail(*s, 3), (QStringList { "p:ignored", "p:ignored", "p:ignored", "o:alive" }));
    }

    void interruptIdle()
    {
        auto s = session();
        s->setInput(QStringLiteral("typed"));
        s->interrupt();
        // With nothing running the key just leaves its mark: the typed text stays, and no
        // terminate is put on the clock.
        QCOMPARE(tail(*s, 2), QStringList { "i:^C" });
        QCOMPARE(s->input(), QStringLiteral("typed"));
        QCOMPARE(m_clock->clock().pendingCount(), 0);
    }

    void interruptEndsTheWholePipeline()
    {
        auto s = session();
        const QString pidFile = QDir::homePath() + "/pid";
        // The shell writes its own process id, which is also the id of its process group, so the
        // test can look up what belongs to the pipeline.
        s->setInput(QStringLiteral("echo $$ > pid; sleep 30 | cat"));
        s->submit();
        // The shell creates the file before it writes to it, so the size is checked as well.
        QTRY_VERIFY(QFile::exists(pidFile) && QFileInfo(pidFile).size() > 0);
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString group = QString::fromUtf8(f.readAll()).trimmed();
        QTRY_VERIFY(processesInGroup(group).size() >= 2); // the shell's pipeline: sleep and cat
        const int pending = m_clock->clock().pendingCount();
        s->interrupt();
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->clock().pendingCount() > pending + 1, 20000);
        m_clock->advance(TerminalSession::kFinishDelayMs);
        QVERIFY(!s->isRunning());
        // Retried, as the members of the pipeline may take a moment to disappear. An interrupt
        // that reached just the shell would leave sleep running here.
        QTRY_COMPARE(processesInGroup(group), QStringList {});
        QCOMPARE(tail(*s, 3), QStringList { "i:^C" }); // no exit-code line for an interrupt
        m_clock->advance(TerminalSession::kTerminateDelayMs); // the late terminate finds nothing to end
    }

    void terminateFollowsAnIgnoredInterrupt()
    {
        auto s = session();
        // A signal ignored by the shell stays ignored in the programs it starts, so sleep does not
        // react to the interrupt either.
        s->setInput(QStringLiteral("trap '' INT; echo ready; sleep 30"));
        s->submit();
        QTRY_VERIFY(tail(*s, 3).contains(QStringLiteral("o:ready")));
        const int pending = m_clock->clock().pendingCount();
        s->interrupt();
        // One millisecond short of the delay: the terminate must not have been sent yet.
        m_clock->advance(TerminalSession::kTerminateDelayMs - 1);
        QTest::qWait(300); // real time for the child to not react to the interrupt
        QVERIFY(s->isRunning());
        // The one extra entry is the delayed terminate, still waiting.
        QCOMPARE(m_clock->clock().pendingCount(), pending + 1);
        // The last millisecond sends the terminate and takes its entry off the clock, so the count
        // is back at pending. The end of the child then raises it again, which is what the next
        // line waits for.
        m_clock->advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->clock().pendingCount() > pending, 20000);
        m_clock->advance(TerminalSession::kFinishDelayMs);
        QVERIFY(!s->isRunning());
        QCOMPARE(tail(*s, 3), (QStringList { "o:ready", "i:^C" })); // status 15: no exit-code line
    }

    void longCommandNotice_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("runMs");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("short") << "true" << 4000 << "";
        // 6400 ms of clock time count as a long command and are reported as "6 s"; 4000 ms raise
        // no notice.
        QTest::newRow("long success") << "true" << 6400 << "checkmark.circle.fill";
        QTest::newRow("long failure") << "false" << 6400 << "xmark.octagon.fill";
    }

    void longCommandNotice()
    {
        QFETCH(QString, command);
        QFETCH(int, runMs);
        QFETCH(QString, symbol);
        KeloSystem &hub = KeloSystem::shared();
        // The hub is shared by the whole run, so a notice left by an earlier row would spoil the
        // check.
        hub.dismissNotice();
        QVERIFY(!hub.hasActiveNotice());
        auto s = session();
        // The command itself ends at once. Its length comes from the manual clock, which is
        // advanced before the end is handled, so no real seconds are spent.
        run(*s, command, runMs);
        QCOMPARE(hub.hasActiveNotice(), !symbol.isEmpty());
        if (symbol.isEmpty())
            return;
        const IslandNotice notice = *hub.activeNotice();
        QCOMPARE(notice.title, QStringLiteral("Commande terminée"));
        QCOMPARE(notice.message, command + QStringLiteral(" · 6 s"));
        QCOMPARE(notice.symbol, symbol);
        hub.dismissNotice();
    }

    void floodIsHeldByTheCap()
    {
        auto s = session();
        // Every insertion, removal and change reaches a view as a consistent model signal.
        QAbstractItemModelTester tester(s->lines(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(s->lines(), &TranscriptModel::rowsInserted);
        int most = 0;
        // Measured at each change, because the transcript may go over its limit for a moment and
        // be cut again before the command ends.
        connect(s->lines(), &TranscriptModel::countChanged, this, [&] { most = std::max(most, s->lines()->count()); });
        run(*s, QStringLiteral("seq 1 300000"));
        QVERIFY2(most <= TerminalText::kMaxLines + TerminalText::kDropLines, qPrintable(QString::number(most)));
        QCOMPARE(s->lines()->line(s->lines()->count() - 1).text, QStringLiteral("300000"));
        // Nothing was lost in between: the kept lines are consecutive.
        const int n = s->lines()->count();
        // With n lines kept, the first must be 300000 - n + 1: for 5000 lines that is 295001. A
        // gap anywhere would shift it.
        QCOMPARE(s->lines()->line(0).text.toInt(), 300000 - n + 1);
        // Lines arrive as blocks, not one signal each.
        QVERIFY2(inserted.count() < 300000 / 100, qPrintable(QString::number(inserted.count())));
    }

    void instantCommandsAlwaysEnd_data()
    {
        QTest::addColumn<int>("busyLoops");
        QTest::addColumn<int>("count");
        QTest::newRow("idle machine") << 0 << 100;
        // One busy loop per core: every core taken, whatever the machine, without starving it.
        QTest::newRow("busy machine") << QThread::idealThreadCount() << 200;
    }

    // A child that ends before the session listens must still be seen to end, after all its output.
    void instantCommandsAlwaysEnd()
    {
        QFETCH(int, busyLoops);
        QFETCH(int, count);
        // Named, so that the load lasts until the end of the test and not just for this statement.
        const BusyMachine load(busyLoops);
        // A loop that did not start would make the machine less busy than the row claims.
        QCOMPARE(load.count(), busyLoops);
        const QList<QPair<QString, QStringList>> commands {
            { "true", {} },
            { "no-such-program-here",
                { "e:zsh:1: command not found: no-such-program-here", "i:[code de sortie 127]" } },
            { "printf x", { "o:x" } },
            { "exit 3", { "i:[code de sortie 3]" } },
        };
        auto s = session();
        for (int i = 0; i < count; ++i) {
            // Takes the four commands in turn: silent success, error with a code, output without a
            // line feed, and a bare exit code.
            const auto &[command, lines] = commands[i % commands.size()];
            const int from = run(*s, command);
            QVERIFY2(!s->isRunning(), qPrintable(QStringLiteral("#%1 %2 never ended").arg(i).arg(command)));
            QCOMPARE(tail(*s, from).mid(1), lines);
            // Keeps the transcript small over hundreds of commands, so each comparison looks at
            // one command alone.
            s->clearTranscript();
        }
    }

    void floodYieldsToTheEventLoop_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QString>("line"); // line i (from 1) as the transcript shows it, "%1" for i
        QTest::newRow("short lines") << "seq 1 200000" << 200000 << "%1";
        // Each pass of the loop prints two states of one line, separated by a carriage return, so
        // 3000 passes give 3000 lines.
        QTest::newRow("progress lines") << "for i in {1..3000}; do printf '%d: 0%%\\r%d: 100%%\\n' $i $i; done" << 3000
                                        << "%1: 100%";
    }

    // However much output waits, the session handles a slice of it and lets the event loop run
    // before the next: between two ticks of a zero-interval timer, one turn of output handling
    // (or two, where the tick and the turn fall due in the same pass).
    void floodYieldsToTheEventLoop()
    {
        QFETCH(QString, command);
        QFETCH(int, lineCount);
        QFETCH(QString, line);
        auto s = session();
        // With a budget of 0 ms the speed of the machine does not decide how much one turn
        // handles; the limit on line feeds does.
        s->setOutputBudgetMs(0);
        QAbstractItemModelTester tester(s->lines(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        int sinceTick = 0;
        int mostBetweenTicks = 0;
        int most = 0;
        // Adds up the rows inserted since the last tick. The tick sets the sum back to zero, so
        // the maximum is the longest stretch in which the event loop did not get to the timer.
        connect(s->lines(), &TranscriptModel::rowsInserted, this, [&](const QModelIndex &, int first, int last) {
            sinceTick += last - first + 1;
            mostBetweenTicks = std::max(mostBetweenTicks, sinceTick);
        });
        connect(s->lines(), &TranscriptModel::countChanged, this, [&] { most = std::max(most, s->lines()->count()); });
        QTimer tick;
        tick.setInterval(0);
        int ticks = 0;
        connect(&tick, &QTimer::timeout, this, [&] {
            sinceTick = 0;
            ++ticks;
        });
        tick.start();
        run(*s, command);
        tick.stop();
        QVERIFY(!s->isRunning());
        // One slice brings at most kMaxLineFeedsPerSlice finished lines and one unfinished one,
        // and two slices may fall between two ticks.
        QVERIFY2(mostBetweenTicks <= 2 * (TerminalText::kMaxLineFeedsPerSlice + 1),
            qPrintable(QString::number(mostBetweenTicks)));
        // The reverse check: a flood cut into slices needs at least this many turns, and the timer
        // must have run between them.
        QVERIFY(ticks > lineCount / TerminalText::kMaxLineFeedsPerSlice);
        // All of it, in order, as far back as the cap keeps it.
        QVERIFY2(most <= TerminalText::kMaxLines + TerminalText::kDropLines, qPrintable(QString::number(most)));
        // The transcript also holds the banner and the echo, so its count can exceed the number of
        // printed lines.
        const int kept = std::min(lineCount, s->lines()->count());
        QVERIFY(kept >= std::min(lineCount, TerminalText::kMaxLines - TerminalText::kDropLines));
        for (int i = 0; i < kept; ++i) {
            const int n = lineCount - kept + 1 + i;
            QCOMPARE(s->lines()->line(s->lines()->count() - kept + i).text, line.arg(n));
        }
    }

    void launchFailureIsReported()
    {
        auto s = session();
        s->setShellProgram(QStringLiteral("/nonexistent/zsh"));
        // Has to come before the run. It keeps the warning out of the output and fails the test if
        // the warning never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no shell at")));
        const int from = run(*s, QStringLiteral("ls"));
        const QStringList lines = tail(*s, from).mid(1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].startsWith(QStringLiteral("e:zsh: ")));
        QVERIFY(lines[0].contains(QStringLiteral("/nonexistent/zsh")));
        QVERIFY(!s->isRunning());
        // A folder that vanished makes the launch itself fail.
        const QString gone = QDir::homePath() + "/gone";
        // The folder exists while the session is made and is removed before the command, so the
        // failure happens at launch and not earlier.
        QDir().mkpath(gone);
        auto t = session(gone);
        QDir(gone).removeRecursively();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot start")));
        const int next = run(*t, QStringLiteral("ls"));
        // value(0) gives an empty string when there is no line, so the check fails cleanly instead
        // of reading past the end.
        QVERIFY(tail(*t, next).mid(1).value(0).startsWith(QStringLiteral("e:zsh: ")));
        QVERIFY(!t->isRunning());
    }

    void launchFailuresAreLogged_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<bool>("folderGone");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("logged"); // what the one warning names; empty for nothing logged
        QTest::newRow("shell missing") << "/nonexistent/zsh" << false << "echo s3cret"
                                       << "/nonexistent/zsh";
        QTest::newRow("folder gone") << "/bin/zsh" << true << "echo s3cret"
                                     << "/gone";
        // What the command itself does is its own business.
        QTest::newRow("command runs") << "/bin/zsh" << false << "echo s3cret"
                                      << "";
        QTest::newRow("command fails") << "/bin/zsh" << false << "echo s3cret >&2; exit 3"
                                       << "";
        QTest::newRow("missing program") << "/bin/zsh" << false << "no-such-program-s3cret"
                                         << "";
    }

    void launchFailuresAreLogged()
    {
        QFETCH(QString, shell);
        QFETCH(bool, folderGone);
        QFETCH(QString, command);
        QFETCH(QString, logged);
        const QString folder = QDir::homePath() + "/gone";
        // Made again for each row, because one of the rows removes it.
        QVERIFY(QDir().mkpath(folder));
        auto s = session(folder);
        s->setShellProgram(shell);
        if (folderGone)
            QVERIFY(QDir(folder).removeRecursively());
        QList<LogCapture::Message> messages;
        {
            // The capture covers the run alone and ends with this block, so the former handler is
            // back for the checks.
            const LogCapture log;
            run(*s, command);
            QVERIFY(!s->isRunning());
            messages = log.messages();
        }
        QList<LogCapture::Message> ours;
        for (const LogCapture::Message &m : std::as_const(messages)) {
            // Picks out the terminal's own category, while the check below applies to messages of
            // every category.
            if (m.category == u"kelo.apps.terminal")
                ours.append(m);
            // A typed line may hold a password: it is never logged, by this model or on its way.
            QVERIFY2(!m.text.contains(u"s3cret"), qPrintable(m.text));
        }
        if (logged.isEmpty()) {
            QCOMPARE(ours.size(), 0);
            return;
        }
        // A failed launch is logged once, as a warning that names the shell or the folder at
        // fault.
        QCOMPARE(ours.size(), 1);
        QCOMPARE(ours[0].type, QtWarningMsg);
        QVERIFY2(ours[0].text.contains(logged), qPrintable(ours[0].text));
    }

    void commandOutlivesItsWindow()
    {
        const QString marker = QDir::homePath() + "/marker";
        auto s = session();
        // The output after the pause is large enough that a command blocked on an unread pipe, or
        // ended by a closed one, would not get as far as the marker.
        s->setInput(QStringLiteral("sleep 0.3; seq 1 100000; echo done > marker"));
        s->submit();
        QVERIFY(s->isRunning());
        // Destroys the session while the command is still running, as closing its window does.
        s.reset();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
    }

    void tabCompletion()
    {
        const QString home = QDir::homePath();
        QDir().mkpath(home + "/t/Docs");
        QDir().mkpath(home + "/t/Documents");
        m_home->write("t/x;y z", "");
        auto s = session(home + "/t");
        s->setInput(QStringLiteral("cd Doc"));
        s->complete();
        QCOMPARE(s->input(), QStringLiteral("cd Doc"));
        // Both folders begin with "Doc" and differ right after it, so there is nothing to add: the
        // input stays and the candidates are listed.
        QCOMPARE(tail(*s, 2), QStringList { "i:Docs   Documents" });
        s->setInput(QStringLiteral("cat x"));
        s->complete();
        // A single match is completed with its special characters escaped, and a space after it so
        // that typing can go on.
        QCOMPARE(s->input(), QStringLiteral("cat x\\;y\\ z "));
        // The completed name runs as the file it names.
        const int from = run(*s, QStringLiteral("echo ") + s->input().mid(4) + QStringLiteral("&& echo ok"));
        QCOMPARE(tail(*s, from).mid(1), (QStringList { "o:x;y z", "o:ok" }));
    }
};

// The sessions and their models need no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TerminalSessionTest)
#include "tst_TerminalSession.moc"
