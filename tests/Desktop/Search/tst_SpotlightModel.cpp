/*
 * Checks what the search panel lists and what happens when a row is chosen. Part of the tests pass
 * plain values to the functions of SpotlightRules; the others drive a SpotlightModel through a
 * fixture that replaces the file index, the clock and the host opener. There, text goes in through
 * setQuery, the manual clock is moved past the debounce, and the queued index reply is delivered
 * before rows are read. Rows are found by ids whose prefix tells the kind: k. for built-in apps,
 * c. for commands, h. for host apps and f. for files.
 */
#include "../Dock/DockFixture.h"
#include "FakeHomeFileIndex.h"
#include "FileIconProvider.h"
#include "HostOpener.h"
#include "Scheduler.h"
#include "SpotlightModel.h"
#include "SpotlightSearch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using Match = HomeFileIndex::Match;

namespace {
// The name doubles as desktop id and file name, so app("Firefox") gives a result with the id
// h./usr/share/applications/Firefox.desktop. The file does not have to exist, because the rules
// work on the values alone.
HostApp app(const QString &name)
{
    HostApp a;
    a.url = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + name + QStringLiteral(".desktop"));
    a.name = name;
    a.desktopId = name;
    return a;
}

QList<HostApp> apps(const QStringList &names)
{
    QList<HostApp> out;
    for (const QString &n : names)
        out << app(n);
    return out;
}

// Flattening the results to ids lets one comparison check kind, content and order together.
QStringList ids(const QList<SpotlightResult> &results)
{
    QStringList out;
    for (const SpotlightResult &r : results)
        out << SpotlightRules::id(r);
    return out;
}

// The order counts: the lists are compared element by element, and a blank query must give exactly
// this sequence.
const QStringList kFiveKinds { QStringLiteral("k.files"), QStringLiteral("k.terminal"), QStringLiteral("k.browser"),
    QStringLiteral("k.notes"), QStringLiteral("k.settings") };

// A model on a real hub, window manager and catalogue in a temporary home, with a fake index, the
// manual clock and an opener that records what it was handed.
struct ModelFixture
{
    // Members are built from top to bottom and destroyed in reverse, so the manual clock is in
    // place before any other part can schedule work, and it outlives them all.
    ScopedManualClock clock;
    DockFixture parts;
    FakeHomeFileIndex index;
    QList<QUrl> opened;
    // A QDBusConnection made from a name under which nothing was connected is a disconnected one,
    // so this opener has no real bus to talk to. Returning true reports the opening as successful.
    HostOpener opener { QDBusConnection(QStringLiteral("kelo-no-bus")), [this](const QUrl &u) {
                           opened << u;
                           return true;
                       } };
    int quits = 0;
    // Declared last, so it is destroyed first, while the parts it was given by address are still
    // alive. It stays null until make() succeeds.
    std::unique_ptr<SpotlightModel> model;

    // Kept apart from construction so that a test can first write desktop entries into the
    // temporary home. Callers must check the result: on false there is no model to use. The model
    // receives addresses of members and a lambda holding this, so the fixture must stay where it
    // was built.
    bool make()
    {
        if (!parts.makeCatalog())
            return false;
        SpotlightModel::Parts p;
        p.system = &parts.system;
        p.windows = &parts.wm;
        p.catalog = parts.catalog.get();
        p.opener = &opener;
        p.index = &index;
        p.home = parts.home.path();
        // Counted instead of ending the application, which would stop the test run.
        p.quit = [this] { ++quits; };
        model = std::make_unique<SpotlightModel>(p);
        return true;
    }
    // Types text and lets the file search answer.
    void type(const QString &text)
    {
        model->setQuery(text);
        // The order matters: the clock must pass the whole debounce before the index is asked, and
        // only then is there a reply in the event queue to process. No real time is spent waiting.
        clock.advance(SpotlightSearch::kDebounceMs);
        QCoreApplication::processEvents();
    }
    // Gives -1 when the id is not listed. Activating -1 does nothing, so a wrong id shows up in
    // the checks that follow and not as a crash.
    int rowWithId(const QString &id) const { return int(ids(model->results()).indexOf(id)); }
};
} // namespace

