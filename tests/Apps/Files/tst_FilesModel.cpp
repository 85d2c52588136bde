#include "FilesModel.h"
#include "GLibUserDirs.h"
#include "HeldPool.h"
#include "HostOpener.h"
#include "NoticeLog.h"
#include "OffThread.h"
#include "PrivateBus.h"
#include "QmlHarness.h"
#include "RawFiles.h"
#include "TestHome.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Creates the file, or empties it if it exists, then writes the contents; closing happens when f
// goes out of scope. A failed QVERIFY returns from this helper alone, so the calling test runs on
// although it is marked as failed.
void touch(const QString &path, const QByteArray &contents = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

// Keeps the order of the items, so comparing the result with a list checks the sorting as well as
// the content.
QStringList names(const QList<FileItem> &items)
{
    QStringList out;
    for (const FileItem &f : items)
        out << f.name;
    return out;
}

// Reads the folder without going through the model. Hidden and System are asked for so that dot
// files and dangling links count too, and the plain sort makes two snapshots comparable.
QStringList onDisk(const QString &folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

// Lets every listing and move to the trash started so far finish and deliver its result.
void settle()
{
    // The order matters: the workers must be done before the event loop runs, or a result posted
    // later would be missed. The second pass takes what the handlers of the first one may have
    // queued.
    OffThread::waitForIdle();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Returns the first match, or a default item when there is none. It cannot tell two entries shown
// under the same name apart; use itemOfYear() for those.
FileItem itemNamed(const FilesModel &m, const QString &name)
{
    for (const FileItem &f : m.items())
        if (f.name == name)
            return f;
    return {};
}

// Marks an entry with a modification year, the one value that tells two entries shown under the
// same name apart whatever the model made of their paths.
void stampYear(const QByteArray &path, int year)
{
    // Noon on the first of June in UTC stays within the same year in whatever time zone the date
    // is later read.
    const qint64 secs = QDateTime(QDate(year, 6, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    const struct timespec times[2] = { { secs, 0 }, { secs, 0 } };
    // The path is passed as raw bytes, since the names at stake do not survive a lossy decoding.
    // With AT_SYMLINK_NOFOLLOW a link would be stamped itself and its target left alone.
    QVERIFY(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
}

// Picks an entry by its stamp instead of its name. The rest of the tree is created during the run
// and carries the current date, so 2001 and 2002 each match one entry at most.
FileItem itemOfYear(const FilesModel &m, int year)
{
    for (const FileItem &f : m.items())
        if (f.modified.date().year() == year)
            return f;
    return {};
}

// "bad\xff" is not UTF-8; its twin "bad\xef\xbf\xbd" is the same name with the replacement
// character written out, which a lossy decoding turns the first one into.
const QByteArray kBadByte("\xff");
const QByteArray kReplacement("\xef\xbf\xbd");
constexpr int kBadYear = 2001;
constexpr int kTwinYear = 2002;

// Both rows are needed. Beside its twin, a lossy path would act on the wrong entry; alone, it
// would fail to find the entry or create a new one under the replacement name.
void addTwinRows()
{
    QTest::addColumn<bool>("twin");
    QTest::newRow("beside its twin") << true;
    QTest::newRow("alone") << false;
}

} // namespace

// Holds what the tests share. The bus and its connection last for the whole run, while the home,
// log, opener and tree are made anew by init() and dropped by cleanup().
class TestFilesModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<NoticeLog> log;
    QString tree;
    // What the host was handed to open; a test that expects nothing checks that it stays empty.
    QList<QUrl> opened;
    // Models receive this as a bare pointer. They are locals of the tests, so they are gone before
    // cleanup() destroys the opener.
    std::unique_ptr<HostOpener> opener;
    // A bus of the test's own, with no file manager on it whatever the session runs.
    std::unique_ptr<PrivateBus> bus;
    // Starts as an unconnected placeholder, because QDBusConnection has no default constructor;
    // initTestCase() puts the real connection in.
    QDBusConnection client { QString() };

    // Returns a model whose first listing has been delivered. The hub and the opener are set
    // before init(), so they are in place when the first listing starts.
    std::unique_ptr<FilesModel> model(const QString &start)
    {
        auto m = std::make_unique<FilesModel>();
        m->setNoticeHub(log->hub());
        m->setOpener(opener.get());
        m->init(start);
        settle();
        return m;
    }

    // The byte form of the tree's path. The names built on it below are kept as QByteArray,
    // because a QString could not hold the stray byte faithfully.
    QByteArray rawTree() const { return QFile::encodeName(tree); }
    QByteArray badFile() const { return rawTree() + "/bad" + kBadByte + ".txt"; }
    QByteArray twinFile() const { return rawTree() + "/bad" + kReplacement + ".txt"; }
    QByteArray badFolder() const { return rawTree() + "/dir" + kBadByte; }
    QByteArray twinFolder() const { return rawTree() + "/dir" + kReplacement; }

    // The two files differ in content as well as in year, so reading one back shows which of them
    // an operation reached.
    void makeHostileFiles(bool twin)
    {
        RawFiles::write(badFile(), "bad!");
        stampYear(badFile(), kBadYear);
        if (twin) {
            RawFiles::write(twinFile(), "twin-twin");
            stampYear(twinFile(), kTwinYear);
        }
    }
    void makeHostileFolders(bool twin)
    {
        QVERIFY(::mkdir(badFolder().constData(), 0755) == 0);
        RawFiles::write(badFolder() + "/a.txt", "a");
        // The stamp comes after the file is written inside: creating an entry updates the folder's
        // own modification time and would overwrite the year.
        stampYear(badFolder(), kBadYear);
        if (twin) {
            QVERIFY(::mkdir(twinFolder().constData(), 0755) == 0);
            RawFiles::write(twinFolder() + "/b.txt", "b");
            stampYear(twinFolder(), kTwinYear);
        }
    }
    // With a twin, its content must be unchanged. Without one, the replacement name must not have
    // appeared, which would mean that the operation wrote to a decoded path.
    void checkTwinUntouched(bool twin)
    {
        if (twin)
            QCOMPARE(RawFiles::read(twinFile()), std::optional<QByteArray>("twin-twin"));
        else
            QVERIFY(!RawFiles::exists(twinFile()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Names sort in the user's locale; fix one so the expected orders hold on any host.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        bus = std::make_unique<PrivateBus>();
        QVERIFY(bus->isValid());
        client = bus->connect();
        QVERIFY(client.isConnected());
    }
    void cleanupTestCase()
    {
        // The connection is let go before the bus it belongs to is destroyed.
        client = QDBusConnection(QString());
        bus.reset();
    }
    void init()
    {
        // The home comes first, as GLib's directories, the opener's tree and the paths below all
        // depend on it.
        home = std::make_unique<TestHome>();
        glibFollowsTestHome();
        log = std::make_unique<NoticeLog>();
        opened.clear();
        // Records the URL and reports success, so no program is started on the machine that runs
        // the tests.
        opener = std::make_unique<HostOpener>(client, [this](const QUrl &u) {
            opened << u;
            return true;
        });
        tree = home->path() + "/tree";
        QDir().mkpath(tree + "/A");
        QDir().mkpath(tree + "/B");
        QDir().mkpath(tree + "/C");
        QDir().mkpath(tree + "/D");
        // The tree shows six entries, four folders and two files, plus one hidden file; later
        // counts of 6 rest on this. The five bytes of "hello" are checked again by the trash and
        // preview tests.
        touch(tree + "/mes documents.txt", "hello");
        touch(tree + "/éphémère.md");
        touch(tree + "/.cachée");
        touch(tree + "/A/inside.txt");
    }
    void cleanup()
    {
        // Taken first but checked last: a failing QVERIFY2 returns at once, and would skip the
        // removal of the tree if it stood here.
        const bool nothingOpened = opened.isEmpty();
        opener.reset();
        log.reset();
        // Removal goes by encoded path and happens while home still exists, since some tests leave
        // names in the tree that are not UTF-8.
        RawFiles::removeTree(QFile::encodeName(home->path()));
        home.reset();
        QVERIFY2(nothingOpened, "nothing is opened by the host unless a test asks");
    }

    // The default folder is worked out at each call, so it changes as soon as Desktop exists. An
    // empty start given to init() means that default.
    void startsOnTheDesktopWhenItExistsElseHome()
    {
        FilesModel m;
        m.setNoticeHub(log->hub());
        QCOMPARE(FilesModel::defaultStartFolder(), QDir::cleanPath(home->path()));
        QDir().mkpath(home->path() + "/Desktop");
        QCOMPARE(FilesModel::defaultStartFolder(), QDir::cleanPath(home->path() + "/Desktop"));
        m.init(QString());
        QCOMPARE(m.current(), QDir::cleanPath(home->path() + "/Desktop"));
        // The current folder is set at once, but its entries arrive later; loading() covers the
        // time between.
        QVERIFY(m.loading());
        settle();
        QVERIFY(!m.loading());
    }

    void listsHiddenEntriesOnlyWhenAsked()
    {
        auto m = model(tree);
        // Folders come before files, and the locale puts é before m. A comparison by character
        // code would place "éphémère.md" last.
        QCOMPARE(names(m->items()), QStringList({ "A", "B", "C", "D", "éphémère.md", "mes documents.txt" }));
        QVERIFY(!m->hasError());
        m->setShowHidden(true);
        QVERIFY(m->loading());
        settle();
        QVERIFY(names(m->items()).contains(".cachée"));
        QCOMPARE(m->pathText(), QStringLiteral("~/tree"));
    }

    void filterKeepsMatchesAndSelectionSurvivesIt_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("capitals") << "DOC" << QStringList({ "mes documents.txt" });
        // Trimming would turn this filter into an empty one that matches all six entries; kept as
        // typed, it matches the one name with a space in it.
        QTest::newRow("one space, untrimmed") << " " << QStringList({ "mes documents.txt" });
        // Case is ignored but accents are not: "ephem" misses "éphémère.md", while "ÉPHÉ" in the
        // next row finds it.
        QTest::newRow("accent counts") << "ephem" << QStringList();
        QTest::newRow("accented") << "ÉPHÉ" << QStringList({ "éphémère.md" });
        QTest::newRow("empty") << "" << QStringList({ "A", "B", "C", "D", "éphémère.md", "mes documents.txt" });
    }
    void filterKeepsMatchesAndSelectionSurvivesIt()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, visible);
        auto m = model(tree);
        m->setSelection(tree + "/A");
        m->setFilter(filter);
        QCOMPARE(names(m->shownItems()), visible);
        QCOMPARE(m->shown()->rowCount(), visible.size());
        // Most of these filters hide A, yet the selected entry is still found, because it is
        // looked up among all the entries and not just the shown ones.
        QCOMPARE(m->selectedItem().name, QStringLiteral("A"));
    }

    // What the views are told: rows removed and inserted, never a reset, while the folder stays.
    void shownRowsChangeWithoutAReset_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("shown");
        // These two columns count signals, not rows: removing A, B and C together is one
        // rowsRemoved.
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        // A, B and C are one run of rows: they go and come back in one step.
        QTest::newRow("filter typed") << "filter" << QStringList({ "D", "éphémère.md", "mes documents.txt" }) << 0
                                      << 1;
        QTest::newRow("filter cleared") << "clear"
                                        << QStringList({ "A", "B", "C", "D", "éphémère.md", "mes documents.txt" })
                                        << 1 << 0;
        QTest::newRow("listed again with a new file")
            << "new file" << QStringList({ "A", "B", "C", "D", "éphémère.md", "mes documents.txt", "zz.txt" }) << 1
            << 0;
        QTest::newRow("listed again, a file gone under the filter")
            << "gone" << QStringList({ "D", "éphémère.md" }) << 0 << 1;
    }
    void shownRowsChangeWithoutAReset()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, shown);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        auto m = model(tree);
        // These two cases need a filter to begin with. It is set before the spies exist, so the
        // rows it removes are not counted.
        if (change == "clear" || change == "gone")
            m->setFilter("d");
        QAbstractItemModelTester tester(m->shown(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(m->shown(), &QAbstractItemModel::modelReset);
        QSignalSpy ins(m->shown(), &QAbstractItemModel::rowsInserted);
        QSignalSpy rem(m->shown(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy counts(m.get(), &FilesModel::countTextChanged);
        // Follows D through the change. Typing "d" moves it from row 3 to row 0, and a persistent
        // index stays valid through that if the model reports its removals properly.
        const QPersistentModelIndex d = m->shown()->index(m->shown()->indexOf(tree + "/D"), 0);
        QVERIFY(d.isValid());
        if (change == "filter") {
            // Keeps D, "éphémère.md" for the d in its extension and "mes documents.txt". Filtering
            // takes effect at once, whereas the two reload cases below need settle().
            m->setFilter("d");
        } else if (change == "clear") {
            m->setFilter("");
        } else if (change == "new file") {
            touch(tree + "/zz.txt");
            m->reload();
            settle();
        } else if (change == "gone") {
            QVERIFY(QFile::remove(tree + "/mes documents.txt"));
            m->reload();
            settle();
        }
        QCOMPARE(names(m->shownItems()), shown);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(ins.size(), inserted);
        QCOMPARE(rem.size(), removed);
        // The number shown changes in each case, 6 to 3, 3 to 6, 6 to 7 and 3 to 2, and must be
        // announced exactly once, not once per step.
        QCOMPARE(counts.size(), 1);
        QCOMPARE(m->countText(), FilesRules::countText(int(shown.size())));
        // The entry kept is the same row for the views, wherever it went.
        QVERIFY(d.isValid());
        QCOMPARE(d.data(FileListModel::NameRole).toString(), QStringLiteral("D"));
    }

    void historyBackForwardAndFilter()
    {
        auto m = model(tree + "/A");
        // Starting in A and going to B then C leaves A and B behind and C current. The history
        // moves at once, so no listing has to finish between the steps.
        m->go(tree + "/B");
        m->go(tree + "/C");
        settle();
        m->setFilter("x");
        m->goBack();
        QCOMPARE(m->current(), tree + "/B");
        QCOMPARE(m->back(), QStringList({ tree + "/A" }));
        QCOMPARE(m->forward(), QStringList({ tree + "/C" }));
        QCOMPARE(m->filter(), QStringLiteral("x")); // back keeps the filter
        m->goForward();
        QCOMPARE(m->current(), tree + "/C");
        m->goBack();
        // Going to a new folder from B drops C from the forward list, so the goForward() further
        // down has no effect.
        m->go(tree + "/D");
        QCOMPARE(m->filter(), QString()); // going elsewhere clears it
        QVERIFY(m->forward().isEmpty());
        QVERIFY(m->canGoBack());
        QVERIFY(!m->canGoForward());
        m->goForward(); // nothing to go forward to
        QCOMPARE(m->current(), tree + "/D");
        settle();
    }

    void goingToTheFolderShownDoesNothing()
    {
        auto m = model(tree);
        m->setFilter("A");
        m->setSelection(tree + "/A");
        QSignalSpy loading(m.get(), &FilesModel::loadingChanged);
        // The trailing slash must not make this look like another folder: no listing starts, the
        // filter and the selection stay, and the history gains no entry.
        m->go(tree + "/", true);
        QCOMPARE(loading.count(), 0);
        QCOMPARE(m->filter(), QStringLiteral("A"));
        QCOMPARE(m->selection(), tree + "/A");
        QVERIFY(m->back().isEmpty());
    }

    void goUpStopsAtTheRoot()
    {
        auto m = model("/");
        // The root has no parent, so the folder stays the same and no entry is added to the back
        // list.
        m->goUp();
        QCOMPARE(m->current(), QStringLiteral("/"));
        QVERIFY(m->back().isEmpty());
        m->go(tree + "/A");
        m->goUp();
        QCOMPARE(m->current(), tree);
        // Going up counts as a move like any other: the folder left behind can be reached again
        // with back.
        QCOMPARE(m->back().last(), tree + "/A");
        settle();
    }

    void openNavigatesFoldersAndHandsFilesToTheHost()
    {
        auto m = model(tree);
        m->open(itemNamed(*m, "mes documents.txt"));
        QCOMPARE(opened, QList<QUrl>({ QUrl::fromLocalFile(tree + "/mes documents.txt") }));
        m->open(itemNamed(*m, "A"));
        QCOMPARE(m->current(), tree + "/A");
        QCOMPARE(opened.size(), 1);
        settle();
        // cleanup() fails a test that leaves URLs here, so a test that expects an opening empties
        // the list once it has checked it.
        opened.clear();
    }

    void aSupersededListingIsDropped()
    {
        auto m = model(tree);
        QSignalSpy applied(m.get(), &FilesModel::listingApplied);
        QSignalSpy loading(m.get(), &FilesModel::loadingChanged);
        m->go(tree + "/A");
        m->go(tree + "/B");
        settle();
        QCOMPARE(applied.count(), 1); // only the listing of B
        QCOMPARE(m->current(), tree + "/B");
        // B is empty while A holds inside.txt, so an empty list shows that the late listing of A
        // was not applied.
        QVERIFY(m->items().isEmpty());
        QVERIFY(!m->loading());
        QCOMPARE(loading.count(), 2); // true once, false once at the end

        // Two runs for the same folder: the newer one wins whichever finishes last.
        applied.clear();
        m->go(tree);
        settle();
        applied.clear();
        // Starts two listings of one folder with different settings. The folder's path cannot tell
        // them apart, so the model must know which run is the latest; the hidden file would show
        // up if the first one won.
        m->setShowHidden(true);
        m->setShowHidden(false);
        settle();
        QCOMPARE(applied.count(), 1);
        QVERIFY(!names(m->items()).contains(".cachée"));
        QVERIFY(!m->loading());
    }

    void listingFailureShowsTheErrorAndClearsIt_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "/nowhere/at/all";
        QTest::newRow("a file") << "mes documents.txt";
        QTest::newRow("below a file") << "mes documents.txt/x";
    }
    void listingFailureShowsTheErrorAndClearsIt()
    {
        QFETCH(QString, folder);
        auto m = model(tree);
        // Absolute names are used as they are, the others are taken below the tree.
        m->go(folder.startsWith('/') ? folder : tree + "/" + folder);
        settle();
        QVERIFY(m->hasError());
        QVERIFY(m->items().isEmpty());
        QVERIFY(!m->loading());
        // A failed listing counts as zero entries, and zero takes the singular in French.
        QCOMPARE(m->countText(), QStringLiteral("0 élément"));
        // The folder that failed did enter the history, so going back from it returns to the tree,
        // and a good listing clears the error.
        m->goBack();
        settle();
        QVERIFY(!m->hasError());
        QCOMPARE(m->itemCount(), 6);
    }

    void renameRefusalsOnlyEndEditing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("same") << "mes documents.txt";
        // Taken as a path, this name would move the file into A, which is why the content of A is
        // compared as well.
        QTest::newRow("into a subfolder") << "A/x.txt";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }
    void renameRefusalsOnlyEndEditing()
    {
        QFETCH(QString, typed);
        auto m = model(tree);
        const QStringList before = onDisk(tree), beforeA = onDisk(tree + "/A");
        const FileItem item = itemNamed(*m, "mes documents.txt");
        // Puts the entry in editing first, so that the empty value checked below proves the
        // refusal ended it.
        m->setRenaming(item.path);
        m->rename(item, typed);
        settle();
        QCOMPARE(m->renaming(), QString());
        QCOMPARE(onDisk(tree), before);
        QCOMPARE(onDisk(tree + "/A"), beforeA);
        QVERIFY(log->notices.isEmpty());
    }

    void renameTrimsAndSelectsTheNewName()
    {
        auto m = model(tree);
        m->rename(itemNamed(*m, "mes documents.txt"), "  plan été.txt \n");
        // The selection moves to the new path at once, but selectedItem() finds the entry only
        // after the folder has been listed again.
        QCOMPARE(m->selection(), tree + "/plan été.txt");
        settle();
        QCOMPARE(m->selectedItem().name, QStringLiteral("plan été.txt"));
        QVERIFY(!QFile::exists(tree + "/mes documents.txt"));
    }

    void renameNeverReplacesAnExistingEntry()
    {
        touch(tree + "/b.txt", "keep me");
        auto m = model(tree);
        m->setSelection(tree + "/b.txt");
        m->rename(itemNamed(*m, "mes documents.txt"), "b.txt");
        settle();
        // Unlike the silent refusals above, a name already taken is reported, and both files and
        // the selection stay as they were.
        QCOMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Renommage impossible"));
        QCOMPARE(log->notices[0].symbol, QStringLiteral("exclamationmark.triangle.fill"));
        QFile b(tree + "/b.txt");
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("keep me"));
        QVERIFY(QFile::exists(tree + "/mes documents.txt"));
        QCOMPARE(m->selection(), tree + "/b.txt");

        // A folder of that name is not replaced either.
        m->rename(itemNamed(*m, "mes documents.txt"), "A");
        // Moving a file onto a folder's name could also put it inside that folder; A must still
        // hold its one file.
        QCOMPARE(onDisk(tree + "/A"), QStringList({ "inside.txt" }));
    }

    void newFolderTakesTheFirstFreeNameAndStartsRenaming_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("created");
        // The first name carries no number and the count goes on from 2, so with both taken the
        // next is 3. The row below shows that a gap is filled before a higher number is tried.
        QTest::newRow("1 and 2 taken") << QStringList({ "Nouveau dossier", "Nouveau dossier 2" })
                                       << "Nouveau dossier 3";
        QTest::newRow("gap at 2") << QStringList({ "Nouveau dossier", "Nouveau dossier 3" }) << "Nouveau dossier 2";
        QTest::newRow("none") << QStringList() << "Nouveau dossier";
    }
    void newFolderTakesTheFirstFreeNameAndStartsRenaming()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, created);
        for (const QString &name : existing)
            QDir(tree).mkdir(name);
        auto m = model(tree);
        m->newFolder();
        // The folder is made before newFolder() returns, and the selection and editing state
        // already point to it; the listed entry follows after settle().
        QVERIFY(QFileInfo(tree + "/" + created).isDir());
        QCOMPARE(m->selection(), tree + "/" + created);
        QCOMPARE(m->renaming(), tree + "/" + created);
        settle();
        QVERIFY(m->selectedItem().isFolder());
        QVERIFY(log->notices.isEmpty());
    }

    void newFolderCountsADanglingLinkAsTaken()
    {
        // A check that follows links would call this name free, as the target does not exist. The
        // link itself still occupies the name, so the new folder must take number 2.
        QFile::link(tree + "/gone", tree + "/Nouveau dossier");
        auto m = model(tree);
        m->newFolder();
        QVERIFY(QFileInfo(tree + "/Nouveau dossier 2").isDir());
        QVERIFY(QFileInfo(tree + "/Nouveau dossier").isSymLink());
        settle();
    }

    void newFolderFailurePostsError()
    {
        // The model accepts a folder that does not exist and keeps it as current, so creating
        // something in it fails for want of a parent.
        auto m = model(tree + "/missing");
        m->setSelection("x");
        m->newFolder();
        QCOMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Erreur"));
        QVERIFY(!log->notices[0].message.isEmpty());
        // A failure leaves the selection alone and starts no editing, as there is no new entry to
        // name.
        QCOMPARE(m->selection(), QStringLiteral("x"));
        QCOMPARE(m->renaming(), QString());
    }

    void trashMovesToTheTrashAndPostsTheName_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected entry") << true;
        QTest::newRow("other entry") << false;
    }
    void trashMovesToTheTrashAndPostsTheName()
    {
        QFETCH(bool, selected);
        auto m = model(tree);
        const QString kept = selected ? tree + "/mes documents.txt" : tree + "/A";
        m->setSelection(kept);
        m->trash(itemNamed(*m, "mes documents.txt"));
        // The move runs off this thread, so the notice is waited for instead of being checked at
        // once.
        QTRY_COMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Placé dans la corbeille"));
        QCOMPARE(log->notices[0].message, QStringLiteral("mes documents.txt"));
        QCOMPARE(log->notices[0].symbol, QStringLiteral("trash.fill"));
        // Trashing clears the selection if it was the trashed entry; a selection elsewhere is
        // kept.
        QCOMPARE(m->selection(), selected ? QString() : kept);
        QVERIFY(!QFile::exists(tree + "/mes documents.txt"));
        QFile inTrash(home->dataHome() + "/Trash/files/mes documents.txt");
        QVERIFY(inTrash.open(QIODevice::ReadOnly));
        QCOMPARE(inTrash.readAll(), QByteArray("hello"));
        settle();
        QVERIFY(!names(m->items()).contains("mes documents.txt"));
    }

    void trashingALinkMovesTheLinkNotItsTarget()
    {
        QFile::link(tree + "/mes documents.txt", tree + "/lien");
        auto m = model(tree);
        m->trash(itemNamed(*m, "lien"));
        QTRY_COMPARE(log->notices.size(), 1);
        QVERIFY(!QFileInfo(tree + "/lien").isSymLink());
        // Five bytes, the length of "hello": the target is still in place and whole, while the
        // link lies in the trash.
        QCOMPARE(QFile(tree + "/mes documents.txt").size(), 5);
        QVERIFY(QFileInfo(home->dataHome() + "/Trash/files/lien").isSymLink());
        settle();
    }

    void refusedTrashPostsErrorAndDoesNotListAgain()
    {
        auto m = model(tree);
        const FileItem item = itemNamed(*m, "mes documents.txt");
        // The item is a copy taken earlier, so it still names a path that is now gone and the
        // trash has to refuse it.
        QFile::remove(item.path); // gone meanwhile, outside the program
        QSignalSpy loading(m.get(), &FilesModel::loadingChanged);
        m->trash(item);
        QTRY_COMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Erreur"));
        QVERIFY(!log->notices[0].message.isEmpty());
        settle();
        // Nothing in the folder changed through the model, so a refusal must not start a new
        // listing.
        QCOMPARE(loading.count(), 0);
    }

    void doNotDisturbDropsNoticesNotOperations()
    {
        log->hub()->setDoNotDisturb(true);
        auto m = model(tree);
        m->trash(itemNamed(*m, "mes documents.txt"));
        // There is no notice to wait for here, so settle() is what makes sure the move has ended.
        settle();
        QVERIFY(!QFile::exists(tree + "/mes documents.txt"));
        QVERIFY(log->notices.isEmpty());
    }

    void renameActsOnTheEntrysOwnBytes_data() { addTwinRows(); }
    void renameActsOnTheEntrysOwnBytes()
    {
        QFETCH(bool, twin);
        makeHostileFiles(twin);
        auto m = model(tree);
        // Looked up by year, because both twins have the same displayed name and itemNamed() could
        // return either.
        const FileItem bad = itemOfYear(*m, kBadYear);
        QVERIFY(bad.isValid());
        QCOMPARE(bad.name, QStringLiteral("bad\uFFFD.txt")); // shown with the replacement character
        m->rename(bad, "renamé.txt");
        QVERIFY(log->notices.isEmpty());
        QVERIFY(!RawFiles::exists(badFile()));
        // The new name is written as UTF-8, where é is the two bytes c3 a9. The content proves
        // that the right file was renamed.
        QCOMPARE(RawFiles::read(rawTree() + "/renam\xc3\xa9.txt"), std::optional<QByteArray>("bad!"));
        checkTwinUntouched(twin);
        settle();
        QCOMPARE(m->selectedItem().name, QStringLiteral("renamé.txt"));
    }

    void trashingTheSelectionActsOnItsOwnBytes_data() { addTwinRows(); }
    void trashingTheSelectionActsOnItsOwnBytes()
    {
        QFETCH(bool, twin);
        makeHostileFiles(twin);
        auto m = model(tree);
        m->setSelection(itemOfYear(*m, kBadYear).path);
        // The path given to the selection has to keep the twins distinct; if it were the displayed
        // text, the entry found could be the one of 2002.
        QCOMPARE(m->selectedItem().modified.date().year(), kBadYear);
        m->trash(m->selectedItem());
        QTRY_COMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Placé dans la corbeille"));
        QVERIFY(!RawFiles::exists(badFile()));
        checkTwinUntouched(twin);
        // The name keeps its odd byte inside the trash too, so a restored file would get its own
        // name back.
        const QByteArray trashed = QFile::encodeName(home->dataHome()) + "/Trash/files/bad" + kBadByte + ".txt";
        QCOMPARE(RawFiles::read(trashed), std::optional<QByteArray>("bad!"));
        settle();
        // The trashed file is gone from the six usual entries plus the twin, if there is one.
        QCOMPARE(m->itemCount(), 6 + (twin ? 1 : 0));
    }

    void previewReadsTheEntrysOwnBytes_data() { addTwinRows(); }
    void previewReadsTheEntrysOwnBytes()
    {
        QFETCH(bool, twin);
        makeHostileFiles(twin);
        auto m = model(tree);
        m->preview()->load(itemOfYear(*m, kBadYear));
        settle();
        QCOMPARE(m->preview()->kind(), QStringLiteral("text"));
        QCOMPARE(m->preview()->text(), QStringLiteral("bad!"));
    }

    void enteringAFolderListsThatFolder_data() { addTwinRows(); }
    void enteringAFolderListsThatFolder()
    {
        QFETCH(bool, twin);
        makeHostileFolders(twin);
        auto m = model(tree);
        m->open(itemOfYear(*m, kBadYear));
        settle();
        QVERIFY(!m->hasError());
        // The folder wanted holds a.txt and its twin holds b.txt, so the listing tells which one
        // was entered.
        QCOMPARE(names(m->items()), QStringList({ "a.txt" }));
        QCOMPARE(m->pathText(), QStringLiteral("~/tree/dir\uFFFD"));
        // What is made there lands in that folder too.
        m->newFolder();
        QCOMPARE(RawFiles::entries(badFolder()), QList<QByteArray>({ "Nouveau dossier", "a.txt" }));
        if (twin)
            QCOMPARE(RawFiles::entries(twinFolder()), QList<QByteArray>({ "b.txt" }));
        settle();
    }

    void openHandsTheEntrysOwnBytesToTheHost_data() { addTwinRows(); }
    void openHandsTheEntrysOwnBytesToTheHost()
    {
        QFETCH(bool, twin);
        makeHostileFiles(twin);
        auto m = model(tree);
        m->open(itemOfYear(*m, kBadYear));
        QCOMPARE(opened.size(), 1);
        // The byte ff must reach the host as %FF. Had the name been decoded on the way, the URL
        // would carry %EF%BF%BD, which is the twin's.
        QCOMPARE(opened[0].toString(QUrl::FullyEncoded).toLatin1(), "file://" + badFile().toPercentEncoding("/"));
        opened.clear();
    }

    void copyPathCopiesThePathAsShown_data() { addTwinRows(); }
    void copyPathCopiesThePathAsShown()
    {
        QFETCH(bool, twin);
        makeHostileFiles(twin);
        auto m = model(tree);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        m->copyPath(itemOfYear(*m, kBadYear));
        // The clipboard holds text only: the byte that is not UTF-8 reads U+FFFD, as it is shown.
        QCOMPARE(QGuiApplication::clipboard()->text(), tree + "/bad\uFFFD.txt");
        if (twin) {
            // Both twins copy the same text, so the clipboard is emptied first; otherwise the
            // first copy would satisfy the second check.
            QGuiApplication::clipboard()->clear();
            m->copyPath(itemOfYear(*m, kTwinYear));
            QCOMPARE(QGuiApplication::clipboard()->text(), tree + "/bad\uFFFD.txt");
        }
    }

    void revealInsideAFolderNotUtf8OpensThatFolder_data() { addTwinRows(); }
    void revealInsideAFolderNotUtf8OpensThatFolder()
    {
        QFETCH(bool, twin);
        makeHostileFolders(twin);
        auto m = model(tree);
        m->open(itemOfYear(*m, kBadYear));
        settle();
        m->reveal(itemNamed(*m, "a.txt"));
        // No file manager answers on the test's bus, so the opener falls back to the containing
        // folder. The long limit leaves time for the attempt over D-Bus.
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 8000);
        QCOMPARE(opened[0].toString(QUrl::FullyEncoded).toLatin1(), "file://" + badFolder().toPercentEncoding("/"));
        opened.clear();
    }

    void aFolderUrlNotUtf8LeadsToThatFolder_data() { addTwinRows(); }
    void aFolderUrlNotUtf8LeadsToThatFolder()
    {
        QFETCH(bool, twin);
        makeHostileFolders(twin);
        auto m = model(tree);
        const QUrl url = QUrl::fromEncoded("file://" + badFolder().toPercentEncoding("/"));
        m->goUrl(url);
        settle();
        QCOMPARE(names(m->items()), QStringList({ "a.txt" }));
        // The URL must come back unchanged, %FF included, so that it can be stored or passed on
        // and still lead to the same folder.
        QCOMPARE(m->currentUrl(), url);
    }

    void trashReturnsBeforeTheMoveAndReportsAfter()
    {
        // The trash's only thread is held: when trash() returns, the move cannot have happened.
        HeldPool held;
        // Declared before the model, so it is destroyed after it: the model uses the trash through
        // a pointer. The pool comes first for the same reason.
        GioFileTrash trash(GioFileTrash::on(held.pool()));
        auto m = model(tree);
        m->setTrash(&trash);
        m->trash(itemNamed(*m, "mes documents.txt"));
        QVERIFY(QFile::exists(tree + "/mes documents.txt"));
        QVERIFY(log->notices.isEmpty());
        held.release();
        QTRY_COMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Placé dans la corbeille"));
        QVERIFY(!QFile::exists(tree + "/mes documents.txt"));
        settle();
        QVERIFY(!names(m->items()).contains("mes documents.txt"));
    }

    void aWindowClosedDuringATrashGetsNoReport()
    {
        HeldPool held;
        GioFileTrash trash(GioFileTrash::on(held.pool()));
        auto m = model(tree);
        m->setTrash(&trash);
        m->trash(itemNamed(*m, "mes documents.txt"));
        // The model goes away while its move is still waiting in the held pool. The work then runs
        // to its end, and its result must find no receiver.
        m.reset();
        held.drain();
        settle();
        QVERIFY(log->notices.isEmpty());
        QVERIFY(!QFile::exists(tree + "/mes documents.txt")); // the move itself went through
    }

    void trashTakesNamesQtsOwnTrashCouldNot_data()
    {
        QTest::addColumn<QByteArray>("name");
        // Long enough to matter: 246 and 4 make 250 bytes, and the 10 of ".trashinfo" would make
        // 260, above the usual limit of 255 for one name.
        QTest::newRow("250 bytes") << QByteArray(246, 'z') + ".txt";
        QTest::newRow("a newline") << QByteArray("two\nlines.txt");
    }
    void trashTakesNamesQtsOwnTrashCouldNot()
    {
        QFETCH(QByteArray, name);
        RawFiles::write(rawTree() + '/' + name, "x");
        auto m = model(tree);
        // A line break in a name is shown as U+FFFD, in the listing and in the notice alike.
        const QString shown = QString::fromUtf8(name).replace(u'\n', QChar::ReplacementCharacter);
        // The entry is found by its displayed name, but the move has to use the real one, line
        // break included, as the check on the raw path shows.
        m->trash(itemNamed(*m, shown));
        QTRY_COMPARE(log->notices.size(), 1);
        QCOMPARE(log->notices[0].title, QStringLiteral("Placé dans la corbeille"));
        QCOMPARE(log->notices[0].message, shown);
        QVERIFY(!RawFiles::exists(rawTree() + '/' + name));
        settle();
        QCOMPARE(m->itemCount(), 6);
    }

    void copyPathPutsThePlainPathOnTheClipboard()
    {
        auto m = model(tree);
        QGuiApplication::clipboard()->setText("before");
        m->copyPath(itemNamed(*m, "A"));
        QCOMPARE(QGuiApplication::clipboard()->text(), tree + "/A");
    }

    void revealWithoutAFileManagerOpensTheFolder()
    {
        auto m = model(tree);
        m->reveal(itemNamed(*m, "mes documents.txt"));
        // What is opened is the folder that holds the file, not the file itself, which the host
        // would start in some program.
        QTRY_COMPARE_WITH_TIMEOUT(opened, QList<QUrl>({ QUrl::fromLocalFile(tree) }), 8000);
        opened.clear();
    }

    void createdFromQmlStartsInTheGivenFolder()
    {
        QmlHarness::Engine engine;
        QString error;
        // The start folder is given as a file URL here, unlike the plain path that init() takes.
        // Creating the object is enough to start the listing.
        std::unique_ptr<QObject> object(QmlHarness::create(engine,
            "import Kelo.Apps.Files\nFilesModel { start: \"" + QUrl::fromLocalFile(tree).toString().toUtf8() + "\" }",
            QUrl(), {}, &error));
        QVERIFY2(object, qPrintable(error));
        // A borrowed pointer; the object stays owned by the unique_ptr, which is destroyed before
        // the engine.
        auto *m = qobject_cast<FilesModel *>(object.get());
        QVERIFY(m);
        QCOMPARE(m->current(), tree);
        QVERIFY(m->loading());
        settle();
        QCOMPARE(m->shown()->rowCount(), 6);
        const QModelIndex first = m->shown()->index(0, 0);
        QCOMPARE(first.data(FileListModel::NameRole).toString(), QStringLiteral("A"));
        QCOMPARE(first.data(FileListModel::IconKindRole).toString(), QStringLiteral("folder"));
        // A folder has no size to show, so its text is a dash.
        QCOMPARE(first.data(FileListModel::SizeTextRole).toString(), QStringLiteral("—"));
    }

    void previewReadsTextAndDropsALateRead()
    {
        // Opening a named pipe for reading blocks until a writer comes, and none does here.
        // Despite its .txt ending, the preview must go by the kind of entry.
        QVERIFY(::mkfifo(QFile::encodeName(tree + "/pipe.txt").constData(), 0600) == 0);
        auto m = model(tree);
        m->setShowHidden(false);
        settle();
        m->preview()->load(itemNamed(*m, "mes documents.txt"));
        // Asked for while the text may still be on its way. The preview must end on the folder's
        // icon with no text, whenever that first read finishes.
        m->preview()->load(itemNamed(*m, "A"));
        settle();
        QCOMPARE(m->preview()->kind(), QStringLiteral("icon"));
        QCOMPARE(m->preview()->text(), QString());
        m->preview()->load(itemNamed(*m, "mes documents.txt"));
        settle();
        QCOMPARE(m->preview()->kind(), QStringLiteral("text"));
        QCOMPARE(m->preview()->text(), QStringLiteral("hello"));
        m->preview()->load(itemNamed(*m, "pipe.txt")); // never opened for reading as a file
        settle();
        QCOMPARE(m->preview()->kind(), QStringLiteral("icon"));
    }
};

// Supplies main() with an application object, which the clipboard and the event loop need. The
// class is declared in this source file, so its moc code is included right below.
QTEST_MAIN(TestFilesModel)
#include "tst_FilesModel.moc"
