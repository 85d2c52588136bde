/*
 * Checks the texts of the about panel by building small proc, sys and etc trees in temporary
 * directories and pointing the shared HardwareInfo at them. A fixture test sets the facts or the
 * machine-info path first, then makes an AboutFacts, then calls settle() so that the worker's read
 * has landed before the texts are compared. HardwareInfo outlives the tests, so cleanup() takes
 * the fixtures out of it again. The AboutRules tests need no files: they compare plain functions
 * and the shortcut table with expected values.
 */
#include "AboutFacts.h"
#include "HardwareInfo.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The about panel's rows, read from fixture trees through the real host-facts readers.
class TestAboutFacts : public QObject
{
    Q_OBJECT

    static bool write(const QString &path, const QByteArray &contents)
    {
        // mkpath also succeeds when the directory is already there, so several fixture files can
        // share one.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile f(path);
        // A short write counts as a failure, while empty contents pass as 0 == 0. The file is
        // closed when f goes out of scope, before the caller lets anything read it.
        return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
    }
    // The facts are read on a worker: wait for every read asked for so far and take its texts in.
    static void settle() { HardwareInfo::shared().waitForFacts(); }

private Q_SLOTS:
    // Runs after each test function and each data row, failed ones included. The test's own
    // QTemporaryDir is already deleted by then, so HardwareInfo must not keep pointing into it.
    void cleanup()
    {
        // No read may still be using the facts or the path.
        HardwareInfo::shared().waitForFacts();
        HardwareInfo::setFacts(nullptr);
        HardwareInfo::setMachineInfoPath(QString());
    }

    // Each row holds the contents of six host files, then the four texts expected from them.
    // Values are streamed in column order and must have the column's type: a bare literal becomes
    // a QString, which is why the file contents are wrapped in QByteArray.
    void rowsComeFromTheHost_data()
    {
        QTest::addColumn<QByteArray>("machineInfo"); // empty: no file
        QTest::addColumn<QByteArray>("hostname");
        QTest::addColumn<QByteArray>("product"); // empty: no DMI
        QTest::addColumn<QByteArray>("cpuinfo");
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<QByteArray>("osRelease");
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("memory");
        QTest::addColumn<QString>("system");

        const QByteArray cpu = "processor\t: 0\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n";
        const QByteArray debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n";
        // MemTotal counts units of 1024 bytes: 16777216 / 1024 / 1024 = 16, hence "16 Go".
        // PRETTY_HOSTNAME wins over the host name, and PRETTY_NAME over NAME.
        QTest::newRow("named computer, 16 GiB")
            << QByteArray("PRETTY_HOSTNAME=\"Bureau d'Ana\"\n") << QByteArray("ana-pc\n")
            << QByteArray("ThinkStation P340\n") << cpu << QByteArray("MemTotal:       16777216 kB\n") << debian
            << "Bureau d'Ana (ThinkStation P340)"
            << "AMD Ryzen 7 5800X 8-Core Processor"
            << "16 Go"
            << "Debian GNU/Linux 12 (bookworm)";
        // The machine-info file exists here but has no PRETTY_HOSTNAME, so the name falls back to
        // the host name, without its line end.
        QTest::newRow("no pretty name: the host name, 8 GiB")
            << QByteArray("CHASSIS=desktop\n") << QByteArray("ana-pc\n") << QByteArray("ThinkStation P340\n") << cpu
            << QByteArray("MemTotal:        8388608 kB\n") << debian << "ana-pc (ThinkStation P340)"
            << "AMD Ryzen 7 5800X 8-Core Processor"
            << "8 Go"
            << "Debian GNU/Linux 12 (bookworm)";
        // 16357785 / 1048576 is just under 15.6 and is rounded to "15,6", with a decimal comma.
        // With no product file the model becomes "Ordinateur".
        QTest::newRow("model unreadable, 15.6 GiB")
            << QByteArray() << QByteArray("ana-pc\n") << QByteArray() << cpu
            << QByteArray("MemTotal:       16357785 kB\n") << debian << "ana-pc (Ordinateur)"
            << "AMD Ryzen 7 5800X 8-Core Processor"
            << "15,6 Go"
            << "Debian GNU/Linux 12 (bookworm)";
        // The cpuinfo has no "model name" line. The os-release has no PRETTY_NAME either, so the
        // system text is NAME and VERSION_ID joined by a space.
        QTest::newRow("processor unreadable")
            << QByteArray() << QByteArray("ana-pc\n") << QByteArray("ThinkStation P340\n")
            << QByteArray("processor\t: 0\n") << QByteArray("MemTotal:       16777216 kB\n")
            << QByteArray("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n") << "ana-pc (ThinkStation P340)"
            << "Processeur inconnu"
            << "16 Go"
            << "Debian GNU/Linux 12";
    }
    void rowsComeFromTheHost()
    {
        QFETCH(QByteArray, machineInfo);
        QFETCH(QByteArray, hostname);
        QFETCH(QByteArray, product);
        QFETCH(QByteArray, cpuinfo);
        QFETCH(QByteArray, meminfo);
        QFETCH(QByteArray, osRelease);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString base = dir.path();
        QVERIFY(write(base + "/proc/sys/kernel/hostname", hostname));
        QVERIFY(write(base + "/proc/cpuinfo", cpuinfo));
        QVERIFY(write(base + "/proc/meminfo", meminfo));
        QVERIFY(write(base + "/etc/os-release", osRelease));
        // An empty column leaves the file out altogether, so the row tests a missing file and not
        // an empty one.
        if (!product.isEmpty())
            QVERIFY(write(base + "/sys/class/dmi/id/product_name", product));
        if (!machineInfo.isEmpty())
            QVERIFY(write(base + "/etc/machine-info", machineInfo));
        // Every root lies inside the temporary directory, so the expected texts do not depend on
        // the machine running the test. The usrlib directory is never created.
        LinuxHostFacts::Roots roots;
        roots.proc = base + "/proc";
        roots.sys = base + "/sys";
        roots.etc = base + "/etc";
        roots.usrLib = base + "/usrlib";
        HardwareInfo::setFacts(std::make_shared<LinuxHostFacts>(roots, QStringLiteral("x86_64")));
        HardwareInfo::setMachineInfoPath(base + "/etc/machine-info");

        // Making the object already asks for a first read, so the facts and the path have to be
        // set before this line.
        AboutFacts facts;
        settle();
        QTEST(facts.computer(), "computer");
        QTEST(facts.chip(), "chip");
        QTEST(facts.memory(), "memory");
        QTEST(facts.system(), "system");
    }

