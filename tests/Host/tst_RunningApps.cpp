/*
 * Checks how running processes and X11 windows are matched to desktop entries, and how
 * applications are asked to quit. LinuxRunningApps gathers a snapshot from a proc tree and, if
 * told to, from the X server; RunningApps::resolve turns it into entry ids with their pids, start
 * times and windows. The tests feed this path with invented proc folders, with snapshots built by
 * hand, and finally with a live child process and a private X server. A pid travels together with
 * its start time, because the number alone can be reused.
 */
#include "RealParts.h"
#include "RunningApps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace {

// The id serves as the name too; without a wmClass the entry can be matched by its id or program.
DesktopEntry entry(const QString &id, const QString &program, const QString &wmClass = {})
{
    DesktopEntry e;
    e.id = id;
    e.name = id;
    e.program = program;
    e.startupWMClass = wmClass;
    return e;
}

// Shared by several tests. The last entry has a shell as its program and is there to be ignored:
// otherwise every script run by sh would count as that application.
QList<DesktopEntry> entries()
{
    return { entry(QStringLiteral("org.gnome.Nautilus"), QStringLiteral("/usr/bin/nautilus")),
        entry(QStringLiteral("firefox-esr"), QStringLiteral("/usr/lib/firefox-esr/firefox-esr"),
            QStringLiteral("Firefox-esr")),
        entry(QStringLiteral("editor"), QStringLiteral("/opt/editor/bin/editor")),
        entry(QStringLiteral("tool"), QStringLiteral("/usr/bin/tool")),
        entry(QStringLiteral("shell-thing"), QStringLiteral("/usr/bin/sh")) };
}

// One /proc/<pid> folder as the kernel lays it out, as far as the matcher reads it.
void writeProcess(const QString &root, qint64 pid, uint uid, const QString &exe, const QStringList &cmdline,
    const QString &cgroup, const QString &startTime = QStringLiteral("4242"))
{
    const QString dir = root + u'/' + QString::number(pid);
    QDir().mkpath(dir);
    auto write = [&](const QString &name, const QByteArray &data) {
        QFile f(dir + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    // The kernel lists four user ids here: real, effective, saved and filesystem. The fixture
    // gives them all the same value.
    write(QStringLiteral("status"),
        "Name:\tx\nUid:\t" + QByteArray::number(uid) + "\t" + QByteArray::number(uid) + "\t" + QByteArray::number(uid)
            + "\t" + QByteArray::number(uid) + "\n");
    // Arguments are separated by zero bytes and the last one ends with a zero byte too, as in the
    // real file.
    write(QStringLiteral("cmdline"), cmdline.join(QChar(0)).toUtf8() + '\0');
    write(QStringLiteral("cgroup"), cgroup.toUtf8() + '\n');
    // The name in parentheses may hold spaces and ")" of its own.
    QByteArray stat = QByteArray::number(pid) + " (odd) name) S";
    // Pid, name and state are fields 1 to 3. Eighteen zeros fill fields 4 to 21, which puts the
    // start time in field 22, where the kernel keeps it. A change in the number of zeros would
    // move it.
    for (int field = 4; field <= 21; ++field)
        stat += " 0";
    stat += ' ' + startTime.toUtf8() + " 0 0\n";
    write(QStringLiteral("stat"), stat);
    // A symlink may point at nothing, so the path can be one that does not exist here, even one
    // ending in " (deleted)". An empty exe leaves the link out.
    if (!exe.isEmpty())
        QVERIFY(QFile::link(exe, dir + QStringLiteral("/exe")));
}

} // namespace

class TestRunningApps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowlessTargets_data();
    void windowlessTargets();
    void unitEntryId_data();
    void unitEntryId();
    void matchesFixtureProcTree();
    void windowsDecideWhenThereIsAWindowList();
    void windowEntryId_data();
    void windowEntryId();
    void quitSignalsOnlyTheMatchedProcess();
    void x11WindowListAndPoliteClose();
};

void TestRunningApps::unitEntryId_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("id");
    // Both the launcher part "gnome" and the trailing number are dropped.
    QTest::newRow("gnome scope") << "app-gnome-org.gnome.Nautilus-4242.scope"
                                 << "org.gnome.Nautilus";
    // systemd writes a dash inside a name as \x2d. Once decoded, both "firefox-esr" and "esr" fit
    // the end of the name, and the longer must win.
    QTest::newRow("escaped dash, longest id") << "app-gnome-firefox\\x2desr-77.scope"
                                              << "firefox-esr";
    // For a service, the part from "@" on is the instance and not part of the id.
    QTest::newRow("service with instance") << "app-org.gnome.Terminal@a1b2.service"
                                           << "org.gnome.Terminal";
    QTest::newRow("no launcher part") << "app-editor-12.scope"
                                      << "editor";
    QTest::newRow("unknown app") << "app-gnome-unknown-5.scope"
                                 << "";
    QTest::newRow("not an app unit") << "session-2.scope"
                                     << "";
    // "editor" is a known id, so this row fails on the suffix alone.
    QTest::newRow("other suffix") << "app-editor.slice"
                                  << "";
}

