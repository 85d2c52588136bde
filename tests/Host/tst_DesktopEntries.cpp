/*
 * Follows desktop entry files from their bytes to a started program. XdgDesktopEntrySource::scan
 * is run over fixture folders and over temporary ones built on the spot, parse is given file
 * contents directly, and commandLine turns an entry's Exec value and a list of URLs into
 * arguments, or into nothing when the value is refused. The last test joins these with
 * DetachedLauncher to check programs named relative to the current folder. The fixture scans need
 * KELO_TEST_DATA to name the data folder.
 */
#include "AppLauncher.h"
#include "DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DesktopEntries;

namespace {
// With the variable unset the result is "/" followed by rel, a path from the root of the file
// system, and the scans that use it would not find their fixtures.
QString fixture(const QString &rel)
{
    return qEnvironmentVariable("KELO_TEST_DATA") + u'/' + rel;
}

// A short write counts as failure. The file is closed on return, which matters for the scripts
// written below: Linux refuses to execute a file that is still open for writing.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}
} // namespace

class TestDesktopEntries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scanFollowsPrecedenceAndFilters();
    void scanWithoutCurrentDesktopHidesOnlyShowIn();
    void scanSkipsLinksToFifos();
    void nameFollowsLocale_data();
    void nameFollowsLocale();
    void parseResolvesEscapesAndLists();
    void parseIgnoresOtherGroups();
    void commandLine_data();
    void commandLine();
    void programFromCurrentFolderIsRefused_data();
    void programFromCurrentFolderIsRefused();
};

void TestDesktopEntries::scanFollowsPrecedenceAndFilters()
{
    const XdgDesktopEntrySource source(
        { fixture(QStringLiteral("xdg/user/applications")), fixture(QStringLiteral("xdg/sysA/applications")),
            fixture(QStringLiteral("xdg/missing/applications")), fixture(QStringLiteral("xdg/sysB/applications")) },
        QStringList { QStringLiteral("Kelo") }, QStringLiteral("fr_CA.UTF-8"));
    // Both lists grow in the same loop, so names.at(3) belongs to ids.at(3), "calendar". The ids
    // are compared as an ordered list, which fixes the order of the scan as well as its contents.
    QStringList ids, names;
    for (const DesktopEntry &e : source.scan()) {
        ids << e.id;
        names << e.name;
    }
    // The user's copy wins over the system's, the first system folder over the second; the user's
    // Hidden and NoDisplay copies take their id away from every folder below; a subfolder joins the id
    // with "-"; NoDisplay, a missing TryExec, OnlyShowIn/NotShowIn, other types, entries without a name,
    // hidden files and a capitalised extension are not listed; a missing folder is skipped.
    QCOMPARE(ids, (QStringList { "editor", "kde-tool", "both", "calendar", "kelo-too", "tryexec-path", "only-b" }));
    QCOMPARE(names.at(0), QStringLiteral("Editor (user copy)"));
    QCOMPARE(names.at(2), QStringLiteral("Both (first system folder)"));
    QCOMPARE(names.at(3), QStringLiteral("Calendrier"));
}

void TestDesktopEntries::scanWithoutCurrentDesktopHidesOnlyShowIn()
{
    // With no current desktop, an OnlyShowIn list can never match, so its entries stay hidden, and
    // a NotShowIn list can never match either, so its entries are shown.
    const XdgDesktopEntrySource source(
        { fixture(QStringLiteral("xdg/sysA/applications")) }, QStringList {}, QStringLiteral("C"));
    QStringList ids;
    for (const DesktopEntry &e : source.scan())
        ids << e.id;
    QVERIFY(!ids.contains(QStringLiteral("kelo-too")));
    QVERIFY(!ids.contains(QStringLiteral("gnome-only")));
    QVERIFY(ids.contains(QStringLiteral("not-in-kelo")));
    // The first test does not list this id, because there the user's folder comes before this one.
    // Here sysA is scanned alone.
    QVERIFY(ids.contains(QStringLiteral("removed")));
}

