/*
 * Trashes real files in a temporary home and then reads the trash folder back from disk to see
 * what was recorded. init() builds a fresh home and folder before every test row. Most tests go
 * through trashAndWait(), which runs the move on a thread pool and turns the event loop until the
 * report arrives; trashedFrom() then finds the entry by the original path in its info file, since
 * the name in the trash may differ. Two tests hold the pool instead, to look at the moment between
 * the request and the move.
 */
#include "FileTrash.h"
#include "GLibUserDirs.h"
#include "HeldPool.h"
#include "RawFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the link's own text without following it. readlink() writes no terminating NUL, so the
// length comes from its return value; a failure gives an empty array.
QByteArray linkTarget(const QByteArray &path)
{
    QByteArray out(PATH_MAX, 0);
    const ssize_t n = ::readlink(path.constData(), out.data(), size_t(out.size()));
    out.truncate(n < 0 ? 0 : n);
    return out;
}

QByteArray pathLine(const QByteArray &info)
{
    for (const QByteArray &line : info.split('\n'))
        if (line.startsWith("Path="))
            return line;
    return {};
}

} // namespace

class TestFileTrash : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    QByteArray folder;

    QByteArray trashDir() const { return QFile::encodeName(home->dataHome()) + "/Trash"; }

    // The names in the trash's files/ whose info file records `original` as the place they came
    // from; each must have both halves.
    QList<QByteArray> trashedFrom(const QByteArray &original)
    {
        QList<QByteArray> found;
        for (const QByteArray &info : RawFiles::entries(trashDir() + "/info")) {
            const auto text = RawFiles::read(trashDir() + "/info/" + info);
            if (!text || QByteArray::fromPercentEncoding(pathLine(*text).mid(5)) != original)
                continue;
            // ".trashinfo" is ten bytes long: "a.txt.trashinfo" gives "a.txt", the name to look
            // for in files/. The suffix is tested first, as chopped() must not be asked to remove
            // more than there is.
            if (info.endsWith(".trashinfo") && RawFiles::exists(trashDir() + "/files/" + info.chopped(10)))
                found << info.chopped(10);
        }
        return found;
    }

    // Trashes path and waits for the report.
    FileTrash::Result trashAndWait(const QByteArray &path)
    {
        QThreadPool pool;
        GioFileTrash trash(GioFileTrash::on(&pool));
        std::optional<FileTrash::Result> got;
        trash.trash(path, this, [&](const FileTrash::Result &r) { got = r; });
        // On a timeout QTRY_VERIFY leaves with a bare return, which a function returning a Result
        // cannot contain; the lambda gives it a void function to leave. The failure is recorded
        // and the code below still runs.
        [&] { QTRY_VERIFY(got.has_value()); }();
        return got.value_or(FileTrash::Result {});
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<TestHome>();
        glibFollowsTestHome();
        folder = QFile::encodeName(home->path()) + "/tree";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    }
    void cleanup()
    {
        // The tree is removed by its byte path, while home still exists to name it: a name that is
        // not UTF-8 would not survive a conversion to QString.
        RawFiles::removeTree(QFile::encodeName(home->path()));
        home.reset();
    }

    void trashesAnyNameWithItsPathPercentEncoded_data()
    {
        QTest::addColumn<QByteArray>("name");
        // 246 + 4 = 250 bytes fits the usual 255-byte limit for a name, but with the ten bytes of
        // ".trashinfo" it would be 260, so the trash has to use a shorter name.
        QTest::newRow("250 bytes") << QByteArray(246, 'a') + ".txt";
        // 127 two-byte letters and one x make exactly 255 bytes.
        QTest::newRow("255 bytes of accents") << QByteArray("\xc3\xa9").repeated(127) + "x";
        QTest::newRow("a newline") << QByteArray("two\nlines.txt");
        QTest::newRow("not UTF-8") << QByteArray("bad\xff.txt");
        QTest::newRow("percent, space and hash") << QByteArray("100% s\xc3\xbbr #1.txt");
    }
    void trashesAnyNameWithItsPathPercentEncoded()
    {
        QFETCH(QByteArray, name);
        const QByteArray path = folder + '/' + name;
        RawFiles::write(path, "contents of " + name);
        const FileTrash::Result r = trashAndWait(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.path, path);
        QVERIFY(!RawFiles::exists(path));
        const QList<QByteArray> trashed = trashedFrom(path);
        QCOMPARE(trashed.size(), 1);
        QCOMPARE(RawFiles::read(trashDir() + "/files/" + trashed[0]), std::optional<QByteArray>("contents of " + name));
        const auto info = RawFiles::read(trashDir() + "/info/" + trashed[0] + ".trashinfo");
        QVERIFY(info);
        QVERIFY(info->startsWith("[Trash Info]\n"));
        // The slash stays as it is, and everything else outside letters, digits and - . _ ~
        // becomes %XX: the newline in one of the names is stored as %0A and so cannot break the
        // Path line.
        QCOMPARE(pathLine(*info), "Path=" + path.toPercentEncoding("/"));
        QVERIFY(info->contains("\nDeletionDate="));
    }

    // Each name has 248 bytes, 258 with ".trashinfo", and the two agree in their first 241.
    // Cutting off their ends would give both the same name, so the second must get another without
    // overwriting the first.
    void longNamesSharingTheirStartGetAnEntryEach()
    {
        const QByteArray a = folder + '/' + QByteArray(240, 'n') + "-one.txt";
        const QByteArray b = folder + '/' + QByteArray(240, 'n') + "-two.txt";
        RawFiles::write(a, "one");
        RawFiles::write(b, "two");
        QVERIFY(trashAndWait(a).ok);
        QVERIFY(trashAndWait(b).ok);
        const QList<QByteArray> fromA = trashedFrom(a), fromB = trashedFrom(b);
        QCOMPARE(fromA.size(), 1);
        QCOMPARE(fromB.size(), 1);
        QVERIFY(fromA[0] != fromB[0]);
        QCOMPARE(RawFiles::read(trashDir() + "/files/" + fromA[0]), std::optional<QByteArray>("one"));
        QCOMPARE(RawFiles::read(trashDir() + "/files/" + fromB[0]), std::optional<QByteArray>("two"));
    }

    void trashesTheLinkNotItsTarget_data()
    {
        QTest::addColumn<QByteArray>("target"); // relative to the folder
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("dangling") << QByteArray("gone") << false;
        // The link is itself called "link", so it points to itself, and a call that follows it
        // fails with ELOOP.
        QTest::newRow("loop") << QByteArray("link") << false;
        QTest::newRow("to a file") << QByteArray("target.txt") << true;
    }
    void trashesTheLinkNotItsTarget()
    {
        QFETCH(QByteArray, target);
        QFETCH(bool, targetExists);
        if (targetExists)
            RawFiles::write(folder + '/' + target, "kept");
        const QByteArray link = folder + "/link";
        QVERIFY(::symlink(target.constData(), link.constData()) == 0);
        const FileTrash::Result r = trashAndWait(link);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!RawFiles::exists(link));
        const QList<QByteArray> trashed = trashedFrom(link);
        QCOMPARE(trashed.size(), 1);
        struct stat st;
        QVERIFY(::lstat((trashDir() + "/files/" + trashed[0]).constData(), &st) == 0);
        QVERIFY(S_ISLNK(st.st_mode));
        QCOMPARE(linkTarget(trashDir() + "/files/" + trashed[0]), target);
        if (targetExists)
            QCOMPARE(RawFiles::read(folder + '/' + target), std::optional<QByteArray>("kept"));
        QCOMPARE(RawFiles::entries(folder).size(), targetExists ? 1 : 0);
    }

    void aMissingEntryReportsTheHostsReason()
    {
        const QByteArray path = folder + "/never";
        // On this thread, so that the warning it logs is the one the test expects.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot trash"));
        const FileTrash::Result r = GioFileTrash::trashNow(path);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        // A failed move must not leave an info file behind, which would list an entry that has no
        // file.
        QVERIFY(RawFiles::entries(trashDir() + "/info").isEmpty());
    }

    void returnsBeforeTheMoveIsDoneAndReportsOnTheGuiThread()
    {
        // The only thread of the pool is held, so the move cannot have happened when trash()
        // returns, and the caller was not kept waiting for it.
        HeldPool held;
        const QByteArray path = folder + "/file.txt";
        RawFiles::write(path, "x");
        GioFileTrash trash(GioFileTrash::on(held.pool()));
        std::optional<FileTrash::Result> got;
        QThread *reportedOn = nullptr;
        trash.trash(path, this, [&](const FileTrash::Result &r) {
            got = r;
            reportedOn = QThread::currentThread();
        });
        QVERIFY(RawFiles::exists(path));
        QVERIFY(!got);
        held.release();
        QTRY_VERIFY(got.has_value());
        QVERIFY(got->ok);
        QVERIFY(!RawFiles::exists(path));
        QCOMPARE(reportedOn, QThread::currentThread());
    }

    void noReportAfterTheContextDied()
    {
        HeldPool held;
        const QByteArray path = folder + "/file.txt";
        RawFiles::write(path, "x");
        GioFileTrash trash(GioFileTrash::on(held.pool()));
        bool reported = false;
        auto context = std::make_unique<QObject>();
        trash.trash(path, context.get(), [&](const FileTrash::Result &) { reported = true; });
        // The context dies while the move is still held, so the report falls due with nobody to
        // receive it.
        context.reset();
        held.drain();
        // Delivers whatever is queued for this thread. Without it a report posted by mistake could
        // stay in the queue and the check below would pass regardless.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!reported);
        QVERIFY(!RawFiles::exists(path)); // the move itself still happened
        QCOMPARE(trashedFrom(path).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFileTrash)
#include "tst_FileTrash.moc"
