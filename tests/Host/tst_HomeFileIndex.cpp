#include "FileNames.h"
#include "HomeFileIndex.h"
#include "HomeTrees.h"
#include "MessageLog.h"
#include "RawFiles.h"
#include "TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Action = std::function<void(const QByteArray &root)>;

// Stops the worker once where a seam runs it, until the test lets it go on. Shared with the seam,
// which may outlive the test function on the worker thread.
struct Hold
{
    std::atomic<bool> armed { false };
    QSemaphore reached;
    QSemaphore go;
    void pass()
    {
        if (armed.exchange(false)) {
            reached.release();
            go.acquire();
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Action)

class TestHomeFileIndex : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    QByteArray root;
    std::unique_ptr<InotifyHomeFileIndex> index;
    std::function<void()> tick; // the rescan clock, handed over by the index

    void makeIndex(int watchLimit = -1, const std::function<void(InotifyHomeFileIndex::Options &)> &seams = {})
    {
        InotifyHomeFileIndex::Options options;
        options.root = home->path();
        options.watchLimit = watchLimit;
        // The index's worker yields to everything else on the machine; on a busy machine that would
        // leave these checks waiting for what CPU other work leaves over.
        options.niceness = 0;
        if (seams)
            seams(options);
        options.ticker = [this](int ms, QObject *, std::function<void()> fn) {
            QCOMPARE(ms, InotifyHomeFileIndex::kRescanIntervalMs);
            tick = std::move(fn);
        };
        index = std::make_unique<InotifyHomeFileIndex>(std::move(options));
    }

    // Starts the index and waits for its first walk to end.
    void build()
    {
        QSignalSpy walked(index.get(), &InotifyHomeFileIndex::walked);
        index->start();
        QTRY_VERIFY(walked.count() > 0);
    }

    // The answer to a query, as paths relative to the home, each folder with a trailing "/".
    QStringList ask(const QString &text, int limit = 40)
    {
        std::optional<QList<HomeFileIndex::Match>> got;
        index->query(text, limit, this, [&](const QList<HomeFileIndex::Match> &m) { got = m; });
        if (!QTest::qWaitFor([&] { return got.has_value(); }))
            return { QStringLiteral("(no answer)") };
        QStringList out;
        const QString prefix = home->path() + QLatin1Char('/');
        for (const HomeFileIndex::Match &m : *got)
            out << m.path.mid(prefix.size()) + (m.isFolder ? QStringLiteral("/") : QString());
        return out;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<TestHome>();
        root = QFile::encodeName(home->path());
    }
    void cleanup()
    {
        index.reset();
        tick = nullptr;
        // Folders left unreadable, and names Qt cannot hold, are taken away by hand.
        RawFiles::removeTree(root);
        ::unlink((root + "-moved-out.txt").constData());
        home.reset();
    }

    void walkKeepsWhatAUserWouldSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found"); // in any order
        QTest::newRow("folded: resume") << QStringLiteral("resume")
                                        << QStringList { QStringLiteral("Documents/Old RESUME.txt"),
                                               QStringLiteral("Documents/Résumé.pdf") };
        QTest::newRow("folded: NFD query")
            << QStringLiteral("Re\u0301sume\u0301")
            << QStringList { QStringLiteral("Documents/Old RESUME.txt"), QStringLiteral("Documents/Résumé.pdf") };
        QTest::newRow("NFD name") << QStringLiteral("café")
                                  << QStringList { QStringLiteral("Documents/Cafe\u0301 menu.txt") };
        // Nothing below a dot entry, nor the dot entry itself.
        QTest::newRow("dot folders and files left out")
            << QStringLiteral("needle")
            << QStringList { QStringLiteral("Projects/deep/er/needle-deep.txt"), QStringLiteral("needle-link") };
        // The link to the home is a name, not a way back in: every name is found once.
        QTest::newRow("symlink loop: a name once") << QStringLiteral("loop") << QStringList { QStringLiteral("loop") };
        QTest::newRow("symlink loop: not entered")
            << QStringLiteral("deep")
            << QStringList { QStringLiteral("Projects/deep/"), QStringLiteral("Projects/deep/er/needle-deep.txt") };
        // A name Qt cannot hold is left out, with all below it; its neighbours stay.
        QTest::newRow("byte 0xFF: left out with all below")
            << QStringLiteral("under") << QStringList { QStringLiteral("Projects/under-good.txt") };
        QTest::newRow("folders are folders")
            << QStringLiteral("projects") << QStringList { QStringLiteral("Projects/") };
        QTest::newRow("user wildcards") << QStringLiteral("old*re?ume")
                                        << QStringList { QStringLiteral("Documents/Old RESUME.txt") };
        QTest::newRow("nothing") << QStringLiteral("zzz-absent") << QStringList {};
        // The arena keeps names apart with NULs: a NUL typed at the end must not match a name's end.
        QTest::newRow("a NUL matches nothing") << QStringLiteral("menu.txt") + QChar(0) << QStringList {};
    }
    void walkKeepsWhatAUserWouldSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        makeDir(root + "/Documents");
        makeFile(root + "/Documents/R\xc3\xa9sum\xc3\xa9.pdf");
        makeFile(root + "/Documents/Old RESUME.txt");
        makeFile(root + "/Documents/Cafe\xcc\x81 menu.txt");
        makeDir(root + "/Projects");
        makeDir(root + "/Projects/deep");
        makeDir(root + "/Projects/deep/er");
        makeFile(root + "/Projects/deep/er/needle-deep.txt");
        makeDir(root + "/.hidden");
        makeFile(root + "/.hidden/needle-secret.txt");
        makeFile(root + "/.needle-dotfile");
        makeDir(root + "/Projects/.cache-needle");
        makeFile(root + "/Projects/.cache-needle/needle-cached.txt");
        makeLink(".", root + "/loop");
        makeLink("Projects", root + "/needle-link");
        makeFile(root + "/Projects/under-good.txt");
        makeFile(root + "/Projects/under-\xff.txt");
        makeDir(root + "/Projects/bad\xff");
        makeFile(root + "/Projects/bad\xff/under-bad.txt");

