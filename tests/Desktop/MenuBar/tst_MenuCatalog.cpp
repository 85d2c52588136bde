/*
 * Checks the rows of the desktop menu bar at two levels. The first test class hands
 * MenuCatalog::entries hand-made window states, turns the returned rows into text lines, runs
 * their actions against a recorder and compares both with expected tables. The second builds a
 * settings store, state hub and window manager in a test home, runs rows through
 * DesktopMenuActions or MenuModel, and looks at the resulting state. Rows are found by title or by
 * index, so a change to the catalog's wording or order has to be matched here.
 */
#include "KeloSystem.h"
#include "MenuCatalog.h"
#include "MenuModel.h"
#include "SettingsStore.h"
#include "TestHome.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

// The number is padded with zeros to the twelve digits of the last UUID group, so windowId(1) ends
// in 000000000001. The same number gives the same id in a state and in the recorder's lookup.
QUuid windowId(int n)
{
    return QUuid(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

// Writes down every operation a row asks for, with window ids as w1, w2…
class RecordingActions final : public MenuActions
{
public:
    QStringList calls;

    // Tries the numbers 1 to 99 against windowId, so an id made there reads as w1 or w42. Other
    // ids are written out in full, which makes an unexpected window visible in a failed
    // comparison.
    static QString name(const QUuid &id)
    {
        for (int n = 1; n < 100; ++n) {
            if (windowId(n) == id)
                return QStringLiteral("w%1").arg(n);
        }
        return id.toString();
    }

    void showAboutPanel() override { calls << QStringLiteral("about"); }
    void toggleLaunchpad() override { calls << QStringLiteral("launchpad"); }
    void toggleSpotlight() override { calls << QStringLiteral("spotlight"); }
    void lock() override { calls << QStringLiteral("lock"); }
    void quit() override { calls << QStringLiteral("quit"); }
    void open(KeloAppKind::Value kind, const QUrl &payload, bool forceNew) override
    {
        // The three values go into one arg call, which fills the markers in a single pass, so a
        // percent sign inside a path is not taken for a marker. An empty payload becomes a dash:
        // "open terminal - new" against "open files /h/Bureau new".
        calls << QStringLiteral("open %1 %2 %3")
                     .arg(KeloAppKind::rawValue(kind), payload.isEmpty() ? QStringLiteral("-") : payload.toLocalFile(),
                         forceNew ? QStringLiteral("new") : QStringLiteral("reuse"));
    }
    void closeFocused() override { calls << QStringLiteral("closeFocused"); }
    void closeAll() override { calls << QStringLiteral("closeAll"); }
    void minimizeFocused() override { calls << QStringLiteral("minimizeFocused"); }
    void toggleMaximize(const QUuid &id) override { calls << QStringLiteral("maximize ") + name(id); }
    void tile(const QUuid &id, Tiling::Value slot) override
    {
        calls << QStringLiteral("tile %1 %2").arg(name(id), Tiling::rawValue(slot));
    }
    void cascadeAll() override { calls << QStringLiteral("cascade"); }
    void cycle() override { calls << QStringLiteral("cycle"); }
    void restore(const QUuid &id) override { calls << QStringLiteral("restore ") + name(id); }
    void edit(const QByteArray &command) override { calls << QStringLiteral("edit ") + QString::fromLatin1(command); }
};

// A row as one line: title|symbol|shortcut|flags, flags from e(nabled) c(hecked) d(estructive)
// s(eparator).
QString describe(const MenuEntry &e)
{
    // The letters are appended in a fixed order, so a set of flags has one spelling: the focused
    // window's row ends in ec, the quit row in ed, and a plain disabled row has nothing after the
    // last bar.
    QString flags;
    if (e.enabled)
        flags += u'e';
    if (e.checked)
        flags += u'c';
    if (e.destructive)
        flags += u'd';
    if (e.isSeparator)
        flags += u's';
    return QStringList { e.title, e.symbol, e.shortcut, flags }.join(u'|');
}

// A higher z places the window nearer the top of the window menu's list. The frame is the same for
// each window, as no expected row mentions it.
WinState window(int n, KeloAppKind::Value kind, double z, bool minimized = false)
{
    WinState w;
    w.id = windowId(n);
    w.kind = kind;
    w.z = z;
    w.isMinimized = minimized;
    w.frame = QRectF(100, 100, 600, 400);
    return w;
}

// A separator counts as enabled, hence the e beside the s, so the enabled flag alone does not tell
// whether a row can be chosen.
const QString sep = QStringLiteral("|||es");

struct State
{
    // Kept in creation order, not stacking order. The catalog is expected to sort by z itself.
    QList<WinState> windows;
    // Empty when no window has focus, which is possible even while windows are open.
    std::optional<QUuid> focused;
};

} // namespace

// QTest columns carry their values through QVariant, so State must be a registered meta-type
// before addColumn and QFETCH use it. The macro has to stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(State)

class TestMenuCatalog : public QObject
{
    Q_OBJECT

    UserFolders folders { QStringLiteral("/h/Bureau"), QStringLiteral("/h/Documents"),
        QStringLiteral("/h/Téléchargements"), QStringLiteral("/h/Images"), QStringLiteral("/h") };

private Q_SLOTS:
    // The rows and operations columns run in parallel: the same index means the same menu row in
    // both. A separator or disabled row therefore keeps its place with an empty string, or
    // everything after it would shift.
    void rowsAndTheirOperations_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("rows");
        // What choosing each row asks for, in row order; "" for a row that asks for nothing.
        QTest::addColumn<QStringList>("operations");

        const State none;
        const State terminalFocused { { window(1, KeloAppKind::Terminal, 1) }, windowId(1) };
        // Tells rows that need a focused window, such as close and tile, from rows that need just
        // some window, such as close all and cascade.
        const State unfocused { { window(1, KeloAppKind::Notes, 2), window(2, KeloAppKind::Files, 5) }, std::nullopt };
        // Creation order w1, w2, w3, w4; stacking w3 (9), then w1 and w4 (equal, creation order kept), w2.
        const State stacked { { window(1, KeloAppKind::Files, 4), window(2, KeloAppKind::Browser, 1, true),
                                  window(3, KeloAppKind::Notes, 9), window(4, KeloAppKind::Settings, 4, true) },
            windowId(3) };

        const QStringList keloRows { QStringLiteral("À propos de Kelo OS|info.circle||e"), sep,
            QStringLiteral("Paramètres Kelo…|gearshape|Ctrl+,|e"), QStringLiteral("Applications|square.grid.3x3||e"),
            QStringLiteral("Recherche Spotlight|magnifyingglass|Alt+Espace|e"), sep,
            QStringLiteral("Verrouiller l'écran|lock|Ctrl+L|e"), sep,
            QStringLiteral("Quitter Kelo OS|power|Ctrl+Q|ed") };
        // Empty braces make an empty string. They stand at indexes 1, 5 and 7, where keloRows has
        // its separators.
        const QStringList keloOps { QStringLiteral("about"), {}, QStringLiteral("open settings - reuse"),
            QStringLiteral("launchpad"), QStringLiteral("spotlight"), {}, QStringLiteral("lock"), {},
            QStringLiteral("quit") };
        // Both states share one pair of lists, which pins this menu as independent of windows and
        // focus.
        QTest::newRow("kelo, no window") << "kelo" << none << keloRows << keloOps;
        QTest::newRow("kelo, terminal focused") << "kelo" << terminalFocused << keloRows << keloOps;

        // With nothing focused, the first row falls back to a Files window. The two close rows
        // lack the e flag and so are not run, which is why their operations are empty.
        QTest::newRow("file, no window")
            << "file" << none
            << QStringList { QStringLiteral("Nouvelle fenêtre Fichiers|plus.rectangle|Ctrl+N|e"),
                   QStringLiteral("Nouveau terminal|terminal||e"), QStringLiteral("Nouvelle note|square.and.pencil||e"),
                   sep, QStringLiteral("Fermer la fenêtre|xmark|Ctrl+W|"),
                   QStringLiteral("Fermer toutes les fenêtres|||") }
            << QStringList { QStringLiteral("open files - new"), QStringLiteral("open terminal - new"),
                   QStringLiteral("open notes - reuse"), {}, {}, {} };
        // The first row takes both its title and its operation from the focused window's kind, so
        // here the first two rows ask for the same thing under different titles.
        QTest::newRow("file, terminal focused")
            << "file" << terminalFocused
            << QStringList { QStringLiteral("Nouvelle fenêtre Terminal|plus.rectangle|Ctrl+N|e"),
                   QStringLiteral("Nouveau terminal|terminal||e"), QStringLiteral("Nouvelle note|square.and.pencil||e"),
                   sep, QStringLiteral("Fermer la fenêtre|xmark|Ctrl+W|e"),
                   QStringLiteral("Fermer toutes les fenêtres|||e") }
            << QStringList { QStringLiteral("open terminal - new"), QStringLiteral("open terminal - new"),
                   QStringLiteral("open notes - reuse"), {}, QStringLiteral("closeFocused"),
                   QStringLiteral("closeAll") };
        QTest::newRow("file, windows but none focused")
            << "file" << unfocused
            << QStringList { QStringLiteral("Nouvelle fenêtre Fichiers|plus.rectangle|Ctrl+N|e"),
                   QStringLiteral("Nouveau terminal|terminal||e"), QStringLiteral("Nouvelle note|square.and.pencil||e"),
                   sep, QStringLiteral("Fermer la fenêtre|xmark|Ctrl+W|"),
                   QStringLiteral("Fermer toutes les fenêtres|||e") }
            << QStringList { QStringLiteral("open files - new"), QStringLiteral("open terminal - new"),
                   QStringLiteral("open notes - reuse"), {}, {}, QStringLiteral("closeAll") };

        // Expected enabled even with no window, unlike the close and tile rows.
        const QStringList editRows { QStringLiteral("Annuler||Ctrl+Z|e"), QStringLiteral("Rétablir||Ctrl+Maj+Z|e"), sep,
            QStringLiteral("Couper||Ctrl+X|e"), QStringLiteral("Copier||Ctrl+C|e"), QStringLiteral("Coller||Ctrl+V|e"),
            QStringLiteral("Tout sélectionner||Ctrl+A|e") };
        const QStringList editOps { QStringLiteral("edit undo"), QStringLiteral("edit redo"), {},
            QStringLiteral("edit cut"), QStringLiteral("edit copy"), QStringLiteral("edit paste"),
            QStringLiteral("edit selectAll") };
        QTest::newRow("edit, no window") << "edit" << none << editRows << editOps;
        QTest::newRow("edit, terminal focused") << "edit" << terminalFocused << editRows << editOps;

        // The paths come from the fixed folders member, so the result does not depend on the
        // folders of the machine running the test.
        QTest::newRow("go")
            << "go" << none
            << QStringList { QStringLiteral("Bureau|menubar.dock.rectangle||e"), QStringLiteral("Documents|doc||e"),
                   QStringLiteral("Téléchargements|arrow.down.circle||e"), QStringLiteral("Images|photo||e"), sep,
                   QStringLiteral("Dossier de départ|house||e") }
            << QStringList { QStringLiteral("open files /h/Bureau new"), QStringLiteral("open files /h/Documents new"),
                   QStringLiteral("open files /h/Téléchargements new"), QStringLiteral("open files /h/Images new"), {},
                   QStringLiteral("open files /h new") };

        // With no windows the menu ends after its six fixed rows: neither the separator nor the
        // window list is added. The next-window row stays enabled and still asks for cycle.
        QTest::newRow("window, no window")
            << "window" << none
            << QStringList { QStringLiteral("Réduire|minus|Ctrl+M|"),
                   QStringLiteral("Plein écran|arrow.up.left.and.arrow.down.right||"),
                   QStringLiteral("Mosaïque à gauche|rectangle.lefthalf.filled||"),
                   QStringLiteral("Mosaïque à droite|rectangle.righthalf.filled||"),
                   QStringLiteral("Disposer en cascade|square.stack||"), QStringLiteral("Fenêtre suivante||Ctrl+`|e") }
            << QStringList { {}, {}, {}, {}, {}, QStringLiteral("cycle") };
        QTest::newRow("window, terminal focused")
            << "window" << terminalFocused
            << QStringList { QStringLiteral("Réduire|minus|Ctrl+M|e"),
                   QStringLiteral("Plein écran|arrow.up.left.and.arrow.down.right||e"),
                   QStringLiteral("Mosaïque à gauche|rectangle.lefthalf.filled||e"),
                   QStringLiteral("Mosaïque à droite|rectangle.righthalf.filled||e"),
                   QStringLiteral("Disposer en cascade|square.stack||e"), QStringLiteral("Fenêtre suivante||Ctrl+`|e"),
                   sep, QStringLiteral("Kelo Terminal|terminal.fill||ec") }
            << QStringList { QStringLiteral("minimizeFocused"), QStringLiteral("maximize w1"),
                   QStringLiteral("tile w1 left"), QStringLiteral("tile w1 right"), QStringLiteral("cascade"),
                   QStringLiteral("cycle"), {}, QStringLiteral("restore w1") };
        // No row carries a c because nothing has focus. w2 has z 5 and w1 has z 2, so Files is
        // listed before Notes although it was created later.
        QTest::newRow("window, windows but none focused")
            << "window" << unfocused
            << QStringList { QStringLiteral("Réduire|minus|Ctrl+M|"),
                   QStringLiteral("Plein écran|arrow.up.left.and.arrow.down.right||"),
                   QStringLiteral("Mosaïque à gauche|rectangle.lefthalf.filled||"),
                   QStringLiteral("Mosaïque à droite|rectangle.righthalf.filled||"),
                   QStringLiteral("Disposer en cascade|square.stack||e"), QStringLiteral("Fenêtre suivante||Ctrl+`|e"),
                   sep, QStringLiteral("Kelo Files|folder.fill||e"), QStringLiteral("Kelo Notes|note.text||e") }
            << QStringList { {}, {}, {}, {}, QStringLiteral("cascade"), QStringLiteral("cycle"), {},
                   QStringLiteral("restore w2"), QStringLiteral("restore w1") };
        // Minimised windows stay in the list, enabled and with a suffix, and are ordered by z like
        // the others. w1 and w4 tie at 4, so the sort must keep creation order on ties for Files
        // to come before Settings.
        QTest::newRow("window, minimised windows in z order")
            << "window" << stacked
            << QStringList { QStringLiteral("Réduire|minus|Ctrl+M|e"),
                   QStringLiteral("Plein écran|arrow.up.left.and.arrow.down.right||e"),
                   QStringLiteral("Mosaïque à gauche|rectangle.lefthalf.filled||e"),
                   QStringLiteral("Mosaïque à droite|rectangle.righthalf.filled||e"),
                   QStringLiteral("Disposer en cascade|square.stack||e"), QStringLiteral("Fenêtre suivante||Ctrl+`|e"),
                   sep, QStringLiteral("Kelo Notes|note.text||ec"), QStringLiteral("Kelo Files|folder.fill||e"),
                   QStringLiteral("Kelo Settings (réduite)|gearshape.fill||e"),
                   QStringLiteral("Kelo Browser (réduite)|globe||e") }
            << QStringList { QStringLiteral("minimizeFocused"), QStringLiteral("maximize w3"),
                   QStringLiteral("tile w3 left"), QStringLiteral("tile w3 right"), QStringLiteral("cascade"),
                   QStringLiteral("cycle"), {}, QStringLiteral("restore w3"), QStringLiteral("restore w1"),
                   QStringLiteral("restore w4"), QStringLiteral("restore w2") };

        const QStringList helpRows { QStringLiteral("Raccourcis & aide Kelo OS|questionmark.circle||e"),
            QStringLiteral("Ouvrir le Terminal Kelo|terminal||e") };
        // The help row asks for the same operation as the about row, and the terminal row here
        // asks for reuse where the one in the file menu asks for a new window.
        QTest::newRow("help") << "help" << none << helpRows
                              << QStringList { QStringLiteral("about"), QStringLiteral("open terminal - reuse") };

        // An id that matches no menu gives an empty list, not a default menu. A window is focused
        // here so that the emptiness comes from the id and not from a lack of windows.
        QTest::newRow("unknown id") << "view" << terminalFocused << QStringList() << QStringList();
        QTest::newRow("empty id") << "" << terminalFocused << QStringList() << QStringList();
        QTest::newRow("id in another case") << "File" << terminalFocused << QStringList() << QStringList();
    }
    void rowsAndTheirOperations()
    {
        QFETCH(QString, menu);
        QFETCH(State, state);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, operations);
        // Shared between the test and the rows' context, so what the actions record can be read
        // here.
        auto recorder = std::make_shared<RecordingActions>();
        const QList<MenuEntry> entries
            = MenuCatalog::entries(menu, MenuContext { state.windows, state.focused, folders, recorder });
        QStringList shown;
        QStringList asked;
        for (const MenuEntry &e : entries) {
            shown << describe(e);
            // Ties the recorded text to the current row. A row that ran two operations would leave
            // both, joined by a semicolon, and fail the comparison.
            recorder->calls.clear();
            // Only rows a user can choose run; a disabled row's action must still be harmless.
            if (e.enabled && !e.isSeparator)
                e.action();
            // Also appended for rows that were not run, as an empty string, which keeps asked as
            // long as entries.
            asked << recorder->calls.join(u';');
        }
        // Compared first, so a missing or moved row is reported as that and not as a wrong
        // operation.
        QCOMPARE(shown, rows);
        QCOMPARE(asked, operations);
        // Separators are inert even when called.
        for (const MenuEntry &e : entries) {
            if (e.isSeparator) {
                recorder->calls.clear();
                e.action();
                QVERIFY(recorder->calls.isEmpty());
            }
        }
    }

    // Row numbers count separators: in the window menu 0 to 5 are the fixed commands, 6 is the
    // separator and 7 is the front window, which is w1 with z 3 against 1 for w2.
    void rowsActOnWhatTheyShowed_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("operation");
        QTest::newRow("tile left keeps the old focus") << "window" << 2 << "tile w1 left";
        QTest::newRow("full screen keeps the old focus") << "window" << 1 << "maximize w1";
        QTest::newRow("new window keeps the old kind") << "file" << 0 << "open terminal - new";
        QTest::newRow("the window list keeps its old rows") << "window" << 7 << "restore w1";
    }
    // Windows can change while a menu is showing, so a row must act on what it named when it was
    // built. An action that looked at the context when run would give "tile w2 left" where "tile
    // w1 left" is expected.
    void rowsActOnWhatTheyShowed()
    {
        QFETCH(QString, menu);
        QFETCH(int, row);
        QFETCH(QString, operation);
        auto recorder = std::make_shared<RecordingActions>();
        MenuContext context { { window(1, KeloAppKind::Terminal, 3), window(2, KeloAppKind::Notes, 1) }, windowId(1),
            folders, recorder };
        const QList<MenuEntry> entries = MenuCatalog::entries(menu, context);
        // The state moves on after the menu was built: focus goes elsewhere, w1 goes away.
        context.focusedID = windowId(2);
        // Leaves w2 as the one window in the context, so a w1 in the recorded text can come from
        // nothing but the rows built earlier.
        context.windows.removeFirst();
        entries.at(row).action();
        QCOMPARE(recorder->calls, QStringList { operation });
    }

    // The folder file has to be written before UserFolders::current is called, since the rows take
    // their paths from that result. The home folder has no entry in the file and is expected as
    // the home path itself.
    void goOpensTheXdgUserFolders()
    {
        TestHome home;
        // A French home: the user folders have the names the desktop session gave them.
        home.write(QStringLiteral(".config/user-dirs.dirs"),
            "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
            "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_PICTURES_DIR=\"$HOME/Images\"\n");
        auto recorder = std::make_shared<RecordingActions>();
        const QList<MenuEntry> entries
            = MenuCatalog::entries(u"go", MenuContext { {}, std::nullopt, UserFolders::current(), recorder });
        for (const MenuEntry &e : entries)
            e.action();
        const QString h = home.path();
        // Five calls for six rows: the loop runs the separator's action too, and it records
        // nothing.
        QCOMPARE(recorder->calls,
            (QStringList { QStringLiteral("open files %1/Bureau new").arg(h),
                QStringLiteral("open files %1/Documents new").arg(h),
                QStringLiteral("open files %1/Téléchargements new").arg(h),
                QStringLiteral("open files %1/Images new").arg(h), QStringLiteral("open files %1 new").arg(h) }));
    }
};

