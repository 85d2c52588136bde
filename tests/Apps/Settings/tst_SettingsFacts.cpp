/*
 * Checks the rows and header that SettingsRules::describe builds from host facts, a renderer name,
 * battery state and a network label. Most tests choose a fixture tree, have HardwareInfo read it,
 * wait, and look a value up by card and label. HardwareInfo is one shared object, so its facts
 * source and its account and screen readers are set for a test and taken away after it. The last
 * test goes through SystemDescription instead, with a facts source that holds its read until told
 * to go on.
 */
#include "BlockingHostFacts.h"
#include "HardwareInfo.h"
#include "SettingsRules.h"
#include "SystemDescription.h"

#include <QSysInfo>
#include <QTest>

// The system section's description, read from fixture trees through the host-facts readers.
class TestSettingsFacts : public QObject
{
    Q_OBJECT

    static std::shared_ptr<LinuxHostFacts> tree(const QString &name)
    {
        // KELO_TEST_DATA must name the test data directory; each tree below its host folder stands
        // in for the root directories of one machine.
        const QString base = qEnvironmentVariable("KELO_TEST_DATA") + QStringLiteral("/host/") + name;
        LinuxHostFacts::Roots roots;
        roots.proc = base + QStringLiteral("/proc");
        roots.sys = base + QStringLiteral("/sys");
        roots.etc = base + QStringLiteral("/etc");
        roots.usrLib = base + QStringLiteral("/usrlib");
        // The architecture is passed in, so the expected "Intel · x86_64" holds whatever processor
        // runs the test.
        return std::make_shared<LinuxHostFacts>(roots, QStringLiteral("x86_64"));
    }
    // The description from the facts of the tree set now: a new read, waited for.
    static QVariantMap describe(
        const QString &renderer, bool hasBattery, int batteryLevel, bool charging, const QString &networkLabel)
    {
        // The wait must follow the refresh: facts() taken earlier could still describe the tree of
        // the test before.
        HardwareInfo::shared().refresh();
        HardwareInfo::shared().waitForFacts();
        return SettingsRules::describe(
            HardwareInfo::shared().facts(), renderer, hasBattery, batteryLevel, charging, networkLabel);
    }
    // Returns the value of the first row with this label. A missing card gives an empty list and
    // so ends like a missing label, in "<no row>", which a failed comparison then shows as
    // distinct from a row whose value is empty.
    static QString value(const QVariantMap &facts, const QString &card, const QString &label)
    {
        for (const QVariant &row : facts.value(card).toList()) {
            if (row.toMap().value(QStringLiteral("label")).toString() == label)
                return row.toMap().value(QStringLiteral("value")).toString();
        }
        return QStringLiteral("<no row>");
    }

private Q_SLOTS:
    // Runs before each test and each data row, so every row starts with the same account and
    // screen.
    void init()
    {
        HardwareInfo::setAccountReader([] {
            // The trailing commas are part of the full name as the account reader gives it; the
            // user row must show "Ana Lima (ana)" without them.
            return HardwareInfo::Account { QStringLiteral("ana"), QStringLiteral("Ana Lima,,,") };
        });
        // A fixed screen is needed because this program runs without a GUI application that could
        // report one.
        HardwareInfo::setScreenReader([] { return HostFacts::ScreenFacts { QSize(2880, 1800), 60 }; });
    }
    void cleanup()
    {
        // A read begun by the test has to end before its source and readers are taken away.
        HardwareInfo::shared().waitForFacts();
        HardwareInfo::setFacts(nullptr);
        HardwareInfo::setAccountReader({});
        HardwareInfo::setScreenReader({});
    }

    // Comparing whole lists catches a row that is added, lost or moved. No battery is passed here,
    // yet its row must still be listed.
    void cardsListTheirRowsInOrder()
    {
        HardwareInfo::setFacts(tree(QStringLiteral("laptop")));
        const QVariantMap facts = describe(QString(), false, 0, false, QStringLiteral("Ethernet"));
        QStringList hardware, system;
        for (const QVariant &row : facts.value(QStringLiteral("hardware")).toList())
            hardware << row.toMap().value(QStringLiteral("label")).toString();
        for (const QVariant &row : facts.value(QStringLiteral("system")).toList())
            system << row.toMap().value(QStringLiteral("label")).toString();
        QCOMPARE(hardware,
            QStringList(
                { "Processeur", "Architecture", "Cœurs", "Mémoire", "Graphismes (OpenGL)", "Écran principal" }));
        QCOMPARE(system,
            QStringList({ "Version", "Utilisateur", "Disque de démarrage", "Allumé depuis", "Batterie", "Réseau" }));
    }

