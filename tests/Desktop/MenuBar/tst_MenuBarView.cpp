/*
 * Runs the menu bar in one live desktop shared by the whole test class, sending input to the
 * window and reading the outcome from QML properties and from the KeloSystem and WindowManager
 * singletons. Input goes to a position, not to an item, so whatever lies on top receives it;
 * several tests rely on the backdrop taking clicks meant for the bar. Because state carries over,
 * cleanup closes everything after each test and each data row. Tests of the readings lend the bar
 * their own monitor or clock and put the shared one back before comparing. The lock test has to
 * stay last.
 */
#include "../DesktopHarness.h"
#include "KeyRouter.h"
#include "PrivateBus.h"
#include "RealParts.h"
#include "Scheduler.h"
#include "ShellClock.h"
#include "SystemMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <QGuiApplication>
#include <QSignalSpy>

// The real menu bar and drop-downs in the real desktop root, driven by real pointer and key events.
class TestMenuBarView : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> desk;
    // Built on the desktop's window, so it must go before desk does. Declaring it after desk gives
    // that order on destruction too.
    std::unique_ptr<KeyRouter> keys;

    QQuickView *view() const { return desk->view.get(); }
    QQuickItem *title(const QString &id) const { return desk->named(QStringLiteral("title-") + id); }
    static QPoint centreOf(QQuickItem *item) { return QmlHarness::centre(item); }
    QQuickItem *dropdownHost() const { return desk->named(QStringLiteral("dropdownPlace")); }
    // The shown drop-down panel, once it has grown in; null while there is none.
    QQuickItem *panel() const
    {
        // Scale and opacity must both be exactly 1.0, so a caller that waits for a non-null result
        // measures and clicks a panel that has stopped growing.
        auto *instance = dropdownHost()->property("current").value<QQuickItem *>();
        if (!instance || instance->scale() != 1.0 || instance->opacity() != 1.0)
            return nullptr;
        return instance->property("surfaceItem").value<QQuickItem *>();
    }
    // Counts the drop-downs that still exist, including one whose menu is already closed. Tests
    // poll it down to 0 after closing a menu, rather than checking it once.
    int instanceCount() const
    {
        return dropdownHost()->property("instances").value<QAbstractItemModel *>()->rowCount();
    }
    static QList<QQuickItem *> rowsOf(QQuickItem *in) { return QmlHarness::allNamed(in, u"dropdownRow"); }
    // Matches the exact displayed title and returns null when no row has it. Call it after open()
    // has succeeded, since it searches the panel that is shown at that moment.
    QQuickItem *row(const QString &text) const
    {
        for (QQuickItem *r : rowsOf(panel())) {
            if (r->property("title").toString() == text)
                return r;
        }
        return nullptr;
    }
    // Clicks the point where the item is centred. If something covers the item, the cover gets the
    // click, not the item.
    void click(QQuickItem *item) { QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(item)); }
    // Opens a menu with a click on its title and waits for its panel.
    bool open(const QString &id)
    {
        // Needs a desktop with no menu or overlay open: with the backdrop up, the click would
        // close what is open and this would return false. The menu id must be right straight after
        // the click, while the panel is given time to grow.
        QQuickItem *t = title(id);
        if (!t || !t->isVisible())
            return false;
        click(t);
        return KeloSystem::shared().openMenu() == id && QTest::qWaitFor([this] { return panel() != nullptr; });
    }
    void type(const char *text)
    {
        // Sends one key press and release for each character to whatever has the focus, so an
        // editor must be focused first.
        for (const char *c = text; *c; ++c)
            QTest::keyClick(view(), *c);
    }