        makeIndex();
        build();
        QCOMPARE(sorted(ask(text)), sorted(found));
    }

    // Enough names, of every length, that the scan meets its literal at every place of a block and
    // across block edges; the answer must be exactly what the glob says of each name.
    void answersEveryNameThatMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one letter") << QStringLiteral("e");
        QTest::newRow("two letters") << QStringLiteral("re");
        QTest::newRow("a word") << QStringLiteral("report");
        QTest::newRow("digits") << QStringLiteral("17");
        QTest::newRow("accented") << QStringLiteral("été");
        QTest::newRow("a whole name") << QStringLiteral("report-1.txt");
        QTest::newRow("wildcards") << QStringLiteral("re*1?.t");
        QTest::newRow("only a wildcard") << QStringLiteral("?");
    }
    void answersEveryNameThatMatches()
    {
        QFETCH(QString, text);
        const QStringList stems { QStringLiteral("r"), QStringLiteral("Report"), QStringLiteral("été"),
            QStringLiteral("notes de réunion"), QStringLiteral("e"), QStringLiteral("zzzzzzzzzzzzzzzzzzzzzzzzzzzz"),
            // Longer than the scan's stride, the literal in it again and again: one answer each.
            QStringLiteral("report 17 ").repeated(20), QStringLiteral("été ").repeated(30) };
        QStringList names;
        for (int i = 0; i < 400; ++i)
            names << stems[i % stems.size()] + QStringLiteral("-%1").arg(i)
                    + (i % 3 ? QStringLiteral(".txt") : QString());
        for (const QString &name : names)
            makeFile(root + '/' + name.toUtf8());
        makeIndex();
        build();
        QStringList expected;
        const QString pattern = FileNames::patternFor(text);
        for (const QString &name : names) {
            if (FileNames::globMatch(pattern, FileNames::fold(name)))
                expected << name;
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(sorted(ask(text, 1000)), sorted(expected));
    }

    void answersNewestFirstUpToTheLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all") << 40
                             << QStringList { QStringLiteral("c-report.txt"), QStringLiteral("Old/a-report.txt"),
                                    QStringLiteral("b-report.txt") };
        QTest::newRow("top two") << 2
                                 << QStringList { QStringLiteral("c-report.txt"), QStringLiteral("Old/a-report.txt") };
    }
    void answersNewestFirstUpToTheLimit()
    {
        QFETCH(int, limit);
        QFETCH(QStringList, found);
        makeDir(root + "/Old");
        makeFile(root + "/Old/a-report.txt", 1700000200);
        makeFile(root + "/b-report.txt", 1700000100);
        makeFile(root + "/c-report.txt", 1700000300);
        makeIndex();
        build();
        QCOMPARE(ask(QStringLiteral("report"), limit), found);
    }

    void unreadableFolderIsANameUntilItOpens_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no rights") << 0000;
        QTest::newRow("no read right") << 0300;
    }
    void unreadableFolderIsANameUntilItOpens()
    {
        QFETCH(int, mode);
        PermissionsHold hold;
        QVERIFY2(hold.holds(), "cannot give up root's permission override");
        makeDir(root + "/Locked");
        makeFile(root + "/Locked/inside-locked.txt");
        QVERIFY(::chmod((root + "/Locked").constData(), mode_t(mode)) == 0);
        makeIndex();
        build();
        QCOMPARE(ask(QStringLiteral("locked")), QStringList { QStringLiteral("Locked/") });

        QSignalSpy changed(index.get(), &HomeFileIndex::changed);
        QVERIFY(::chmod((root + "/Locked").constData(), 0755) == 0);
        QTRY_VERIFY(changed.count() > 0);
        QTRY_COMPARE(sorted(ask(QStringLiteral("locked"))),
            sorted({ QStringLiteral("Locked/"), QStringLiteral("Locked/inside-locked.txt") }));
    }

    void changesAfterTheBuildAreFollowed_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("file created") << Action([](const QByteArray &r) { makeFile(r + "/Work/fresh-note.txt"); })
                                      << QStringLiteral("fresh")
                                      << QStringList { QStringLiteral("Work/fresh-note.txt") };
        QTest::newRow("folder created with a file") << Action([](const QByteArray &r) {
            makeDir(r + "/Work/fresh-folder");
            makeFile(r + "/Work/fresh-folder/fresh-inner.txt");
        }) << QStringLiteral("fresh")
                                                    << QStringList { QStringLiteral("Work/fresh-folder/"),
                                                           QStringLiteral("Work/fresh-folder/fresh-inner.txt") };
        QTest::newRow("file renamed") << Action([](const QByteArray &r) {
            QVERIFY(::rename((r + "/Work/old-name.txt").constData(), (r + "/Work/new-name.txt").constData()) == 0);
        }) << QStringLiteral("name") << QStringList { QStringLiteral("Work/new-name.txt") };
        QTest::newRow("file deleted") << Action([](const QByteArray &r) {
            QVERIFY(::unlink((r + "/Work/old-name.txt").constData()) == 0);
        }) << QStringLiteral("name") << QStringList {};
        QTest::newRow("folder renamed: its names follow") << Action([](const QByteArray &r) {
            QVERIFY(::rename((r + "/Work").constData(), (r + "/Job").constData()) == 0);
        }) << QStringLiteral("name") << QStringList { QStringLiteral("Job/old-name.txt") };
        QTest::newRow("renamed to a dot name: dropped") << Action([](const QByteArray &r) {
            QVERIFY(::rename((r + "/Work/old-name.txt").constData(), (r + "/Work/.old-name.txt").constData()) == 0);
        }) << QStringLiteral("name") << QStringList {};
        QTest::newRow("moved out of the home: dropped") << Action([](const QByteArray &r) {
            QVERIFY(::rename((r + "/Work/old-name.txt").constData(), (r + "-moved-out.txt").constData()) == 0);
        }) << QStringLiteral("old") << QStringList {};
        QTest::newRow("folder deleted: all below dropped") << Action([](const QByteArray &r) {
            QVERIFY(::unlink((r + "/Work/old-name.txt").constData()) == 0);
            QVERIFY(::rmdir((r + "/Work").constData()) == 0);
        }) << QStringLiteral("o") << QStringList {};
    }
    void changesAfterTheBuildAreFollowed()
    {
        QFETCH(Action, change);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        makeDir(root + "/Work");
        makeFile(root + "/Work/old-name.txt");
        makeIndex();
        build();
        QCOMPARE(ask(QStringLiteral("old-name")), QStringList { QStringLiteral("Work/old-name.txt") });

        QSignalSpy changed(index.get(), &HomeFileIndex::changed);
        change(root);
        QTRY_VERIFY(changed.count() > 0);
        QTRY_COMPARE(sorted(ask(text)), sorted(found));
    }

    void refusedWatchesWarnOnceAndAreRescanned_data()
    {
        QTest::addColumn<int>("watchLimit");
        QTest::newRow("no watch at all") << 0;
        QTest::newRow("the home only") << 1;
    }
    void refusedWatchesWarnOnceAndAreRescanned()
    {
        QFETCH(int, watchLimit);
        for (const char *folder : { "/A", "/A/B", "/C", "/D" })
            makeDir(root + folder);
        MessageLog log;
        makeIndex(watchLimit);
        QVERIFY(tick);
        build();
        const QString limitName = QStringLiteral("fs.inotify.max_user_watches");
        const QString category = QStringLiteral("kelo.host.files");
        QCOMPARE(log.find(QtWarningMsg, limitName, category).size(), 1);

        // In a folder without a watch nothing is told; the rescan finds it.
        makeFile(root + "/A/B/after-refusal.txt");
        QCOMPARE(ask(QStringLiteral("after-refusal")), QStringList {});
        QSignalSpy walked(index.get(), &InotifyHomeFileIndex::walked);
        tick();
        QTRY_VERIFY(walked.count() > 0);
        QCOMPARE(ask(QStringLiteral("after-refusal")), QStringList { QStringLiteral("A/B/after-refusal.txt") });
        // A rescan refused again does not warn again.
        QCOMPARE(log.find(QtWarningMsg, limitName, category).size(), 1);
    }

    void queueOverflowRescansTheTree()
    {
        // The kernel keeps at most this many events in one inotify queue; past it, it drops what
        // follows and queues IN_Q_OVERFLOW in its place.
        QFile limitFile(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        QVERIFY(limitFile.open(QIODevice::ReadOnly));
        const int queueLimit = limitFile.readAll().trimmed().toInt();
        QVERIFY(queueLimit > 0);
        if (queueLimit > (1 << 22))
            QSKIP("fs.inotify.max_queued_events is too high to fill from a test");
        makeDir(root + "/Flood");
        makeFile(root + "/Flood/a");
        makeFile(root + "/Flood/b");
        makeDir(root + "/Work");
        makeDir(root + "/Work/Deep");
        makeFile(root + "/Work/lost-removed.txt");
        makeFile(root + "/Work/lost-moved.txt");
        auto hold = std::make_shared<Hold>();
        auto letGo = qScopeGuard([hold] { hold->go.release(); });
        makeIndex(-1, [hold](InotifyHomeFileIndex::Options &o) { o.beforeReadingEvents = [hold] { hold->pass(); }; });
        build();
        QCOMPARE(sorted(ask(QStringLiteral("lost"))),
            sorted({ QStringLiteral("Work/lost-moved.txt"), QStringLiteral("Work/lost-removed.txt") }));

        // The worker stops before reading the first event, as a busy one would, and the queue
        // fills behind it: the flood alone reaches the limit (two names taking turns, so that the
        // kernel merges no event into the one before it), and every change after it is lost.
        hold->armed = true;
        touch(root + "/Flood/a", 1700000000);
        QVERIFY(hold->reached.tryAcquire(1, 10000));
        for (int i = 0; i < queueLimit; ++i)
            touch(root + (i % 2 ? "/Flood/a" : "/Flood/b"), 1700000000 + i);
        makeFile(root + "/Work/lost-added.txt");
        QVERIFY(::unlink((root + "/Work/lost-removed.txt").constData()) == 0);
        QVERIFY(::rename((root + "/Work/lost-moved.txt").constData(), (root + "/Work/Deep/lost-moved.txt").constData())
            == 0);
        makeDir(root + "/Work/Deep/lost-folder");
        makeFile(root + "/Work/Deep/lost-folder/lost-inner.txt");

        QSignalSpy walked(index.get(), &InotifyHomeFileIndex::walked);
        hold->go.release();
        QTRY_VERIFY(walked.count() > 0);
        QCOMPARE(sorted(ask(QStringLiteral("lost"))),
            sorted({ QStringLiteral("Work/lost-added.txt"), QStringLiteral("Work/Deep/lost-moved.txt"),
                QStringLiteral("Work/Deep/lost-folder/"), QStringLiteral("Work/Deep/lost-folder/lost-inner.txt") }));
    }

    void queryDuringTheWalkAnswersFromWhatIsIndexed()
    {
        // Every name holds "part", so an answer counts the names indexed when it was made.
        int total = 0;
        for (int i = 0; i < 10; ++i) {
            const QByteArray folder = root + "/part-dir-" + QByteArray::number(i);
            makeDir(folder);
            ++total;
            for (int j = 0; j < 20; ++j) {
                makeFile(folder + "/part-" + QByteArray::number(i) + '-' + QByteArray::number(j));
                ++total;
            }
        }
        constexpr int kChunk = 50;
        auto hold = std::make_shared<Hold>();
        auto letGo = qScopeGuard([hold] { hold->go.release(); });
        makeIndex(-1, [hold](InotifyHomeFileIndex::Options &o) {
            o.chunkNames = kChunk;
            o.chunkEnded = [hold] { hold->pass(); };
        });
        hold->armed = true;
        QSignalSpy walked(index.get(), &InotifyHomeFileIndex::walked);
        index->start();
        // The worker waits between its first two chunks; the query is queued ahead of the second.
        QVERIFY(hold->reached.tryAcquire(1, 10000));
        QObject asker;
        std::optional<QList<HomeFileIndex::Match>> during;
        qsizetype walkedBeforeAnswer = -1;
        index->query(QStringLiteral("part"), 1000, &asker, [&](const QList<HomeFileIndex::Match> &m) {
            during = m;
            walkedBeforeAnswer = walked.count();
        });
        hold->go.release();
        QTRY_VERIFY(during.has_value());
        QCOMPARE(walkedBeforeAnswer, 0); // answered while the walk went on
        QCOMPARE(during->size(), kChunk);
        for (const HomeFileIndex::Match &m : *during)
            QVERIFY2(
                QFileInfo::exists(m.path) && m.path.startsWith(home->path() + QLatin1Char('/')), qPrintable(m.path));

        // At the end of the walk the same query answers with everything.
        QTRY_VERIFY(walked.count() > 0);
        QCOMPARE(ask(QStringLiteral("part"), 1000).size(), total);
    }

    void replyReachesOnlyALiveAsker_data()
    {
        QTest::addColumn<bool>("askerLives");
        QTest::newRow("asker lives") << true;
        QTest::newRow("asker gone") << false;
    }
    void replyReachesOnlyALiveAsker()
    {
        QFETCH(bool, askerLives);
        makeFile(root + "/asked.txt");
        makeIndex();
        build();
        auto asker = std::make_unique<QObject>();
        bool called = false;
        index->query(
            QStringLiteral("asked"), 40, asker.get(), [&](const QList<HomeFileIndex::Match> &) { called = true; });
        if (!askerLives)
            asker.reset();
        // A second query, asked after, is answered after: once it is in, the first had its turn.
        QCOMPARE(ask(QStringLiteral("asked")), QStringList { QStringLiteral("asked.txt") });
        QCOMPARE(called, askerLives);
    }

    void stopsMidWalkAndStillAnswers()
    {
        // A tree wide enough that the walk is far from done when it is stopped.
        for (int i = 0; i < 300; ++i) {
            const QByteArray folder = root + "/f" + QByteArray::number(i);
            makeDir(folder);
            for (int j = 0; j < 10; ++j)
                makeFile(folder + "/n" + QByteArray::number(j));
        }
        makeIndex();
        index->start();
        index->stop();
        QCOMPARE(ask(QStringLiteral("n1")), QStringList {});
        index.reset(); // no hang, no late call
    }

    void rescanClockAfterStopDoesNothing()
    {
        makeFile(root + "/kept.txt");
        makeIndex();
        QVERIFY(tick);
        build();
        index->stop();
        // The desktop's clock outlives the quit: its tick must not reach the worker that ended.
        tick();
        QCOMPARE(ask(QStringLiteral("kept")), QStringList {});
    }
};

QTEST_GUILESS_MAIN(TestHomeFileIndex)
#include "tst_HomeFileIndex.moc"
