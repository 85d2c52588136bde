#include "HardwareInfo.h"

#include <QRegularExpression>
#include <QTest>

namespace {
HardwareInfo::Roots fixtureRoots(const QString &tree)
{
    const QString base = qEnvironmentVariable("KELO_TEST_DATA") + QStringLiteral("/host/") + tree;
    HardwareInfo::Roots roots;
    roots.proc = base + QStringLiteral("/proc");
    roots.sys = base + QStringLiteral("/sys");
    roots.etc = base + QStringLiteral("/etc");
    roots.usrLib = base + QStringLiteral("/usrlib");
    return roots;
}
} // namespace

class TestHardwareInfo : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void factsFromFixtureTrees_data();
    void factsFromFixtureTrees();
    void sysctl_data();
    void sysctl();
    void osText_data();
    void osText();
    void architectureText_data();
    void architectureText();
    void coresText();
    void userName_data();
    void userName();
    void screenText_data();
    void screenText();
    void disk();
};

void TestHardwareInfo::cleanup()
{
    HardwareInfo::setRoots({});
    HardwareInfo::setScreenReader({});
    HardwareInfo::setAccountReader({});
    HardwareInfo::setMachine({});
}

void TestHardwareInfo::factsFromFixtureTrees_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<QString>("cores");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("memory");
    QTest::newRow("AMD desktop") << "amd"
                                 << "x86_64"
                                 << "AMD · x86_64"
                                 << "8 physiques · 16 logiques"
                                 << "ThinkStation P340"
                                 << "Debian GNU/Linux 12 (bookworm)"
                                 << "16,71 Go";
    // No core ids in cpuinfo: the topology counts the cores; os-release only under /usr/lib.
    QTest::newRow("ARM board") << "arm"
                               << "aarch64"
                               << "ARM · aarch64"
                               << "4 physiques · 4 logiques"
                               << "Raspberry Pi 4 Model B Rev 1.4"
                               << "Raspbian GNU/Linux 11"
                               << "—";
}

void TestHardwareInfo::factsFromFixtureTrees()
{
    QFETCH(QString, tree);
    QFETCH(QString, machine);
    HardwareInfo::setRoots(fixtureRoots(tree));
    HardwareInfo::setMachine(machine);
    QTEST(HardwareInfo::architecture(), "architecture");
    QTEST(HardwareInfo::cores(), "cores");
    QTEST(HardwareInfo::model(), "model");
    QTEST(HardwareInfo::macOSVersion(), "os");
    QTEST(HardwareInfo::memory(), "memory");
}

void TestHardwareInfo::sysctl_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::newRow("sysctl name, line break trimmed") << "amd"
                                                     << "kernel.hostname" << true << "kelo-test";
    QTest::newRow("processor brand") << "amd"
                                     << "machdep.cpu.brand_string" << true << "AMD Ryzen 7 5800X 8-Core Processor";
    QTest::newRow("counted value as text") << "amd"
                                           << "hw.physicalcpu" << true << "8";
    QTest::newRow("devicetree model cut at NUL") << "arm"
                                                 << "hw.model" << true << "Raspberry Pi 4 Model B Rev 1.4";
    QTest::newRow("no brand on ARM") << "arm"
                                     << "machdep.cpu.brand_string" << false << "";
    QTest::newRow("unknown name") << "amd"
                                  << "kernel.nope" << false << "";
    QTest::newRow("parent folder") << "amd"
                                   << "../../etc/os-release" << false << "";
    QTest::newRow("dot-dot component") << "amd"
                                       << "kernel...hostname" << false << "";
    QTest::newRow("slash inside a part") << "amd"
                                         << "kernel/hostname" << false << "";
    QTest::newRow("empty") << "amd"
                           << "" << false << "";
}

void TestHardwareInfo::sysctl()
{
    QFETCH(QString, tree);
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(QString, value);
    HardwareInfo::setRoots(fixtureRoots(tree));
    const auto text = HardwareInfo::sysctlString(name);
    QCOMPARE(text.has_value(), present);
    if (present)
        QCOMPARE(*text, value);
}