    // Each row names a tree, a card, a label and the text expected there. Some values don't come
    // from the tree: the screen and user come from the readers set in init(), and the renderer,
    // battery and network from the arguments given to describe().
    void rowsFromTheMachinesFiles_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("processor") << "laptop"
                                   << "hardware"
                                   << "Processeur"
                                   << "12th Gen Intel(R) Core(TM) i7-1260P";
        // A machine that gives no processor name still gets a readable text in that row.
        QTest::newRow("no processor name") << "tower"
                                           << "hardware"
                                           << "Processeur"
                                           << "Processeur inconnu";
        QTest::newRow("architecture") << "laptop"
                                      << "hardware"
                                      << "Architecture"
                                      << "Intel · x86_64";
        QTest::newRow("memory in 1024s") << "laptop"
                                         << "hardware"
                                         << "Mémoire"
                                         << "16 Go";
        QTest::newRow("8 GiB") << "tower"
                               << "hardware"
                               << "Mémoire"
                               << "8 Go";
        // Memory that can't be read shows a dash, not a size of zero.
        QTest::newRow("no meminfo") << "bare"
                                    << "hardware"
                                    << "Mémoire"
                                    << "—";
        QTest::newRow("renderer") << "laptop"
                                  << "hardware"
                                  << "Graphismes (OpenGL)"
                                  << "Mesa Intel(R) Graphics";
        QTest::newRow("screen") << "laptop"
                                << "hardware"
                                << "Écran principal"
                                << "2880 × 1800 · 60 Hz";
        QTest::newRow("version") << "laptop"
                                 << "system"
                                 << "Version"
                                 << "Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("version without a pretty name") << "tower"
                                                       << "system"
                                                       << "Version"
                                                       << "Fedora Linux 39";
        QTest::newRow("user") << "laptop"
                              << "system"
                              << "Utilisateur"
                              << "Ana Lima (ana)";
        // Days, hours and minutes are split out: 3 days, 4 hours and 5 minutes are 259200 + 14400
        // + 300 = 273900 seconds.
        QTest::newRow("uptime") << "laptop"
                                << "system"
                                << "Allumé depuis"
                                << "3 j 4 h 5 min";
        // A machine that has just started has a known uptime, so it reads "0 min"; the dash of the
        // next row is kept for an uptime that is unknown.
        QTest::newRow("uptime under a minute") << "bare"
                                               << "system"
                                               << "Allumé depuis"
                                               << "0 min";
        QTest::newRow("no uptime") << "tower"
                                   << "system"
                                   << "Allumé depuis"
                                   << "—";
        QTest::newRow("battery") << "laptop"
                                 << "system"
                                 << "Batterie"
                                 << "57 % · en charge";
        QTest::newRow("network") << "laptop"
                                 << "system"
                                 << "Réseau"
                                 << "Wi-Fi connecté";
    }
    void rowsFromTheMachinesFiles()
    {
        QFETCH(QString, tree);
        QFETCH(QString, card);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        // The fetched variable hides the static method of the same name, hence the class name in
        // front.
        HardwareInfo::setFacts(TestSettingsFacts::tree(tree));
        const QVariantMap facts
            = describe(QStringLiteral("Mesa Intel(R) Graphics"), true, 57, true, QStringLiteral("Wi-Fi connecté"));
        QCOMPARE(value(facts, card, label), expected);
    }

    // With no renderer name the row stays and says so. Likewise, without a battery the row reads
    // as mains power, and the level of 0 passed along must not appear as a percentage.
    void unknownRendererReadsUnknown()
    {
        HardwareInfo::setFacts(tree(QStringLiteral("laptop")));
        QCOMPARE(value(describe(QString(), false, 0, false, QString()), QStringLiteral("hardware"),
                     QStringLiteral("Graphismes (OpenGL)")),
            QStringLiteral("Inconnu"));
        QCOMPARE(value(describe(QString(), false, 0, false, QString()), QStringLiteral("system"),
                     QStringLiteral("Batterie")),
            QStringLiteral("Aucune (secteur)"));
    }

    // The glyph, name and model make up the header and lie at the top of the map, outside the
    // cards, so they are read directly and not through value().
    void headerNamesTheMachine_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("name"); // empty: the host's own name
        QTest::addColumn<QString>("model");
        QTest::newRow("a notebook by its chassis") << "laptop"
                                                   << "laptopcomputer"
                                                   << "atelier"
                                                   << "21CB";
        QTest::newRow("a desktop") << "tower"
                                   << "desktopcomputer"
                                   << ""
                                   << "OptiPlex 7090";
        // With nothing to go by, the header falls back to the desktop glyph and a generic word for
        // the model.
        QTest::newRow("nothing known") << "bare"
                                       << "desktopcomputer"
                                       << ""
                                       << "Ordinateur";
    }
    void headerNamesTheMachine()
    {
        QFETCH(QString, tree);
        QFETCH(QString, glyph);
        QFETCH(QString, name);
        QFETCH(QString, model);
        HardwareInfo::setFacts(TestSettingsFacts::tree(tree));
        const QVariantMap facts = describe(QString(), false, 0, false, QString());
        QCOMPARE(facts.value(QStringLiteral("glyph")).toString(), glyph);
        // The fallback name differs from one test machine to the next, so it is asked for at run
        // time.
        QCOMPARE(facts.value(QStringLiteral("name")).toString(), name.isEmpty() ? QSysInfo::machineHostName() : name);
        QCOMPARE(facts.value(QStringLiteral("model")).toString(), model);
    }

    // The section's model is made and follows the monitor while the host hangs (statvfs of a home
    // on a network mount that stopped answering): nothing of it waits for the host, and the facts
    // land when the read ends.
    void followsTheMonitorWhileTheHostHangs()
    {
        HardwareInfo &info = HardwareInfo::shared();
        // Any earlier read is finished first, so that the one counted below belongs to the
        // blocking source.
        info.waitForFacts();
        LinuxHostFacts::Roots roots;
        const QString base = qEnvironmentVariable("KELO_TEST_DATA") + QStringLiteral("/host/laptop");
        roots.proc = base + QStringLiteral("/proc");
        roots.sys = base + QStringLiteral("/sys");
        roots.etc = base + QStringLiteral("/etc");
        roots.usrLib = base + QStringLiteral("/usrlib");
        const auto blocking = std::make_shared<BlockingHostFacts>(roots);
        HardwareInfo::setFacts(blocking);

        SystemDescription model;
        // Wait until the read is really held. No refresh() is called here: setting the source and
        // making the model are enough to start it.
        QTRY_COMPARE(blocking->waiting(), 1);
        model.setProperty("hasBattery", true);
        model.setProperty("batteryLevel", 57);
        model.setProperty("charging", true);
        model.setProperty("networkLabel", QStringLiteral("Wi-Fi connecté"));
        // A second level replaces the first while the read is still held, so the description must
        // show 58 and not the 57 it was given before.
        model.setProperty("batteryLevel", 58);
        // Compared at once, without polling: what the monitor reports must show although no host
        // facts have arrived yet.
        QCOMPARE(value(model.facts(), QStringLiteral("system"), QStringLiteral("Batterie")),
            QStringLiteral("58 % · en charge"));
        QCOMPARE(
            value(model.facts(), QStringLiteral("system"), QStringLiteral("Réseau")), QStringLiteral("Wi-Fi connecté"));
        QCOMPARE(blocking->readsOnGuiThread(), 0);
        // Still one: the five property changes started no further read behind the one that hangs.
        QCOMPARE(blocking->waiting(), 1);
        QVERIFY(info.reading());

        // The release has to come before the wait, which would otherwise be waiting for a read
        // that is still held.
        blocking->release();
        info.waitForFacts();
        // The same model, not a new one, now carries the host's values, written with a decimal
        // comma and two places.
        QCOMPARE(value(model.facts(), QStringLiteral("system"), QStringLiteral("Disque de démarrage")),
            QStringLiteral("245,11 Go libres sur 494,38 Go"));
        QCOMPARE(value(model.facts(), QStringLiteral("hardware"), QStringLiteral("Processeur")),
            QStringLiteral("12th Gen Intel(R) Core(TM) i7-1260P"));
        // The arriving facts must be merged with the monitor's values, not put in their place, so
        // the battery still reads 58 %.
        QCOMPARE(value(model.facts(), QStringLiteral("system"), QStringLiteral("Batterie")),
            QStringLiteral("58 % · en charge"));
        // Checked again at the end, so that it also covers the time after the release.
        QCOMPARE(blocking->readsOnGuiThread(), 0);
    }
};

// Only a core application is made: no window is shown here, and the renderer and screen are
// supplied by the tests.
QTEST_GUILESS_MAIN(TestSettingsFacts)
#include "tst_SettingsFacts.moc"
