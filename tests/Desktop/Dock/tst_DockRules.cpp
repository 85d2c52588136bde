/*
 * Checks the dock's rules and its menu actions without drawing anything. The first tests fill a
 * DockRules::Inputs or a list of DockItem by hand and compare the row, labels, sizes, clicks and
 * menu rows that come back. The later ones run DockMenu::perform on a DockFixture and read the
 * result from its window manager, system and catalogue. Qt Test calls each function ending in
 * _data before the test of the same name, then runs that test once per row, so a row's values must
 * follow the order and types of its addColumn calls.
 */
#include "DockFixture.h"
#include "DockMenu.h"
#include "DockRules.h"

#include <QTest>

namespace {

// The id serves as file name, desktop id and display name at once, so a test can name an app by
// one short string. Tests that check a visible name overwrite the name field afterwards.
HostApp app(const QString &id)
{
    return HostApp { QUrl::fromLocalFile(QStringLiteral("/apps/") + id + QStringLiteral(".desktop")), id, id };
}

// Keeps the given order, which matters for the pinned list: its order is the one expected in the
// dock.
QList<HostApp> apps(const QStringList &ids)
{
    QList<HostApp> out;
    for (const QString &id : ids)
        out << app(id);
    return out;
}

// Reduces items to their ids in row order, so that one comparison catches a missing, extra,
// repeated or misplaced item.
QStringList ids(const QList<DockItem> &items)
{
    QStringList out;
    for (const DockItem &i : items)
        out << i.id();
    return out;
}

// The launcher and the five built-in apps, in dock order. This is the whole row when no host app
// or minimised window is shown, and every expected row starts with it.
const QStringList kBase = { QStringLiteral("launchpad"), QStringLiteral("kelo.files"), QStringLiteral("kelo.terminal"),
    QStringLiteral("kelo.browser"), QStringLiteral("kelo.notes"), QStringLiteral("kelo.settings") };

// A host item's id is "host." followed by the path of its desktop entry, not its desktop id. For
// "a" that is host./apps/a.desktop, which must stay in step with the path built in app().
QString hostID(const QString &id)
{
    return QStringLiteral("host./apps/") + id + QStringLiteral(".desktop");
}

// Puts a dash in place of each separator, so the expected lists check where separators fall as
// well as the titles.
QStringList buttonTitles(const QList<MenuRow> &rows)
{
    QStringList out;
    for (const MenuRow &r : rows)
        out << (r.separator ? QStringLiteral("—") : r.title);
    return out;
}

} // namespace

