/*
 * Checks the texts HardwareInfo gives about the host, using fixture trees, fixed inputs and, for
 * one disk reading, the real machine. Most tests are tables: a _data function fills the rows and
 * the function of the same name runs once per row. Facts, screen and account come from sources set
 * through static setters, so they are state shared by the whole process, and cleanup() resets them
 * after each row. The formatters in HostFacts are called directly and need no source. The last
 * test drives the shared instance, whose refresh() reads on a worker thread, and holds that worker
 * to observe how requests queue.
 */
#include "BlockingHostFacts.h"
#include "HardwareInfo.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
LinuxHostFacts::Roots fixtureRoots(const QString &tree)
{
    // KELO_TEST_DATA must be set by whoever runs the test. When unset it yields an empty string,
    // the base becomes "/host/amd" at the file system root, and the fixtures are not found.
    const QString base = qEnvironmentVariable("KELO_TEST_DATA") + QStringLiteral("/host/") + tree;
    // The storage root keeps its default here; disk() sets that one itself.
    LinuxHostFacts::Roots roots;
    roots.proc = base + QStringLiteral("/proc");
    roots.sys = base + QStringLiteral("/sys");
    roots.etc = base + QStringLiteral("/etc");
    roots.usrLib = base + QStringLiteral("/usrlib");
    return roots;
}

// One named fact as text, so that a table can list them side by side.
std::optional<QString> factText(const HostFactsSource &facts, const QString &name)
{
    // Keeps an absent number apart from zero: nullopt stays nullopt, while 0 would become "0".
    const auto number
        = [](std::optional<qint64> n) { return n ? std::optional<QString>(QString::number(*n)) : std::nullopt; };
    if (name == u"memory bytes")
        return number(facts.memoryBytes());
    if (name == u"physical cores")
        return number(facts.physicalCores());
    if (name == u"logical cores")
        return QString::number(facts.logicalCores());
    if (name == u"cpu vendor")
        return facts.cpuVendor();
    if (name == u"cpu model")
        return facts.cpuModel();
    if (name == u"hardware model")
        return facts.hardwareModel();
    // Only the first line is kept, so a row can state its expected value without repeating the
    // whole file.
    if (name == u"os-release")
        return facts.osRelease() ? std::optional<QString>(QString::fromUtf8(*facts.osRelease()).section(u'\n', 0, 0))
                                 : std::nullopt;
    // An unknown name gives a text, not nullopt, so a mistyped row fails either way: on the value
    // if it expects a fact, on has_value() if it expects none.
    return QStringLiteral("unknown fact ") + name;
}
} // namespace

// QTest finds these slots by name: X_data() runs before the rows of X(), and cleanup() after each
// row. Renaming one half of a pair disconnects the table from its test.
class TestHardwareInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void factsFromFixtureTrees_data();
    void factsFromFixtureTrees();
    void namedFacts_data();
    void namedFacts();
    void kernelParameter_data();
    void kernelParameter();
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
    void readsWaitOffTheGuiThread();
};

void TestHardwareInfo::cleanup()
{
    // No read may still be using the seams.
    HardwareInfo::shared().waitForFacts();
    // An empty argument drops the substitute, so the next row does not inherit it.
    HardwareInfo::setFacts({});
    HardwareInfo::setScreenReader({});
    HardwareInfo::setAccountReader({});
}

void TestHardwareInfo::factsFromFixtureTrees_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("machine");
    // From here on the columns hold expected texts. The test fetches them by name through QTEST,
    // so the strings must match on both sides.
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<QString>("cores");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("memory");
    // The memory text counts in powers of 1000 and rounds to two decimals: 16709877760 bytes /
    // 1000³ = 16.7099, shown as "16,71 Go" with a French decimal comma.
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
    // The machine name is passed in, so the x86_64 and aarch64 rows give the same result whatever
    // processor runs the test.
    HardwareInfo::setFacts(std::make_shared<LinuxHostFacts>(fixtureRoots(tree), machine));
    // read() returns its result directly, so this test needs neither refresh() nor waitForFacts().
    QTEST(HardwareInfo::read().architecture, "architecture");
    QTEST(HardwareInfo::read().cores, "cores");
    QTEST(HardwareInfo::read().model, "model");
    QTEST(HardwareInfo::read().osName, "os");
    QTEST(HardwareInfo::read().memory, "memory");
}

