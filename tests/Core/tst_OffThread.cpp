#include "MessageLog.h"
#include "OffThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The child mode of this executable: one worker stuck for good in a blocking open of a fifo that no
// one writes, then the application ends. Returns the exit code.
int stuckWorkerChild(int argc, char **argv, const QByteArray &fifo)
{
    QCoreApplication app(argc, argv);
    QSemaphore entered;
    QObject owner;
    runOffThread(
        &owner,
        [fifo, &entered] {
            entered.release();
            const int fd = ::open(fifo.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return fd;
        },
        [](int) {});
    entered.acquire();
    return 0; // the application object ends here, with the worker still inside open()
}

} // namespace

class TestOffThread : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resultComesBackOnGuiThread_data();
    void resultComesBackOnGuiThread();
    void quittingDoesNotWaitForStuckWork();
};

void TestOffThread::resultComesBackOnGuiThread_data()
{
    QTest::addColumn<bool>("lowPriority");
    QTest::newRow("normal priority") << false;
    QTest::newRow("low priority") << true;
}

void TestOffThread::resultComesBackOnGuiThread()
{
    QFETCH(bool, lowPriority);
    MessageLog log;
    QObject owner;
    QThread *worker = nullptr;
    QThread *receiver = nullptr;
    int result = 0;
    bool done = false;
    // Twice: the second piece of work may run on the thread the first one used and lowered.
    for (int i = 1; i <= 2; ++i) {
        done = false;
        runOffThread(
            &owner,
            [&worker, i] {
                worker = QThread::currentThread();
                return i * 21;
            },
            [&](int value) {
                receiver = QThread::currentThread();
                result = value;
                done = true;
            },
            lowPriority);
        QTRY_VERIFY(done);
        QCOMPARE(result, i * 21);
        QCOMPARE(receiver, QThread::currentThread());
        QVERIFY(worker != QThread::currentThread());
        // Put back before the result is handed over.
        QVERIFY(worker->priority() != QThread::LowPriority);
    }
    // Putting the priority back must not try to set InheritPriority, which Qt refuses out loud.
    QCOMPARE(log.find(QtWarningMsg, QStringLiteral("setPriority")), QStringList {});
}

void TestOffThread::quittingDoesNotWaitForStuckWork()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("never-written")));
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--stuck-worker"), QString::fromLocal8Bit(fifo) });
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(OffThread::kExitWaitMs + 10000);
    if (!ended) {
        // Free the stuck reader so that the child can be taken down before the test reports.
        const int fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        child.kill();
        child.waitForFinished();
        if (fd >= 0)
            ::close(fd);
    }
    QVERIFY2(ended, "the application waited for a worker stuck in the host");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--stuck-worker") == 0)
        return stuckWorkerChild(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    TestOffThread test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OffThread.moc"
