/*
 * Checks which paths RegularFile::readPrefix agrees to read and how much it returns. One temporary
 * folder, filled before the tests, holds a sample of several file kinds, and the table names them
 * by relative path, next to devices named by absolute path. A refusal is an empty optional, which
 * is not the same as an empty file.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The test table looks up column types by their metatype, so the optional needs one.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestRegularFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readPrefix_data();
    void readPrefix();
    void readsKernelFilesToTheirEnd();

private:
    QTemporaryDir m_dir;
};

void TestRegularFile::initTestCase()
{
    // A failure anywhere in initTestCase stops the remaining tests, which rely on these files.
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    QFile text(dir.filePath(QStringLiteral("text")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("0123456789");
    text.close();
    QFile empty(dir.filePath(QStringLiteral("empty")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("text")), dir.filePath(QStringLiteral("link-to-text"))));
    // The owner may read and write it, so a refusal comes from the kind of file and not from its
    // permissions.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo")), dir.filePath(QStringLiteral("link-to-fifo"))));
    // "gone" is never created; making a symlink does not check its target.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));
    QVERIFY(dir.mkdir(QStringLiteral("folder")));
}

void TestRegularFile::readPrefix_data()
{
    QTest::addColumn<QString>("path"); // below the test folder unless absolute
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<std::optional<QByteArray>>("expected");
    QTest::newRow("whole file") << "text" << qint64(100) << std::optional<QByteArray>("0123456789");
    QTest::newRow("cut at the limit") << "text" << qint64(4) << std::optional<QByteArray>("0123");
    // Expects a value holding no bytes, unlike "missing" below, which expects no value.
    QTest::newRow("empty file") << "empty" << qint64(100) << std::optional<QByteArray>(QByteArray());
    QTest::newRow("link to a file") << "link-to-text" << qint64(100) << std::optional<QByteArray>("0123456789");
    // A fifo without a writer would hold a blocking open for good.
    QTest::newRow("fifo") << "fifo" << qint64(100) << std::optional<QByteArray>();
    // Links are judged by their target: the one to a text file is read, this one is refused.
    QTest::newRow("link to a fifo") << "link-to-fifo" << qint64(100) << std::optional<QByteArray>();
    QTest::newRow("dangling link") << "dangling" << qint64(100) << std::optional<QByteArray>();
    QTest::newRow("folder") << "folder" << qint64(100) << std::optional<QByteArray>();
    QTest::newRow("missing") << "missing" << qint64(100) << std::optional<QByteArray>();
    // A device never ends; a terminal would become ours.
    QTest::newRow("endless device") << "/dev/zero" << qint64(100) << std::optional<QByteArray>();
    QTest::newRow("terminal") << "/dev/tty" << qint64(100) << std::optional<QByteArray>();
}

void TestRegularFile::readPrefix()
{
    QFETCH(QString, path);
    QFETCH(qint64, maxBytes);
    QFETCH(std::optional<QByteArray>, expected);
    const QString full = QDir::isAbsolutePath(path) ? path : QDir(m_dir.path()).filePath(path);
    QCOMPARE(RegularFile::readPrefix(full, maxBytes), expected);
}

void TestRegularFile::readsKernelFilesToTheirEnd()
{
    // The kernel reports its files with a size of 0; their text still comes whole, one block per
    // processor here (several pages on most machines).
    QFile reference(QStringLiteral("/proc/cpuinfo"));
    QVERIFY(reference.open(QIODevice::ReadOnly));
    // The first block has no newline before it, so it is counted apart: four blocks give 3 + 1.
    const auto processors
        = [](const QByteArray &text) { return text.count("\nprocessor\t") + (text.startsWith("processor\t") ? 1 : 0); };
    // Block counts are compared, not bytes, because values such as the clock speed can change
    // between the two reads.
    const qsizetype expected = processors(reference.readAll());
    QVERIFY(expected > 0);
    const auto cpuinfo = RegularFile::readPrefix(QStringLiteral("/proc/cpuinfo"), 1 << 20);
    QVERIFY(cpuinfo);
    QCOMPARE(processors(*cpuinfo), expected);
    // A last line cut short would lack its newline.
    QVERIFY(cpuinfo->endsWith('\n'));
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_RegularFile.moc"
