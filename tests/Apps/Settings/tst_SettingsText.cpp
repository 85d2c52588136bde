/*
 * Checks the texts, symbols and layout numbers of the settings window by calling plain functions
 * and comparing exact strings, with no window, no QML and no host services. Most checks are table
 * driven: Qt Test runs a function's _data partner first, then the function once per row, so a new
 * case is usually just a new row. SettingsText and SettingsSection are called statically, while
 * SettingsRules is made on the spot as the face QML uses; where both offer the same answer, the
 * two are held to the same expectation. The expected texts are French literals, so rewording one
 * in the code means changing its row here.
 */
#include "SettingsRules.h"
#include "SettingsSection.h"
#include "SettingsText.h"
#include "SystemColors.h"

#include <QTest>

// The settings' texts and tables, called directly.
class TestSettingsText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both sides of truncation are pinned. 0.999 must give 99, so rounding to nearest is wrong;
    // yet 0.29 * 100 is 28.999999999999996 in a double and 0.57 * 100 falls just under 57, so
    // cutting the bare product would show 28 and 56 for values the user set as 29 and 57.
    void sliderValuesTruncateTheNumberTheUserSet_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("blur 0") << "percent" << 0.0 << "0 %";
        QTest::newRow("blur 1") << "percent" << 1.0 << "100 %";
        QTest::newRow("blur 0.999") << "percent" << 0.999 << "99 %";
        QTest::newRow("blur 0.85") << "percent" << 0.85 << "85 %";
        QTest::newRow("blur 0.29") << "percent" << 0.29 << "29 %";
        QTest::newRow("blur 0.57") << "percent" << 0.57 << "57 %";
        // The word replaces the number for as long as the percentage would truncate to zero: 0.005
        // and 0.0099999 still read as frozen, and 0.01 is the first speed shown as a figure.
        QTest::newRow("speed 0") << "speed" << 0.0 << "Figé";
        QTest::newRow("speed 0.005") << "speed" << 0.005 << "Figé";
        QTest::newRow("speed just under 0.01") << "speed" << 0.0099999 << "Figé";
        QTest::newRow("speed 0.01") << "speed" << 0.01 << "1 %";
        QTest::newRow("speed 0.5") << "speed" << 0.5 << "50 %";
        QTest::newRow("speed 0.29") << "speed" << 0.29 << "29 %";
        // Sizes are cut as well, not rounded: 52.9 stays at 52 pt until the value really reaches
        // 53.
        QTest::newRow("size 52.9") << "points" << 52.9 << "52 pt";
        QTest::newRow("size 36") << "points" << 36.0 << "36 pt";
        QTest::newRow("size 84") << "points" << 84.0 << "84 pt";
        QTest::newRow("size 52") << "points" << 52.0 << "52 pt";
    }
    void sliderValuesTruncateTheNumberTheUserSet()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, text);
        // A kind other than the first two falls through to points, so a new kind needs its own
        // branch here as well as its rows.
        const QString got = kind == u"percent" ? SettingsText::percent(value)
            : kind == u"speed"                 ? SettingsText::speed(value)
                                               : SettingsText::points(value);
        QCOMPARE(got, text);
    }

    // One decimal is kept even for whole values, so 1.0 does not shrink to ×1, and 1.64 loses its
    // second digit. The same values appear under both locales, so the separator is the only thing
    // that differs.
    void magnificationTakesTheLocalesSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("C 1.0") << "C" << 1.0 << "×1.0";
        QTest::newRow("C 2.2") << "C" << 2.2 << "×2.2";
        QTest::newRow("C 1.64") << "C" << 1.64 << "×1.6";
        QTest::newRow("C 1.6") << "C" << 1.6 << "×1.6";
        QTest::newRow("fr 1.0") << "fr_FR" << 1.0 << "×1,0";
        QTest::newRow("fr 2.2") << "fr_FR" << 2.2 << "×2,2";
        QTest::newRow("fr 1.64") << "fr_FR" << 1.64 << "×1,6";
    }
    void magnificationTakesTheLocalesSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Here the locale is passed in, so the result must not depend on the process default,
        // which is still untouched at this point.
        QCOMPARE(SettingsText::magnification(value, QLocale(locale)), text);
        // The QML face uses the user's locale.
        const QLocale saved;
        // The default locale is shared by the whole process. The copy above has to be taken before
        // this call, because a QLocale built without arguments picks up whatever default is set at
        // that moment; putting it back keeps this row's locale out of later tests.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(SettingsRules().magnification(value), text);
        QLocale::setDefault(saved);
    }

    void uptimeShowsDaysHoursAndMinutes_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // The sum is 273959 s: 76 hours make 3 days and 4 hours, then 5 minutes, and the 59
        // seconds left over are dropped. The cast is needed because the sum is an int and Qt Test
        // insists that a cell has exactly its column's type.
        QTest::newRow("3 d 4 h 5 min 59 s") << double(((3 * 24 + 4) * 60 + 5) * 60 + 59) << "3 j 4 h 5 min";
        // Zero parts are left out wherever they fall, as in 1 j 7 min with no hours, but the text
        // never ends up empty: under a minute it reads 0 min. A negative count means the uptime is
        // unknown and gives a dash.
        QTest::newRow("59 s") << 59.0 << "0 min";
        QTest::newRow("0 s") << 0.0 << "0 min";
        QTest::newRow("1 d exactly") << 86400.0 << "1 j";
        QTest::newRow("2 h 0 min") << 7200.5 << "2 h";
        QTest::newRow("1 d 7 min") << 86400.0 + 420 << "1 j 7 min";
        QTest::newRow("unknown") << -1.0 << "—";
    }
    void uptimeShowsDaysHoursAndMinutes()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(SettingsText::uptime(seconds), text);
    }

    void batteryRow_data()
    {
        QTest::addColumn<bool>("has");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<QString>("text");
        // Without a battery the other two arguments are ignored: this row passes a level of 80 and
        // charging on purpose, and neither may show.
        QTest::newRow("mains") << false << 80 << true << "Aucune (secteur)";
        QTest::newRow("charging") << true << 57 << true << "57 % · en charge";
        QTest::newRow("full") << true << 100 << false << "100 %";
    }
    void batteryRow()
    {
        QFETCH(bool, has);
        QFETCH(int, level);
        QFETCH(bool, charging);
        QFETCH(QString, text);
        QCOMPARE(SettingsText::battery(has, level, charging), text);
    }

    void userRowShowsNameThenLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("text");
        QTest::newRow("full name") << "Ana Lima"
                                   << "ana"
                                   << "Ana Lima (ana)";
        // The function does not merge equal values or look for a missing name. An account without
        // a full name is shown by passing the login in both places.
        QTest::newRow("no full name: the login twice") << "ana"
                                                       << "ana"
                                                       << "ana (ana)";
    }
    void userRowShowsNameThenLogin()
    {
        QFETCH(QString, name);
        QFETCH(QString, login);
        QFETCH(QString, text);
        QCOMPARE(SettingsText::userRow(name, login), text);
    }

    // Two rules in order. A model containing "book" in any case is a laptop whatever the chassis
    // says, as THINKBOOK 14 with chassis 3 shows. Otherwise the chassis number decides, and a
    // number not known as portable, 0 included, gives the desktop glyph. The model X matches
    // nothing, so its rows test the number alone.
    void machineGlyphByModelOrChassis_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("chassis");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("book in the name") << "MacBookPro18,1" << 0 << "laptopcomputer";
        QTest::newRow("upper case") << "THINKBOOK 14" << 3 << "laptopcomputer";
        QTest::newRow("desktop") << "OptiPlex 7090" << 3 << "desktopcomputer";
        QTest::newRow("unreadable") << "" << 0 << "desktopcomputer";
        QTest::newRow("portable") << "Latitude" << 8 << "laptopcomputer";
        QTest::newRow("laptop") << "ThinkPad T14" << 9 << "laptopcomputer";
        QTest::newRow("notebook") << "X" << 10 << "laptopcomputer";
        QTest::newRow("sub notebook") << "X" << 14 << "laptopcomputer";
        QTest::newRow("convertible") << "X" << 31 << "laptopcomputer";
        QTest::newRow("detachable") << "X" << 32 << "laptopcomputer";
        QTest::newRow("tower") << "X" << 7 << "desktopcomputer";
        QTest::newRow("hand held") << "X" << 11 << "desktopcomputer";
        QTest::newRow("all in one") << "X" << 13 << "desktopcomputer";
    }
    void machineGlyphByModelOrChassis()
    {
        QFETCH(QString, model);
        QFETCH(int, chassis);
        QFETCH(QString, glyph);
        QCOMPARE(SettingsText::machineGlyph(model, chassis), glyph);
    }

    // An empty string stands for a value that could not be read and brings up the fallback; other
    // text passes through unchanged, brackets and commas included.
    void fallbackTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("model") << "model"
                               << "ThinkStation P340"
                               << "ThinkStation P340";
        QTest::newRow("no model") << "model"
                                  << ""
                                  << "Ordinateur";
        QTest::newRow("processor") << "processor"
                                   << "AMD Ryzen 7"
                                   << "AMD Ryzen 7";
        QTest::newRow("no processor") << "processor"
                                      << ""
                                      << "Processeur inconnu";
        QTest::newRow("renderer") << "graphics"
                                  << "llvmpipe (LLVM 15.0.6, 256 bits)"
                                  << "llvmpipe (LLVM 15.0.6, 256 bits)";
        QTest::newRow("no renderer") << "graphics"
                                     << ""
                                     << "Inconnu";
    }
    void fallbackTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, text);
        // Anything but the first two kinds is treated as graphics, so a misspelt kind would be
        // compared against the wrong function.
        const QString got = kind == u"model" ? SettingsText::model(value)
            : kind == u"processor"           ? SettingsText::processor(value)
                                             : SettingsText::graphics(value);
        QCOMPARE(got, text);
    }

    void memoryCountsIn1024s_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The cast comes before the shift because 16 << 30 does not fit in an int. Units step by
        // 1024 although they are written Go, Mo and To: 15 << 29 bytes is 7.5 times 2^30, shown as
        // 7,5 with a comma even though no locale is passed.
        QTest::newRow("16 GiB") << (qint64(16) << 30) << "16 Go";
        QTest::newRow("8 GiB") << (qint64(8) << 30) << "8 Go";
        QTest::newRow("7.5 GiB") << (qint64(15) << 29) << "7,5 Go";
        QTest::newRow("512 MiB") << (qint64(512) << 20) << "512 Mo";
        QTest::newRow("2 TiB") << (qint64(2) << 40) << "2 To";
        QTest::newRow("unknown") << qint64(-1) << "—";
    }
    void memoryCountsIn1024s()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(SettingsText::memory(bytes), text);
    }

    void captions_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<QString>("text");
        QTest::newRow("backlight") << true << true << "Contrôle matériel de l'écran intégré (rétroéclairage).";
        QTest::newRow("gamma")
            << true << false
            << "Écran sans contrôle matériel : atténuation via la table gamma (restaurée en quittant).";
        // Availability is tested first: with no way to dim, the hardware flag must not bring back
        // the backlight caption.
        QTest::newRow("neither, whatever the last write said")
            << false << true << "Luminosité non réglable sur cet écran.";
        QTest::newRow("neither") << false << false << "Luminosité non réglable sur cet écran.";
    }
    void captions()
    {
        QFETCH(bool, available);
        QFETCH(bool, hardware);
        QFETCH(QString, text);
        QCOMPARE(SettingsText::brightnessCaption(available, hardware), text);
    }

    void rendererCaptionFollowsTheRenderMode()
    {
        QCOMPARE(SettingsText::rendererCaption(false),
            QStringLiteral("Rendu : shader OpenGL synchronisé sur la fréquence de l'écran."));
        QCOMPARE(SettingsText::rendererCaption(true),
            QStringLiteral("Rendu : shader OpenGL (rendu logiciel), 30 images par seconde."));
    }

    // The match is exact: no case folding, no trimming, no prefixes, and the displayed title is
    // not accepted in place of the raw name.
    void sectionFromRawTakesOnlyTheFiveNames_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("section"); // -1: none
        QTest::newRow("appearance") << "appearance" << int(SettingsSection::Appearance);
        QTest::newRow("wallpaper") << "wallpaper" << int(SettingsSection::Wallpaper);
        QTest::newRow("dock") << "dock" << int(SettingsSection::Dock);
        QTest::newRow("display") << "display" << int(SettingsSection::Display);
        QTest::newRow("system") << "system" << int(SettingsSection::System);
        QTest::newRow("capitalised") << "Appearance" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("plural") << "systems" << -1;
        QTest::newRow("title") << "Apparence" << -1;
        QTest::newRow("padded") << " dock" << -1;
    }
    void sectionFromRawTakesOnlyTheFiveNames()
    {
        QFETCH(QString, raw);
        QFETCH(int, section);
        const auto got = SettingsSection::fromRaw(raw);
        QCOMPARE(got ? int(*got) : -1, section);
        // The window's section is its raw value, read through the same table.
        QCOMPARE(SettingsRules().sectionFromRaw(raw), section);
        // The way back is checked only for names that were found, since got holds nothing to
        // dereference otherwise. It proves that each raw name survives a round trip through both
        // the enum and the plain int that QML handles.
        if (got) {
            QCOMPARE(SettingsSection::rawValue(*got), raw);
            QCOMPARE(SettingsRules().sectionRaw(section), raw);
        }
    }

    void sectionTable_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("appearance") << int(SettingsSection::Appearance) << "Apparence"
                                    << "drop.halffull" << SystemColors::blue();
        QTest::newRow("wallpaper") << int(SettingsSection::Wallpaper) << "Fond d'écran"
                                   << "photo.on.rectangle" << SystemColors::cyan();
        QTest::newRow("dock") << int(SettingsSection::Dock) << "Dock"
                              << "dock.rectangle" << SystemColors::indigo();
        QTest::newRow("display") << int(SettingsSection::Display) << "Écran et son"
                                 << "sun.max" << SystemColors::orange();
        QTest::newRow("system") << int(SettingsSection::System) << "Cet ordinateur"
                                << "desktopcomputer" << SystemColors::gray();
    }
    void sectionTable()
    {
        QFETCH(int, section);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QFETCH(QColor, tint);
        const SettingsRules rules;
        QCOMPARE(rules.sectionTitle(section), title);
        QCOMPARE(rules.sectionSymbol(section), symbol);
        QCOMPARE(rules.sectionTint(section), tint);
        // A section's number must also be its position in the list of cases, so inserting or
        // reordering sections has to keep the enum and the list in step.
        QCOMPARE(rules.sectionCases().indexOf(QVariant(section)), section);
    }

    // n columns need n * 130 plus n - 1 gaps of 12, so the count is (width + 12) / 142 rounded
    // down. 698 gives 710 / 142 = 5 exactly, while 697 falls short and gives 4. The result never
    // drops below 1, which covers a width of 0 before the first layout.
    void paletteGridFitsColumnsOfAtLeast130_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 100.0 << 1;
        QTest::newRow("one short of two") << 271.0 << 1;
        QTest::newRow("two exactly") << 272.0 << 2;
        QTest::newRow("one short of five") << 697.0 << 4;
        QTest::newRow("five exactly") << 698.0 << 5;
        QTest::newRow("unmeasured") << 0.0 << 1;
    }
    void paletteGridFitsColumnsOfAtLeast130()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(SettingsRules().adaptiveColumns(width, 130, 12), columns);
    }
};

// Runs on a QCoreApplication, so no display is needed; QColor works here because it is a plain
// value. A case that opens a window or creates Quick items would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestSettingsText)
#include "tst_SettingsText.moc"