    // The panel reads the host again when asked, never a value kept from before.
    void refreshReadsAgain()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the machine-info path is a fixture here. The model in parentheses comes from the
        // real host, so the checks stop at the opening parenthesis.
        QVERIFY(write(dir.path() + "/machine-info", "PRETTY_HOSTNAME=Avant\n"));
        HardwareInfo::setMachineInfoPath(dir.path() + "/machine-info");
        AboutFacts facts;
        settle();
        QVERIFY(facts.computer().startsWith(QStringLiteral("Avant (")));
        QVERIFY(QFile::remove(dir.path() + "/machine-info"));
        QVERIFY(write(dir.path() + "/machine-info", "PRETTY_HOSTNAME=Après\n"));
        facts.refresh();
        settle();
        QVERIFY2(facts.computer().startsWith(QStringLiteral("Après (")), qPrintable(facts.computer()));
    }

    // The panel shows nothing until its first read lands, and keeps showing while it reads again
    // (the palette changing asks for a new read of an open panel).
    void readyFromTheFirstReadOn()
    {
        // No fixture is set: any host will do, since only the timing of the read is tested.
        // Construction just asks for the read, and its texts are taken in by settle().
        AboutFacts facts;
        QVERIFY(!facts.ready());
        QVERIFY(facts.computer().isEmpty());
        settle();
        QVERIFY(facts.ready());
        // The spy starts after the first read, so the count of 1 belongs to the refresh alone. The
        // signal is expected even when the host gives the same texts again.
        QSignalSpy changed(&facts, &AboutFacts::changed);
        facts.refresh();
        QVERIFY(facts.ready());
        QVERIFY(!facts.computer().isEmpty());
        settle();
        QCOMPARE(changed.count(), 1);
        QVERIFY(facts.ready());
    }

    void memoryCountsIn1024s_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The qint64 makes the shift 64 bits wide; 8 << 30 does not fit in an int.
        QTest::newRow("8 GiB") << (qint64(8) << 30) << "8 Go";
        QTest::newRow("16 GiB") << (qint64(16) << 30) << "16 Go";
        // The product is cut to a whole byte, which is far too small a loss to reach the decimals
        // shown.
        QTest::newRow("15.6 GiB") << qint64(15.6 * double(qint64(1) << 30)) << "15,6 Go";
        QTest::newRow("two decimals at most") << qint64(15.678 * double(qint64(1) << 30)) << "15,68 Go";
        QTest::newRow("512 MiB") << (qint64(512) << 20) << "512 Mo";
        QTest::newRow("2 TiB") << (qint64(2) << 40) << "2 To";
        // A negative size stands for an unknown one and gives a dash, not a number.
        QTest::newRow("unknown") << qint64(-1) << "—";
    }
    void memoryCountsIn1024s()
    {
        QFETCH(qint64, bytes);
        QTEST(AboutRules::memoryText(bytes), "text");
    }

    void computerText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << "ana-pc"
                              << "XPS 13 9310"
                              << "ana-pc (XPS 13 9310)";
        QTest::newRow("no model") << "ana-pc"
                                  << ""
                                  << "ana-pc (Ordinateur)";
        // A model made only of spaces counts as no model, like the empty one above.
        QTest::newRow("blank model") << "ana-pc"
                                     << "  "
                                     << "ana-pc (Ordinateur)";
    }
    void computerText()
    {
        QFETCH(QString, name);
        QFETCH(QString, model);
        QTEST(AboutRules::computerText(name, model), "text");
    }

    // The key texts keep two spaces on each side of their separators.
    void shortcutRowsAreVerbatim()
    {
        const QList<AboutRules::ShortcutRow> rows = AboutRules::shortcutRows();
        const QList<QPair<QString, QString>> expected {
            { "Alt+Espace  /  Ctrl+Espace", "Spotlight Kelo" },
            { "Ctrl+W  ·  Ctrl+M  ·  Ctrl+N", "Fermer · Réduire · Nouvelle fenêtre" },
            { "Ctrl+`", "Fenêtre suivante" },
            { "Ctrl+L", "Verrouiller l'écran" },
            { "Glisser vers un bord", "Mosaïque gauche / droite / plein écran" },
            { "Ctrl+Q", "Quitter Kelo OS" },
        };
        // The sizes are compared first because QCOMPARE leaves the function on a mismatch, which
        // keeps expected.at(i) in range below. Rows are matched by index, so their order is tested
        // too.
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).keys, expected.at(i).first);
            QCOMPARE(rows.at(i).description, expected.at(i).second);
        }
    }
};

QTEST_GUILESS_MAIN(TestAboutFacts)
#include "tst_AboutFacts.moc"
