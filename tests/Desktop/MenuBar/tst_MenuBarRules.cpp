/*
 * Checks the decisions behind the menu bar without drawing anything: battery and network display,
 * which titles show, what a click or a hover does to the open menu, and the clock's wording. Most
 * tests are tables, where a _data slot fills the rows and its partner runs once for each, passing
 * plain values to stateless calls. The exception is commandsCarryTheirAnimations, which builds a
 * real KeloSystem on a temporary home and follows one menu through a series of commands. There
 * each step starts from the state the step before left behind.
 */
#include "Glyphs.h"
#include "KeloSystem.h"
#include "MenuBarRules.h"
#include "SettingsStore.h"
#include "ShellClock.h"
#include "TestHome.h"

#include <QTest>

// Test columns are stored by meta-type, so the enum has to be declared before addColumn and QFETCH
// can carry it.
Q_DECLARE_METATYPE(SystemMonitor::NetType)

class TestMenuBarRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void power_data()
    {
        QTest::addColumn<bool>("hasBattery");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("onAC");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        // This row and the next fix the limit: 20 % still counts as low, 21 % does not. On mains
        // even 20 % is not red.
        QTest::newRow("20 % on battery") << true << 20 << false << "Batterie : 20 %"
                                         << "20 %" << true;
        QTest::newRow("21 % on battery") << true << 21 << false << "Batterie : 21 %"
                                         << "21 %" << false;
        QTest::newRow("20 % on mains") << true << 20 << true << "Batterie : 20 %"
                                       << "20 %" << false;
        QTest::newRow("empty on battery") << true << 0 << false << "Batterie : 0 %"
                                          << "0 %" << true;
        QTest::newRow("full") << true << 100 << false << "Batterie : 100 %"
                              << "100 %" << false;
        QTest::newRow("no battery") << false << 100 << true << "Secteur"
                                    << "" << false;
        // Without a battery the level must be ignored: 5 % on battery power would be red, yet here
        // the text is empty and nothing is red.
        QTest::newRow("no battery, a stale low level") << false << 5 << false << "Secteur"
                                                       << "" << false;
    }
    void power()
    {
        QFETCH(bool, hasBattery);
        QFETCH(int, level);
        QFETCH(bool, onAC);
        QFETCH(QString, tooltip);
        QFETCH(QString, text);
        QFETCH(bool, red);
        QCOMPARE(MenuBarRules::powerTooltip(hasBattery, level), tooltip);
        QCOMPARE(MenuBarRules::powerText(hasBattery, level), text);
        QCOMPARE(MenuBarRules::powerIsLow(hasBattery, level, onAC), red);
    }

    void network_data()
    {
        QTest::addColumn<SystemMonitor::NetType>("type");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("rssi");
        QTest::addColumn<double>("bars");
        QTest::addColumn<QString>("glyph");
        // The three Wi-Fi rows step through the levels: −50 gives 1.0 and the full symbol, −65
        // gives 0.66 and two bars, −80 gives 0.33 and one bar.
        QTest::newRow("strong Wi-Fi") << SystemMonitor::Wifi << "wifi" << -50 << 1.0 << "wifi";
        QTest::newRow("fair Wi-Fi") << SystemMonitor::Wifi << "wifi" << -65 << 0.66 << "wifi.2bars";
        QTest::newRow("weak Wi-Fi") << SystemMonitor::Wifi << "wifi" << -80 << 0.33 << "wifi.1bar";
        // The same −80 that gives one bar on Wi-Fi gives 1.0 here: signal strength counts for
        // Wi-Fi alone, and the symbol passes through unchanged.
        QTest::newRow("ethernet") << SystemMonitor::Ethernet << "network" << -80 << 1.0 << "network";
        QTest::newRow("no network") << SystemMonitor::None << "wifi.slash" << 0 << 1.0 << "wifi.slash";
        QTest::newRow("other path") << SystemMonitor::Other << "network" << 0 << 1.0 << "network";
    }
    void network()
    {
        QFETCH(SystemMonitor::NetType, type);
        QFETCH(QString, symbol);
        QFETCH(int, rssi);
        QFETCH(double, bars);
        QFETCH(QString, glyph);
        // Two steps as a chain: the reading becomes a bar value, then the bar value picks the
        // glyph. The value from the first step is reused, so a rounding difference between them
        // would show up here.
        const double value = MenuBarRules::networkBars(type, SystemRules::wifiBars(type, rssi));
        QCOMPARE(value, bars);
        QCOMPARE(MenuBarRules::networkGlyph(symbol, value), glyph);
        // The name must also exist in the glyph set, so a row whose expected name has no drawing
        // fails even when the rule returns it.
        QVERIFY2(Glyphs::knows(glyph), qPrintable(glyph));
    }

    void goTitle_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shows");
        // The kind travels as an int so that −1 can stand for no focused window beside the real
        // KeloAppKind values.
        QTest::newRow("nothing focused") << -1 << false;
        QTest::newRow("file browser") << int(KeloAppKind::Files) << true;
        QTest::newRow("terminal") << int(KeloAppKind::Terminal) << false;
        QTest::newRow("browser") << int(KeloAppKind::Browser) << false;
        QTest::newRow("notes") << int(KeloAppKind::Notes) << false;
        QTest::newRow("settings") << int(KeloAppKind::Settings) << false;
    }
    void goTitle()
    {
        QFETCH(int, kind);
        QFETCH(bool, shows);
        QCOMPARE(MenuBarRules::showsGoTitle(kind), shows);
    }

    void titleClickAndHover_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("locked");
        // "-" for no change.
        QTest::addColumn<QString>("afterClick");
        QTest::addColumn<QString>("afterHover");
        QTest::newRow("nothing open") << ""
                                      << "file" << false << "file"
                                      << "-";
        QTest::newRow("its own menu open") << "file"
                                           << "file" << false << ""
                                           << "-";
        // Hovering switches menus when a different one is already open. With nothing open, or over
        // the open menu's own title, it leaves things alone.
        QTest::newRow("another menu open") << "edit"
                                           << "file" << false << "file"
                                           << "file";
        QTest::newRow("locked, nothing open") << ""
                                              << "file" << true << "-"
                                              << "-";
        QTest::newRow("locked, another open") << "edit"
                                              << "file" << true << "-"
                                              << "-";
    }
    void titleClickAndHover()
    {
        QFETCH(QString, open);
        QFETCH(QString, title);
        QFETCH(bool, locked);
        QFETCH(QString, afterClick);
        QFETCH(QString, afterHover);
        // An empty optional means "leave the menu as it is", while an optional holding an empty
        // string means "close it". Turning the first into "-" keeps the two apart in the table.
        const auto text = [](const std::optional<QString> &v) { return v ? *v : QStringLiteral("-"); };
        QCOMPARE(text(MenuBarRules::afterTitleClick(open, title, locked)), afterClick);
        QCOMPARE(text(MenuBarRules::afterTitleHover(open, title, locked)), afterHover);
    }

    void commandsCarryTheirAnimations()
    {
        TestHome home;
        // The settings file lives under the temporary home, so home has to be created before the
        // store and outlive it.
        SettingsStore store(home.configHome() + QStringLiteral("/keloos/defaults.json"));
        KeloSystem system(store, nullptr);
        system.toggleControlCenter();
        QList<Transaction> seen;
        // The transaction is read inside the signal, while the change is being made, so the list
        // holds the animation that each change of the open menu carried. Connected after the
        // control center opens, it starts out empty.
        connect(&system, &KeloSystem::openMenuChanged, this, [&] { seen << system.transaction(); });
        // A click closes the control center, then opens the menu inside its own spring.
        MenuBarCommands::clickTitle(system, QStringLiteral("file"));
        QVERIFY(!system.showControlCenter());
        QCOMPARE(system.openMenu(), QStringLiteral("file"));
        // One entry, not two: closing the control center does not change the open menu, so just
        // the opening of "file" is recorded.
        QCOMPARE(seen, QList<Transaction> { Transaction::spring(0.25, 0.85) });
        MenuBarCommands::enterTitle(system, QStringLiteral("edit"));
        QCOMPARE(system.openMenu(), QStringLiteral("edit"));
        QCOMPARE(seen.last(), Transaction::easeOut(0.1));
        // Entering the open menu's own title changes nothing.
        MenuBarCommands::enterTitle(system, QStringLiteral("edit"));
        QCOMPARE(seen.size(), 2);
        // A click on another title closes the open menu inside the closing spring, then opens.
        MenuBarCommands::clickTitle(system, QStringLiteral("help"));
        QCOMPARE(system.openMenu(), QStringLiteral("help"));
        // Two earlier changes plus two from this click: "edit" closes, then "help" opens. A direct
        // switch from one to the other would give 3.
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen.at(2), Transaction::spring(0.32, 0.85));
        QCOMPARE(seen.at(3), Transaction::spring(0.25, 0.85));
        // A second click on the open menu's own title closes it. The menu is therefore already
        // shut before the lock, and the last check shows that a locked click opens nothing.
        MenuBarCommands::clickTitle(system, QStringLiteral("help"));
        QCOMPARE(system.openMenu(), QString());
        system.lock();
        MenuBarCommands::clickTitle(system, QStringLiteral("help"));
        QCOMPARE(system.openMenu(), QString());
    }

    void clockText_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("a Monday morning") << QDateTime(QDate(2025, 4, 14), QTime(9, 5)) << "Lun. 14 Avr."
                                          << "09:05";
        QTest::newRow("late December") << QDateTime(QDate(2026, 12, 15), QTime(23, 59)) << "Mar. 15 Déc."
                                       << "23:59";
        // May is written in full, so it takes no dot, unlike "Avr." and "Déc.". The day has no
        // leading zero, but hours and minutes keep two digits.
        QTest::newRow("midnight in May") << QDateTime(QDate(2026, 5, 1), QTime(0, 0)) << "Ven. 1 Mai"
                                         << "00:00";
    }
    void clockText()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QCOMPARE(ShellTime::menuBarDate(at), date);
        QCOMPARE(ShellTime::timeText(at), time);
    }
};

QTEST_GUILESS_MAIN(TestMenuBarRules)
#include "tst_MenuBarRules.moc"
