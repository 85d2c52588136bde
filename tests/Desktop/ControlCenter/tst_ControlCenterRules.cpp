/*
 * Checks the control center's texts, values and symbol names as plain functions of their inputs,
 * then runs its do-not-disturb and theme actions on a KeloSystem. Each action row gets its own
 * temporary home, settings store and hub, so no setting passes from one row to the next. The
 * action tests look at the hub's state, at what it announces or signals, and at the JSON settings
 * file. That file is read straight after the call, so the change must be on disk by the time the
 * action returns.
 */
#include "ControlCenterRules.h"
#include "KeloSystem.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The control center's texts and glyphs, and its do-not-disturb click on a real state hub.
class TestControlCenterRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first three rows have a battery, and its level is the title. Charging is named before
    // the adapter: the first row has both set and expects "En charge".
    void powerTextsFollowTheSource_data()
    {
        QTest::addColumn<bool>("battery");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<bool>("ac");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("charging") << true << true << true << 42 << "42 %"
                                  << "En charge";
        QTest::newRow("on the adapter, not charging") << true << false << true << 100 << "100 %"
                                                      << "Branché";
        QTest::newRow("on battery") << true << false << false << 7 << "7 %"
                                    << "Sur batterie";
        // Charging and the level of 55 are set on purpose: without a battery neither may show, and
        // the text is "Secteur" even though ac is false.
        QTest::newRow("no battery") << false << true << false << 55 << "Secteur"
                                    << "Alimentation";
    }
    void powerTextsFollowTheSource()
    {
        QFETCH(bool, battery);
        QFETCH(bool, charging);
        QFETCH(bool, ac);
        QFETCH(int, level);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const ControlCenterRules::PowerText expected { title, subtitle };
        QCOMPARE(ControlCenterRules::power(battery, charging, ac, level), expected);
    }

    void volumeValueAndGlyphs_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("sliderGlyph");
        QTest::addColumn<QString>("muteGlyph");
        // Muting shows 0 on the slider although the volume itself is still 0.6.
        QTest::newRow("muted") << true << 0.6 << 0.0 << "speaker.slash.fill"
                               << "speaker.slash.fill";
        // The two glyphs part here: the slider's is crossed out at volume 0, while the mute
        // button's follows the muted flag alone.
        QTest::newRow("volume 0, not muted") << false << 0.0 << 0.0 << "speaker.slash.fill"
                                             << "speaker.fill";
        QTest::newRow("playing aloud") << false << 0.6 << 0.6 << "speaker.wave.2.fill"
                                       << "speaker.fill";
        // No threshold applies above 0: a volume of 0.01 already gives the sounding glyph.
        QTest::newRow("just above 0") << false << 0.01 << 0.01 << "speaker.wave.2.fill"
                                      << "speaker.fill";
    }
    void volumeValueAndGlyphs()
    {
        QFETCH(bool, muted);
        QFETCH(double, volume);
        QFETCH(double, value);
        QFETCH(QString, sliderGlyph);
        QFETCH(QString, muteGlyph);
        // QCOMPARE allows doubles a relative difference only, so the rows expecting 0.0 need an
        // exact 0.
        QCOMPARE(ControlCenterRules::volumeValue(muted, volume), value);
        QCOMPARE(ControlCenterRules::volumeSymbol(muted, volume), sliderGlyph);
        QCOMPARE(ControlCenterRules::muteSymbol(muted), muteGlyph);
    }

    void brightnessCaptionSaysWhatDrivesTheScreen_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<QString>("caption");
        // A real backlight needs no explanation, so its caption is empty; the other two cases say
        // why the slider behaves differently.
        QTest::newRow("backlight") << true << true << "";
        QTest::newRow("gamma") << true << false << "logiciel (gamma)";
        QTest::newRow("nothing") << false << false << "Luminosité non réglable sur cet écran.";
    }
    void brightnessCaptionSaysWhatDrivesTheScreen()
    {
        QFETCH(bool, available);
        QFETCH(bool, hardware);
        QFETCH(QString, caption);
        QCOMPARE(ControlCenterRules::brightnessCaption(available, hardware), caption);
    }

    void doNotDisturbClickAnnouncesOnlyWhenOn_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("posted");
        QTest::newRow("switching on") << false << true << true;
        QTest::newRow("switching off") << true << false << false;
    }
    void doNotDisturbClickAnnouncesOnlyWhenOn()
    {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(bool, posted);
        // The order of these locals matters: the store needs the home's path and the hub needs the
        // store, and they are destroyed in reverse.
        TestHome home;
        const QString file = home.configHome() + QStringLiteral("/keloos/defaults.json");
        SettingsStore store(file);
        KeloSystem system(store, nullptr);
        // The setter puts the starting state in place without announcing anything, as the next
        // check shows. A notice seen later therefore comes from the toggle.
        system.setDoNotDisturb(before);
        QVERIFY(!system.hasActiveNotice());

        ControlCenterRules::toggleDoNotDisturb(system);

        QCOMPARE(system.doNotDisturb(), after);
        // The announcement went through the hub's own filter, which lets only the moon through.
        QCOMPARE(system.hasActiveNotice(), posted);
        // The notice is dereferenced only in the row that expects one, after the comparison above
        // has shown that it exists.
        if (posted) {
            const IslandNotice n = *system.activeNotice();
            QCOMPARE(n.title, QStringLiteral("Concentration"));
            QCOMPARE(n.message, QStringLiteral("Ne pas déranger est activé"));
            QCOMPARE(n.symbol, QStringLiteral("moon.fill"));
            QCOMPARE(n.tint, QColor(0xAF, 0x52, 0xDE));
        }
        // Stored in the settings file.
        QFile f(file);
        // Opening for reading fails when there is no file, so this also shows that the store wrote
        // one.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("dnd")).toBool(), after);
    }

    // The rule takes the theme as an int, while the settings file holds it as a lower-case word;
    // each row pairs the two.
    void themeChoiceCarriesTheEaseInOut_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("raw");
        QTest::newRow("clear") << int(GlassTheme::Clear) << "clear";
        QTest::newRow("dark") << int(GlassTheme::Dark) << "dark";
        QTest::newRow("frosted") << int(GlassTheme::Frosted) << "frosted";
    }
    void themeChoiceCarriesTheEaseInOut()
    {
        QFETCH(int, theme);
        QFETCH(QString, raw);
        TestHome home;
        const QString file = home.configHome() + QStringLiteral("/keloos/defaults.json");
        SettingsStore store(file);
        KeloSystem system(store, nullptr);
        Transaction seen;
        // The transaction is captured while the signal is being emitted, since that is what a
        // listener animating the change would see. Reading it after chooseTheme has returned would
        // not prove that.
        connect(&system, &KeloSystem::themeChanged, this, [&] { seen = system.transaction(); });
        ControlCenterRules::chooseTheme(system, theme);
        QCOMPARE(int(system.theme()), theme);
        QCOMPARE(seen, Transaction::easeInOut(0.35));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("theme")).toString(), raw);
    }
};

QTEST_GUILESS_MAIN(TestControlCenterRules)
#include "tst_ControlCenterRules.moc"