// The same rows on the real window model and state hub.
class TestMenuOnWindowManager : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are built in declaration order and destroyed in reverse, and the order here
        // follows what they need: the store takes its path from home, the hub takes the store, the
        // window manager takes the hub, and the actions take both hub and manager.
        TestHome home;
        SettingsStore store { home.configHome() + QStringLiteral("/keloos/defaults.json") };
        KeloSystem system { store, nullptr };
        WindowManager wm { system };
        // Counts calls of the quit callback, so the quit row can be run without ending the test
        // process.
        int quits = 0;
        // The callback holds this, so a Fixture must stay where it was built; in a copy it would
        // go on counting in the old object.
        std::shared_ptr<MenuActions> actions
            = std::make_shared<DesktopMenuActions>(system, wm, nullptr, [this] { ++quits; });

        // Takes a new snapshot of the window manager on each call. Rows fetched earlier do not
        // follow later changes, so fetch them again after windows change.
        QList<MenuEntry> entries(const QString &menu) const
        {
            return MenuCatalog::entries(menu, MenuContext::capture(wm, actions));
        }
        // Returns a reference into rows, to the first entry with that title. A temporary list
        // lives until the end of the full expression, which is enough for find(...).action() in
        // one statement; a reference kept longer would dangle.
        const MenuEntry &find(const QList<MenuEntry> &rows, const QString &title)
        {
            for (const MenuEntry &e : rows) {
                if (e.title == title)
                    return e;
            }
            // Static so that the returned reference outlives the call. qFail records the failure
            // but does not leave the calling test, which goes on with this blank entry.
            static const MenuEntry none;
            QTest::qFail(qPrintable(QStringLiteral("no row ") + title), __FILE__, __LINE__);
            return none;
        }
    };