void TestRunningApps::unitEntryId()
{
    QFETCH(QString, unit);
    QFETCH(QString, id);
    // "esr" is here as bait for a match that would stop at the last dash.
    const QSet<QString> ids { "org.gnome.Nautilus", "firefox-esr", "esr", "org.gnome.Terminal", "editor" };
    QCOMPARE(RunningApps::unitEntryId(unit, ids), id);
}

void TestRunningApps::matchesFixtureProcTree()
{
    QTemporaryDir proc;
    // Processes written with this uid are the ones the snapshot should keep.
    const uint me = ::getuid();
    const QString scopes = QStringLiteral("0::/user.slice/user-1000.slice/user@1000.service/app.slice/");
    // The program path differs from the entry's /usr/bin/nautilus, so the unit name has to make
    // this match.
    writeProcess(proc.path(), 100, me, "/usr/bin/nautilus-real", { "nautilus" },
        scopes + "app-gnome-org.gnome.Nautilus-4242.scope");
    writeProcess(proc.path(), 101, me, "/usr/lib/firefox-esr/firefox-esr",
        { "/usr/lib/firefox-esr/firefox-esr", "-contentproc" }, scopes + "app-gnome-firefox\\x2desr-77.scope");
    writeProcess(proc.path(), 102, me, "/opt/editor/bin/editor (deleted)", { "editor", "notes.txt" }, "0::/user.slice");
    writeProcess(
        proc.path(), 103, me, "/usr/bin/python3.11", { "/usr/bin/python3", "/usr/bin/tool" }, "0::/user.slice");
    // Runs the same program as the "tool" entry but under another uid, so it must not add a pid to
    // that entry.
    writeProcess(proc.path(), 104, me + 1, "/usr/bin/tool", { "/usr/bin/tool" }, "0::/user.slice");
    writeProcess(proc.path(), 105, me, "/usr/bin/dash", { "/usr/bin/sh", "-c", "x" }, "0::/user.slice");
    // A folder whose name is not a number must not be taken for a process. Six processes are
    // written, one belongs to another user, and five remain.
    QDir().mkpath(proc.path() + "/self");

    const LinuxRunningApps source(proc.path(), false);
    const RunningSnapshot snapshot = source.snapshot();
    QVERIFY(!snapshot.fromWindows);
    QCOMPARE(snapshot.processes.size(), 5); // the other user's process is not ours to show
    const RunningState state = RunningApps::resolve(entries(), snapshot);
    // The unit names the entry even where the program does not; "(deleted)" is the old program
    // after an upgrade; a script run by its interpreter is found by its path; a shell is no entry.
    QCOMPARE(state.ids, (QSet<QString> { "org.gnome.Nautilus", "firefox-esr", "editor", "tool" }));
    // Pid 103 is the interpreter running /usr/bin/tool; 104 is absent because of its owner.
    QCOMPARE(state.pids.value("tool"), (QList<qint64> { 103 }));
    QCOMPARE(state.startTimes.value(103), QStringLiteral("4242"));
}

void TestRunningApps::windowsDecideWhenThereIsAWindowList()
{
    // Filled in by hand, so this case needs neither a proc tree nor an X server.
    RunningSnapshot snapshot;
    snapshot.fromWindows = true;
    snapshot.processes = { ProcessInfo { 200, "/opt/editor/bin/editor", { "editor" }, {}, "1" },
        ProcessInfo { 201, "/usr/bin/tool", { "/usr/bin/tool" }, {}, "2" },
        ProcessInfo { 202, "/usr/bin/nautilus", { "nautilus" }, {}, "3" } };
    // The editor's window says nothing of itself and is found by its pid; the tool runs without a
    // window (a tray helper): with a window list it is not a running application.
    snapshot.windows = { WindowInfo { 0x400001, 200, {}, {} }, WindowInfo { 0x500001, 0, "Navigator", "Firefox-esr" },
        WindowInfo { 0x600001, 202, "org.gnome.Nautilus", "org.gnome.Nautilus" } };
    const RunningState state = RunningApps::resolve(entries(), snapshot);
    QCOMPARE(state.ids, (QSet<QString> { "editor", "firefox-esr", "org.gnome.Nautilus" }));
    QCOMPARE(state.windows.value("firefox-esr"), (QList<quint64> { 0x500001 }));
    // The browser window carries pid 0, meaning none is known. The entry still counts as running
    // and can be closed through its window, but there is no process to signal.
    QVERIFY(state.pids.value("firefox-esr").isEmpty());
    QCOMPARE(state.pids.value("editor"), (QList<qint64> { 200 }));
    QVERIFY(!state.pids.contains("tool"));
}