private Q_SLOTS:
    void initTestCase()
    {
        desk = std::make_unique<DesktopHarness>();
        QVERIFY2(desk->ready(), qPrintable(desk->errors()));
        keys = std::make_unique<KeyRouter>(view());
        // A filter on the application object sees events before their target does, so the router
        // gets each key ahead of the window.
        QCoreApplication::instance()->installEventFilter(keys.get());
    }
    void cleanup()
    {
        // Runs after every test and data row. A menu left open would keep its backdrop over the
        // bar, and the next open() would then close that menu instead of opening its own.
        QVERIFY(desk->closeEverything());
        QTRY_COMPARE(instanceCount(), 0);
        // Park the pointer on the wallpaper, away from the bar.
        QTest::mouseMove(view(), QPoint(700, 600));
    }
    void cleanupTestCase()
    {
        // The router goes first because it was built on the window that desk owns.
        keys.reset();
        desk.reset();
    }

    void titleClickOpensItsMenuUnderIt_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("rows");
        // The counts hold with no window open. The window menu's 6 rows are the base that the tall
        // menu test adds to.
        QTest::newRow("logo") << "kelo" << 9;
        QTest::newRow("active title") << "file" << 6;
        QTest::newRow("edit") << "edit" << 7;
        QTest::newRow("window") << "window" << 6;
        QTest::newRow("help") << "help" << 2;
    }
    void titleClickOpensItsMenuUnderIt()
    {
        QFETCH(QString, id);
        QFETCH(int, rows);
        QQuickItem *t = title(id);
        QVERIFY(t);
        // Zero requires that the pointer is not over a title, which cleanup sees to. A hovered
        // title shows 0.08 and the title of the open menu 0.16.
        QCOMPARE(t->property("fillOpacity").toReal(), 0.0);
        QVERIFY(open(id));
        QCOMPARE(t->property("fillOpacity").toReal(), 0.16);
        const QRectF frame = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
        QCOMPARE(frame.height(), 26.0);
        QQuickItem *p = panel();
        const QPointF at = p->mapToScene(QPointF(0, 0));
        // The panel starts 4 to the left of its title but never closer than 8 to the window's left
        // edge, and 10 below the title. A title at x 100 puts it at 96; one at x 10 would give 6,
        // so 8 is used.
        QCOMPARE(at, QPointF(qMax(frame.left() - 4, 8.0), frame.bottom() + 10));
        QCOMPARE(rowsOf(p).size(), rows);
        QVERIFY(p->width() >= 240);
        // A click anywhere else lands on the backdrop and only closes the menu.
        QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(700, 600));
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
        QTRY_COMPARE(instanceCount(), 0);
        QCOMPARE(t->property("fillOpacity").toReal(), 0.0);
    }

    void titlesUnderTheBackdropSeeNoClick()
    {
        QVERIFY(open(QStringLiteral("edit")));
        // The pointer passes over the other titles: the backdrop takes the hover, nothing switches.
        QTest::mouseMove(view(), centreOf(title(QStringLiteral("window"))));
        QTest::mouseMove(view(), centreOf(title(QStringLiteral("help"))));
        QCOMPARE(KeloSystem::shared().openMenu(), QStringLiteral("edit"));
        QCOMPARE(title(QStringLiteral("help"))->property("hovering").toBool(), false);
        // A click on another title closes the open menu and opens nothing.
        click(title(QStringLiteral("help")));
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
        // With nothing open, hovering only highlights.
        QTest::mouseMove(view(), centreOf(title(QStringLiteral("window"))));
        // Waited for rather than read at once, since the hover fill need not be there as soon as
        // the pointer arrives. It is half the fill of an open title.
        QTRY_COMPARE(title(QStringLiteral("window"))->property("fillOpacity").toReal(), 0.08);
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
    }

    void disabledRowsNeitherHighlightNorAct()
    {
        QVERIFY(open(QStringLiteral("file")));
        // cleanup leaves no window behind, and in that state this row is disabled, which makes it
        // the subject here.
        QQuickItem *close = row(QStringLiteral("Fermer la fenêtre"));
        QVERIFY(close);
        QCOMPARE(close->property("isEnabled").toBool(), false);
        QCOMPARE(close->opacity(), 0.4);
        QTest::mouseMove(view(), centreOf(close));
        // The panel records the hovered index for disabled rows too. Waiting for it proves that
        // the pointer has arrived; otherwise the next check could pass simply because nothing had
        // happened yet.
        QTRY_COMPARE(panel()->property("hovered").toInt(), close->property("index").toInt());
        QCOMPARE(close->property("highlighted").toBool(), false);
        click(close);
        // A click on a disabled row does not even close the menu.
        QCOMPARE(KeloSystem::shared().openMenu(), QStringLiteral("file"));
        // The next enabled row lights up at once.
        QQuickItem *terminal = row(QStringLiteral("Nouveau terminal"));
        QTest::mouseMove(view(), centreOf(terminal));
        QTRY_COMPARE(terminal->property("highlighted").toBool(), true);
        QCOMPARE(close->property("highlighted").toBool(), false);
        QCOMPARE(terminal->opacity(), 1.0);
        // Rows act after their menu closes, not inside the click. Running the pending events gives
        // a wrongly triggered action its chance to open a window before the count is taken.
        QCoreApplication::processEvents();
        QCOMPARE(WindowManager::shared().windowStates().size(), 0);
    }

    void aRowActsOnceAfterTheMenuCloses_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("click") << false;
        QTest::newRow("double click") << true;
    }
    void aRowActsOnceAfterTheMenuCloses()
    {
        QFETCH(bool, doubleClick);
        QVERIFY(open(QStringLiteral("file")));
        QQuickItem *terminal = row(QStringLiteral("Nouveau terminal"));
        QVERIFY(terminal);
        // Watches the window model, where each new window arrives as an inserted row.
        QSignalSpy opened(WindowManager::shared().windows(), &QAbstractItemModel::rowsInserted);
        bool closedFirst = true;
        // Notes at the moment of insertion whether the menu was already closed. The result is
        // combined over all insertions, so one window that came too early is enough to turn it
        // false.
        connect(WindowManager::shared().windows(), &QAbstractItemModel::rowsInserted, this,
            [&] { closedFirst = closedFirst && KeloSystem::shared().openMenu().isEmpty(); });
        // A double click delivers a second press to the same spot. The row must not act on it
        // again, so both data rows expect one window.
        if (doubleClick)
            QTest::mouseDClick(view(), Qt::LeftButton, {}, centreOf(terminal));
        else
            click(terminal);
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(closedFirst);
        QTRY_COMPARE(instanceCount(), 0);
        // Counted again once the drop-down is gone, to catch a second window that came after the
        // first wait had ended.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(WindowManager::shared().windowStates().first().kind, KeloAppKind::Terminal);
        // The model outlives this function, while the lambda refers to the local closedFirst. Left
        // connected, it would write to a dead variable when a later test opens a window.
        disconnect(WindowManager::shared().windows(), nullptr, this, nullptr);
    }

    void cutReachesTheFocusedEditor()
    {
        QUuid id;
        QQuickItem *chrome = desk->openAt(KeloAppKind::Notes, QRectF(300, 200, 700, 500), &id);
        QVERIFY(chrome);
        QQuickItem *editor = nullptr;
        // The lookup is repeated inside the wait, because the editor may appear later than the
        // window that holds it.
        QTRY_VERIFY((editor = DesktopHarness::findNamed(chrome, QStringLiteral("noteEditor"))) != nullptr);
        // The point lies inside the note window, which spans x 300 to 1000 and y 200 to 700.
        QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(600, 450));
        QTRY_VERIFY(editor->hasActiveFocus());
        // The window opens on the welcome note; the click put the cursor after its text.
        const QString typed = editor->property("text").toString() + QStringLiteral("abc");
        type("abc");
        QCOMPARE(editor->property("text").toString(), typed);

        // Each step builds on the one before: selecting all leaves the text alone, cutting empties
        // it, pasting brings it back from the clipboard, and undo takes back the paste, so the
        // text is empty again. The order cannot be changed.
        const struct
        {
            const char *row;
            QString text;
        } steps[] = { { "Tout sélectionner", typed }, { "Couper", QString() }, { "Coller", typed },
            { "Annuler", QString() } };
        for (const auto &step : steps) {
            QVERIFY(open(QStringLiteral("edit")));
            click(row(QString::fromUtf8(step.row)));
            QTRY_COMPARE(editor->property("text").toString(), step.text);
            // Opening the menu and clicking a row must not take the focus from the editor, or the
            // next command would have no target.
            QVERIFY2(editor->hasActiveFocus(), step.row);
            // Waits until the old drop-down is gone, so the next open() starts from a clear bar.
            QTRY_COMPARE(instanceCount(), 0);
        }
        // The editor still takes the keys.
        type("d");
        // Undo left the editor empty, so the new letter is the whole text.
        QCOMPARE(editor->property("text").toString(), QStringLiteral("d"));
    }

    void escapeClosesTheMenu()
    {
        QVERIFY(open(QStringLiteral("window")));
        QTest::keyClick(view(), Qt::Key_Escape);
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
        QTRY_COMPARE(instanceCount(), 0);
        // No arrow keys: a menu stays as it is.
        QVERIFY(open(QStringLiteral("window")));
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), Qt::Key_Right);
        QCOMPARE(KeloSystem::shared().openMenu(), QStringLiteral("window"));
        // The pointer still rests on the title, so no row is hovered and the index is −1. A menu
        // that followed the arrow keys would have changed it or switched to another menu.
        QCOMPARE(panel()->property("hovered").toInt(), -1);
    }

    void statusButtonsOpenTheirOverlays_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("flag");
        QTest::newRow("network") << "status-network"
                                 << "showControlCenter";
        QTest::newRow("power") << "status-power"
                               << "showControlCenter";
        QTest::newRow("search") << "status-search"
                                << "showSpotlight";
        QTest::newRow("control center") << "status-control"
                                        << "showControlCenter";
    }
    void statusButtonsOpenTheirOverlays()
    {
        QFETCH(QString, button);
        QFETCH(QString, flag);
        QQuickItem *b = desk->named(button);
        QVERIFY(b);
        QCOMPARE(b->height(), 26.0);
        click(b);
        // The flag is read by its property name. A misspelt name gives an invalid value, which
        // counts as false and fails the row.
        QVERIFY(KeloSystem::shared().property(flag.toLatin1()).toBool());
        // The backdrop now lies over the bar: a second click only closes.
        click(b);
        // Checks for any overlay, not just this row's flag, so a second click that swapped one
        // overlay for another would fail as well.
        QVERIFY(!KeloSystem::shared().anyOverlay());
    }

    void statusTooltips()
    {
        QQuickItem *search = desk->named(QStringLiteral("status-search"));
        QCOMPARE(search->property("help").toString(), QStringLiteral("Spotlight (Alt+Espace)"));
        QCOMPARE(desk->named(QStringLiteral("status-control"))->property("help").toString(),
            QStringLiteral("Centre de contrôle"));
        QTest::mouseMove(view(), centreOf(search));
        QObject *tip = search->findChild<QObject *>(QStringLiteral("statusTip"));
        QVERIFY(tip);
        // The tip opens some time after the pointer arrives, hence the wait. The help text above
        // can be read without hovering.
        QTRY_VERIFY(tip->property("opened").toBool());
        QCOMPARE(tip->property("text").toString(), QStringLiteral("Spotlight (Alt+Espace)"));
    }

    void theBarShowsTheMonitorItIsGiven_data()
    {
        QTest::addColumn<int>("capacity"); // -1: no battery
        QTest::addColumn<bool>("mains");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("red");
        QTest::newRow("20 % on battery") << 20 << false << "20 %"
                                         << "Batterie : 20 %" << true;
        QTest::newRow("21 % on battery") << 21 << false << "21 %"
                                         << "Batterie : 21 %" << false;
        QTest::newRow("20 % on mains") << 20 << true << "20 %"
                                       << "Batterie : 20 %" << false;
        QTest::newRow("no battery") << -1 << true << ""
                                    << "Secteur" << false;
    }
    void theBarShowsTheMonitorItIsGiven()
    {
        QFETCH(int, capacity);
        QFETCH(bool, mains);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        QFETCH(bool, red);
        // A power_supply tree of the shape the kernel gives.
        QTemporaryDir root;
        // Creates the device's directory on first use and ends each value with a newline.
        const auto write = [&](const QString &file, const QByteArray &value) {
            const QString path = root.path() + QStringLiteral("/class/power_supply/") + file;
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(value + '\n');
        };
        write(QStringLiteral("AC/type"), "Mains");
        write(QStringLiteral("AC/online"), mains ? "1" : "0");
        // Without a battery the BAT0 directory is left out altogether, instead of being written
        // with an empty or zero level.
        if (capacity >= 0) {
            write(QStringLiteral("BAT0/type"), "Battery");
            write(QStringLiteral("BAT0/present"), "1");
            write(QStringLiteral("BAT0/scope"), "System");
            write(QStringLiteral("BAT0/status"), mains ? "Charging" : "Discharging");
            write(QStringLiteral("BAT0/capacity"), QByteArray::number(capacity));
        }
        // The paths point into the temporary directory, so the machine's own battery and radio
        // switches do not affect the result. The notify hook does nothing, which keeps a low level
        // from raising a notification during the test.
        SystemMonitor::Host host;
        host.sysRoot = root.path();
        host.procRoot = root.path();
        host.rfkillDevice = root.path() + QStringLiteral("/rfkill");
        host.bus = QDBusConnection::sessionBus();
        host.notify = [](const QString &, const QString &, const QString &, const QColor &) {};
        SystemMonitor monitor(host);
        QSignalSpy read(&monitor, &SystemMonitor::batteryRefreshed);
        // The first reading arrives through the event loop. Before it, the monitor has nothing
        // from the tree to show.
        QTRY_VERIFY(read.size() > 0);
        QCOMPARE(monitor.hasBattery(), capacity >= 0);

        QQuickItem *bar = desk->named(QStringLiteral("menuBar"));
        QVERIFY(bar);
        // The bar borrows the local monitor just long enough to copy out what it displays. The
        // shared one goes back before the first comparison, because a failed QCOMPARE returns at
        // once and would leave the bar pointing at a destroyed object.
        const QVariant shared = bar->property("monitor");
        bar->setProperty("monitor", QVariant::fromValue<QObject *>(&monitor));
        QQuickItem *label = desk->named(QStringLiteral("powerText"));
        QQuickItem *glyph = desk->named(QStringLiteral("powerGlyph"));
        // A hidden label counts as empty text, whatever string it still holds. This is how the row
        // without a battery can expect "".
        const QString shownText = label->isVisible() ? label->property("text").toString() : QString();
        const QString shownTip = desk->named(QStringLiteral("status-power"))->property("help").toString();
        const QColor colour = glyph->property("color").value<QColor>();
        const QString symbol = glyph->property("symbol").toString();
        bar->setProperty("monitor", shared);
        QCOMPARE(shownText, text);
        QCOMPARE(shownTip, tooltip);
        QCOMPARE(colour == QColor(QStringLiteral("#ff3b30")), red);
        // Compared with the monitor's own symbol, so the test covers the passing on of the symbol,
        // not the choice of it. The row without a battery also pins the name.
        QCOMPARE(symbol, monitor.batterySymbol());
        if (capacity < 0)
            QCOMPARE(symbol, QStringLiteral("powerplug.fill"));
    }

    void theBarShowsTheNetworkManagerReading_data()
    {
        // Each row: what the NetworkManager mock is given (python, `mock` its Mock interface), then the
        // network button's glyph and tooltip.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("tooltip");
        // Builds the script for an access point of the given strength. The Python lines start at
        // the left margin because they are appended to a script, where extra indentation would be
        // a syntax error. The strength pairs noted below fit dBm = −100 + 0.6 × strength: 82 gives
        // −50.8, rounded to −51.
        const auto wifiAt = [](int strength) {
            return QStringLiteral(R"(
dev = mock.AddWiFiDevice('mock_WiFi', 'wlan0', 100)
ap = mock.AddAccessPoint(dev, 'Mock_AP', 'Maison', '00:11:22:33:44:55', 2, 2425, 5400, dbus.Byte(%1), 1)
dbus.Interface(bus.get_object(NM, dev), 'org.freedesktop.DBus.Mock').AddProperty(
    'org.freedesktop.NetworkManager.Device.Wireless', 'ActiveAccessPoint', dbus.ObjectPath(ap))
mock.AddProperty(NM, 'PrimaryConnectionType', '802-11-wireless')
)")
                .arg(strength);
        };
        // Strength 82 % is −51 dBm, 50 % is −70 dBm, 20 % is −88 dBm.
        QTest::newRow("Wi-Fi at full strength") << wifiAt(82) << "wifi"
                                                << "Maison";
        QTest::newRow("Wi-Fi at two bars") << wifiAt(50) << "wifi.2bars"
                                           << "Maison";
        QTest::newRow("Wi-Fi at one bar") << wifiAt(20) << "wifi.1bar"
                                          << "Maison";
        QTest::newRow("not on Wi-Fi: wired") << QStringLiteral(R"(
mock.AddEthernetDevice('mock_Ethernet1', 'eth0', 100)
mock.AddProperty(NM, 'PrimaryConnectionType', '802-3-ethernet')
)") << "cable.connector"
                                             << "Ethernet";
        // An adapter without a connection gets the exclamation mark, not the struck-out symbol,
        // and the tooltip says so in place of a network name.
        QTest::newRow("offline, Wi-Fi switched on") << QStringLiteral(R"(
mock.AddWiFiDevice('mock_WiFi', 'wlan0', 30)
mock.SetGlobalConnectionState(20)
)") << "wifi.exclamationmark"
                                                    << "Non connecté";
    }
    void theBarShowsTheNetworkManagerReading()
    {
        QFETCH(QString, setup);
        QFETCH(QString, glyph);
        QFETCH(QString, tooltip);
        // Gives the mock a bus of its own, apart from any NetworkManager the machine runs. Without
        // the daemon or the mock the test cannot say anything about the bar, so it takes the
        // skip-or-fail path.
        PrivateBus bus;
        if (!bus.isValid())
            KELO_SKIP_OR_FAIL(QStringLiteral("no private D-Bus daemon could start here"));
        QDBusConnection control = bus.connect();
        bus.spawn(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                QStringLiteral("networkmanager") });
        const QString nm = QStringLiteral("org.freedesktop.NetworkManager");
        // The mock has to own its name before the setup script runs, as the script looks it up
        // straight away.
        if (!bus.waitForName(control, nm))
            KELO_SKIP_OR_FAIL(QStringLiteral("the NetworkManager mock (python3-dbusmock) did not start"));
        // The fixed first lines define NM, bus and mock, which the row's own lines then use.
        QProcess *given = bus.spawn(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import dbus\nNM = 'org.freedesktop.NetworkManager'\nbus = dbus.SystemBus()\n"
                               "mock = dbus.Interface(bus.get_object(NM, '/org/freedesktop/NetworkManager'), "
                               "'org.freedesktop.DBus.Mock')\n")
                    + setup });
        // The network must be fully described before the monitor is created. A Python error in the
        // row's script shows up as a non-zero exit code.
        QVERIFY(given->waitForFinished(10000));
        QCOMPARE(given->exitCode(), 0);

        QTemporaryDir root; // no power supply and no /proc/net/wireless: the access point gives the dBm
        SystemMonitor::Host host;
        host.sysRoot = root.path();
        host.procRoot = root.path();
        host.rfkillDevice = root.path() + QStringLiteral("/rfkill");
        host.bus = bus.connect();
        host.notify = [](const QString &, const QString &, const QString &, const QColor &) {};
        SystemMonitor monitor(host);
        // The monitor learns the state through D-Bus replies, so its label is waited for. The bar
        // is read after that, when the reading has settled.
        QTRY_COMPARE(monitor.networkLabel(), tooltip);

        QQuickItem *bar = desk->named(QStringLiteral("menuBar"));
        QVERIFY(bar);
        const QVariant shared = bar->property("monitor");
        bar->setProperty("monitor", QVariant::fromValue<QObject *>(&monitor));
        const QString shownGlyph = desk->named(QStringLiteral("networkGlyph"))->property("symbol").toString();
        const QString shownTip = desk->named(QStringLiteral("status-network"))->property("help").toString();
        // Put back before the comparisons for the same reason as in the battery test: the monitor
        // dies with this function.
        bar->setProperty("monitor", shared);
        QCOMPARE(shownGlyph, glyph);
        QCOMPARE(shownTip, tooltip);
    }

    void theClockTurnsWithTheMinute()
    {
        // A wall clock half a second before 09:05 on a Monday, moving with the manual clock.
        ManualScheduler scheduler;
        const QDateTime start(QDate(2025, 4, 14), QTime(9, 4, 59, 500));
        // Both the time shown and the timers come from the one manual scheduler, so advancing it
        // moves them together and the test does not wait for real time. The scheduler is declared
        // first because the clock uses it.
        ShellClock clock([&] { return start.addMSecs(scheduler.now()); }, &scheduler);
        QQuickItem *bar = desk->named(QStringLiteral("menuBar"));
        const QVariant shared = bar->property("clock");
        bar->setProperty("clock", QVariant::fromValue<QObject *>(&clock));
        QQuickItem *date = desk->named(QStringLiteral("clockDate"));
        QQuickItem *time = desk->named(QStringLiteral("clockTime"));
        const QString before = date->property("text").toString() + u' ' + time->property("text").toString();
        // 499 ms lead to 09:04:59.999, still the old minute. The 501 ms further down bring the
        // total to 1000 and the time to 09:05:00.500, past the turn.
        scheduler.advance(499);
        const QString justBefore = time->property("text").toString();
        const qreal widthBefore = time->width();
        scheduler.advance(501);
        const QString after = time->property("text").toString();
        const qreal widthAfter = time->width();
        const QString family = time->property("font").value<QFont>().family();
        // The readings are complete, so the shared clock returns before any comparison can leave
        // the function.
        bar->setProperty("clock", shared);
        QCOMPARE(before, QStringLiteral("Lun. 14 Avr. 09:04"));
        QCOMPARE(justBefore, QStringLiteral("09:04"));
        QCOMPARE(after, QStringLiteral("09:05"));
        // The text face beside the date, in digit cells of equal width, so the bar never shifts as
        // the minutes turn.
        QCOMPARE(family, QStringLiteral("Inter"));
        QCOMPARE(widthAfter, widthBefore);
    }

    void goTitleFollowsTheFocusedFileBrowser()
    {
        QQuickItem *go = title(QStringLiteral("go"));
        QVERIFY(!go->isVisible());
        // A hidden title must not leave an anchor behind, since the drop-down is placed by it and
        // comes and goes with it.
        QVERIFY(!desk->root->property("menuAnchors").toMap().contains(QStringLiteral("go")));
        QUuid notes;
        QVERIFY(desk->openAt(KeloAppKind::Notes, QRectF(200, 150, 600, 400), &notes));
        // A focused window is not enough; it has to be the file browser.
        QVERIFY(!go->isVisible());
        QUuid files;
        QVERIFY(desk->openAt(KeloAppKind::Files, QRectF(300, 200, 700, 500), &files));
        QTRY_VERIFY(go->isVisible());
        QTRY_VERIFY(desk->root->property("menuAnchors").toMap().contains(QStringLiteral("go")));
        // Only the left edge is compared, so a rectangle of 1 by 1 at the item's corner will do.
        const QRectF edit = title(QStringLiteral("edit"))->mapRectToScene(QRectF(0, 0, 1, 1));
        const QRectF window = title(QStringLiteral("window"))->mapRectToScene(QRectF(0, 0, 1, 1));
        QVERIFY(go->mapToScene(QPointF(0, 0)).x() > edit.x());
        QVERIFY(go->mapToScene(QPointF(0, 0)).x() < window.x());
        QVERIFY(open(QStringLiteral("go")));
        QCOMPARE(rowsOf(panel()).size(), 6);

        // Focus leaves the file browser while its menu is open (as the window-cycling key does): the
        // menu stays set, its drop-down goes, and the backdrop still closes it.
        WindowManager::shared().focus(notes);
        QTRY_VERIFY(!go->isVisible());
        QTRY_VERIFY(!desk->root->property("menuAnchors").toMap().contains(QStringLiteral("go")));
        QCOMPARE(KeloSystem::shared().openMenu(), QStringLiteral("go"));
        // The menu id and the drop-down part ways here: the id stays "go" while no panel exists.
        // Code that takes a set id to mean a visible panel would be wrong in this state.
        QTRY_COMPARE(instanceCount(), 0);
        QVERIFY(desk->named(QStringLiteral("backdrop"))->isVisible());
        // The anchor comes back with the focus: so does the drop-down.
        WindowManager::shared().focus(files);
        QTRY_VERIFY(panel() != nullptr);
        QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(700, 850));
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
    }

    void aTallMenuStopsAboveTheBottomAndScrolls()
    {
        WindowManager &wm = WindowManager::shared();
        // Enough windows to make the menu taller than the desktop. The row count below confirms
        // that each call added a window of its own.
        for (int i = 0; i < 40; ++i)
            wm.open(KeloAppKind::Settings, {}, true);
        QVERIFY(desk->windowsSettled());
        QVERIFY(open(QStringLiteral("window")));
        QQuickItem *p = panel();
        // 6 rows as with no window, one more that appears once there are windows, and one for each
        // of the 40.
        QCOMPARE(rowsOf(p).size(), 6 + 1 + 40);
        const QRectF frame = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
        // The desktop is 900 high and the panel keeps 8 clear of its bottom edge, so it ends at
        // 892 and the remaining rows are reached by scrolling.
        QCOMPARE(frame.bottom(), 900.0 - 8);
        QQuickItem *scroller = DesktopHarness::findNamed(p, QStringLiteral("dropdownScroller"));
        QVERIFY(scroller->property("interactive").toBool());
        QVERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        // The wheel brings the last window's row into the panel.
        const QPoint inside = centreOf(p);
        // Stops as soon as the end is reached. The limit of 400 notches keeps a scroller that does
        // not move from looping forever.
        for (int i = 0; i < 400 && !scroller->property("atYEnd").toBool(); ++i) {
            // One notch downwards: an angle of −120 and no pixel distance, as a plain mouse wheel
            // reports it.
            QWheelEvent wheel(inside, view()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            // The scroller reads the notches' pace from their time stamps, a real wheel's 50 ms apart.
            wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()) + ulong(i) * 50);
            QGuiApplication::sendEvent(view(), &wheel);
            QCoreApplication::processEvents();
        }
        const auto where = [&] {
            return QStringLiteral("contentY %1 of %2 in %3")
                .arg(scroller->property("contentY").toString(), scroller->property("contentHeight").toString(),
                    QString::number(scroller->height()));
        };
        // The scroller may still be moving after the last notch, so the end is waited for. The
        // message gives the position reached if it never gets there.
        QTRY_VERIFY2(scroller->property("atYEnd").toBool(), qPrintable(where()));
        QQuickItem *last = rowsOf(p).last();
        const QRectF lastFrame = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        QVERIFY(lastFrame.bottom() <= frame.bottom());
        // And the row there still acts.
        QTest::mouseMove(view(), centreOf(last));
        QTRY_VERIFY(last->property("highlighted").toBool());
    }

    void aWindowDragReleasedOverTheBarOpensNothing()
    {
        QUuid id;
        QVERIFY(desk->openAt(KeloAppKind::Notes, QRectF(300, 200, 700, 500), &id));
        // 15 below the window's top edge at 200, so the press takes hold of the window's upper
        // strip and starts a drag.
        const QPoint grab(600, 215);
        QTest::mousePress(view(), Qt::LeftButton, {}, grab);
        const QPoint target = centreOf(title(QStringLiteral("edit")));
        // Ten steps in a straight line, the last landing exactly on the title's centre, so the
        // release happens over it.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(view(), grab + (target - grab) * i / 10);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, target);
        // The press belonged to the window, so the release over "edit" is no click on that title.
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
    }

    // Last: nothing here unlocks the shared state hub again.
    void lockingFromTheMenuLeavesNoMenuBehind()
    {
        QVERIFY(open(QStringLiteral("kelo")));
        click(row(QStringLiteral("Verrouiller l'écran")));
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
        // The row acts after the menu has closed, so the lock follows a little later than the
        // empty menu id.
        QTRY_VERIFY(KeloSystem::shared().isLocked());
        QTRY_COMPARE(instanceCount(), 0);
        // No title opens while the desktop is locked.
        click(title(QStringLiteral("file")));
        QCOMPARE(KeloSystem::shared().openMenu(), QString());
    }
};

// The application is created before the test object and so outlives it, which keeps it available
// while the window and the key router are torn down.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestMenuBarView t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_MenuBarView.moc"