void TestHardwareInfo::osText_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("text");
    QTest::newRow("pretty name") << QByteArray("NAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n") << true
                                 << "Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("single quotes") << QByteArray("PRETTY_NAME='Arch Linux'\n") << true << "Arch Linux";
    QTest::newRow("escaped quote") << QByteArray("PRETTY_NAME=\"Kelo \\\"test\\\" 1\"\n") << true << "Kelo \"test\" 1";
    QTest::newRow("unquoted") << QByteArray("PRETTY_NAME=Alpine\n") << true << "Alpine";
    QTest::newRow("no pretty name") << QByteArray("NAME=\"Fedora Linux\"\nVERSION_ID=40\n") << true
                                    << "Fedora Linux 40";
    QTest::newRow("name only") << QByteArray("NAME=Gentoo\n") << true << "Gentoo";
    QTest::newRow("neither") << QByteArray("ID=x\n") << true << "fallback";
    QTest::newRow("no file") << QByteArray() << false << "fallback";
}

void TestHardwareInfo::osText()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, exists);
    QFETCH(QString, text);
    const std::optional<QByteArray> file = exists ? std::optional<QByteArray>(contents) : std::nullopt;
    QCOMPARE(HostFacts::osText(file, QStringLiteral("fallback")), text);
}

void TestHardwareInfo::architectureText_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("text");
    QTest::newRow("Intel") << "GenuineIntel"
                           << "x86_64" << false << "Intel · x86_64";
    QTest::newRow("AMD") << "AuthenticAMD"
                         << "x86_64" << false << "AMD · x86_64";
    QTest::newRow("ARM") << ""
                         << "aarch64" << false << "ARM · aarch64";
    QTest::newRow("translated") << "GenuineIntel"
                                << "x86_64" << true << "Intel · x86_64 (via émulation)";
    QTest::newRow("unknown vendor") << ""
                                    << "riscv64" << false << "riscv64";
}

void TestHardwareInfo::architectureText()
{
    QFETCH(QString, vendor);
    QFETCH(QString, machine);
    QFETCH(bool, translated);
    QTEST(HostFacts::architectureText(vendor, machine, translated), "text");
}

void TestHardwareInfo::coresText()
{
    QCOMPARE(HostFacts::coresText(8, 16), QStringLiteral("8 physiques · 16 logiques"));
    QCOMPARE(HostFacts::coresText(std::nullopt, 16), QStringLiteral("16 logiques"));
}

void TestHardwareInfo::userName_data()
{
    QTest::addColumn<QString>("gecos");
    QTest::addColumn<QString>("name");
    QTest::newRow("full name and office fields") << "Jean Dupont,,,"
                                                 << "Jean Dupont";
    QTest::newRow("spaces trimmed") << "  Zoé Martin  ,12,,"
                                    << "Zoé Martin";
    QTest::newRow("empty") << ""
                           << "jdupont";
    QTest::newRow("only commas") << ",,,"
                                 << "jdupont";
}

void TestHardwareInfo::userName()
{
    QFETCH(QString, gecos);
    HardwareInfo::setAccountReader([gecos] { return HardwareInfo::Account { QStringLiteral("jdupont"), gecos }; });
    QTEST(HardwareInfo::userName(), "name");
}

void TestHardwareInfo::screenText_data()
{
    QTest::addColumn<bool>("hasScreen");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("retina-like") << true << QSize(3024, 1964) << 120.0 << "3024 × 1964 · 120 Hz";
    QTest::newRow("rate rounded") << true << QSize(1920, 1080) << 59.95 << "1920 × 1080 · 60 Hz";
    QTest::newRow("no screen") << false << QSize() << 0.0 << "—";
}

void TestHardwareInfo::screenText()
{
    QFETCH(bool, hasScreen);
    QFETCH(QSize, pixels);
    QFETCH(qreal, rate);
    HardwareInfo::setScreenReader([=]() -> std::optional<HostFacts::ScreenFacts> {
        if (!hasScreen)
            return std::nullopt;
        return HostFacts::ScreenFacts { pixels, rate };
    });
    QTEST(HardwareInfo::screen(), "text");
}

void TestHardwareInfo::disk()
{
    HardwareInfo::Roots roots;
    roots.storage = QStringLiteral("/nonexistent/kelo-volume");
    HardwareInfo::setRoots(roots);
    QCOMPARE(HardwareInfo::disk(), QStringLiteral("—"));
    QCOMPARE(HostFacts::diskText(245'110'000'000, 494'380'000'000), QStringLiteral("245,11 Go libres sur 494,38 Go"));
    HardwareInfo::setRoots({});
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]+(,[0-9]+)? [kMGT]?o libres sur [0-9]+(,[0-9]+)? [kMGT]?o$"))
                 .match(HardwareInfo::disk())
                 .hasMatch(),
        qPrintable(HardwareInfo::disk()));
}

QTEST_GUILESS_MAIN(TestHardwareInfo)
#include "tst_HardwareInfo.moc"
