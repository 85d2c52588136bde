/*
 * Runs HomeWatcher against real folders on disk and checks what its signals report. Before each
 * test a tree is built with a watched folder holding old.txt and a sibling holding away.txt. A
 * test opens the watcher, registers a folder under a numeric id, changes the disk, and then lets
 * the event loop run until the expected signals have come. The main test is a table whose rows
 * carry the change itself as a function, next to the names it must yield; the others cover ended,
 * doubled, refused and impossible watches.
 */
#include "HomeTrees.h"
#include "HomeWatcher.h"
#include "MessageLog.h"
#include "TestHome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

using Action = std::function<void(const QByteArray &folder)>;
using Told = QList<QPair<QByteArray, bool>>; // a name and whether it went

// The id given to watch() and expected back as the first argument of the signals. Tests that need
// more ids use kFolder + 1 and kFolder + 2, so news credited to the wrong owner shows.
constexpr quint32 kFolder = 7;

} // namespace

// Lets both types travel through QVariant, as the columns of the test table do. The macro has to
// stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Told)

class TestHomeWatcher : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    QByteArray folder; // the watched folder
    QByteArray outside; // beside it, not watched

    // What the watcher tells of the folder watched, in order, each name and change once.
    static Told toldOf(const QSignalSpy &spy)
    {
        Told out;
        for (const QList<QVariant> &args : spy) {
            // An id other than kFolder gives a list that no row expects, so the comparison fails
            // and prints the cause instead of skipping the stray signal.
            if (args.at(0).value<quint32>() != kFolder)
                return { { "(another folder)", false } };
            const QPair<QByteArray, bool> told { args.at(1).toByteArray(), args.at(2).toBool() };
            // One change may be told several times, as making a file can raise both a create and a
            // write event. Repeats are dropped and first appearances keep their order: (a, true),
            // (a, true), (b, false) becomes two entries.
            if (!out.contains(told))
                out.append(told);
        }
        return out;
    }

