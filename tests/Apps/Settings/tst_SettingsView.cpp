/*
 * Operates real Settings windows with synthesized clicks, drags and keys, and follows a change
 * from its control to the shared hub, then to the JSON file on disk and to a second open window.
 * Two windows opened once serve the whole run: input goes mostly to the first, while the second
 * shows that a change made elsewhere arrives. Do-not-disturb, the notice and the shown section are
 * reset before each data row. Theme, palette and slider values carry over from test to test, which
 * is why the tests finish with the theme on Dark and the palette on Abyss.
 */
#include "KeloSystem.h"
#include "QmlHarness.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// Settings windows under real mouse and key events, writing a temporary defaults.json.
class TestSettingsView : public QObject
{
    Q_OBJECT

    TestHome home;
    // Declared before the windows: members are destroyed in reverse order, so the engine outlives
    // the items it created.
    QmlHarness::Engine engine;
    // An open window and the settings view in it. The window is owned here, the view is a plain
    // pointer. A null view means that opening failed, even when window is set, so callers check
    // view before anything else.
    struct Window
    {
        std::unique_ptr<QQuickWindow> window;
        QQuickItem *view = nullptr;
    };
    Window first, second;

    static QQuickItem *find(QQuickItem *in, const QString &name) { return QmlHarness::findNamed(in, name); }
    static QPoint centre(QQuickItem *item) { return QmlHarness::centre(item); }
    // Builds a view from inline QML and shows it at the same 1000 by 900 size that the QML asks
    // for. QML errors are logged and leave both members null.
    Window open()
    {
        QString error;
        Window w;
        w.view = QmlHarness::create<QQuickItem>(engine,
            "import QtQuick\nimport Kelo.Apps.Settings\nSettingsAppView { width: 1000; height: 900 }\n",
            QUrl::fromLocalFile(QStringLiteral("/settings.qml")), {}, &error);
        if (!w.view) {
            qWarning() << error;
            return w;
        }
        w.window = QmlHarness::showInWindow(w.view, QSize(1000, 900));
        // Waits in the event loop until the window is really on screen, as mouse events sent to an
        // unexposed window would prove nothing. On a timeout the view is nulled, so the caller's
        // QVERIFY(view) fails.
        if (!QTest::qWaitForWindowExposed(w.window.get()))
            w.view = nullptr;
        return w;
    }
    // Switches section by clicking its row in the side list, as a user would, so the tests also
    // depend on the list working. Section 4, for example, is the item named row_4; a row of that
    // number has to exist, because the result of find goes straight to centre.
    void choose(Window &w, int section)
    {
        QTest::mouseClick(
            w.window.get(), Qt::LeftButton, {}, centre(find(w.view, QStringLiteral("row_%1").arg(section))));
    }
    // Reads the file from disk again at each call, so a test sees what was really written and not
    // what the store holds in memory. A file that cannot be opened or parsed gives an empty
    // object.
    static QJsonObject stored()
    {
        QFile file(SettingsStore::defaultFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    static KeloSystem &hub() { return KeloSystem::shared(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Made after the temporary home, so that the hub's store is the temporary defaults.json.
        hub().setTheme(GlassTheme::Dark);
        // The starting palette. Tests that set another one come back to Abyss, and the data tables
        // for themes and palettes end on dark and abyss for the same reason.
        hub().setPalette(WallpaperPalette::Abyss);
        first = open();
        QVERIFY(first.view);
        second = open();
        QVERIFY(second.view);
    }
    // Runs before each data row. Do-not-disturb has to start off because testNotice turns it on
    // with a click, and a click on a toggle flips whatever state it finds.
    void init()
    {
        hub().setDoNotDisturb(false);
        hub().dismissNotice();
        choose(first, 0);
        choose(second, 0);
    }
    // Closes the windows while the application and the engine are still alive, rather than leaving
    // them to the destructor of the test object.
    void cleanupTestCase()
    {
        first = {};
        second = {};
    }

    void aNewWindowOpensOnAppearance()
    {
        Window w = open();
        QVERIFY(w.view);
        QCOMPARE(find(w.view, "sectionTitle")->property("text").toString(), QStringLiteral("Apparence"));
        QQuickItem *row = find(w.view, "row_0");
        // The expected fill of a selected row: the hub's accent at 85 % opacity. The comparison
        // retries because the fill may still be easing towards that colour, whereas the title
        // colour is compared directly after it.
        QColor accent = hub().accentColor();
        accent.setAlphaF(0.85f);
        QTRY_COMPARE(find(row, "rowBackground")->property("color").value<QColor>(), accent);
        QCOMPARE(find(row, "rowTitle")->property("color").value<QColor>(), QColor(Qt::white));
        // An unselected row keeps its background item but draws it fully transparent.
        QCOMPARE(find(find(w.view, "row_4"), "rowBackground")->property("color").value<QColor>().alpha(), 0);
        QVERIFY(find(w.view, "blurSlider"));
    }

    // The standard controls keep no light palette of their own on a dark desktop: the open windows
    // follow each change of theme, and a window opened after one starts in it.
    void theStandardControlsFollowTheAppearance_data()
    {
        QTest::addColumn<GlassTheme::Value>("theme");
        QTest::addColumn<bool>("dark");
        // Clear is the one theme here that expects light controls; Frosted counts as dark along
        // with Dark.
        QTest::newRow("clear") << GlassTheme::Clear << false;
        QTest::newRow("frosted") << GlassTheme::Frosted << true;
        QTest::newRow("dark") << GlassTheme::Dark << true;
    }
    void theStandardControlsFollowTheAppearance()
    {
        QFETCH(GlassTheme::Value, theme);
        QFETCH(bool, dark);
        // The theme changes before the second window is made, so the loop below covers both cases:
        // first was open and has to follow, later is created under the new theme.
        hub().setTheme(theme);
        Window later = open();
        QVERIFY(later.view);
        for (QQuickItem *view : { first.view, later.view }) {
            QQuickItem *toggle = find(view, QStringLiteral("dndToggle"));
            QVERIFY(toggle);
            // Qt Quick exposes an item's palette as an object, so the colour is reached in two
            // steps: first the palette object, then its base property.
            const QColor base = toggle->property("palette").value<QObject *>()->property("base").value<QColor>();
            QCOMPARE(base, QGuiApplication::palette().base().color());
            // The palette could be right while the drawn box is not, so the indicator's own colour
            // is measured too. The limits leave a gap: a mid grey of lightness 0.5 fails for dark
            // and for light alike.
            const QColor box = toggle->property("indicator").value<QQuickItem *>()->property("color").value<QColor>();
            QVERIFY2(dark ? box.lightnessF() < 0.3 : box.lightnessF() > 0.7, qPrintable(box.name()));
        }
        // The highlight stays the one the item's parents give.
        QQuickItem *slider = find(first.view, QStringLiteral("blurSlider"));
        QCOMPARE(slider->property("palette").value<QObject *>()->property("highlight").value<QColor>(),
            first.window->contentItem()->property("palette").value<QObject *>()->property("highlight").value<QColor>());
    }

    void aRowShowsItsSection_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("control"); // an object only that section has
        QTest::addColumn<QString>("raw");
        QTest::newRow("wallpaper") << 1 << "Fond d'écran"
                                   << "speedSlider"
                                   << "wallpaper";
        QTest::newRow("dock") << 2 << "Dock"
                              << "sizeSlider"
                              << "dock";
        QTest::newRow("system") << 4 << "Cet ordinateur"
                                << "machineGlyph"
                                << "system";
        QTest::newRow("appearance") << 0 << "Apparence"
                                    << "blurSlider"
                                    << "appearance";
    }
    void aRowShowsItsSection()
    {
        QFETCH(int, section);
        QFETCH(QString, title);
        QFETCH(QString, control);
        QFETCH(QString, raw);
        // Picks a section that differs from the target, by integer division: 1 gives 2 - 0 = 2, 2
        // gives 2 - 1 = 1, 4 gives 2 - 2 = 0 and 0 gives 2 - 0 = 2. Without it the appearance row
        // would prove nothing, since init() has already put the window on section 0.
        choose(first, 2 - section / 2); // start elsewhere
        choose(first, section);
        QCOMPARE(find(first.view, "sectionTitle")->property("text").toString(), title);
        QVERIFY(find(first.view, control));
        QCOMPARE(first.view->property("section").toString(), raw);
        // The highlight moves under a 0.15 s ease-out and lands on the accent.
        QColor accent = hub().accentColor();
        accent.setAlphaF(0.85f);
        QTRY_COMPARE(find(find(first.view, QStringLiteral("row_%1").arg(section)), "rowBackground")
                         ->property("color")
                         .value<QColor>(),
            accent);
        // The other window keeps its own section.
        QCOMPARE(find(second.view, "sectionTitle")->property("text").toString(), QStringLiteral("Apparence"));
    }

    void eachSliderWritesTheHubAndTheFile_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        // The last two columns are the ends of the slider's range, in the unit that the hub
        // stores: fractions for blur and speed, icon sizes from 36 to 84 for the dock.
        QTest::newRow("blur") << 0 << "blurSlider" << KeloSystem::kBlurIntensity << 0.0 << 1.0;
        QTest::newRow("speed") << 1 << "speedSlider" << KeloSystem::kWallpaperSpeed << 0.0 << 1.0;
        QTest::newRow("dock size") << 2 << "sizeSlider" << KeloSystem::kDockIconSize << 36.0 << 84.0;
        QTest::newRow("magnification") << 2 << "magnificationSlider" << KeloSystem::kDockMagnification << 1.0 << 2.2;
    }
    void eachSliderWritesTheHubAndTheFile()
    {
        QFETCH(int, section);
        QFETCH(QString, slider);
        QFETCH(QString, key);
        QFETCH(double, from);
        QFETCH(double, to);
        choose(first, section);
        // The second window shows the same section, because its copy of the slider has to exist
        // before its value can be read.
        choose(second, section);
        QQuickItem *control = find(first.view, slider);
        QVERIFY(control);
        // Reads the hub through its Qt property, so one test body serves each key in the table;
        // keyProperty() turns the settings key into the property name.
        const auto hubValue = [&] { return hub().property(keyProperty(key)).toDouble(); };

        // A drag past the left end lands on the range's start, in the hub, the file and the other window.
        const QPoint mid = centre(control);
        // The drag goes in steps: press at the centre, 40 px to the left, then to a point 30 px
        // outside the left edge at the same height. The value has to stop at the start of the
        // range although the pointer went past it.
        QTest::mousePress(first.window.get(), Qt::LeftButton, {}, mid);
        QTest::mouseMove(first.window.get(), mid + QPoint(-40, 0));
        QTest::mouseMove(first.window.get(), QPoint(int(control->mapToScene({ 0, 0 }).x()) - 30, mid.y()));
        QTest::mouseRelease(
            first.window.get(), Qt::LeftButton, {}, QPoint(int(control->mapToScene({ 0, 0 }).x()) - 30, mid.y()));
        // QCOMPARE allows doubles a tiny relative error, which is no allowance at all around zero:
        // for the sliders that start at 0.0 the hub must hold exactly 0.
        QCOMPARE(hubValue(), from);
        QCOMPARE(stored().value(key).toDouble(), from);
        QCOMPARE(find(second.view, slider)->property("value").toDouble(), from);

        // The focused slider takes the arrow keys, without a step of its own.
        QVERIFY(control->hasActiveFocus());
        // The size of the step is left open. The checks ask that one key press moves the value off
        // the start without reaching the end, and that the file follows at once.
        QTest::keyClick(first.window.get(), Qt::Key_Right);
        QVERIFY(hubValue() > from);
        QVERIFY(hubValue() < to);
        QCOMPARE(stored().value(key).toDouble(), hubValue());

        // A drag to the far right: every movement is written, the last one stays.
        const QPoint right(int(control->mapToScene({ control->width(), 0 }).x()) + 30, mid.y());
        // Pressed away from the first press, so that the two presses never make a double click.
        const QPoint grab = control->mapToScene(QPointF(control->width() * 0.6, control->height() / 2)).toPoint();
        QTest::mousePress(first.window.get(), Qt::LeftButton, {}, grab);
        QTest::mouseMove(first.window.get(), grab + QPoint(40, 0));
        // Read while the button is still down. The point is 0.6 of the width plus 40 px, so the
        // slider must be wider than 100 px for it to stay inside the control and give a value
        // short of the end.
        const double midway = hubValue();
        QVERIFY(midway > from && midway < to);
        QCOMPARE(stored().value(key).toDouble(), midway);
        QTest::mouseMove(first.window.get(), right);
        QTest::mouseRelease(first.window.get(), Qt::LeftButton, {}, right);
        QCOMPARE(hubValue(), to);
        // A store made again from the file has the last value.
        SettingsStore reread(SettingsStore::defaultFilePath());
        // The default of -1 lies outside the ranges in the table, so a key that is missing from
        // the file cannot pass for a stored value.
        QCOMPARE(reread.number(key, -1), to);
        QCOMPARE(find(second.view, slider)->property("value").toDouble(), to);
    }

    void valueTextsFollowTheHub_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // 0.29 * 100 is 28.999999999999996 in floating point, so a text made by truncation would
        // read 28; the label has to round.
        QTest::newRow("blur 0.29") << 0 << KeloSystem::kBlurIntensity << 0.29 << "blurValue"
                                   << "29 %";
        QTest::newRow("speed frozen") << 1 << KeloSystem::kWallpaperSpeed << 0.005 << "speedValue"
                                      << "Figé";
        // Sizes are cut, not rounded: 52.9 shows as 52, where rounding would give 53.
        QTest::newRow("size 52.9") << 2 << KeloSystem::kDockIconSize << 52.9 << "sizeValue"
                                   << "52 pt";
        // One decimal, written with the locale's own decimal separator: 1.64 becomes 1.6 after the
        // multiplication sign, or 1,6 in a French locale.
        QTest::newRow("magnification 1.64") << 2 << KeloSystem::kDockMagnification << 1.64 << "magnificationValue"
                                            << QLocale().toString(1.6, 'f', 1).prepend(u'×');
    }
    void valueTextsFollowTheHub()
    {
        QFETCH(int, section);
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(QString, label);
        QFETCH(QString, text);
        choose(first, section);
        // Set on the hub directly, with no control involved. The label is read on the next line
        // without waiting, so its binding has to update within the same call.
        hub().setProperty(keyProperty(key), value);
        QCOMPARE(find(first.view, label)->property("text").toString(), text);
    }