void TestDesktopEntries::scanSkipsLinksToFifos()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString apps = dir.filePath(QStringLiteral("applications"));
    QVERIFY(QDir().mkpath(apps));
    // Two ordinary entries share the folder with the fifos, so the test also shows that skipping a
    // fifo does not end the scan.
    QVERIFY(writeFile(apps + QStringLiteral("/first.desktop"), "[Desktop Entry]\nType=Application\nName=A\nExec=a\n"));
    QVERIFY(writeFile(apps + QStringLiteral("/last.desktop"), "[Desktop Entry]\nType=Application\nName=Z\nExec=z\n"));
    // No one ever writes to these fifos: a reader that opens one and waits never comes back.
    const QString outside = dir.filePath(QStringLiteral("fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(outside).constData(), 0600) == 0);
    QVERIFY(QFile::link(outside, apps + QStringLiteral("/linked.desktop")));
    // One fifo is reached through a link and the other lies in the folder under an entry's name,
    // so testing only for links would not be enough.
    QVERIFY(::mkfifo(QFile::encodeName(apps + QStringLiteral("/itself.desktop")).constData(), 0600) == 0);

    const XdgDesktopEntrySource source({ apps }, QStringList {}, QStringLiteral("C"));
    QList<DesktopEntry> entries;
    // The scan gets its own thread so that a blocked open can be timed out from here. The thread
    // writes entries, which is read only after wait() has returned.
    std::unique_ptr<QThread> scan(QThread::create([&] { entries = source.scan(); }));
    scan->start();
    const bool finished = scan->wait(QDeadlineTimer(10000));
    if (!finished) {
        // Let the stuck open return so that the test can end and report.
        for (const QString &fifo : { outside, apps + QStringLiteral("/itself.desktop") }) {
            // On Linux, opening a fifo with O_RDWR does not wait for another end, and it counts as
            // a writer, which releases a reader stuck in open. Closing it again gives that reader
            // an end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        // Waits without a limit, because the thread still uses this function's locals.
        scan->wait();
    }
    // Checked only once the thread has ended: a failing QVERIFY2 returns at once, and destroying a
    // QThread that is still running aborts the program.
    QVERIFY2(finished, "the scan blocked on a fifo");
    QStringList ids;
    for (const DesktopEntry &e : entries)
        ids << e.id;
    QCOMPARE(ids, (QStringList { "first", "last" }));
}

void TestDesktopEntries::nameFollowsLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    // The most specific match wins: the file has both Name[fr] and Name[fr_FR]. fr_BE has no name
    // of its own and falls back to the language.
    QTest::newRow("country") << "fr_FR.UTF-8"
                             << "Calendrier de France";
    QTest::newRow("language only") << "fr_BE.UTF-8"
                                   << "Calendrier";
    // Neither the modifier nor the country has a name in the file, so both are dropped and
    // Name[fr] is used.
    QTest::newRow("modifier falls back") << "fr_CH@euro"
                                         << "Calendrier";
    // The file does contain Name[de], but with an empty value, which must count as absent and give
    // way to the plain Name.
    QTest::newRow("other language") << "de_DE.UTF-8"
                                    << "Calendar";
    QTest::newRow("C locale") << "C"
                              << "Calendar";
}

void TestDesktopEntries::nameFollowsLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, name);
    const QByteArray file = "[Desktop Entry]\nType=Application\nName=Calendar\nName[fr]=Calendrier\n"
                            "Name[fr_FR]=Calendrier de France\nName[de]=\nExec=cal\n";
    const auto entry = parse(file, locale);
    QVERIFY(entry);
    QCOMPARE(entry->name, name);
}

void TestDesktopEntries::parseResolvesEscapesAndLists()
{
    // After the C++ escapes, the file holds Two\sWords, where \s stands for a space, and
    // GNOME;Kelo\;Odd; where the escaped semicolon belongs to the item and the last one adds no
    // empty item. The second Name must lose to the first, and the spaces around the first "=" are
    // not part of the key or the value.
    const QByteArray file = "# comment\n[Desktop Entry]\nType = Application\nName=Two\\sWords\n"
                            "Exec=run \"a\\\\\\\\b\" --x\nOnlyShowIn=GNOME;Kelo\\;Odd;\nName=ignored duplicate\n"
                            "Terminal=true\nPath=/tmp\nIcon=/abs/icon.png\n";
    const auto entry = parse(file, QStringLiteral("C"));
    QVERIFY(entry);
    QCOMPARE(entry->type, QStringLiteral("Application"));
    QCOMPARE(entry->name, QStringLiteral("Two Words"));
    QCOMPARE(entry->onlyShowIn, (QStringList { "GNOME", "Kelo;Odd" }));
    // This flag is also why the command line below starts with x-terminal-emulator -e.
    QVERIFY(entry->terminal);
    QCOMPARE(entry->workingDirectory, QStringLiteral("/tmp"));
    // The file's "\\\\" is "\\" as a string and one backslash once Exec's quoting is read.
    QCOMPARE(DesktopEntries::commandLine(*entry), (QStringList { "x-terminal-emulator", "-e", "run", "a\\b", "--x" }));
}

void TestDesktopEntries::parseIgnoresOtherGroups()
{
    // Without a [Desktop Entry] group there is no entry at all, even though a Name is present.
    QVERIFY(!parse("[Something Else]\nName=x\n", QStringLiteral("C")));
    const auto entry = parse(
        "[Desktop Entry]\nName=Main\nExec=main\n[Desktop Action new]\nName=New\nExec=evil\n", QStringLiteral("C"));
    QVERIFY(entry);
    QCOMPARE(entry->name, QStringLiteral("Main"));
    QCOMPARE(entry->exec, QStringLiteral("main"));
}