void TestRunningApps::windowEntryId_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("id");
    QTest::newRow("StartupWMClass") << "Navigator"
                                    << "Firefox-esr"
                                    << "firefox-esr";
    // The comparison ignores case, and the result is the id as the entry spells it.
    QTest::newRow("class is the id") << "x"
                                     << "ORG.GNOME.NAUTILUS"
                                     << "org.gnome.Nautilus";
    // The class fits no entry, so the instance name has to decide.
    QTest::newRow("instance is the program") << "editor"
                                             << "Editor-Main"
                                             << "editor";
    // "sh" is the program name of the shell-thing entry, yet it must not be matched.
    QTest::newRow("a shell's window is nobody's") << "sh"
                                                  << "Sh"
                                                  << "";
    QTest::newRow("unknown") << "foo"
                             << "Foo"
                             << "";
}

void TestRunningApps::windowEntryId()
{
    QFETCH(QString, instance);
    QFETCH(QString, className);
    QFETCH(QString, id);
    // With pid 0 there is no process to fall back on: the two names alone decide.
    QCOMPARE(RunningApps::windowEntryId(WindowInfo { 1, 0, instance, className }, entries()), id);
}

void TestRunningApps::quitSignalsOnlyTheMatchedProcess()
{
    // A private copy of a program, so that no other process of this machine can match it.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("kelo-test-sleeper"));
    QVERIFY(QFile::copy(QStringLiteral("/usr/bin/sleep"), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    QProcess child;
    // A minute is far longer than the steps below, so an early end means the child was signalled.
    child.start(program, { QStringLiteral("60") });
    QVERIFY(child.waitForStarted());

    const LinuxRunningApps host(QStringLiteral("/proc"), false);
    const RunningState state = RunningApps::resolve({ entry(QStringLiteral("sleeper"), program) }, host.snapshot());
    // The path is unique to this test, so exactly one pid is expected even though the whole /proc
    // is searched.
    QCOMPARE(state.pids.value("sleeper"), (QList<qint64> { child.processId() }));
    const QString startTime = state.startTimes.value(child.processId());
    QVERIFY(!startTime.isEmpty());

    // A pid whose start time differs is another process that took the number: never signalled.
    QVERIFY(!host.terminate(child.processId(), startTime + u'1'));
    // The same pid under a tree that says it belongs to another user: never signalled either.
    QTemporaryDir fakeProc;
    // Here the start time does match, which leaves the owner as the reason to refuse.
    writeProcess(fakeProc.path(), child.processId(), ::getuid() + 1, program, { program }, "0::/", startTime);
    QVERIFY(!LinuxRunningApps(fakeProc.path(), false).terminate(child.processId(), startTime));
    // Still running after both refusals, so neither call sent a deadly signal.
    QVERIFY(!child.waitForFinished(50));

    QVERIFY(host.terminate(child.processId(), startTime));
    QVERIFY(child.waitForFinished(5000));
    // sleep does not catch a termination signal, so Qt reports a crash; a normal exit would mean
    // that it had ended by itself.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

void TestRunningApps::x11WindowListAndPoliteClose()
{
    const QString xvfbPath = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfbPath.isEmpty())
        KELO_SKIP_OR_FAIL("Xvfb is not installed");
    // Xvfb picks a free display and writes its number on stdout once it accepts clients.
    QProcess xvfb;
    // Without -noreset the server would reset itself when its last client disconnects.
    xvfb.start(xvfbPath,
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24") });
    QVERIFY(xvfb.waitForStarted());
    QVERIFY(xvfb.waitForReadyRead(20000));
    // The number comes with a newline, which would otherwise end up in the display name.
    const QByteArray number = xvfb.readAllStandardOutput().trimmed();
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":" + number);
    // Runs also when a check below fails and returns early. DISPLAY was either unset or had a
    // value, and each case is put back.
    auto restore = qScopeGuard([&] {
        if (savedDisplay.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", savedDisplay);
        xvfb.terminate();
        xvfb.waitForFinished();
    });

    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    // Declared after the guard above and so run before it: the connection closes while the server
    // is still alive. Xlib ends the whole program when a server vanishes under an open connection.
    auto closeDisplay = qScopeGuard([&] { XCloseDisplay(display); });
    const Window root = DefaultRootWindow(display);
    const LinuxRunningApps host(QStringLiteral("/proc"), true);
    // A bare X server keeps no window list: the processes decide.
    QVERIFY(!host.snapshot().fromWindows);

    // Play the window manager: one client window, listed on the root, and the close requests ours.
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XClassHint hint;
    // XClassHint wants writable strings, so these arrays must outlive the XSetClassHint call.
    QByteArray instance("probe"), className("KeloProbe");
    hint.res_name = instance.data();
    hint.res_class = className.data();
    XSetClassHint(display, window, &hint);
    // Xlib takes 32-bit property data as an array of long, even where long has 64 bits. An int
    // here would make it read past the value.
    const unsigned long pid = ::getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(&pid), 1);
    XChangeProperty(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(&window), 1);
    // Close requests are sent to the root window, and this mask is what a window manager selects
    // to receive them.
    XSelectInput(display, root, SubstructureRedirectMask);
    // The host uses its own view of the server, so the properties must have arrived there before
    // the snapshot is taken.
    XSync(display, False);

    const RunningSnapshot snapshot = host.snapshot();
    QVERIFY(snapshot.fromWindows);
    QCOMPARE(snapshot.windows.size(), 1);
    QCOMPARE(snapshot.windows.first().window, quint64(window));
    QCOMPARE(snapshot.windows.first().pid, qint64(pid));
    QCOMPARE(snapshot.windows.first().className, QStringLiteral("KeloProbe"));
    // The program path does not exist, so the window class is the only way to this entry. The pid
    // then comes from the window's property.
    const RunningState state = RunningApps::resolve(
        { entry(QStringLiteral("probe"), QStringLiteral("/nonexistent/probe"), "KeloProbe") }, snapshot);
    QCOMPARE(state.ids, QSet<QString> { QStringLiteral("probe") });
    QCOMPARE(state.pids.value("probe"), QList<qint64> { qint64(pid) });

    host.closeWindows({ window });
    XSync(display, False);
    // XNextEvent blocks until an event comes. Checking first turns a missing request into a failed
    // test instead of a hang.
    QVERIFY(XPending(display) > 0);
    XEvent event;
    XNextEvent(display, &event);
    QCOMPARE(event.type, ClientMessage);
    // The message goes to the root but names the client window it is about.
    QCOMPARE(event.xclient.window, window);
    QCOMPARE(event.xclient.message_type, XInternAtom(display, "_NET_CLOSE_WINDOW", False));
}

void TestRunningApps::windowlessTargets_data()
{
    QTest::addColumn<QList<WindowInfo>>("windows");
    QTest::addColumn<QList<qint64>>("signalled");
    const WindowInfo editorWindow { 7, 20, QStringLiteral("editor"), QStringLiteral("editor") };
    // Owned by pid 21, which runs the editor's program, but its names belong to the "tool" entry.
    const WindowInfo otherWindow { 8, 21, QStringLiteral("tool"), QStringLiteral("tool") };
    // The editor asks about unsaved work in a window of its own: nothing of it is signalled.
    QTest::newRow("a window still shown") << QList<WindowInfo> { editorWindow } << QList<qint64> {};
    // No window is left, so both processes may be signalled.
    QTest::newRow("every window closed") << QList<WindowInfo> {} << QList<qint64> { 20, 21 };
    // A process that owns another application's window is left alone too.
    QTest::newRow("a helper owns a window of another app") << QList<WindowInfo> { otherWindow } << QList<qint64> { 20 };
}

void TestRunningApps::windowlessTargets()
{
    QFETCH(QList<WindowInfo>, windows);
    QFETCH(QList<qint64>, signalled);
    RunningSnapshot snapshot;
    snapshot.fromWindows = true;
    snapshot.windows = windows;
    snapshot.processes = { ProcessInfo { 20, QStringLiteral("/opt/editor/bin/editor"), {}, {}, QStringLiteral("1") },
        ProcessInfo { 21, QStringLiteral("/opt/editor/bin/editor"), {}, {}, QStringLiteral("2") } };
    // Pids with the start times noted when quitting began. With the "tool" window present, 21
    // drops out and 20 stays.
    const QHash<qint64, QString> targets = { { 20, QStringLiteral("1") }, { 21, QStringLiteral("2") } };
    const QHash<qint64, QString> left
        = RunningApps::windowlessTargets(QStringLiteral("editor"), targets, entries(), snapshot);
    QList<qint64> pids = left.keys();
    // A QHash returns its keys in no fixed order, and the comparison below needs one.
    std::sort(pids.begin(), pids.end());
    QCOMPARE(pids, signalled);
    // The start times must come through unchanged, because terminate refuses a pid whose start
    // time differs.
    for (qint64 pid : pids)
        QCOMPARE(left.value(pid), targets.value(pid));
}

QTEST_GUILESS_MAIN(TestRunningApps)
#include "tst_RunningApps.moc"