// A test that needs windows or a catalogue makes its own local DockFixture, so the window counts
// it checks start from zero.
class TestDockRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The installed list stands for what the catalogue knows, while running holds desktop ids
    // only. The last two rows add this program's own id, which must not appear even while it runs.
    void itemsFollowTheCatalogue_data()
    {
        QTest::addColumn<bool>("showHostApps");
        QTest::addColumn<QStringList>("pinned");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("expected");

        const QStringList ab = { QStringLiteral("a"), QStringLiteral("b") };
        // App a is pinned and b is running, yet neither shows: with host apps off, both lists are
        // ignored and the separator goes too.
        QTest::newRow("host apps off") << false << QStringList { QStringLiteral("a") } << ab
                                       << QStringList { QStringLiteral("b") } << QString() << kBase;
        QTest::newRow("on, nothing pinned or running: no host separator")
            << true << QStringList {} << ab << QStringList {} << QString() << kBase;
        // Both apps run and only b is pinned. The pinned b comes first although a sorts before it,
        // then a follows as merely running, and b is not repeated there.
        QTest::newRow("pinned and running listed once")
            << true << QStringList { QStringLiteral("b") } << ab << ab << QString()
            << kBase
                + QStringList { QStringLiteral("sep.host"), hostID(QStringLiteral("b")), hostID(QStringLiteral("a")) };
        QStringList forty;
        // The numbers are padded to two digits, r00 to r39, so that order by name and order by
        // number agree. Without the padding r10 would sort before r2 and the expected six would be
        // wrong.
        for (int i = 0; i < 40; ++i)
            forty << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
        QStringList firstSix = kBase + QStringList { QStringLiteral("sep.host") };
        for (int i = 0; i < 6; ++i)
            firstSix << hostID(forty.at(i));
        QTest::newRow("40 running: the first six by name")
            << true << QStringList {} << forty << forty << QString() << firstSix;
        QTest::newRow("own entry excluded")
            << true << QStringList {} << QStringList { QStringLiteral("keloos"), QStringLiteral("z") }
            << QStringList { QStringLiteral("keloos"), QStringLiteral("z") } << QStringLiteral("keloos")
            << kBase + QStringList { QStringLiteral("sep.host"), hostID(QStringLiteral("z")) };
        // The separator depends on what is left after the own entry is taken out, not on whether
        // the running set is empty.
        QTest::newRow("only this program runs: no host separator")
            << true << QStringList {} << QStringList { QStringLiteral("keloos") }
            << QStringList { QStringLiteral("keloos") } << QStringLiteral("keloos") << kBase;
    }
    void itemsFollowTheCatalogue()
    {
        QFETCH(bool, showHostApps);
        QFETCH(QStringList, pinned);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, running);
        QFETCH(QString, own);
        QFETCH(QStringList, expected);
        DockRules::Inputs in;
        in.showHostApps = showHostApps;
        in.pinned = apps(pinned);
        in.apps = apps(installed);
        // A set has no order, so the order of the running apps in the result cannot come from
        // here.
        in.running = QSet<QString>(running.begin(), running.end());
        in.ownDesktopId = own;
        QCOMPARE(ids(DockRules::items(in)), expected);
    }

    // Three windows are opened and the outer two minimised in reverse order, last before first.
    // The tiles must still read first, last, so the row follows creation and not the moment of
    // minimising.
    void minimisedWindowsFollowInCreationOrder()
    {
        DockFixture f;
        const QUuid first = f.wm.open(KeloAppKind::Files, {}, true);
        const QUuid middle = f.wm.open(KeloAppKind::Notes, {}, true);
        const QUuid last = f.wm.open(KeloAppKind::Terminal, {}, true);
        f.wm.minimize(last);
        f.wm.minimize(first);
        DockRules::Inputs in;
        in.windows = f.wm.windowStates();
        // QUuid writes lower-case hex digits, while the dock's tile ids use upper case, hence the
        // conversion.
        const auto minID
            = [](const QUuid &id) { return QStringLiteral("min.") + id.toString(QUuid::WithoutBraces).toUpper(); };
        // The extra parentheses around the expected value are needed: QCOMPARE is a macro, and the
        // commas inside the braces would otherwise split it into more arguments.
        QCOMPARE(
            ids(DockRules::items(in)), (kBase + QStringList { QStringLiteral("sep.min"), minID(first), minID(last) }));
        const QList<DockItem> items = DockRules::items(in);
        QCOMPARE(items.last().label(), KeloAppKind::title(KeloAppKind::Terminal) + QStringLiteral(" (réduite)"));
        // The middle window stays open and serves only to show that an open window gets no tile;
        // its id is not compared.
        Q_UNUSED(middle);

        f.wm.restore(first);
        // The inputs hold the list as it was when last read, so it has to be fetched again after
        // every change to a window.
        in.windows = f.wm.windowStates();
        QCOMPARE(ids(DockRules::items(in)), (kBase + QStringList { QStringLiteral("sep.min"), minID(last) }));
        // Restoring the last minimised window takes the section away.
        f.wm.restore(last);
        in.windows = f.wm.windowStates();
        QCOMPARE(ids(DockRules::items(in)), kBase);
    }

    // The first column is an index into the list of items built in labels(), so the two must be
    // changed together. A separator has an empty label.
    void labels_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("label");
        QTest::newRow("built-in app") << 0 << KeloAppKind::title(KeloAppKind::Notes);
        QTest::newRow("host app") << 1 << QStringLiteral("Éditeur");
        QTest::newRow("separator") << 2 << QString();
        QTest::newRow("launcher") << 3 << QStringLiteral("Applications");
    }
    void labels()
    {
        QFETCH(int, which);
        QFETCH(QString, label);
        HostApp editor = app(QStringLiteral("editor"));
        editor.name = QStringLiteral("Éditeur");
        const QList<DockItem> items = { DockItem::kelo(KeloAppKind::Notes), DockItem::hostApp(editor),
            DockItem::separator(QStringLiteral("min")), DockItem::launchpad() };
        QCOMPARE(items.at(which).label(), label);
    }

    // The expected values fit 1 + (mag − 1) × (1 + cos(π × d / 3)) / 2 for a distance d of up to
    // three bases, and 1 beyond. With mag 2 and d = 1 the cosine is 0.5, giving 1 + 0.75 = 1.75;
    // with mag 1.6 and d = 1.5 it is 0, giving 1 + 0.6 × 0.5 = 1.3.
    void scale_data()
    {
        QTest::addColumn<bool>("pointer");
        QTest::addColumn<double>("distance"); // in base sizes
        QTest::addColumn<double>("mag");
        QTest::addColumn<double>("expected");
        QTest::newRow("mag 2, under the pointer") << true << 0.0 << 2.0 << 2.0;
        QTest::newRow("mag 2, one base away") << true << 1.0 << 2.0 << 1.75;
        QTest::newRow("mag 2, one base away on the left") << true << -1.0 << 2.0 << 1.75;
        QTest::newRow("mag 2, three bases away") << true << 3.0 << 2.0 << 1.0;
        QTest::newRow("mag 2, further away") << true << 5.0 << 2.0 << 1.0;
        QTest::newRow("mag 1.6, a base and a half away") << true << 1.5 << 1.6 << 1.3;
        QTest::newRow("mag 1") << true << 0.0 << 1.0 << 1.0;
        // The comparison is far finer than 0.001, so this row requires exactly no growth: a
        // magnification this close to 1 counts as none.
        QTest::newRow("mag 1.001") << true << 0.0 << 1.001 << 1.0;
        QTest::newRow("no pointer") << false << 0.0 << 2.0 << 1.0;
    }
    void scale()
    {
        QFETCH(bool, pointer);
        QFETCH(double, distance);
        QFETCH(double, mag);
        QFETCH(double, expected);
        const double base = 52;
        const double center = 300;
        // Turns the distance into a pointer position: one base to the left is 300 − 52 = 248. An
        // empty optional means the pointer is not over the dock, which differs from a pointer at
        // 0.
        const std::optional<double> x = pointer ? std::optional<double>(center + distance * base) : std::nullopt;
        QVERIFY(qFuzzyCompare(DockRules::scaleFor(x, center, base, mag), expected));
    }

    // The row has 10 of padding at each end and gaps of 8. The centres are 10 + 25 = 35 for the
    // launcher, 10 + 50 + 8 + 4.5 = 72.5 for the separator and 10 + 50 + 8 + 9 + 8 + 25 = 110 for
    // the app. The whole width is 20 + 109 + 16 = 145.
    void centresAndWidth()
    {
        const QList<DockItem> items
            = { DockItem::launchpad(), DockItem::separator(QStringLiteral("min")), DockItem::kelo(KeloAppKind::Files) };
        // The separator keeps its width of 9 whatever the base; only icons and tiles take the base
        // size.
        const QList<double> widths = DockRules::widths(items, 50);
        QCOMPARE(widths, (QList<double> { 50, 9, 50 }));
        QCOMPARE(DockRules::centers(widths), (QList<double> { 35, 72.5, 110 }));
        QCOMPARE(DockRules::contentWidth(widths), 2 * 10 + 109 + 2 * 8.0);
    }

    void baseShrinksToFit_data()
    {
        QTest::addColumn<int>("minimised");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("expected");
        // Launcher and five apps at 52: 20 + 6 × 52 + 5 × 8 = 372.
        QTest::newRow("fits") << 0 << 1424.0 << 52.0;
        // The limit itself still counts as fitting, so the base must not shrink at exactly 372.
        QTest::newRow("fits exactly") << 0 << 372.0 << 52.0;
        // Six icons, a separator and 40 tiles: 20 + 9 + 46 × 8 = 397 besides the icons.
        QTest::newRow("40 minimised windows") << 40 << 1000.0 << (1000.0 - 397) / 46;
    }
    void baseShrinksToFit()
    {
        QFETCH(int, minimised);
        QFETCH(double, available);
        QFETCH(double, expected);
        QList<DockItem> items = { DockItem::launchpad() };
        // Goes through all kinds, so adding a built-in app changes the number of icons and with it
        // the widths written in the table.
        for (KeloAppKind::Value k : KeloAppKind::allCases())
            items << DockItem::kelo(k);
        if (minimised > 0)
            items << DockItem::separator(QStringLiteral("min"));
        for (int i = 0; i < minimised; ++i) {
            WinState w;
            w.id = QUuid::createUuid();
            w.isMinimized = true;
            items << DockItem::minimized(w);
        }
        // 52 is the wanted base and the upper limit. For 40 tiles in 1000 the fixed parts leave
        // 603 for 46 icons, so the base falls to about 13.1.
        const double base = DockRules::fittedBase(items, 52, available);
        QVERIFY(qFuzzyCompare(base, expected));
        // Checks the fitted base against the width rules too, so the two calculations cannot drift
        // apart. The small tolerance absorbs rounding from the division.
        QVERIFY(DockRules::contentWidth(DockRules::widths(items, base)) <= available + 1e-9);
    }

    // The left edge is centre − width / 2, held between 8 and 1440 − 8 − width. At 1430 with a
    // width of 100, 1380 is pulled back to 1332; at 20, −30 is raised to 8. With a width of 1424
    // both limits meet at 8, the widest label that keeps its margins.
    void labelStaysInsideTheDesktop_data()
    {
        QTest::addColumn<double>("center");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("left");
        QTest::newRow("centred over the icon") << 700.0 << 100.0 << 650.0;
        QTest::newRow("at the left edge") << 20.0 << 100.0 << 8.0;
        QTest::newRow("at the right edge") << 1430.0 << 100.0 << 1332.0;
        QTest::newRow("as wide as allowed") << 100.0 << 1424.0 << 8.0;
    }
    void labelStaysInsideTheDesktop()
    {
        QFETCH(double, center);
        QFETCH(double, width);
        QFETCH(double, left);
        QCOMPARE(DockRules::labelLeft(center, width, 1440), left);
    }

    // A bounce is expected only where the click starts something that is not there yet: a built-in
    // app without a window or a host app that is not running. A running host app is still launched
    // again, without the bounce.
    void clicks_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("hasWindows");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("bounce");
        QTest::addColumn<int>("operation");
        using C = DockRules::Click;
        QTest::newRow("app without a window bounces and opens") << 0 << false << false << true << int(C::Open);
        QTest::newRow("app with a window only opens") << 0 << true << false << false << int(C::Open);
        QTest::newRow("host app not running bounces and launches") << 1 << false << false << true << int(C::Launch);
        QTest::newRow("host app running launches again") << 1 << false << true << false << int(C::Launch);
        QTest::newRow("minimised window restores") << 2 << true << false << false << int(C::Restore);
        QTest::newRow("launcher toggles") << 3 << false << false << false << int(C::ToggleLaunchpad);
        QTest::newRow("separator does nothing") << 4 << false << false << false << int(C::Nothing);
    }
    void clicks()
    {
        QFETCH(int, which);
        QFETCH(bool, hasWindows);
        QFETCH(bool, running);
        QFETCH(bool, bounce);
        QFETCH(int, operation);
        WinState w;
        w.id = QUuid::createUuid();
        w.isMinimized = true;
        const QList<DockItem> items = { DockItem::kelo(KeloAppKind::Files), DockItem::hostApp(app(QStringLiteral("a"))),
            DockItem::minimized(w), DockItem::launchpad(), DockItem::separator(QStringLiteral("host")) };
        const QSet<QString> set = running ? QSet<QString> { QStringLiteral("a") } : QSet<QString> {};
        // Gives the same answer for every kind, so hasWindows is also true in the minimised-window
        // row, where the tile's dot must stay dark all the same.
        const auto has = [&](KeloAppKind::Value) { return hasWindows; };
        const DockRules::Click click = DockRules::clickFor(items.at(which), has, set);
        QCOMPARE(click.bounce, bounce);
        QCOMPARE(int(click.operation), operation);
        // The dot: lit for an app with a window and a running host app only.
        const bool lit = (which == 0 && hasWindows) || (which == 1 && running);
        QCOMPARE(DockRules::isRunning(items.at(which), has, set), lit);
    }

    // Rows that act on something existing, closing all windows or quitting, appear only when there
    // is something to act on, and bring their separator with them. A separator item has no rows,
    // so it gets an empty list.
    void menuRows_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("hasWindows");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("titles");
        const QString files = KeloAppKind::title(KeloAppKind::Files);
        QTest::newRow("app without windows")
            << 0 << false << false
            << QStringList { QStringLiteral("Ouvrir ") + files, QStringLiteral("Nouvelle fenêtre") };
        QTest::newRow("app with windows")
            << 0 << true << false
            << QStringList { QStringLiteral("Ouvrir ") + files, QStringLiteral("Nouvelle fenêtre"), QStringLiteral("—"),
                   QStringLiteral("Fermer toutes les fenêtres") };
        QTest::newRow("host app not running")
            << 1 << false << false
            << QStringList { QStringLiteral("Ouvrir"), QStringLiteral("Afficher dans Kelo Files") };
        QTest::newRow("host app running")
            << 1 << false << true
            << QStringList { QStringLiteral("Ouvrir"), QStringLiteral("Afficher dans Kelo Files"), QStringLiteral("—"),
                   QStringLiteral("Quitter Éditeur") };
        QTest::newRow("minimised window")
            << 2 << true << false << QStringList { QStringLiteral("Restaurer"), QStringLiteral("Fermer") };
        QTest::newRow("launcher") << 3 << false << false
                                  << QStringList { QStringLiteral("Afficher toutes les applications") };
        QTest::newRow("separator") << 4 << false << false << QStringList {};
    }
    void menuRows()
    {
        QFETCH(int, which);
        QFETCH(bool, hasWindows);
        QFETCH(bool, running);
        QFETCH(QStringList, titles);
        HostApp editor = app(QStringLiteral("editor"));
        editor.name = QStringLiteral("Éditeur");
        WinState w;
        w.id = QUuid::createUuid();
        const QList<DockItem> items = { DockItem::kelo(KeloAppKind::Files), DockItem::hostApp(editor),
            DockItem::minimized(w), DockItem::launchpad(), DockItem::separator(QStringLiteral("host")) };
        // Running apps are matched by desktop id, not by the displayed name: the set holds
        // "editor" while the quit row reads "Quitter Éditeur".
        const QSet<QString> set = running ? QSet<QString> { QStringLiteral("editor") } : QSet<QString> {};
        const auto has = [&](KeloAppKind::Value) { return hasWindows; };
        QCOMPARE(buttonTitles(DockMenu::rows(items.at(which), has, set)), titles);
    }

    void builtInAppRows()
    {
        DockFixture f;
        // The catalogue has to exist before perform is called, because each call dereferences the
        // fixture's pointer to it.
        QVERIFY(f.makeCatalog());
        const DockItem notes = DockItem::kelo(KeloAppKind::Notes);
        QVERIFY(DockMenu::perform(QStringLiteral("open"), notes, f.system, f.wm, *f.catalog));
        QCOMPARE(f.wm.windowStates().size(), 1);
        // "Ouvrir" brings the existing window back; "Nouvelle fenêtre" always makes one.
        QVERIFY(DockMenu::perform(QStringLiteral("open"), notes, f.system, f.wm, *f.catalog));
        QCOMPARE(f.wm.windowStates().size(), 1);
        QVERIFY(DockMenu::perform(QStringLiteral("newWindow"), notes, f.system, f.wm, *f.catalog));
        QCOMPARE(f.wm.windowStates().size(), 2);
        // A window of another kind, which must be the only one left after closeAll.
        const QUuid other = f.wm.open(KeloAppKind::Files, {}, true);
        // Closing all closes the minimised ones too, and only that kind's.
        f.wm.minimize(f.wm.windowStates().first().id);
        QVERIFY(DockMenu::perform(QStringLiteral("closeAll"), notes, f.system, f.wm, *f.catalog));
        QCOMPARE(f.wm.windowStates().size(), 1);
        QCOMPARE(f.wm.windowStates().first().id, other);
        // perform returns false for a row id that does not belong to the item's kind; a built-in
        // app has no quit row.
        QVERIFY(!DockMenu::perform(QStringLiteral("quit"), notes, f.system, f.wm, *f.catalog));
    }

    // One Files window always stays open, so restoring leaves two windows and closing leaves one.
    // If the Terminal was closed beforehand, one is left whichever row is chosen.
    void minimisedWindowRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<int>("windowsAfter");
        QTest::newRow("restore") << QStringLiteral("restore") << false << 2;
        QTest::newRow("close") << QStringLiteral("close") << false << 1;
        QTest::newRow("restore a window closed meanwhile") << QStringLiteral("restore") << true << 1;
        QTest::newRow("close a window closed meanwhile") << QStringLiteral("close") << true << 1;
    }
    void minimisedWindowRows()
    {
        QFETCH(QString, row);
        QFETCH(bool, closedFirst);
        QFETCH(int, windowsAfter);
        DockFixture f;
        QVERIFY(f.makeCatalog());
        const QUuid keep = f.wm.open(KeloAppKind::Files, {}, true);
        const QUuid id = f.wm.open(KeloAppKind::Terminal, {}, true);
        f.wm.minimize(id);
        // The item is made while its window still exists, as when a menu is open and the window
        // closes behind it. The Terminal was opened last, so it is the last state.
        const DockItem item = DockItem::minimized(f.wm.windowStates().last());
        if (closedFirst)
            f.wm.close(id);
        const QList<WinState> before = f.wm.windowStates();
        // The row counts as handled even when the window is already gone: the result is still
        // true, and the window list must stay as it was.
        QVERIFY(DockMenu::perform(row, item, f.system, f.wm, *f.catalog));
        QCOMPARE(f.wm.windowStates().size(), windowsAfter);
        if (closedFirst)
            QCOMPARE(f.wm.windowStates(), before);
        // Nothing stays minimised: restored, closed, or gone before.
        for (const WinState &w : f.wm.windowStates())
            QVERIFY(!w.isMinimized);
        QCOMPARE(f.wm.windowStates().first().id, keep);
    }

    void hostAppRows()
    {
        DockFixture f;
        // The command's program path is the same as the one given to the fake process below; that
        // match is how the catalogue can take the process for this app.
        const QString path = f.writeEntry(QStringLiteral("editor"), "Name=Éditeur\nExec=/opt/kelo-editor/editor\n");
        QVERIFY(f.makeCatalog());
        const HostApp editor = f.catalog->appWithDesktopId(QStringLiteral("editor"));
        QCOMPARE(editor.url, QUrl::fromLocalFile(path));
        const DockItem item = DockItem::hostApp(editor);

        // A new file browser on the folder that holds the entry.
        QVERIFY(DockMenu::perform(QStringLiteral("reveal"), item, f.system, f.wm, *f.catalog));
        QCOMPARE(f.wm.windowStates().size(), 1);
        QCOMPARE(f.wm.windowStates().first().kind, KeloAppKind::Files);
        QCOMPARE(f.wm.windowStates().first().payload, QUrl::fromLocalFile(f.appsDir()));
        // A second reveal opens a second window instead of reusing the one already on that folder,
        // unlike the "open" row of a built-in app.
        QVERIFY(DockMenu::perform(QStringLiteral("reveal"), item, f.system, f.wm, *f.catalog));
        QCOMPARE(f.wm.windowStates().size(), 2);

        // Quitting goes through the catalogue: this windowless process is signalled at once.
        QVERIFY(f.setRunning(
            { ProcessInfo { 777, QStringLiteral("/opt/kelo-editor/editor"), {}, {}, QStringLiteral("1") } },
            QStringLiteral("editor")));
        QVERIFY(DockMenu::perform(QStringLiteral("quit"), item, f.system, f.wm, *f.catalog));
        // The signal may be sent after perform has returned, so the list of signalled processes is
        // polled for up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.running->terminatedPids(), QList<qint64> { 777 }, 5000);
    }

    // The app is absent from the catalogue, so the launch fails, yet perform returns true: its
    // result says that the row was recognised, not that the action succeeded. The failure shows in
    // the false argument of launchFinished and in a notice carrying the app's display name.
    void launchOfAnUninstalledAppPostsTheNotice()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        HostApp gone = app(QStringLiteral("gone"));
        gone.name = QStringLiteral("Disparue");
        // The spy must be connected before the launch. The signal count is read straight after
        // perform without waiting, so the failure has to be reported during the call.
        QSignalSpy finished(f.catalog.get(), &AppCatalog::launchFinished);
        QVERIFY(DockMenu::perform(QStringLiteral("launch"), DockItem::hostApp(gone), f.system, f.wm, *f.catalog));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(f.system.hasActiveNotice());
        QVERIFY(f.system.activeNotice()->message.contains(QStringLiteral("Disparue")));
    }

    // The launcher answers to "launchpad" and refuses "open", and a separator refuses it too, so a
    // row id is accepted only for the items that offer it.
    void launcherRow()
    {
        DockFixture f;
        QVERIFY(f.makeCatalog());
        QVERIFY(DockMenu::perform(QStringLiteral("launchpad"), DockItem::launchpad(), f.system, f.wm, *f.catalog));
        QVERIFY(f.system.showLaunchpad());
        QVERIFY(!DockMenu::perform(QStringLiteral("open"), DockItem::launchpad(), f.system, f.wm, *f.catalog));
        QVERIFY(!DockMenu::perform(
            QStringLiteral("open"), DockItem::separator(QStringLiteral("min")), f.system, f.wm, *f.catalog));
    }
};

// The class with Q_OBJECT is defined in a source file and not a header, so the moc output has to
// be included here, after the class definition, or its meta-object code would be missing at link
// time.
QTEST_MAIN(TestDockRules)
#include "tst_DockRules.moc"