void TestHardwareInfo::namedFacts_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("fact");
    // Tells a missing fact from an empty one. When false, value is not compared.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    // /proc/meminfo counts in units of 1024 bytes: 16318240 × 1024 = 16709877760.
    QTest::newRow("memory in bytes") << "amd"
                                     << "memory bytes" << true << "16709877760";
    // The missing file must give no value rather than 0; factsFromFixtureTrees() expects "—" for
    // the same tree.
    QTest::newRow("no meminfo") << "arm"
                                << "memory bytes" << false << "";
    // Two hardware threads share each core, so the 16 logical cores come down to 8 distinct ones.
    QTest::newRow("cores by core id") << "amd"
                                      << "physical cores" << true << "8";
    QTest::newRow("cores by topology") << "arm"
                                       << "physical cores" << true << "4";
    QTest::newRow("hardware threads") << "amd"
                                      << "logical cores" << true << "16";
    QTest::newRow("processor vendor") << "amd"
                                      << "cpu vendor" << true << "AuthenticAMD";
    QTest::newRow("processor model") << "amd"
                                     << "cpu model" << true << "AMD Ryzen 7 5800X 8-Core Processor";
    QTest::newRow("no processor model on ARM") << "arm"
                                               << "cpu model" << false << "";
    QTest::newRow("DMI product") << "amd"
                                 << "hardware model" << true << "ThinkStation P340";
    // Devicetree strings end in a NUL byte. Left in, it would be an extra character and the
    // comparison would fail.
    QTest::newRow("devicetree model cut at NUL") << "arm"
                                                 << "hardware model" << true << "Raspberry Pi 4 Model B Rev 1.4";
    QTest::newRow("os-release from /etc") << "amd"
                                          << "os-release" << true << "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"";
    QTest::newRow("os-release from /usr/lib") << "arm"
                                              << "os-release" << true << "NAME=\"Raspbian GNU/Linux\"";
}

void TestHardwareInfo::namedFacts()
{
    QFETCH(QString, tree);
    QFETCH(QString, fact);
    QFETCH(bool, present);
    QFETCH(QString, value);
    const LinuxHostFacts facts(fixtureRoots(tree));
    const auto text = factText(facts, fact);
    // Must come before the dereference: QCOMPARE leaves the function on a mismatch, so *text is
    // reached only when a value exists.
    QCOMPARE(text.has_value(), present);
    if (present)
        QCOMPARE(*text, value);
}

void TestHardwareInfo::kernelParameter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    // Dots separate folders, as in sysctl: kernel.hostname is sys/kernel/hostname below the proc
    // root. The line break that ends the file is not part of the value.
    QTest::newRow("line break trimmed") << "kernel.hostname" << true << "kelo-test";
    QTest::newRow("number") << "kernel.pid_max" << true << "4194304";
    QTest::newRow("unknown name") << "kernel.nope" << false << "";
    // Taken as a plain path below proc/sys, this would reach the tree's own etc/os-release, which
    // exists. It must still read as absent.
    QTest::newRow("parent folder") << "../../etc/os-release" << false << "";
    // With each dot turned into a slash this is kernel///hostname, which a file system resolves to
    // the existing kernel/hostname. The name must be refused all the same.
    QTest::newRow("dot-dot component") << "kernel...hostname" << false << "";
    // Points at an existing file too, but only the dotted spelling is accepted.
    QTest::newRow("slash inside a part") << "kernel/hostname" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestHardwareInfo::kernelParameter()
{
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(QString, value);
    const auto text = LinuxHostFacts(fixtureRoots(QStringLiteral("amd"))).kernelParameter(name);
    QCOMPARE(text.has_value(), present);
    if (present)
        QCOMPARE(*text, value);
}

void TestHardwareInfo::osText_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("text");
    // PRETTY_NAME wins although NAME comes first in the file.
    QTest::newRow("pretty name") << QByteArray("NAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n") << true
                                 << "Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("single quotes") << QByteArray("PRETTY_NAME='Arch Linux'\n") << true << "Arch Linux";
    // Without the C++ escapes the line reads PRETTY_NAME="Kelo \"test\" 1". The outer quotes go,
    // and each \" inside becomes a plain quote.
    QTest::newRow("escaped quote") << QByteArray("PRETTY_NAME=\"Kelo \\\"test\\\" 1\"\n") << true << "Kelo \"test\" 1";
    QTest::newRow("unquoted") << QByteArray("PRETTY_NAME=Alpine\n") << true << "Alpine";
    // Without PRETTY_NAME the text is NAME, a space and VERSION_ID; the next row shows that a
    // missing version leaves no trailing space.
    QTest::newRow("no pretty name") << QByteArray("NAME=\"Fedora Linux\"\nVERSION_ID=40\n") << true
                                    << "Fedora Linux 40";
    QTest::newRow("name only") << QByteArray("NAME=Gentoo\n") << true << "Gentoo";
    // ID is not used as a name, so a file with nothing better gives the same fallback as no file.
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
    // With no vendor, the ARM label has to come from the machine name. riscv64 below has no such
    // label, so it stands alone without the separator.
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
    // An unknown physical count drops its whole part, separator included, rather than showing a
    // zero.
    QCOMPARE(HostFacts::coresText(std::nullopt, 16), QStringLiteral("16 logiques"));
}