private Q_SLOTS:
    // Called before every test and every row, so a row that renames or removes old.txt leaves
    // nothing behind for the next. The tree is complete before a test opens its watcher.
    void init()
    {
        home = std::make_unique<TestHome>();
        folder = QFile::encodeName(home->path()) + "/watched";
        outside = QFile::encodeName(home->path()) + "/outside";
        makeDir(folder);
        makeDir(outside);
        makeFile(folder + "/old.txt");
        makeFile(outside + "/away.txt");
    }
    void cleanup()
    {
        // The path is read from home, so the tree has to go before home is reset.
        RawFiles::removeTree(QFile::encodeName(home->path()));
        home.reset();
    }

    void tellsEachChangeOfAName_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<Told>("expected");
        // The lambda is wrapped in Action because a row's value must have exactly the type its
        // column was declared with.
        QTest::newRow("a file made") << Action([](const QByteArray &f) { makeFile(f + "/new.txt"); })
                                     << Told { { "new.txt", false } };
        QTest::newRow("a folder made") << Action([](const QByteArray &f) { makeDir(f + "/sub"); })
                                       << Told { { "sub", false } };
        // A rename inside the folder is two pieces of news, and the lists are compared in order:
        // the old name goes first, then the new one comes.
        QTest::newRow("a file renamed") << Action([](const QByteArray &f) {
            QVERIFY(std::rename((f + "/old.txt").constData(), (f + "/new.txt").constData()) == 0);
        }) << Told { { "old.txt", true }, { "new.txt", false } };
        QTest::newRow("a file removed") << Action([](const QByteArray &f) {
            QVERIFY(::unlink((f + "/old.txt").constData()) == 0);
        }) << Told { { "old.txt", true } };
        // Seen from the watched folder, leaving it is the same as being removed; the destination
        // is not watched.
        QTest::newRow("a file moved out") << Action([](const QByteArray &f) {
            QVERIFY(std::rename((f + "/old.txt").constData(), (f + "/../outside/old.txt").constData()) == 0);
        }) << Told { { "old.txt", true } };
        QTest::newRow("a file moved in") << Action([](const QByteArray &f) {
            QVERIFY(std::rename((f + "/../outside/away.txt").constData(), (f + "/came.txt").constData()) == 0);
        }) << Told { { "came.txt", false } };
        QTest::newRow("a file written again") << Action([](const QByteArray &f) {
            // The buffered text reaches the disk when file is destroyed at the end of the lambda.
            // The name already existed, and is still told as present.
            QFile file(QFile::decodeName(f + "/old.txt"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
            file.write("more");
        }) << Told { { "old.txt", false } };
        QTest::newRow("a file's permissions changed") << Action([](const QByteArray &f) {
            QVERIFY(::chmod((f + "/old.txt").constData(), 0600) == 0);
        }) << Told { { "old.txt", false } };
        // Which names count is the owner's rule: the watcher tells them all.
        QTest::newRow("a hidden file made") << Action([](const QByteArray &f) { makeFile(f + "/.hidden"); })
                                            << Told { { ".hidden", false } };
    }
    void tellsEachChangeOfAName()
    {
        QFETCH(Action, change);
        QFETCH(Told, expected);
        HomeWatcher watcher({});
        QSignalSpy told(&watcher, &HomeWatcher::nameChanged);
        QSignalSpy read(&watcher, &HomeWatcher::eventsRead);
        QVERIFY(watcher.open());
        QVERIFY(watcher.watch(kFolder, folder) >= 0);
        QCOMPARE(watcher.watchCount(), 1);
        // The change comes only after the watch is in place; what happened earlier would not be
        // told.
        change(folder);
        // Runs the event loop and rebuilds the list until it equals the expected one or the time
        // is up.
        QTRY_COMPARE(toldOf(told), expected);
        QVERIFY(read.count() > 0);
    }

    void unwatchedFolderTellsNothing()
    {
        HomeWatcher watcher({});
        QSignalSpy told(&watcher, &HomeWatcher::nameChanged);
        QVERIFY(watcher.open());
        const int wd = watcher.watch(kFolder, folder);
        QVERIFY(wd >= 0);
        // A second watch stays active as a marker: its event proves that the watcher was still
        // reading after unwatch().
        QVERIFY(watcher.watch(kFolder + 1, outside) >= 0);
        watcher.unwatch(wd);
        QCOMPARE(watcher.watchCount(), 1);
        makeFile(folder + "/unseen.txt");
        makeFile(outside + "/seen.txt");
        // Events come in order: once the other folder's is told, the unwatched one's would have been.
        QTRY_VERIFY(!told.isEmpty());
        for (const QList<QVariant> &args : told)
            QCOMPARE(args.at(0).value<quint32>(), kFolder + 1);
    }

    void watchEndsWithItsFolder()
    {
        HomeWatcher watcher({});
        QSignalSpy ended(&watcher, &HomeWatcher::watchEnded);
        QVERIFY(watcher.open());
        QVERIFY(watcher.watch(kFolder, outside) >= 0);
        RawFiles::removeTree(outside);
        // removeTree takes the folder itself away too, so the watch ends without unwatch(): it is
        // told once, under the id it was given, and the count falls from 1 to 0.
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).value<quint32>(), kFolder);
        QCOMPARE(watcher.watchCount(), 0);
    }

    // The same folder reached under two ids (as through a bind mount) keeps its first owner.
    void aFolderWatchedTwiceKeepsItsFirstOwner()
    {
        HomeWatcher watcher({});
        QSignalSpy told(&watcher, &HomeWatcher::nameChanged);
        QVERIFY(watcher.open());
        QVERIFY(watcher.watch(kFolder, folder) >= 0);
        // The added "/." makes the path text differ while the folder stays the same, so comparing
        // paths as text would not find the double.
        QCOMPARE(watcher.watch(kFolder + 1, folder + "/."), -1);
        QCOMPARE(watcher.watchCount(), 1);
        makeFile(folder + "/new.txt");
        QTRY_COMPARE(toldOf(told), (Told { { "new.txt", false } }));
    }

    void refusedWatchesWarnOnce()
    {
        MessageLog log;
        // With a limit of 1 the first watch fills the room and the next is refused. The 30 * 1000
        // milliseconds come back in the warning as "every 30 s".
        HomeWatcher watcher({ 1, 30 * 1000, {} });
        QVERIFY(watcher.open());
        const int wd = watcher.watch(kFolder, folder);
        QVERIFY(wd >= 0);
        QCOMPARE(watcher.watch(kFolder + 1, outside), HomeWatcher::kRefused);
        // A second refusal right after the first must add no second warning.
        QCOMPARE(watcher.watch(kFolder + 2, outside), HomeWatcher::kRefused);
        const QStringList warnings
            = log.find(QtWarningMsg, QStringLiteral("fs.inotify.max_user_watches"), QStringLiteral("kelo.host.files"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.at(0).contains(QStringLiteral("every 30 s")), qPrintable(warnings.at(0)));
        QVERIFY2(!warnings.at(0).contains(QFile::decodeName(outside)), "a warning never names a path");
        // A watch given back makes room for another.
        watcher.unwatch(wd);
        // The limit counts live watches, not calls: 1 in use, 0 after unwatch(), then 1 again for
        // the folder refused before.
        QVERIFY(watcher.watch(kFolder + 1, outside) >= 0);
    }

    void aFolderThatCannotBeWatchedIsNoWatch()
    {
        HomeWatcher watcher({});
        QCOMPARE(watcher.watch(kFolder, folder), -1); // not open yet
        QVERIFY(watcher.open());
        QCOMPARE(watcher.watch(kFolder, folder + "/missing"), -1);
        QCOMPARE(watcher.watch(kFolder, folder + "/old.txt"), -1); // not a folder
        QCOMPARE(watcher.watchCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHomeWatcher)
#include "tst_HomeWatcher.moc"
