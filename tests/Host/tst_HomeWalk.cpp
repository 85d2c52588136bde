/*
 * Builds small trees of real files below a test home, lets a HomeWalk read them into a
 * HomeNameStore, and compares the paths kept with lists written by hand. The walk does nothing by
 * itself here: a test makes the tree, calls makeWalk() and begin(), then drives step() through
 * walkAll() before kept() reads the result. The store and the walk are shared by the helpers and
 * belong together, since kept() finds ids in the one and asks the other for their paths.
 */
#include "HomeNameStore.h"
#include "HomeTrees.h"
#include "HomeWalk.h"
#include "MessageLog.h"
#include "TestHome.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

using Action = std::function<void(const QByteArray &root)>;

} // namespace

// QTest keeps the values of a column by their meta type, so a row can carry the function that
// makes its tree. The macro specialises a Qt template and has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Action)

class TestHomeWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Bytes, as names on disk need not be valid UTF-8. It has no slash at its end: makeWalk() adds
    // one and kept() cuts one off.
    QByteArray root;
    HomeNameStore store;
    std::unique_ptr<HomeWalk> walk;
    int wakes = 0;

    void makeWalk(int chunkNames = 0)
    {
        // Emptied in place before the new walk gets it, so names from an earlier walk in the same
        // test cannot pass for found ones.
        store = HomeNameStore();
        walk = std::make_unique<HomeWalk>(store,
            HomeWalk::Options { root + "/", nullptr, chunkNames, nullptr, [this] { ++wakes; } });
    }

    // Steps until the walk runs dry; the number of chunks it took.
    int walkAll()
    {
        int chunks = 0;
        // Idle is no chunk and is not counted; Ran is counted and then ends the loop.
        for (HomeWalk::Step s = walk->step(); s != HomeWalk::Step::Idle; s = walk->step()) {
            ++chunks;
            if (s == HomeWalk::Step::Ran)
                break;
        }
        return chunks;
    }

    // Every name kept, as paths below the home, each folder with a trailing "/".
    QStringList kept() const
    {
        QStringList out;
        // The limit is the largest int, so no name is cut off.
        for (const FileNames::Ranked &r : store.query("*", std::numeric_limits<int>::max())) {
            const QByteArray path = walk->pathOf(r.id);
            // With the root "/tmp/h", 6 bytes long, "/tmp/h/docs/b.md" is cut at 7 and gives
            // "docs/b.md".
            out << QString::fromUtf8(path.mid(root.size() + 1)) + (store.isFolder(r.id) ? QStringLiteral("/") : QString());
        }
        // The query ranks by time of change, which differs from run to run; the sorted paths do
        // not.
        out.sort();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<TestHome>();
        root = QFile::encodeName(home->path());
        wakes = 0;
    }
    void cleanup()
    {
        // The walk goes before the tree it reads, and the home last. This also runs after a failed
        // check, when there may be no walk yet; reset() allows that.
        walk.reset();
        RawFiles::removeTree(root);
        home.reset();
    }

    void keepsWhatTheIndexKeeps_data()
    {
        QTest::addColumn<Action>("make");
        // Has to be in the order kept() sorts to: "docs-link" stands before "docs/", as "-" is the
        // lower character.
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("files and folders at every depth") << Action([](const QByteArray &r) {
            makeFile(r + "/a.txt");
            makeDir(r + "/docs");
            makeFile(r + "/docs/b.md");
            makeDir(r + "/docs/deep");
            makeFile(r + "/docs/deep/c");
            makeDir(r + "/empty");
        }) << QStringList { "a.txt", "docs/", "docs/b.md", "docs/deep/", "docs/deep/c", "empty/" };
        QTest::newRow("hidden names and all below them are left out") << Action([](const QByteArray &r) {
            makeDir(r + "/.thumbnails");
            makeFile(r + "/.thumbnails/thumb.png");
            makeFile(r + "/.profile");
            makeDir(r + "/src");
            makeDir(r + "/src/.git");
            makeFile(r + "/src/.git/config");
            makeFile(r + "/src/main.c");
        }) << QStringList { "src/", "src/main.c" };
        // Links are expected without a trailing "/", even those to folders. Following "loop" would
        // give names such as "loop/docs/" without end.
        QTest::newRow("links are names, loops are never followed") << Action([](const QByteArray &r) {
            makeDir(r + "/docs");
            makeFile(r + "/docs/b.md");
            makeLink(".", r + "/loop");
            makeLink("..", r + "/docs/up");
            makeLink(r + "/docs", r + "/docs-link");
            makeLink("/usr", r + "/system");
            makeLink("nowhere", r + "/dangling");
        }) << QStringList { "dangling", "docs-link", "docs/", "docs/b.md", "docs/up", "loop", "system" };
        QTest::newRow("an unreadable folder is a name, its content unseen") << Action([](const QByteArray &r) {
            makeDir(r + "/locked");
            makeFile(r + "/locked/secret.txt");
            QVERIFY(::chmod((r + "/locked").constData(), 0) == 0);
            makeDir(r + "/open");
            makeFile(r + "/open/plain.txt");
        }) << QStringList { "locked/", "open/", "open/plain.txt" };
        // The lone byte e9 is é in Latin-1 but broken UTF-8, and ff occurs in no UTF-8 text; c3 a9
        // is the valid é, so only that name stays.
        QTest::newRow("a name that is not UTF-8 and all below it are left out") << Action([](const QByteArray &r) {
            makeDir(r + "/caf\xe9");
            makeFile(r + "/caf\xe9/menu.txt");
            makeFile(r + "/bad\xff.txt");
            makeFile(r + "/caf\xc3\xa9.txt");
        }) << QStringList { QStringLiteral("caf\u00e9.txt") };
    }
    void keepsWhatTheIndexKeeps()
    {
        QFETCH(Action, make);
        QFETCH(QStringList, expected);
        // Mode 0 does not keep out a process with root's rights, so the row with the locked folder
        // needs permissions that bind this one.
        PermissionsHold hold;
        QVERIFY(hold.holds());
        make(root);
        // A QVERIFY that fails inside the row's function returns from that function only, so the
        // failure has to be asked for here.
        if (QTest::currentTestFailed())
            return;
        // In one chunk and one name a chunk, the same names are kept.
        for (const int chunkNames : { 0, 1 }) {
            makeWalk(chunkNames);
            QVERIFY(walk->begin());
            const int chunks = walkAll();
            QCOMPARE(kept(), expected);
            // Six names at one name a chunk take seven chunks. The count is left unchecked for 0,
            // where it says nothing about the names.
            if (chunkNames == 1)
                QCOMPARE(chunks, expected.size() + 1); // the last chunk ends when nothing is left
            QCOMPARE(walk->step(), HomeWalk::Step::Idle);
        }
        ::chmod((root + "/locked").constData(), 0755);
    }

    // Reading the tree again finds what came, and drops what went with all below it.
    void readingAgainFollowsTheTree()
    {
        makeDir(root + "/stays");
        makeFile(root + "/stays/old.txt");
        makeDir(root + "/goes");
        makeDir(root + "/goes/deep");
        makeFile(root + "/goes/deep/f");
        makeWalk();
        QVERIFY(walk->begin());
        walkAll();
        // The parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(kept(), (QStringList { "goes/", "goes/deep/", "goes/deep/f", "stays/", "stays/old.txt" }));

        RawFiles::removeTree(root + "/goes");
        QVERIFY(::unlink((root + "/stays/old.txt").constData()) == 0);
        makeFile(root + "/stays/new.txt");
        makeDir(root + "/came");
        makeFile(root + "/came/g");
        // Wakes from the first walk must not count, so that the check below sees those of
        // rescanAll() alone.
        wakes = 0;
        walk->rescanAll();
        QVERIFY(wakes > 0);
        walkAll();
        QCOMPARE(kept(), (QStringList { "came/", "came/g", "stays/", "stays/new.txt" }));
    }

    void unreadableFolderIsEnteredOnceItOpens()
    {
        PermissionsHold hold;
        QVERIFY(hold.holds());
        makeDir(root + "/locked");
        makeFile(root + "/locked/secret.txt");
        QVERIFY(::chmod((root + "/locked").constData(), 0) == 0);
        makeWalk();
        QVERIFY(walk->begin());
        walkAll();
        QCOMPARE(kept(), QStringList { "locked/" });

        // Still shut: looked at again, and still a name only.
        walk->rescanUnwatched();
        walkAll();
        QCOMPARE(kept(), QStringList { "locked/" });

        // Only the mode changes and nameChanged() is not called: rescanUnwatched() alone has to
        // bring the walk back to this folder.
        QVERIFY(::chmod((root + "/locked").constData(), 0755) == 0);
        walk->rescanUnwatched();
        walkAll();
        QCOMPARE(kept(), (QStringList { "locked/", "locked/secret.txt" }));
    }

    // What a watcher tells is applied: a folder told of is read with all below it, a name gone
    // takes its folder's names along, a hidden name is never kept.
    void toldChangesAreApplied()
    {
        makeWalk();
        QVERIFY(walk->begin());
        walkAll();
        QCOMPARE(kept(), QStringList {});

        makeDir(root + "/new");
        makeFile(root + "/new/child.txt");
        makeFile(root + "/.secret");
        makeFile(root + "/note.md");
        // The child is never told of, so it can only be found by reading the new folder. False as
        // the last argument tells of a name that may be there, true of one that is gone.
        walk->nameChanged(HomeWalk::kRoot, "new", false);
        walk->nameChanged(HomeWalk::kRoot, ".secret", false);
        walk->nameChanged(HomeWalk::kRoot, "note.md", false);
        walkAll();
        QCOMPARE(kept(), (QStringList { "new/", "new/child.txt", "note.md" }));

        // A name told twice is kept once; one told but no longer there is gone.
        walk->nameChanged(HomeWalk::kRoot, "note.md", false);
        QVERIFY(::unlink((root + "/note.md").constData()) == 0);
        // Told as there, but already unlinked: the disk decides, and the name is dropped.
        walk->nameChanged(HomeWalk::kRoot, "note.md", false);
        // The folder is still on disk, yet being told it is gone is enough to drop it and its
        // child.
        walk->nameChanged(HomeWalk::kRoot, "new", true);
        // No walkAll() comes before this, so names that went must be dropped within nameChanged(),
        // not in a later step.
        QCOMPARE(kept(), QStringList {});
    }

    void rootThatIsNoFolderIsRefused()
    {
        makeFile(root + "/file");
        // Has to exist before begin(), whose warning it is to catch.
        MessageLog log;
        store = HomeNameStore();
        // Built by hand, as makeWalk() would pass the home itself as the root.
        walk = std::make_unique<HomeWalk>(store, HomeWalk::Options { root + "/file", nullptr, 0, nullptr, {} });
        QVERIFY(!walk->begin());
        QCOMPARE(log.find(QtWarningMsg, QStringLiteral("cannot be read"), QStringLiteral("kelo.host.files")).size(), 1);
        // After a refused begin() there is nothing to read, and a caller that steps anyway is told
        // so at once.
        QCOMPARE(walk->step(), HomeWalk::Step::Idle);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHomeWalk)
#include "tst_HomeWalk.moc"
