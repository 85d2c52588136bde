/*
 * Checks that NotesStore keeps a folder of Markdown notes and its list in memory in step. init()
 * makes a temporary home before each test or data row; the test then writes its files with note()
 * or put() and builds the store with store(), which loads the folder at once, so files to be found
 * at loading must exist by then. A note's path doubles as its ID. Two clocks are steered: kT gives
 * the wall time for new file names, ScopedManualClock the delay before a save. Deletions finish
 * off the thread, so settle() comes before their results are checked.
 */
#include "GLibUserDirs.h"
#include "NotesStore.h"
#include "NoticeLog.h"
#include "OffThread.h"
#include "QmlHarness.h"
#include "Scheduler.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {

// The wall time handed to each store built by store(). File names come from it: 14:05:09 on 3
// March 2026 gives "Note 2026-03-03 14-05-09.md".
const QDateTime kT(QDate(2026, 3, 3), QTime(14, 5, 9));

// Returns a marker instead of empty bytes when the file cannot be opened, so that a missing file
// and an empty one fail a comparison differently.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the bytes over whatever the file held and, if asked, sets its modification time. A failed
// QVERIFY here marks the test failed but returns from this function only, not from the test that
// called it.
void put(const QString &path, const QByteArray &bytes, const QDateTime &mtime = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.flush(); // a later flush would set the time again
    // A default QDateTime is invalid, so callers that give no time keep the one the write
    // produced.
    if (mtime.isValid())
        f.setFileTime(mtime, QFileDevice::FileModificationTime);
}

// Lets every move to the trash started so far finish and report.
void settle()
{
    // The order matters: the work must have ended before the event queue is emptied, or a result
    // posted later would stay in the queue while the test goes on to its checks.
    OffThread::waitForIdle();
    QCoreApplication::sendPostedEvents();
}

} // namespace

// One instance serves all the tests, so whatever they share is rebuilt in init() and dropped in
// cleanup(). A test that needs the manual clock declares it before its store; locals go in reverse
// order, so the store is still destroyed under that clock.
class TestNotesStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Collects the notices of the stores built by store(), through the hub given to them there.
    std::unique_ptr<NoticeLog> log;
    // The notes folder the store is expected to choose. init() only works out its path: the folder
    // exists once note(), a test or the store creates it.
    QString folder;

    // Builds a loaded store. The hub and the clock go in before init(), because init() may already
    // write the welcome note, whose file name is taken from the clock.
    std::unique_ptr<NotesStore> store()
    {
        auto s = std::make_unique<NotesStore>();
        s->setNoticeHub(log->hub());
        s->setWallClock([] { return kT; });
        s->init();
        return s;
    }
    // Puts a note in the folder, creating the folder if needed, and returns its full path, ready
    // to be used as the note's ID. One loadable note is enough to keep the welcome note away.
    QString note(const QString &name, const QByteArray &text, const QDateTime &mtime = {})
    {
        QDir().mkpath(folder);
        put(folder + "/" + name, text, mtime);
        return folder + "/" + name;
    }