void TestHardwareInfo::userName_data()
{
    QTest::addColumn<QString>("gecos");
    QTest::addColumn<QString>("name");
    // The gecos field of an account is a comma-separated list whose first entry is the full name.
    QTest::newRow("full name and office fields") << "Jean Dupont,,,"
                                                 << "Jean Dupont";
    QTest::newRow("spaces trimmed") << "  Zoé Martin  ,12,,"
                                    << "Zoé Martin";
    // With no full name left, the login name from the account reader is shown instead.
    QTest::newRow("empty") << ""
                           << "jdupont";
    QTest::newRow("only commas") << ",,,"
                                 << "jdupont";
}

void TestHardwareInfo::userName()
{
    QFETCH(QString, gecos);
    // Captures gecos by copy because the reader stays installed until cleanup(), which runs after
    // this function's locals are gone.
    HardwareInfo::setAccountReader([gecos] { return HardwareInfo::Account { QStringLiteral("jdupont"), gecos }; });
    QTEST(HardwareInfo::read().userName, "name");
}

void TestHardwareInfo::screenText_data()
{
    QTest::addColumn<bool>("hasScreen");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("retina-like") << true << QSize(3024, 1964) << 120.0 << "3024 × 1964 · 120 Hz";
    // The rate is rounded, not cut: 59.95 gives 60, where truncation would give 59.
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
    QTEST(HardwareInfo::readScreen(), "text");
}

void TestHardwareInfo::disk()
{
    LinuxHostFacts::Roots roots;
    // A volume that cannot be queried must show as "—", not as zero bytes.
    roots.storage = QStringLiteral("/nonexistent/kelo-volume");
    HardwareInfo::setFacts(std::make_shared<LinuxHostFacts>(roots));
    QCOMPARE(HardwareInfo::read().disk, QStringLiteral("—"));
    // Powers of 1000 again: 245110000000 / 1000³ = 245.11.
    QCOMPARE(HostFacts::diskText(245'110'000'000, 494'380'000'000), QStringLiteral("245,11 Go libres sur 494,38 Go"));
    // Goes back to the real host. Its figures differ per machine, so only the form is checked;
    // decimals and unit prefix are optional in the pattern.
    HardwareInfo::setFacts({});
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]+(,[0-9]+)? [kMGT]?o libres sur [0-9]+(,[0-9]+)? [kMGT]?o$"))
                 .match(HardwareInfo::read().disk)
                 .hasMatch(),
        qPrintable(HardwareInfo::read().disk));
}

// A host that hangs holds one worker and never the GUI thread; refreshes asked for meanwhile wait
// behind that worker instead of stacking more on the hung file system, and the latest lands.
void TestHardwareInfo::readsWaitOffTheGuiThread()
{
    HardwareInfo &info = HardwareInfo::shared();
    // An earlier read must finish first, or its signal could be counted by the spy below.
    info.waitForFacts();
    const auto blocking = std::make_shared<BlockingHostFacts>(fixtureRoots(QStringLiteral("amd")));
    HardwareInfo::setFacts(blocking);
    QSignalSpy published(&info, &HardwareInfo::factsChanged);
    // The first call occupies the worker. The second and third come while it is held and merge
    // into one follow-up, so three requests make two reads.
    info.refresh();
    info.refresh();
    info.refresh();
    // Waits until the worker is really inside the blocked read; the checks after it would
    // otherwise race with its start.
    QTRY_COMPARE(blocking->waiting(), 1);
    QVERIFY(info.reading());
    QCOMPARE(published.count(), 0);

    // Lets two reads through: the held one and the single follow-up.
    blocking->release(2);
    info.waitForFacts();
    QCOMPARE(blocking->reads(), 2);
    QCOMPARE(blocking->readsOnGuiThread(), 0);
    // One signal per completed read, none for the merged request.
    QCOMPARE(published.count(), 2);
    QVERIFY(info.ready());
    QCOMPARE(info.disk(), QStringLiteral("245,11 Go libres sur 494,38 Go"));
    QCOMPARE(info.osName(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    QCOMPARE(info.cores(), QStringLiteral("8 physiques · 16 logiques"));
}

// Runs with a QCoreApplication, so no display is needed; the screen rows get their data from the
// installed reader.
QTEST_GUILESS_MAIN(TestHardwareInfo)
#include "tst_HardwareInfo.moc"