// Qt Test calls a slot ending in _data once, then the slot of the same name once for each row of
// its table. The tests that need a model build their own ModelFixture, so no state passes from one
// to another.
class TestSpotlightModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The columns are the inputs of SpotlightRules::results and the ids it must return. The fixed
    // order is built-in apps, commands, host apps, files.
    void resultsFollowTheText_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("hosts");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        const QStringList noHosts;
        const QStringList noFiles;
        // With nothing typed, the host app and the file are left out although both are supplied.
        QTest::newRow("nothing typed") << "" << QStringList { "Firefox" } << QStringList { "/h/a" } << kFiveKinds;
        QTest::newRow("spaces only") << "   " << QStringList { "Firefox" } << noFiles << kFiveKinds;
        QTest::newRow("spaces and tabs") << " \t " << noHosts << noFiles << kFiveKinds;
        // Verrouiller l'écran is absent because it shares only the letters "verr" with the query.
        // The three themes keep the order of the command table, which is not alphabetical.
        QTest::newRow("verre: the theme commands in table order, before hosts and files")
            << "verre" << QStringList { "Verres et Bols" } << QStringList { "/h/verre.txt" }
            << QStringList { "c.Verre Sombre", "c.Verre Clair", "c.Verre Givré",
                   "h./usr/share/applications/Verres et Bols.desktop", "f./h/verre.txt" };
        // "kelo" stands in the middle of Quitter Kelo OS, so a match may lie anywhere in a title
        // and not just at its start.
        QTest::newRow("kelo: the five kinds, the quit command, then hosts and files")
            << "kelo" << QStringList { "Kelorama" } << QStringList { "/h/kelo.md" }
            << (kFiveKinds
                   + QStringList { "c.Quitter Kelo OS", "h./usr/share/applications/Kelorama.desktop", "f./h/kelo.md" });
        // The row's own title is Kelo Files, which does not contain "fichiers": a built-in app is
        // also found by a second, shorter title.
        QTest::newRow("a short title") << "fichiers" << noHosts << noFiles << QStringList { "k.files" };
        // The plain e does not match the è of the title, so nothing is found. The next row shows
        // that upper and lower case do match, even for the accented letter.
        QTest::newRow("accents are not ignored") << "parametres" << noHosts << noFiles << QStringList {};
        QTest::newRow("case is ignored, accents kept")
            << "PARAMÈTRES" << noHosts << noFiles << QStringList { "k.settings" };
        QTest::newRow("trimmed of spaces and tabs")
            << " \tfichiers\t " << noHosts << noFiles << QStringList { "k.files" };
        // Only spaces and tabs are cut here, so the newline stays part of the text and no title
        // contains it. SpotlightSearch trims differently: it removes newlines too before asking
        // the index.
        QTest::newRow("a newline is not trimmed") << "fichiers\n" << noHosts << noFiles << QStringList {};
        QTest::newRow("control center") << "contrôle" << noHosts << noFiles << QStringList { "c.Centre de contrôle" };
        QTest::newRow("lock") << "écran" << noHosts << noFiles << QStringList { "c.Verrouiller l'écran" };
        // Host apps are filtered by the text, so Firefox disappears, while the files follow in the
        // order given.
        QTest::newRow("nothing matches, files still listed")
            << "zzz" << QStringList { "Firefox" } << QStringList { "/h/zzz-1", "/h/zzz-2" }
            << QStringList { "f./h/zzz-1", "f./h/zzz-2" };
        // Names run from Outil 00 to Outil 19, padded to two digits so that they all have the same
        // shape.
        QStringList twenty;
        for (int i = 0; i < 20; ++i)
            twenty << QStringLiteral("Outil %1").arg(i, 2, 10, QLatin1Char('0'));
        // The limit of eight counts matches, not candidates: Autre comes first in the input but
        // does not match, so it takes no place and Outil 00 to Outil 07 remain. The file still
        // follows after the cut.
        QStringList firstEight;
        for (int i = 0; i < 8; ++i)
            firstEight << QStringLiteral("h./usr/share/applications/Outil %1.desktop").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("20 matching hosts: the first 8, between commands and files")
            << "outil" << (QStringList { "Autre" } + twenty) << QStringList { "/h/outil.txt" }
            << (firstEight + QStringList { "f./h/outil.txt" });
    }
    void resultsFollowTheText()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, hosts);
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QList<Match> matches;
        for (const QString &f : files)
            matches << Match { f, false, 1 };
        QCOMPARE(ids(SpotlightRules::results(query, apps(hosts), matches)), expected);
    }

    // The kind is stored as an int and cast back in the test. The value column is used for host
    // apps and files only; the built-in app and the command are fixed in the test's switch.
    void eachRowHasItsTitleAndSubtitle_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("built-in app") << int(SpotlightResult::Kelo) << ""
                                      << "/home/al"
                                      << "k.files"
                                      << "Kelo Files"
                                      << "Application Kelo";
        QTest::newRow("host app") << int(SpotlightResult::Host) << "Firefox"
                                  << "/home/al"
                                  << "h./usr/share/applications/Firefox.desktop"
                                  << "Firefox"
                                  << "Application Linux";
        QTest::newRow("command") << int(SpotlightResult::Command) << ""
                                 << "/home/al"
                                 << "c.Verrouiller l'écran"
                                 << "Verrouiller l'écran"
                                 << "Commande système";
        QTest::newRow("file below the home") << int(SpotlightResult::File) << "/home/al/x/doc.txt"
                                             << "/home/al"
                                             << "f./home/al/x/doc.txt"
                                             << "doc.txt"
                                             << "~/x";
        QTest::newRow("file directly in the home") << int(SpotlightResult::File) << "/home/al/doc.txt"
                                                   << "/home/al"
                                                   << "f./home/al/doc.txt"
                                                   << "doc.txt"
                                                   << "~";
        // As plain text /home/alice starts with /home/al, so a bare prefix test would give ~ice/x.
        // The home may be shortened only where it ends at a slash or at the end of the folder
        // path.
        QTest::newRow("a sibling of the home stays whole") << int(SpotlightResult::File) << "/home/alice/x/doc.txt"
                                                           << "/home/al"
                                                           << "f./home/alice/x/doc.txt"
                                                           << "doc.txt"
                                                           << "/home/alice/x";
        // The subtitle is the folder that holds the entry, here /home/alice. It has nothing after
        // the sibling's name, so this is the same trap without a later slash to help.
        QTest::newRow("a sibling folder itself stays whole") << int(SpotlightResult::File) << "/home/alice/x"
                                                             << "/home/al"
                                                             << "f./home/alice/x"
                                                             << "x"
                                                             << "/home/alice";
        // Only a home at the very start of the path becomes a tilde; replacing it wherever it
        // occurs would give /mnt~.
        QTest::newRow("the home path later in the path stays") << int(SpotlightResult::File) << "/mnt/home/al/doc.txt"
                                                               << "/home/al"
                                                               << "f./mnt/home/al/doc.txt"
                                                               << "doc.txt"
                                                               << "/mnt/home/al";
        // The trailing slash must not change the outcome: the result is ~/x, the same as for a
        // home given without it.
        QTest::newRow("home given with a trailing slash") << int(SpotlightResult::File) << "/home/al/x/y.txt"
                                                          << "/home/al/"
                                                          << "f./home/al/x/y.txt"
                                                          << "y.txt"
                                                          << "~/x";
        // The parent of a top-level file is the root itself, shown as a slash and not as an empty
        // subtitle.
        QTest::newRow("a file at the top") << int(SpotlightResult::File) << "/a.txt"
                                           << "/home/al"
                                           << "f./a.txt"
                                           << "a.txt"
                                           << "/";
        // The angle brackets come through unchanged in both id and title, so whatever displays a
        // title receives the raw file name.
        QTest::newRow("a name with markup") << int(SpotlightResult::File) << "/home/al/<b>x.txt"
                                            << "/home/al"
                                            << "f./home/al/<b>x.txt"
                                            << "<b>x.txt"
                                            << "~";
    }
    void eachRowHasItsTitleAndSubtitle()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, home);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        SpotlightResult r;
        switch (SpotlightResult::Kind(kind)) {
        case SpotlightResult::Kelo: r = SpotlightResult::kelo(KeloAppKind::Files); break;
        case SpotlightResult::Host: r = SpotlightResult::hostApp(app(value)); break;
        case SpotlightResult::File: r = SpotlightResult::fileAt(Match { value, false, 1 }); break;
        case SpotlightResult::Command: r = SpotlightResult::commandFor(SpotlightCommand::Lock); break;
        }
        QCOMPARE(SpotlightRules::id(r), id);
        QCOMPARE(SpotlightRules::title(r), title);
        QCOMPARE(SpotlightRules::subtitle(r, home), subtitle);
    }

    // The order of this table is also the order of command rows in the results, and each title is
    // part of its row's id, as in c.Verre Clair. Reordering or renaming a command therefore
    // affects the tests that look rows up by id.
    void commandsAreTheTable()
    {
        QStringList titles, symbols;
        for (const SpotlightCommand::Value c : SpotlightCommand::allCases()) {
            titles << SpotlightCommand::title(c);
            symbols << SpotlightCommand::symbol(c);
        }
        // The extra parentheses are needed because QCOMPARE is a macro: without them the commas
        // inside the braces would split the list into several arguments.
        QCOMPARE(titles,
            (QStringList { "Verrouiller l'écran", "Verre Sombre", "Verre Clair", "Verre Givré", "Centre de contrôle",
                "Quitter Kelo OS" }));
        QCOMPARE(symbols,
            (QStringList { "lock.fill", "moon.stars.fill", "sun.max.fill", "snowflake", "switch.2", "power" }));
    }

    // Stepping down stops at the last row, stepping up stops at 0, and neither wraps around. An
    // empty list gives 0, not -1.
    void arrowsStepWithinTheRows_data()
    {
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("below");
        QTest::addColumn<int>("above");
        QTest::newRow("first of five") << 0 << 5 << 1 << 0;
        QTest::newRow("middle") << 2 << 5 << 3 << 1;
        QTest::newRow("last of five") << 4 << 5 << 4 << 3;
        QTest::newRow("no rows") << 0 << 0 << 0 << 0;
        QTest::newRow("one row") << 0 << 1 << 0 << 0;
        // Down from 7 with 3 rows lands on the last valid row, 2. Up gives 6, still out of range,
        // because above() is not told the count.
        QTest::newRow("out of range after the list shrank") << 7 << 3 << 2 << 6;
    }
    void arrowsStepWithinTheRows()
    {
        QFETCH(int, selection);
        QFETCH(int, count);
        QFETCH(int, below);
        QFETCH(int, above);
        QCOMPARE(SpotlightRules::below(selection, count), below);
        QCOMPARE(SpotlightRules::above(selection), above);
    }

    // The function takes the facts about the path as arguments and reads no disk, so invented
    // paths are enough. The result holds the folder a files window shows and whether the path also
    // goes to the host.
    void fileActionFollowsWhatThePathIs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("openFile");
        QTest::newRow("folder") << "/h/Docs" << true << true << "/h/Docs" << false;
        QTest::newRow("document") << "/h/Docs/a.pdf" << true << false << "/h/Docs" << true;
        // A folder whose name ends in .app is treated like a document: its parent is shown and the
        // folder itself is handed over. The ending is case-sensitive, so X.APP is an ordinary
        // folder that is simply shown.
        QTest::newRow("bundle-like folder") << "/h/Tools/X.app" << true << true << "/h/Tools" << true;
        QTest::newRow("upper-case APP folder") << "/h/Tools/X.APP" << true << true << "/h/Tools/X.APP" << false;
        // A path that is gone still shows its parent, /h, and is still handed over, just like a
        // document.
        QTest::newRow("missing path") << "/h/gone.txt" << false << false << "/h" << true;
    }
    void fileActionFollowsWhatThePathIs()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFETCH(bool, isDir);
        QFETCH(QString, folder);
        QFETCH(bool, openFile);
        QCOMPARE(SpotlightRules::fileAction(path, exists, isDir), (SpotlightRules::FileAction { folder, openFile }));
    }

    // The same cases as for fileAction, but with real entries on disk and the whole way from typed
    // text to opened window.
    void performingAFileOpensAFilesWindowAndHandsTheFileToTheHost_data()
    {
        QTest::addColumn<QString>("entry"); // below the home; a trailing slash makes a folder
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("windowFolder");
        QTest::addColumn<bool>("handed");
        QTest::newRow("folder") << "Docs/" << true << "Docs" << false;
        QTest::newRow("document") << "Docs/rapport.pdf" << true << "Docs" << true;
        QTest::newRow("bundle-like folder") << "Outils/Truc.app/" << true << "Outils" << true;
        QTest::newRow("upper-case APP folder") << "Outils/Truc.APP/" << true << "Outils/Truc.APP" << false;
        QTest::newRow("missing file") << "Docs/parti.txt" << false << "Docs" << true;
    }
    void performingAFileOpensAFilesWindowAndHandsTheFileToTheHost()
    {
        QFETCH(QString, entry);
        QFETCH(bool, create);
        QFETCH(QString, windowFolder);
        QFETCH(bool, handed);
        ModelFixture f;
        QVERIFY(f.make());
        const QString home = f.parts.home.path();
        QString relative = entry;
        const bool folder = relative.endsWith(QLatin1Char('/'));
        if (folder)
            relative.chop(1);
        const QString path = home + QLatin1Char('/') + relative;
        // For a file only the parent is made here, so in the missing-file row Docs exists while
        // parti.txt does not.
        QVERIFY(QDir().mkpath(folder ? path : QFileInfo(path).path()));
        if (create && !folder)
            f.parts.home.write(relative, "x");
        f.index.matches = { Match { path, folder, 1 } };
        // A files window already open: a file result always opens a new one.
        f.parts.wm.open(KeloAppKind::Files, QUrl::fromLocalFile(home), false);
        // The panel is opened first so that the later check proves the activation closed it.
        f.parts.system.toggleSpotlight();
        // Two characters are the least that reach the file index. The entry names do not contain
        // zz, yet the row must be there: the model lists what the index answers without matching
        // the names again.
        f.type(QStringLiteral("zz"));
        const int row = f.rowWithId(QStringLiteral("f.") + path);
        QVERIFY(row >= 0);
        f.model->activate(row);
        QVERIFY(!f.parts.system.showSpotlight());
        // What the path is comes back from a worker.
        const QList<WinState> &windows = f.parts.wm.windowStates();
        // The macro runs the event loop until the second window appears. The list is held by
        // reference, so it shows the change as soon as it happens.
        QTRY_COMPARE(windows.size(), 2);
        QCOMPARE(windows.last().kind, KeloAppKind::Files);
        QCOMPARE(windows.last().payload, QUrl::fromLocalFile(home + QLatin1Char('/') + windowFolder));
        // The expected url is built from the encoded file name, the form the host side works with.
        // For a plain folder the list must be empty, which catches a folder that is both shown and
        // handed over.
        QCOMPARE(f.opened, handed ? QList<QUrl> { HostOpener::fileUrl(QFile::encodeName(path)) } : QList<QUrl> {});
    }

    // All steps share one fixture, so windows, theme and open panels carry over from one step to
    // the next and the order cannot be changed freely.
    void performingTheOtherRows()
    {
        ModelFixture f;
        // Written before make(), which builds the catalogue. Its command creates a file in the
        // temporary home, giving visible proof that a process really ran.
        f.parts.writeEntry(QStringLiteral("outil"),
            "Name=Outil\nExec=touch " + QFile::encodeName(f.parts.home.path()) + "/launched\n");
        QVERIFY(f.make());

        // A built-in app brings its window back instead of opening another.
        f.parts.system.toggleSpotlight();
        f.type(QStringLiteral("notes"));
        f.model->activate(f.rowWithId(QStringLiteral("k.notes")));
        QVERIFY(!f.parts.system.showSpotlight());
        f.parts.system.toggleSpotlight();
        // The trailing space is trimmed for matching, so a different text leads to the same row.
        // After this second activation there must still be one window.
        f.type(QStringLiteral("notes "));
        f.model->activate(f.rowWithId(QStringLiteral("k.notes")));
        QCOMPARE(f.parts.wm.windowStates().size(), 1);
        QCOMPARE(f.parts.wm.windowStates().first().kind, KeloAppKind::Notes);

        // A theme command changes the theme at once.
        f.parts.system.toggleSpotlight();
        f.type(QStringLiteral("givré"));
        f.model->activate(f.rowWithId(QStringLiteral("c.Verre Givré")));
        QCOMPARE(f.parts.system.theme(), GlassTheme::Frosted);
        QVERIFY(!f.parts.system.showSpotlight());

        // The control center: the panel closes, then the center opens.
        f.parts.system.toggleSpotlight();
        f.type(QStringLiteral("centre"));
        f.model->activate(f.rowWithId(QStringLiteral("c.Centre de contrôle")));
        QVERIFY(!f.parts.system.showSpotlight());
        QVERIFY(f.parts.system.showControlCenter());

        // Quit asks the application to end.
        f.type(QStringLiteral("quitter"));
        f.model->activate(f.rowWithId(QStringLiteral("c.Quitter Kelo OS")));
        QCOMPARE(f.quits, 1);

        // A host application launches through the catalogue.
        QSignalSpy launched(f.parts.catalog.get(), &AppCatalog::launchFinished);
        f.type(QStringLiteral("outil"));
        // This entry lives in the fixture's applications folder, so the id is built from that
        // folder and not from /usr/share/applications.
        const int host = f.rowWithId(QStringLiteral("h.") + f.parts.appsDir() + QStringLiteral("/outil.desktop"));
        QVERIFY(host >= 0);
        f.model->activate(host);
        QVERIFY(launched.wait(5000));
        QCOMPARE(launched.first().first().toBool(), true);
        // The launch may be reported before touch has created its file, so the file is waited for
        // separately.
        QTRY_VERIFY(QFile::exists(f.parts.home.path() + QStringLiteral("/launched")));

        // Locking comes last: it closes everything.
        f.type(QStringLiteral("verrouiller"));
        f.model->activate(f.rowWithId(QStringLiteral("c.Verrouiller l'écran")));
        QVERIFY(f.parts.system.isLocked());

        // Out of range: nothing.
        f.model->activate(-1);
        f.model->activate(f.model->count());
        QCOMPARE(f.quits, 1);
    }

    void everyKeystrokeSelectsTheFirstRow()
    {
        ModelFixture f;
        QVERIFY(f.make());
        f.type(QStringLiteral("kelo"));
        // "kelo" lists six rows, the five built-in apps and the quit command, so two steps down
        // from 0 reach row 2.
        f.model->moveDown();
        f.model->moveDown();
        QCOMPARE(f.model->selection(), 2);
        QSignalSpy resets(f.model.get(), &QAbstractItemModel::modelReset);
        // The trimmed text gives the same rows, so the model is not reset, yet the selection
        // returns to 0. Resetting the selection must therefore depend on the text being written
        // and not on the list changing.
        f.type(QStringLiteral("kelo "));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(f.model->selection(), 0);
        // Twenty steps are more than the six rows, so the selection has to stop at the last one.
        for (int i = 0; i < 20; ++i)
            f.model->moveDown();
        QCOMPARE(f.model->selection(), f.model->count() - 1);
        f.type(QStringLiteral("zzzz"));
        QCOMPARE(f.model->count(), 0);
        // With no rows, both directions leave the selection at 0 instead of letting it turn
        // negative.
        f.model->moveDown();
        f.model->moveUp();
        QCOMPARE(f.model->selection(), 0);
    }

    // Apps are matched from the first letter, but files need two. The index holds a match all
    // along, so its absence for "n" is due to the length of the text.
    void oneLetterListsAppsButNoFiles()
    {
        ModelFixture f;
        QVERIFY(f.make());
        f.index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("note.txt") });
        f.type(QStringLiteral("n"));
        QVERIFY(f.rowWithId(QStringLiteral("k.notes")) >= 0);
        QCOMPARE(f.rowWithId(QStringLiteral("f./home/fake/note.txt")), -1);
        f.type(QStringLiteral("no"));
        QVERIFY(f.rowWithId(QStringLiteral("f./home/fake/note.txt")) >= 0);
    }

    void aShrunkListLeavesTheSelectionOutOfRange()
    {
        ModelFixture f;
        QVERIFY(f.make());
        // No app or command contains zz, so the three files are the only rows and two steps down
        // select the last.
        f.index.matches = FakeHomeFileIndex::filesNamed({ "zz-1", "zz-2", "zz-3" });
        f.type(QStringLiteral("zz"));
        f.model->moveDown();
        f.model->moveDown();
        QCOMPARE(f.model->selection(), 2);
        f.index.matches = FakeHomeFileIndex::filesNamed({ "zz-1" });
        // The running search asks again as soon as the index reports a change, with no debounce,
        // so the clock is not advanced; processing events is enough to deliver the answer.
        f.index.report();
        QCoreApplication::processEvents();
        QCOMPARE(f.model->count(), 1);
        // A change that comes from the index leaves the selection alone, unlike typing. It now
        // points at row 2 of a one-row list, so activating it must open nothing.
        QCOMPARE(f.model->selection(), 2);
        f.model->activateSelection();
        QVERIFY(f.opened.isEmpty());
        QVERIFY(f.parts.wm.windowStates().isEmpty());
        // Down from 2 with one row is limited to the last valid row, 0, which brings the selection
        // back into range.
        f.model->moveDown();
        QCOMPARE(f.model->selection(), 0);
    }

    void rowsCarryTheirIcons()
    {
        ModelFixture f;
        f.parts.writeEntry(QStringLiteral("zz-app"), "Name=zz app\nExec=true\n");
        QVERIFY(f.make());
        f.index.matches = { Match { QStringLiteral("/home/fake/zz-dossier"), true, 2 },
            Match { QStringLiteral("/home/fake/zz.pdf"), false, 1 } };
        f.type(QStringLiteral("zz"));
        // The order is host app, folder, file, and the icon checks below rely on it.
        QCOMPARE(f.model->count(), 3);
        const auto icon
            = [&](int row) { return f.model->data(f.model->index(row), SpotlightModel::IconSourceRole).toString(); };
        QCOMPARE(icon(0), AppCatalog::iconSource(QStringLiteral("zz-app")));
        QCOMPARE(icon(1), QStringLiteral("image://fileicon/folder/60"));
        QCOMPARE(icon(2),
            QStringLiteral("image://fileicon/%1/60")
                .arg(FileIconProvider::iconNameFor(QStringLiteral("zz.pdf"), false)));
        // The expected name above comes from the same provider, so that comparison alone would
        // pass if a PDF were given the folder icon. This check rules that out.
        QVERIFY(icon(2) != icon(1));
        // Clearing the text brings back the built-in apps with Files first. Their picture is read
        // from the glyph role instead of an icon source.
        f.type(QString());
        QCOMPARE(f.model->data(f.model->index(0), SpotlightModel::GlyphRole).toString(),
            KeloAppKind::symbol(KeloAppKind::Files));
    }

    // Each entry of rows, points and selections describes one hover event: the row under the
    // pointer, the pointer's position, and the selection expected afterwards.
    void hoverSelectsOnlyWhenThePointerMoved_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QList<int>>("selections");
        QTest::newRow("moving over rows selects each")
            << QList<int> { 1, 2, 3 } << QList<QPointF> { { 10, 60 }, { 10, 106 }, { 10, 152 } }
            << QList<int> { 1, 2, 3 };
        // The first event selects row 1. The next three bring other rows to the same point (10,
        // 60), as when the list scrolls, so the selection stays at 1.
        QTest::newRow("rows sliding under a still pointer select nothing")
            << QList<int> { 1, 2, 3, 4 } << QList<QPointF> { { 10, 60 }, { 10, 60 }, { 10, 60 }, { 10, 60 } }
            << QList<int> { 1, 1, 1, 1 };
        // The second event keeps the old point and is ignored; the third moves from x 10 to x 11,
        // and that single pixel is enough to select row 2.
        QTest::newRow("moving again after a slide selects")
            << QList<int> { 1, 2, 2 } << QList<QPointF> { { 10, 60 }, { 10, 60 }, { 11, 60 } }
            << QList<int> { 1, 1, 2 };
        // The pointer did move, so it is the row number 99 that makes the event void; the
        // selection stays at 1.
        QTest::newRow("a row out of range selects nothing")
            << QList<int> { 1, 99 } << QList<QPointF> { { 10, 60 }, { 10, 70 } } << QList<int> { 1, 1 };
    }
    void hoverSelectsOnlyWhenThePointerMoved()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<QPointF>, points);
        QFETCH(QList<int>, selections);
        ModelFixture f;
        QVERIFY(f.make());
        // Nothing has been typed: a new model already lists the five built-in apps, which makes
        // rows 1 to 4 valid.
        QCOMPARE(f.model->count(), 5);
        for (int i = 0; i < rows.size(); ++i) {
            f.model->hover(rows.at(i), points.at(i));
            QCOMPARE(f.model->selection(), selections.at(i));
        }
    }
};

// The test class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestSpotlightModel)
#include "tst_SpotlightModel.moc"