private Q_SLOTS:
    // The home comes first: the GLib directories are then pointed at it, and the folder path is
    // derived from it.
    void init()
    {
        home = std::make_unique<TestHome>();
        glibFollowsTestHome();
        log = std::make_unique<NoticeLog>();
        folder = home->path() + "/Documents/Kelo Notes";
    }
    void cleanup()
    {
        log.reset();
        home.reset();
    }

    // With nothing to load, the store writes a welcome note, selects it and leaves the status
    // empty, since no edit has been made.
    void emptyFolderGetsTheSelectedWelcomeNote()
    {
        auto s = store();
        QCOMPARE(s->folder(), folder);
        QCOMPARE(s->notes().size(), 1);
        const QString path = folder + "/Note 2026-03-03 14-05-09.md";
        QCOMPARE(s->selectedID(), path);
        const QStringList lines = QString::fromUtf8(contents(path)).split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("# Bienvenue dans Kelo Notes"));
        // The fourth line of the welcome text names the real folder, between backquotes, so it has
        // to follow the folder the store chose.
        QCOMPARE(lines.value(3), "`" + folder + "`");
        QCOMPARE(lines.last(), QString()); // every line ends with a line feed
        QCOMPARE(s->selectedNote().title(), QStringLiteral("Bienvenue dans Kelo Notes"));
        QCOMPARE(s->status(), QString());
    }

    // One of the seven entries is a note to the store: the hidden ".cachée.md". The others fail on
    // the case of the extension, another extension, bytes that are not UTF-8, or on being a
    // directory, a fifo or a link to nothing.
    void loadReadsOnlyUtf8NoteFilesAndLeavesTheRest()
    {
        note("x.MD", "capitals");
        note("y.txt", "other");
        // A lone 0xE9 is "é" in Latin-1 but an incomplete sequence in UTF-8. Loading it with a
        // replacement character and saving it later would destroy the original byte.
        note("bad.md", "caf\xe9");
        note(".cachée.md", "hidden note");
        QDir(folder).mkdir("dir.md");
        // Opening a fifo for reading blocks until something writes to it, so a store that tried
        // would hang the test here.
        QVERIFY(::mkfifo(QFile::encodeName(folder + "/pipe.md").constData(), 0600) == 0);
        QFile::link(folder + "/gone.md", folder + "/dangling.md");
        auto s = store(); // returns: the fifo is never opened
        QCOMPARE(s->notes().size(), 1);
        QCOMPARE(s->notes()[0].text, QStringLiteral("hidden note"));
        QCOMPARE(contents(folder + "/x.MD"), QByteArray("capitals"));
        QCOMPARE(contents(folder + "/bad.md"), QByteArray("caf\xe9"));
        // Six remain: x.MD, y.txt, bad.md, .cachée.md, pipe.md and dangling.md. QDir::System is
        // needed to list the fifo and the broken link, and dir.md is left out as a directory. A
        // welcome note written by mistake would make it seven.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 6);
    }

    // Order comes from the modification times, not from the names or the order of creation, and
    // the newest note is selected at the start.
    void loadListsNewestFirst()
    {
        note("old.md", "old", kT.addDays(-2));
        note("new.md", "new", kT.addDays(-1));
        // 100000 seconds are one day, 3 hours, 46 minutes and 40 seconds, which puts this note
        // between the other two although it is written last.
        note("mid.md", "mid", kT.addSecs(-100000));
        auto s = store();
        QStringList texts;
        for (const KeloNote &n : s->notes())
            texts << n.text;
        QCOMPARE(texts, QStringList({ "new", "mid", "old" }));
        QCOMPARE(s->selectedID(), folder + "/new.md");
    }

    // The title comes from the first line that is not empty, without its hashes and outer spaces;
    // the excerpt is the next such line as it stands. Each falls back to a fixed French text when
    // nothing is left.
    void titleAndExcerpt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("excerpt");
        const QString none = QStringLiteral("Aucun texte supplémentaire");
        QTest::newRow("hashes around") << "# Mot #"
                                       << "Mot" << none;
        QTest::newRow("glued hash") << "#Mot\nsuite"
                                    << "Mot"
                                    << "suite";
        // A line of spaces is not an empty line: it is taken as the title line, trims to nothing
        // and so gives the fallback title, while "mot" becomes the excerpt.
        QTest::newRow("spaces line first") << "   \n\nmot"
                                           << "Nouvelle note"
                                           << "mot";
        QTest::newRow("excerpt keeps spaces") << "a\n  b"
                                              << "a"
                                              << "  b";
        QTest::newRow("no-break space trimmed") << QString("\u00a0\tTitre\u00a0") << "Titre" << none;
        // A carriage return with its line feed does not end a line here, so the whole text is one
        // line: it becomes the title untrimmed and leaves nothing for the excerpt.
        QTest::newRow("crlf is one character") << "x\r\ny\r\n"
                                               << "x\r\ny\r\n"
                                               << none;
        QTest::newRow("only hashes first") << "###   \nz"
                                           << "Nouvelle note"
                                           << "z";
        QTest::newRow("empty") << ""
                               << "Nouvelle note" << none;
    }
    void titleAndExcerpt()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, excerpt);
        QCOMPARE(NotesRules::title(text), title);
        QCOMPARE(NotesRules::excerpt(text), excerpt);
    }

    // The extension must be exactly ".md" in small letters, with at least one character before it.
    // A leading dot is fine as long as more than the extension follows.
    void noteFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isNote");
        QTest::newRow("md") << "a.md" << true;
        QTest::newRow("hidden md") << ".a.md" << true;
        QTest::newRow("capitals") << "a.MD" << false;
        QTest::newRow("mixed") << "a.Md" << false;
        QTest::newRow("only an extension") << ".md" << false;
        QTest::newRow("md inside") << "a.md.txt" << false;
    }
    void noteFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, isNote);
        QCOMPARE(NotesRules::isNoteFileName(name), isNote);
    }

    // The folder starts empty, so the welcome note already holds the plain name for this second
    // and the numbering of created notes begins at 2. The newest creation goes to the top of the
    // list and takes the selection.
    void createsInOneSecondAreNumbered()
    {
        auto s = store();
        const QString second = s->create("b");
        const QString third = s->create("c");
        QCOMPARE(second, folder + "/Note 2026-03-03 14-05-09 2.md");
        QCOMPARE(third, folder + "/Note 2026-03-03 14-05-09 3.md");
        QCOMPARE(s->notes()[0].path, third);
        QCOMPARE(s->selectedID(), third);
        QCOMPARE(contents(second), QByteArray("b"));
    }

    // The delay starts again at each edit, so a burst of typing gives a single write of the last
    // text.
    void autosaveWritesOnceAfterTheLastEdit()
    {
        ScopedManualClock clock;
        // The edited note is the older of the two, in second place, so that the last check can
        // tell whether an edit would move it to the top.
        note("a.md", "start", kT.addDays(-1));
        note("z.md", "other", kT.addDays(-2));
        auto s = store();
        const QString path = folder + "/z.md";
        // Edits fall at 0, 100 and so on up to 900 ms, and the loop ends at 1000 ms. The save is
        // due 600 ms after the last edit, at 1500 ms: 499 ms more is one short, and the next one
        // writes "typed 10".
        for (int i = 1; i <= 10; ++i) {
            s->update(path, "typed " + QString::number(i));
            QCOMPARE(s->status(), QStringLiteral("Modification…"));
            clock.advance(100);
        }
        QCOMPARE(contents(path), QByteArray("other"));
        clock.advance(499);
        QCOMPARE(contents(path), QByteArray("other"));
        clock.advance(1);
        QCOMPARE(contents(path), QByteArray("typed 10"));
        QVERIFY(s->status().startsWith("Enregistré à "));
        QVERIFY(!s->hasPendingSave(path));
        QCOMPARE(s->notes()[1].path, path); // editing never reorders
    }

    // An update with equal text must not count as an edit: no status, no pending save, and a note
    // equal to the copy taken before.
    void settingTheSameTextChangesNothing()
    {
        ScopedManualClock clock;
        note("a.md", "same", kT.addDays(-1));
        auto s = store();
        const KeloNote before = s->notes()[0];
        s->update(before.path, "same");
        QCOMPARE(s->status(), QString());
        QCOMPARE(s->notes()[0], before);
        QVERIFY(!s->hasPendingSave(before.path));
    }

    // Destroying the store writes what is still waiting, here 200 ms into the delay.
    void pendingEditsAreWrittenWhenTheStoreGoes()
    {
        ScopedManualClock clock;
        const QString path = note("a.md", "old");
        auto s = store();
        s->update(path, "closing soon");
        clock.advance(200);
        s.reset();
        QCOMPARE(contents(path), QByteArray("closing soon"));
        // Goes past the moment the save was due, to show that no timer outlives the store and
        // touches the file again.
        clock.advance(1000);
        QCOMPARE(contents(path), QByteArray("closing soon"));
    }

    void pendingEditsAreWrittenWhenTheProgramQuits()
    {
        ScopedManualClock clock;
        const QString path = note("a.md", "old");
        auto s = store();
        s->update(path, "quitting");
        clock.advance(200);
        // Sends the quit signal without ending the test program. The direct connection type makes
        // it run before invokeMethod() returns, so the file can be checked on the next line.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        QCOMPARE(contents(path), QByteArray("quitting"));
        QVERIFY(!s->hasPendingSave(path));
    }

    // Deleting the selected note passes the selection to a neighbour, deleting another leaves it
    // where it is, and deleting the last note leaves it empty.
    void deleteMovesTheSelection_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("selectedAfter");
        QTest::newRow("selected") << QStringList({ "a.md", "b.md" }) << "a.md"
                                  << "a.md"
                                  << "b.md";
        QTest::newRow("not selected") << QStringList({ "a.md", "b.md" }) << "a.md"
                                      << "b.md"
                                      << "a.md";
        QTest::newRow("last one") << QStringList({ "a.md" }) << "a.md"
                                  << "a.md"
                                  << "";
    }
    void deleteMovesTheSelection()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, selected);
        QFETCH(QString, deleted);
        QFETCH(QString, selectedAfter);
        // Gives each file a time one second older than the one before, so the list has the order
        // of the row's file names. Each file holds its own name, which later proves that the right
        // one is in the trash.
        for (int i = 0; i < files.size(); ++i)
            note(files[i], files[i].toUtf8(), kT.addSecs(-i - 1));
        auto s = store();
        s->setSelectedID(folder + "/" + selected);
        s->deleteNote(folder + "/" + deleted);
        // The move to the trash ends off this thread, so the list, the file and the notice are
        // checked only after it has reported.
        settle();
        QCOMPARE(s->selectedID(), selectedAfter.isEmpty() ? QString() : folder + "/" + selectedAfter);
        QCOMPARE(s->notes().size(), files.size() - 1);
        QVERIFY(!QFile::exists(folder + "/" + deleted));
        QCOMPARE(contents(home->dataHome() + "/Trash/files/" + deleted), deleted.toUtf8());
        QCOMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Note supprimée"));
        QCOMPARE(log->notices[0].message, QStringLiteral("Placée dans la corbeille"));
        QCOMPARE(log->notices[0].symbol, QStringLiteral("trash.fill"));
    }

    // The trash must receive the file as last saved, and the save that was waiting must not bring
    // the deleted file back.
    void deleteCancelsThePendingSave()
    {
        ScopedManualClock clock;
        const QString path = note("a.md", "saved");
        auto s = store();
        s->update(path, "unsaved");
        clock.advance(200);
        s->deleteNote(path);
        settle();
        // The save was due 400 ms after the deletion; 1000 ms leaves no doubt that it was dropped.
        clock.advance(1000);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(contents(home->dataHome() + "/Trash/files/a.md"), QByteArray("saved"));
    }

    // When there is no file to move, the deletion fails: the note stays in the list, still
    // selected, and no notice claims that it went to the trash.
    void deleteOfAFileRemovedOutsideChangesNothing()
    {
        const QString path = note("a.md", "text");
        auto s = store();
        QFile::remove(path);
        s->deleteNote(path);
        settle();
        QCOMPARE(s->notes().size(), 1);
        QCOMPARE(s->selectedID(), path);
        QVERIFY(log->notices.isEmpty());
    }

    // The numbers count matches among "un mot", "l'école est" and "seul".
    void searchIgnoresCaseButNotAccents_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("found");
        QTest::newRow("capitals") << "MOT" << 1;
        QTest::newRow("no accent") << "ecole" << 0;
        QTest::newRow("accent") << "ÉCOLE" << 1;
        // The search text is not trimmed: a single space is looked for as such and finds the two
        // notes that hold one. An empty search finds all three.
        QTest::newRow("one space") << " " << 2;
        QTest::newRow("empty") << "" << 3;
    }
    void searchIgnoresCaseButNotAccents()
    {
        QFETCH(QString, search);
        QFETCH(int, found);
        note("a.md", "un mot");
        note("b.md", "l'école est");
        note("c.md", "seul");
        auto s = store();
        s->setSearch(search);
        QCOMPARE(s->filtered().size(), found);
        QCOMPARE(s->filteredModel()->rowCount(), found);
    }

    // On a conflict both texts survive: the other program's stays in the file, and the edit goes
    // to a new file to which the note and the selection move.
    void aFileChangedOutsideIsNeverWrittenOver()
    {
        ScopedManualClock clock;
        const QString path = note("a.md", "mine");
        auto s = store();
        put(path, "written by another program");
        s->update(path, "my edit");
        clock.advance(600);
        QCOMPARE(contents(path), QByteArray("written by another program"));
        const QString moved = s->notes()[0].path;
        QVERIFY(moved != path);
        QCOMPARE(contents(moved), QByteArray("my edit"));
        QCOMPARE(s->selectedID(), moved);
        QVERIFY(s->status().startsWith("Enregistré à "));

        // The new file is this store's own: later edits go to it in place.
        s->update(moved, "my edit, again");
        clock.advance(600);
        QCOMPARE(contents(moved), QByteArray("my edit, again"));
        QCOMPARE(s->notes().size(), 1);
    }

    // A file that is gone is not a conflict, since there is nothing to overwrite: the edit is
    // written back under the same path.
    void aFileRemovedOutsideIsWrittenAgain()
    {
        ScopedManualClock clock;
        const QString path = note("a.md", "mine");
        auto s = store();
        QFile::remove(path);
        s->update(path, "kept");
        clock.advance(600);
        QCOMPARE(contents(path), QByteArray("kept"));
    }

    // Saving must write through a symbolic link to its target and keep the file's mode. Putting a
    // new file in the place of the old one would lose both unless care is taken.
    void savingKeepsLinksAndPermissions()
    {
        ScopedManualClock clock;
        QDir().mkpath(home->path() + "/elsewhere");
        put(home->path() + "/elsewhere/real.md", "linked");
        QDir().mkpath(folder);
        QFile::link(home->path() + "/elsewhere/real.md", folder + "/linked.md");
        const QString own = note("own.md", "private");
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner);
        auto s = store();
        s->update(folder + "/linked.md", "linked, edited");
        s->update(own, "private, edited");
        clock.advance(600);
        QVERIFY(QFileInfo(folder + "/linked.md").isSymLink());
        QCOMPARE(contents(home->path() + "/elsewhere/real.md"), QByteArray("linked, edited"));
        QCOMPARE(contents(own), QByteArray("private, edited"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(own).constData(), &st), 0);
        // The mask drops the file type bits from the mode and keeps the permission bits with
        // setuid, setgid and sticky, so 0600 is compared exactly.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // A plain file named Documents makes creating a folder below it fail whatever the user's
    // rights, which removed permissions would not do for root.
    void documentsNotCreatableFallsBackToTheDataFolder()
    {
        put(home->path() + "/Documents", "a file where the folder would be");
        auto s = store();
        QCOMPARE(s->folder(), home->dataHome() + "/KeloOS/Notes");
        QVERIFY(QFile::exists(s->selectedID()));
    }

    // Neither init() nor a clock or hub is supplied here: creating the element from QML has to be
    // enough to load the folder and fill the row model.
    void createdFromQmlLoadsTheFolder()
    {
        note("a.md", "# Depuis QML\nsuite");
        QmlHarness::Engine engine;
        QString error;
        std::unique_ptr<QObject> object(
            QmlHarness::create(engine, "import Kelo.Apps.Notes\nNotesStore { }", QUrl(), {}, &error));
        QVERIFY2(object, qPrintable(error));
        auto *s = qobject_cast<NotesStore *>(object.get());
        QVERIFY(s);
        QCOMPARE(s->selectedID(), folder + "/a.md");
        const QModelIndex row = s->filteredModel()->index(0, 0);
        QCOMPARE(row.data(NotesListModel::TitleRole).toString(), QStringLiteral("Depuis QML"));
        QCOMPARE(row.data(NotesListModel::ExcerptRole).toString(), QStringLiteral("suite"));
        QVERIFY(row.data(NotesListModel::SelectedRole).toBool());
    }

    // Both the usual folder and the fallback are blocked by plain files. The welcome note still
    // gets an ID, but no file stands behind it; a failed save reports the error and keeps the
    // edited text.
    void noFolderAtAllKeepsTheWelcomeNoteInMemory()
    {
        ScopedManualClock clock;
        put(home->path() + "/Documents", "file");
        put(home->dataHome() + "/KeloOS", "file");
        auto s = store();
        QCOMPARE(s->notes().size(), 1);
        const QString path = s->selectedID();
        QVERIFY(!QFile::exists(path));
        s->update(path, "edit");
        clock.advance(600);
        QCOMPARE(s->status(), QStringLiteral("Erreur d'enregistrement"));
        QCOMPARE(s->note(path).text, QStringLiteral("edit"));
    }
    // The list follows edits, selection, one note more or less in place: the sidebar keeps its
    // scroll position and delegates. Only a new search rebuilds it.
    void listChangesInPlace_data()
    {
        // The four numbers count the model's signals, not rows. Selecting another note gives two
        // changes, one for the row that loses the selection and one for the row that gains it.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("resets");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("changedRows");
        QTest::newRow("edit") << "edit" << 0 << 0 << 0 << 1;
        QTest::newRow("select another") << "select" << 0 << 0 << 0 << 2;
        QTest::newRow("create") << "create" << 0 << 1 << 0 << 2; // the new row selected, the old one not
        QTest::newRow("delete unselected") << "delete b" << 0 << 0 << 1 << 0;
        // One row goes, and the row that inherits the selection reports the single change.
        QTest::newRow("delete selected") << "delete a" << 0 << 0 << 1 << 1;
        QTest::newRow("edit out of the search") << "edit hidden" << 0 << 0 << 1 << 0;
        // The notes the search no longer finds go as one range of removed rows.
        QTest::newRow("search") << "search" << 0 << 0 << 1 << 0;
    }
    void listChangesInPlace()
    {
        QFETCH(QString, change);
        QFETCH(int, resets);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, changedRows);
        ScopedManualClock clock;
        const QString a = note("a.md", "# A\nmot", kT.addSecs(-10));
        const QString b = note("b.md", "# B\nmot", kT.addSecs(-20));
        note("c.md", "# C\nmot", kT.addSecs(-30));
        auto s = store();
        QCOMPARE(s->selectedID(), a);
        // The search is set before the spies exist, so its own effect on the rows is not counted.
        // Editing b to "# B" then takes "mot" out of it, and its row has to leave.
        if (change == "edit hidden")
            s->setSearch("mot");
        auto *m = s->filteredModel();
        QSignalSpy reset(m, &QAbstractItemModel::modelReset);
        QSignalSpy ins(m, &QAbstractItemModel::rowsInserted);
        QSignalSpy rem(m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy data(m, &QAbstractItemModel::dataChanged);
        QSignalSpy selected(s.get(), &NotesStore::selectedNoteChanged);
        if (change == "edit") {
            s->update(a, "# A2\nmot");
            QCOMPARE(selected.size(), 0); // the editor holds the text already
        } else if (change == "select") {
            s->setSelectedID(b);
        } else if (change == "create") {
            s->create("# N\n");
        } else if (change == "delete b") {
            s->deleteNote(b);
            settle();
        } else if (change == "delete a") {
            s->deleteNote(a);
            settle();
        } else if (change == "edit hidden") {
            s->update(b, "# B");
        } else if (change == "search") {
            // Only note a holds the letter, in either case, so b and c go together as rows 1 and 2
            // in one signal.
            s->setSearch("A");
        }
        QCOMPARE(reset.size(), resets);
        QCOMPARE(ins.size(), inserted);
        QCOMPARE(rem.size(), removed);
        QCOMPARE(data.size(), changedRows);
        // Whatever way it went, the rows are the store's filtered notes with the selection.
        const QList<KeloNote> expected = s->filtered();
        QCOMPARE(m->rowCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QModelIndex row = m->index(i, 0);
            QCOMPARE(row.data(NotesListModel::PathRole).toString(), expected.at(i).path);
            QCOMPARE(row.data(NotesListModel::TitleRole).toString(), expected.at(i).title());
            QCOMPARE(row.data(NotesListModel::SelectedRole).toBool(), expected.at(i).path == s->selectedID());
        }
    }

    // A listener must hear of the new path before the selection names it, or it would take the
    // moved note for a different one.
    void aNoteChangedElsewhereMovesBeforeTheSelectionFollows()
    {
        ScopedManualClock clock;
        const QString a = note("a.md", "# A\n", kT.addSecs(-10));
        auto s = store();
        s->update(a, "# A mine\n");
        // Written after the edit and before its save is due, so the conflict is found when the
        // timer fires.
        put(a, "# A theirs, longer\n");
        QStringList events;
        connect(s.get(), &NotesStore::noteMoved, this,
            [&](const QString &from, const QString &to) { events << "moved " + from + " " + to; });
        connect(s.get(), &NotesStore::selectedIDChanged, this, [&] { events << "selected " + s->selectedID(); });
        clock.advance(600);
        const QString moved = folder + "/Note 2026-03-03 14-05-09.md";
        QCOMPARE(events, (QStringList { "moved " + a + " " + moved, "selected " + moved }));
        QCOMPARE(contents(moved), QByteArray("# A mine\n"));
        QCOMPARE(contents(a), QByteArray("# A theirs, longer\n"));
        QCOMPARE(s->filteredModel()->index(0, 0).data(NotesListModel::PathRole).toString(), moved);
    }

    // Dates follow the locale's short form while it is made of numbers. The C locale spells the
    // month, so it gets day, month and year in figures instead.
    void rowDatesAreNumeric_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("French") << "fr_FR"
                                << "03/03/2026";
        QTest::newRow("American") << "en_US"
                                  << "3/3/26";
        QTest::newRow("German") << "de_DE"
                                << "03.03.26";
        QTest::newRow("C, whose short date names the month") << "C"
                                                             << "03/03/2026";
    }
    void rowDatesAreNumeric()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(NotesRules::dateText(QDate(2026, 3, 3), QLocale(locale)), text);
    }

    void folderLineWritesTheHomeAsTilde()
    {
        auto s = store();
        QCOMPARE(s->folderText(), QStringLiteral("~/Documents/Kelo Notes"));
    }

    // Rows read the first lines only; they must be the lines the whole split gives.
    void firstLinesAreTheWholeSplitsFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one line") << "a";
        QTest::newRow("blank lines between") << "\n\na\n\n\nb\nc\n";
        QTest::newRow("carriage returns") << "a\r\nb\nc";
        QTest::newRow("no final line feed") << "a\nb";
        QTest::newRow("long") << "# t\n\nx\n" + QString("line\n").repeated(100000);
    }
    void firstLinesAreTheWholeSplitsFirst()
    {
        QFETCH(QString, text);
        const QStringList all = NotesRules::nonEmptyLines(text);
        // mid() stops at the end of the list, so asking for three lines of "a" must give just that
        // one, and asking for none an empty list.
        for (int n : { 0, 1, 2, 3 })
            QCOMPARE(NotesRules::firstNonEmptyLines(text, n), all.mid(0, n));
    }
};

QTEST_MAIN(TestNotesStore)
#include "tst_NotesStore.moc"