void TestDesktopEntries::commandLine_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("icon");
    // When false, commandLine must return nothing and the expected column is not looked at.
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    // One local file and one remote address, to tell the field codes apart. The space in the file
    // name shows that a file stays a single argument.
    const QStringList two { "file:///tmp/a b.txt", "https://example.invalid/x?y=1" };

    QTest::newRow("plain") << "prog --opt value" << none << "" << true << QStringList { "prog", "--opt", "value" };
    QTest::newRow("several spaces") << "prog   a  b" << none << "" << true << QStringList { "prog", "a", "b" };
    QTest::newRow("quoted program") << "\"/opt/my app/run\" -x" << none << "" << true
                                    << QStringList { "/opt/my app/run", "-x" };
    // Inside double quotes a backslash may precede a quote, a dollar, a backtick or another
    // backslash, and is then dropped. The characters ; | & need no escape there.
    QTest::newRow("escapes in quotes") << R"(prog "a \"q\" \$HOME \`x\` \\ ;|&")" << none << "" << true
                                       << QStringList { "prog", R"(a "q" $HOME `x` \ ;|&)" };
    // An explicit empty argument is kept, unlike a field code with nothing to expand to, which
    // disappears together with its argument in the "%u without files removed" row.
    QTest::newRow("empty quoted argument") << "prog \"\"" << none << "" << true << QStringList { "prog", "" };
    // Local files are passed as paths and other addresses as they are. %F, in the next row, leaves
    // out what is not local.
    QTest::newRow("%U expands to all") << "prog %U" << two << "" << true
                                       << QStringList { "prog", "/tmp/a b.txt", "https://example.invalid/x?y=1" };
    QTest::newRow("%F keeps local files") << "prog %F" << two << "" << true << QStringList { "prog", "/tmp/a b.txt" };
    QTest::newRow("%f first file") << "prog %f" << two << "" << true << QStringList { "prog", "/tmp/a b.txt" };
    QTest::newRow("%u without files removed")
        << "prog %u --new" << none << "" << true << QStringList { "prog", "--new" };
    QTest::newRow("%f inside an argument")
        << "prog --file=%f" << two << "" << true << QStringList { "prog", "--file=/tmp/a b.txt" };
    // %i becomes two arguments, the option and the icon's name, or none when the entry has no
    // icon.
    QTest::newRow("%i with icon") << "prog %i" << none << "app-icon" << true
                                  << QStringList { "prog", "--icon", "app-icon" };
    QTest::newRow("%i without icon") << "prog %i" << none << "" << true << QStringList { "prog" };
    // The name is put in after the line has been split, so its space and semicolon are plain text
    // and not syntax.
    QTest::newRow("%c keeps spaces in one argument")
        << "prog %c" << none << "" << true << QStringList { "prog", "My App; rm" };
    QTest::newRow("%k is the entry") << "prog %k" << none << "" << true << QStringList { "prog", "/apps/my.desktop" };
    QTest::newRow("%% is a percent") << "prog 100%%" << none << "" << true << QStringList { "prog", "100%" };
    QTest::newRow("deprecated codes removed")
        << "prog %d %D %n %N %v %m" << none << "" << true << QStringList { "prog" };
    QTest::newRow("quoted field code stays one argument")
        << "prog \"%F\"" << two << "" << true << QStringList { "prog", "/tmp/a b.txt" };

    QTest::newRow("empty") << "" << none << "" << false << QStringList {};
    QTest::newRow("blank") << "   " << none << "" << false << QStringList {};
    QTest::newRow("open quote") << "prog \"unterminated" << none << "" << false << QStringList {};
    // Exec is not run by a shell. An unquoted shell character refuses the whole line instead of
    // being passed on as text.
    QTest::newRow("pipe") << "prog | other" << none << "" << false << QStringList {};
    QTest::newRow("command separator") << "prog; rm -rf ~" << none << "" << false << QStringList {};
    QTest::newRow("redirection") << "prog > /tmp/out" << none << "" << false << QStringList {};
    QTest::newRow("variable") << "prog $HOME" << none << "" << false << QStringList {};
    // Quotes do not make a bare $ acceptable; only the escaped form in the "escapes in quotes" row
    // is.
    QTest::newRow("substitution in quotes") << "prog \"$(id)\"" << none << "" << false << QStringList {};
    QTest::newRow("backticks") << "prog `id`" << none << "" << false << QStringList {};
    // A quoted part may begin in the middle of an argument and is joined to the text before it, so
    // the space does not split it.
    QTest::newRow("quoted part inside an argument") << "env WINEPREFIX=\"/home/u/my wine\" wine" << none << "" << true
                                                    << QStringList { "env", "WINEPREFIX=/home/u/my wine", "wine" };
    QTest::newRow("backslash outside quotes")
        << "wine C:\\\\x\\ y" << none << "" << true << QStringList { "wine", "C:\\x y" };
    QTest::newRow("bad escape in quotes") << "prog \"\\q\"" << none << "" << false << QStringList {};
    // Refused because no character follows the backslash for it to escape.
    QTest::newRow("trailing backslash") << "prog a\\" << none << "" << false << QStringList {};
    QTest::newRow("single quotes") << "prog 'a b'" << none << "" << false << QStringList {};
    QTest::newRow("unknown field code") << "prog %z" << none << "" << false << QStringList {};
    QTest::newRow("lone percent") << "prog 50%" << none << "" << false << QStringList {};
    // No files are given, so %f vanishes and leaves nothing to run.
    QTest::newRow("no program left") << "%f" << none << "" << false << QStringList {};
}