    void eachToggleWritesTheHubAndTheFile_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("key");
        QTest::newRow("do not disturb") << 0 << "dndToggle" << KeloSystem::kDnd;
        QTest::newRow("pointer") << 1 << "mouseToggle" << KeloSystem::kWallpaperMouse;
        QTest::newRow("host apps") << 2 << "hostAppsToggle" << KeloSystem::kDockHostApps;
    }
    void eachToggleWritesTheHubAndTheFile()
    {
        QFETCH(int, section);
        QFETCH(QString, toggle);
        QFETCH(QString, key);
        choose(first, section);
        choose(second, section);
        // The starting state is whatever the hub holds. The test flips it and flips it back, so it
        // needs no fixed start and leaves the setting as it was.
        const bool before = hub().property(keyProperty(key)).toBool();
        QTest::mouseClick(first.window.get(), Qt::LeftButton, {}, centre(find(first.view, toggle)));
        QCOMPARE(hub().property(keyProperty(key)).toBool(), !before);
        // Compared as a QJsonValue and not through toBool(): a key missing from the file is
        // undefined, which is not equal to false.
        QCOMPARE(stored().value(key), QJsonValue(!before));
        QCOMPARE(find(second.view, toggle)->property("checked").toBool(), !before);
        QTest::mouseClick(first.window.get(), Qt::LeftButton, {}, centre(find(first.view, toggle)));
        QCOMPARE(hub().property(keyProperty(key)).toBool(), before);
        QCOMPARE(stored().value(key), QJsonValue(before));
    }

    void cardsChooseWithTheirEase_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<double>("seconds");
        // Themes are expected to change with a 0.35 s ease and palettes with a 0.6 s one.
        QTest::newRow("clear glass") << 0 << "theme_clear" << KeloSystem::kTheme << "clear" << 0.35;
        QTest::newRow("frosted glass") << 0 << "theme_frosted" << KeloSystem::kTheme << "frosted" << 0.35;
        QTest::newRow("dark glass") << 0 << "theme_dark" << KeloSystem::kTheme << "dark" << 0.35;
        QTest::newRow("nebula") << 1 << "palette_nebula" << KeloSystem::kPalette << "nebula" << 0.6;
        QTest::newRow("graphite") << 1 << "palette_graphite" << KeloSystem::kPalette << "graphite" << 0.6;
        QTest::newRow("abyss") << 1 << "palette_abyss" << KeloSystem::kPalette << "abyss" << 0.6;
    }
    void cardsChooseWithTheirEase()
    {
        QFETCH(int, section);
        QFETCH(QString, card);
        QFETCH(QString, key);
        QFETCH(QString, raw);
        QFETCH(double, seconds);
        choose(first, section);
        // Makes an unanimated change first, so that the transaction compared below comes from the
        // click. Neighbouring rows expect the same duration, and one left over from the row before
        // would otherwise pass.
        hub().setOpenMenuAnimated(QString(), Transaction::none());
        QQuickItem *item = find(first.view, card);
        QVERIFY(item);
        QTest::mouseClick(first.window.get(), Qt::LeftButton, {}, centre(item));
        QCOMPARE(stored().value(key).toString(), raw);
        QCOMPARE(hub().transaction(), Transaction::easeInOut(seconds));
        QVERIFY(item->property("current").toBool());
        // The same card again writes the same value again.
        SettingsStore &store = SettingsStore::shared();
        // Counts writes instead of comparing contents, because writing the same value twice leaves
        // the file looking the same. Choosing the current card again has to add exactly one write.
        const int writes = store.writeCount();
        QTest::mouseClick(first.window.get(), Qt::LeftButton, {}, centre(item));
        QCOMPARE(store.writeCount(), writes + 1);
        QCOMPARE(stored().value(key).toString(), raw);
    }

    void theSelectedRowTakesANewPalettesAccentAtOnce()
    {
        QQuickItem *background = find(find(first.view, "row_0"), "rowBackground");
        QColor abyss = hub().accentColor();
        abyss.setAlphaF(0.85f);
        // Lets an ease still running from the click in init() finish, so that the immediate
        // comparisons below measure the palette change alone.
        QTRY_COMPARE(background->property("color").value<QColor>(), abyss);
        hub().setPalette(WallpaperPalette::Aurora);
        // Taken from the palette itself and not from the hub, so the expected colour does not
        // depend on the hub having changed.
        QColor accent = WallpaperPalette::accent(WallpaperPalette::Aurora);
        accent.setAlphaF(0.85f);
        // No ease of its own: the binding follows in the same change.
        QCOMPARE(background->property("color").value<QColor>(), accent);
        hub().setPalette(WallpaperPalette::Abyss);
        QCOMPARE(background->property("color").value<QColor>(), abyss);
    }

    void testNotice_data()
    {
        QTest::addColumn<bool>("dnd");
        QTest::addColumn<bool>("shown");
        QTest::newRow("do not disturb: nothing") << true << false;
        QTest::newRow("shown with sparkles") << false << true;
    }
    void testNotice()
    {
        QFETCH(bool, dnd);
        QFETCH(bool, shown);
        if (dnd)
            QTest::mouseClick(first.window.get(), Qt::LeftButton, {}, centre(find(first.view, "dndToggle")));
        QCOMPARE(hub().doNotDisturb(), dnd);
        // A palette other than the usual Abyss, so that the tint checked below shows that the
        // notice takes the accent in force when it is sent.
        hub().setPalette(WallpaperPalette::Lagoon);
        QTest::mouseClick(first.window.get(), Qt::LeftButton, {}, centre(find(first.view, "testNotice")));
        QCOMPARE(hub().hasActiveNotice(), shown);
        // Zero in both rows: a shown notice is active and not waiting, and one held back by
        // do-not-disturb is not kept for later.
        QCOMPARE(hub().queuedNoticeCount(), 0);
        if (shown) {
            // Dereferenced only under shown, after the check above has established that a notice
            // is active.
            const IslandNotice notice = *hub().activeNotice();
            QCOMPARE(notice.title, QStringLiteral("Kelo OS"));
            QCOMPARE(notice.message, QStringLiteral("Ceci est une notification de l'îlot dynamique."));
            QCOMPARE(notice.symbol, QStringLiteral("sparkles"));
            QCOMPARE(notice.tint, WallpaperPalette::accent(WallpaperPalette::Lagoon));
        }
        hub().setPalette(WallpaperPalette::Abyss);
    }

private:
    // Maps a settings key, as stored in the file, to the name of the hub's property. A data row
    // with a new key needs an entry here first: an unknown key gives an empty name, which matches
    // no property.
    static const char *keyProperty(const QString &key)
    {
        static const QHash<QString, QByteArray> names {
            { KeloSystem::kBlurIntensity, "blurIntensity" },
            { KeloSystem::kWallpaperSpeed, "wallpaperSpeed" },
            { KeloSystem::kDockIconSize, "dockIconSize" },
            { KeloSystem::kDockMagnification, "dockMagnification" },
            { KeloSystem::kDnd, "doNotDisturb" },
            { KeloSystem::kWallpaperMouse, "wallpaperReactsToMouse" },
            { KeloSystem::kDockHostApps, "dockShowsHostApps" },
        };
        // value() returns a temporary, but the byte array shares its buffer with the entry in the
        // static hash, so the pointer stays valid after the temporary is gone. A hash that was not
        // static would leave it dangling.
        return names.value(key).constData();
    }
};

// Creates an application with GUI support, which the windows need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSettingsView)
#include "tst_SettingsView.moc"
