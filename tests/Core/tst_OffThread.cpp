#include "MessageLog.h"
#include "OffThread.h"

#include <QCoreApplication>
#include <QTest>

class TestOffThread : public QObject
{
    Q_OBJECT
private slots:
    void resultComesBackOnGuiThread_data();
    void resultComesBackOnGuiThread();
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

QTEST_GUILESS_MAIN(TestOffThread)

#include "tst_OffThread.moc"