void TestDesktopEntries::commandLine()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, files);
    QFETCH(QString, icon);
    QFETCH(bool, valid);
    QFETCH(QStringList, expected);
    DesktopEntry entry;
    // The "%c" and "%k" rows expect exactly this name and the path below.
    entry.name = QStringLiteral("My App; rm");
    entry.path = QStringLiteral("/apps/my.desktop");
    entry.icon = icon;
    entry.exec = exec;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl(f);
    const auto args = DesktopEntries::commandLine(entry, urls);
    // Ends the test on a mismatch, so args is dereferenced below only when it holds a value.
    QCOMPARE(args.has_value(), valid);
    if (valid)
        QCOMPARE(*args, expected);
}

void TestDesktopEntries::programFromCurrentFolderIsRefused_data()
{
    QTest::addColumn<QString>("program"); // relative to the current folder of the test
    QTest::newRow("dot slash") << "./relprog";
    QTest::newRow("subfolder") << "bin/relprog";
    // Goes up and back into the same folder, which is why the test's folder must be called "cwd".
    QTest::newRow("parent folder") << "../cwd/relprog";
}

void TestDesktopEntries::programFromCurrentFolderIsRefused()
{
    QFETCH(QString, program);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cwd = dir.filePath(QStringLiteral("cwd"));
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // The program exists, as seen from the current folder, and would leave a mark if it ran.
    QVERIFY(QDir().mkpath(cwd + QStringLiteral("/bin")));
    const QByteArray script = "#!/bin/sh\necho ran > '" + QFile::encodeName(marker) + "'\n";
    for (const QString &path : { cwd + QStringLiteral("/relprog"), cwd + QStringLiteral("/bin/relprog") }) {
        QVERIFY(writeFile(path, script));
        // The shell has to read the script, so execute permission alone would not do.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd));
    // Restores the folder even when a check returns early, so later tests are not affected. It is
    // declared after dir and therefore runs before the temporary folder is removed.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    QCOMPARE(QProcess::execute(QFileInfo(program).absoluteFilePath(), {}), 0); // it does run when named in full
    // Removing the marker succeeds only if the script wrote it, which proves that the program can
    // really run from here.
    QVERIFY(QFile::remove(marker));

    QString error;
    qint64 pid = 0;
    QVERIFY(!DetachedLauncher().start({ program, QStringLiteral("--x") }, {}, &error, &pid));
    // The refusal is worded as a missing file, although the program exists as seen from the
    // current folder.
    QCOMPARE(error, program + QStringLiteral(" : ") + qt_error_string(ENOENT));

    // The scan finds no program for it, and a terminal is not handed it either.
    const QString apps = dir.filePath(QStringLiteral("applications"));
    QVERIFY(QDir().mkpath(apps));
    QVERIFY(writeFile(apps + QStringLiteral("/rel.desktop"),
        "[Desktop Entry]\nType=Application\nName=Rel\nExec=" + program.toUtf8() + " %f\n"));
    const auto entries = XdgDesktopEntrySource({ apps }, QStringList {}, QStringLiteral("C")).scan();
    QCOMPARE(entries.size(), 1);
    // The entry is still listed; only its program is empty.
    QCOMPARE(entries.first().program, QString());
    DesktopEntry inTerminal = entries.first();
    inTerminal.terminal = true;
    QVERIFY(!DesktopEntries::commandLine(inTerminal));
    // Without a terminal the relative name does come through, and %f is dropped as there are no
    // files. For such an entry the refusal comes from DetachedLauncher::start, as checked above.
    QCOMPARE(DesktopEntries::commandLine(entries.first()).value_or(QStringList {}), QStringList { program });
}

// Nothing here needs a display, so a core application is enough.
QTEST_GUILESS_MAIN(TestDesktopEntries)
#include "tst_DesktopEntries.moc"