private Q_SLOTS:
    // The expect texts are codes that the test function decodes. Counts start from two open
    // windows, a terminal and a focused notes window, so a new window gives 3 and closing the
    // focused one gives 1.
    void rowsDriveTheWindowModel_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expect");
        QTest::newRow("new window of the focused kind") << "file"
                                                        << "Nouvelle fenêtre Notes"
                                                        << "3 windows";
        QTest::newRow("new terminal") << "file"
                                      << "Nouveau terminal"
                                      << "3 windows";
        // Asks for reuse, and a notes window is already open, so the count stays at 2.
        QTest::newRow("new note brings the notes back") << "file"
                                                        << "Nouvelle note"
                                                        << "2 windows";
        QTest::newRow("close the window") << "file"
                                          << "Fermer la fenêtre"
                                          << "1 windows";
        QTest::newRow("close every window") << "file"
                                            << "Fermer toutes les fenêtres"
                                            << "0 windows";
        QTest::newRow("minimise") << "window"
                                  << "Réduire"
                                  << "focused minimised";
        QTest::newRow("full screen") << "window"
                                     << "Plein écran"
                                     << "focused maximized";
        QTest::newRow("tile left") << "window"
                                   << "Mosaïque à gauche"
                                   << "focused left";
        QTest::newRow("tile right") << "window"
                                    << "Mosaïque à droite"
                                    << "focused right";
        // The terminal is open but not focused at the start, so this row really has to move the
        // focus.
        QTest::newRow("restore from the list") << "window"
                                               << "Kelo Terminal"
                                               << "terminal focused";
        // Also a reuse request, but no settings window is open yet, so one is added and the count
        // goes from 2 to 3.
        QTest::newRow("settings") << "kelo"
                                  << "Paramètres Kelo…"
                                  << "3 windows";
        QTest::newRow("lock") << "kelo"
                              << "Verrouiller l'écran"
                              << "locked";
        QTest::newRow("about") << "kelo"
                               << "À propos de Kelo OS"
                               << "about";
        QTest::newRow("launcher") << "kelo"
                                  << "Applications"
                                  << "launchpad";
        QTest::newRow("search") << "kelo"
                                << "Recherche Spotlight"
                                << "spotlight";
        QTest::newRow("quit") << "kelo"
                              << "Quitter Kelo OS"
                              << "quit";
    }
    // Runs one row on a fixture of its own, so no case sees windows or flags left by another. An
    // expect text that no branch knows fails the test, so a slip in the table cannot pass
    // unnoticed.
    void rowsDriveTheWindowModel()
    {
        QFETCH(QString, menu);
        QFETCH(QString, row);
        QFETCH(QString, expect);
        Fixture f;
        const QUuid terminal = f.wm.open(KeloAppKind::Terminal, {}, true);
        const QUuid notes = f.wm.open(KeloAppKind::Notes, {}, true);
        // Pins the starting point: close, minimise and tile act on the focused window, and the
        // checks below take that to be the notes window.
        QCOMPARE(f.wm.focusedID(), notes);
        f.find(f.entries(menu), row).action();
        // Index 1 stands for the notes window, the second one opened; the minimise check confirms
        // this by id. The size test avoids reading past the end after a close row has left one
        // window or none.
        const WinState n = f.wm.windowStates().size() > 1 ? f.wm.windowStates().at(1) : WinState {};
        // The count is built in the table's wording, so a single window reads "1 windows".
        if (expect.endsWith(u" windows"))
            QCOMPARE(QString::number(f.wm.windowStates().size()) + QStringLiteral(" windows"), expect);
        else if (expect == u"focused minimised")
            QVERIFY(n.id == notes && n.isMinimized);
        else if (expect == u"focused maximized")
            QCOMPARE(n.tiling, Tiling::Maximized);
        else if (expect == u"focused left")
            QCOMPARE(n.tiling, Tiling::Left);
        else if (expect == u"focused right")
            QCOMPARE(n.tiling, Tiling::Right);
        else if (expect == u"terminal focused")
            QCOMPARE(f.wm.focusedID(), terminal);
        else if (expect == u"locked")
            QVERIFY(f.system.isLocked());
        else if (expect == u"about")
            QVERIFY(f.system.showAbout());
        else if (expect == u"launchpad")
            QVERIFY(f.system.showLaunchpad());
        else if (expect == u"spotlight")
            QVERIFY(f.system.showSpotlight());
        else if (expect == u"quit")
            QCOMPARE(f.quits, 1);
        else
            QFAIL("unknown expectation");
    }

    void modelFollowsTheWindowsWhileOpen()
    {
        Fixture f;
        MenuModel model(f.system, f.wm, f.actions);
        // Watches the model for the rest of the test and checks that its signals, row counts and
        // indexes agree. A breach is reported as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        model.setMenuId(QStringLiteral("window"));
        // The six fixed rows. Row 0, minimise, is disabled because nothing has focus.
        QCOMPARE(model.rowCount(), 6);
        QVERIFY(!model.data(model.index(0), MenuModel::EnabledRole).toBool());
        // The checks follow with no event loop turn between, so the model has to update within the
        // open call. Six fixed rows, a separator and one window make 8.
        const QUuid a = f.wm.open(KeloAppKind::Files, {}, true);
        // A window appeared: the list and its separator join, and the focused rows enable.
        QCOMPARE(model.rowCount(), 8);
        QVERIFY(model.data(model.index(0), MenuModel::EnabledRole).toBool());
        QVERIFY(model.data(model.index(7), MenuModel::CheckedRole).toBool());
        f.wm.open(KeloAppKind::Notes, {}, true);
        QCOMPARE(model.rowCount(), 9);
        // The window opened last is in front at row 7; Files has moved down to row 8 and lost its
        // mark.
        QCOMPARE(model.data(model.index(7), MenuModel::TitleRole).toString(), QStringLiteral("Kelo Notes"));
        QVERIFY(!model.data(model.index(8), MenuModel::CheckedRole).toBool());
        // A focus change alone changes the marks in place.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The spies are created after both windows were opened, so they see the focus change and
        // not the earlier row changes.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // Brings Files in front of Notes, so rows 7 and 8 trade contents while the count stays at
        // 9. A reset would make an attached view rebuild its rows while the menu is open.
        f.wm.focus(a);
        QVERIFY(resets.isEmpty());
        QVERIFY(!changes.isEmpty());
        QCOMPARE(model.data(model.index(7), MenuModel::TitleRole).toString(), QStringLiteral("Kelo Files"));
        QVERIFY(model.data(model.index(7), MenuModel::CheckedRole).toBool());
        model.setMenuId(QString());
        QCOMPARE(model.rowCount(), 0);
    }

    // Separators count here too, so row 6 of the kelo menu is lock. That menu has rows 0 to 8,
    // which makes 9 the first index past the end. Row 4 of the file menu is close, disabled
    // because the fixture starts with no window.
    void choosingDismissesThenActsOnce_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("acts");
        QTest::newRow("lock") << "kelo" << 6 << true;
        QTest::newRow("a separator") << "kelo" << 1 << false;
        QTest::newRow("a disabled row") << "file" << 4 << false;
        QTest::newRow("past the end") << "kelo" << 9 << false;
        QTest::newRow("before the start") << "kelo" << -1 << false;
    }
    void choosingDismissesThenActsOnce()
    {
        QFETCH(QString, menu);
        QFETCH(int, row);
        QFETCH(bool, acts);
        Fixture f;
        auto recorder = std::make_shared<RecordingActions>();
        MenuModel model(f.system, f.wm, recorder);
        // The hub's open menu and the model's menu id are set separately: the hub's value is what
        // choose is expected to clear, while the model's id decides which rows exist.
        f.system.setOpenMenu(menu);
        model.setMenuId(menu);
        QSignalSpy transactions(&f.system, &KeloSystem::transactionChanged);
        model.choose(row);
        // A second choice before the event loop has run, as a double click could cause. It must
        // not queue the action again.
        model.choose(row);
        if (!acts) {
            // A row that cannot act leaves the menu open. Events are processed before the recorder
            // is checked, so an action queued by mistake would show up.
            QCOMPARE(f.system.openMenu(), menu);
            QCoreApplication::processEvents();
            QVERIFY(recorder->calls.isEmpty());
            return;
        }
        // Dismissed at once with the 0.12 s ease-out; the action waits for the next turn.
        QCOMPARE(f.system.openMenu(), QString());
        QCOMPARE(f.system.transaction(), Transaction::easeOut(0.12));
        QVERIFY(recorder->calls.isEmpty());
        // Spins the event loop until the list matches or the wait times out, which gives the
        // deferred action time to arrive.
        QTRY_COMPARE(recorder->calls, QStringList { QStringLiteral("lock") });
        // One more pass lets a second queued action run, if there is one, before the calls are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(recorder->calls.size(), 1);
    }

    // A null item is an accepted argument: send answers false for it.
    void editCommandsNeedAFocusItem() { QCOMPARE(EditCommands::send(nullptr, "cut"), false); }
};

int main(int argc, char **argv)
{
    // Two test classes share this executable, so main is written by hand; QTEST_MAIN would run
    // just one. The application object is built first and outlives both test objects.
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        // The braces end the life of this test object before the next one is built.
        TestMenuCatalog t;
        // qExec returns zero when its tests pass. Combining the results with or keeps a failure
        // from the first class when the second passes, as 1 | 0 is 1, and the second class runs
        // either way.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestMenuOnWindowManager t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_MenuCatalog.moc"
