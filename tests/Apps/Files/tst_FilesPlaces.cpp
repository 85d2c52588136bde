/*
 * Checks the rules behind a file browser: breadcrumbs, favourites, volumes, labels, column and
 * pane widths, info rows, sidebar highlighting and the entry context menu. The layout and naming
 * checks are table driven: a _data slot fills rows, and the slot of the same name runs once per
 * row against a plain function, with no disk access. The sidebar and menu checks use real models
 * over a temporary home, so they wait for background reads before looking at results. That home
 * belongs to the class and is shared by the menu rows, while the windows they open are closed
 * after each row.
 */
#include "FakeMenuPresenter.h"
#include "FilePath.h"
#include "FilesModel.h"
#include "FileContextMenu.h"
#include "FilesPlaces.h"
#include "FilesSidebarModel.h"
#include "FilesViews.h"
#include "GLibUserDirs.h"
#include "NoticeLog.h"
#include "OffThread.h"
#include "RawFiles.h"
#include "TestHome.h"
#include "WindowManager.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace FilesPlaces;

namespace {

// Waits for background work first, since its results reach the models as events on this thread.
// The second pass gives a turn to events that handlers queued during the first. Reading a model
// before this may show its old state.
void settle()
{
    OffThread::waitForIdle();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Reduces places to their names in order, so one comparison covers count, order and text.
QStringList names(const QList<Place> &places)
{
    QStringList out;
    for (const Place &p : places)
        out.append(p.name);
    return out;
}

QStringList paths(const QList<Place> &places)
{
    QStringList out;
    for (const Place &p : places)
        out.append(p.path);
    return out;
}

// Builds an entry without touching the disk. The name is what follows the last slash, so
// "/usr/share" gives "share". Size and date keep their defaults, which the info row check relies
// on.
FileItem entry(const QString &path, bool dir)
{
    FileItem f;
    f.path = path;
    f.name = path.mid(path.lastIndexOf(u'/') + 1);
    f.isDir = dir;
    return f;
}

} // namespace

// Column names and types in each _data slot must match the QFETCH calls of its partner exactly.
// That is why whole numbers are written as 50.0 in double columns, and why lists are typed
// explicitly.
class TestFilesPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The walk goes from the folder upwards and stops at home, at the top, or after four crumbs,
    // whichever comes first. The expected lists read from the outermost folder inwards.
    void crumbsWalkUpToFourFoldersOrHome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("root") << "/" << QStringList { "Disque" } << QStringList { "/" };
        QTest::newRow("home") << "/home/ana" << QStringList { "Accueil" } << QStringList { "/home/ana" };
        QTest::newRow("home with a trailing slash")
            << "/home/ana/" << QStringList { "Accueil" } << QStringList { "/home/ana" };
        QTest::newRow("three below home")
            << "/home/ana/Documents/Projets" << QStringList { "Accueil", "Documents", "Projets" }
            << QStringList { "/home/ana", "/home/ana/Documents", "/home/ana/Documents/Projets" };
        // Home, a, b, c and d would make five crumbs, so home falls off and the list starts at a.
        QTest::newRow("four levels below home, no mark")
            << "/home/ana/a/b/c/d" << QStringList { "a", "b", "c", "d" }
            << QStringList { "/home/ana/a", "/home/ana/a/b", "/home/ana/a/b/c", "/home/ana/a/b/c/d" };
        QTest::newRow("outside home") << "/usr/share" << QStringList { "usr", "share" }
                                      << QStringList { "/usr", "/usr/share" };
        // A folder above home is an ordinary crumb under its own name, and the root is not listed
        // before it.
        QTest::newRow("above home") << "/home" << QStringList { "home" } << QStringList { "/home" };
        // Home must match as a whole component: "/home/anabel" begins with the text "/home/ana"
        // but is not inside it.
        QTest::newRow("a sibling sharing home's prefix")
            << "/home/anabel" << QStringList { "home", "anabel" } << QStringList { "/home", "/home/anabel" };
        // Only the name is made printable. The path keeps the real line break, otherwise the crumb
        // would lead to a folder that does not exist.
        QTest::newRow("a line break in a name")
            << "/tmp/a\nb" << QStringList { "tmp", "a\uFFFDb" } << QStringList { "/tmp", "/tmp/a\nb" };
    }
    void crumbsWalkUpToFourFoldersOrHome()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        QFETCH(QStringList, paths);
        const QList<Place> c = crumbs(path, "/home/ana");
        // The fetched columns are local variables called names and paths, which hide the helpers,
        // hence the leading colons.
        QCOMPARE(::names(c), names);
        QCOMPARE(::paths(c), paths);
    }

    void favouritesAreTheUserFolders_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("bureau");
        QTest::newRow("set by the user") << "/data/Bureau"
                                         << "/data/Bureau";
        // An empty setting falls back to the English folder name below home, while the row is
        // still titled "Bureau".
        QTest::newRow("not set: below home") << ""
                                             << "/home/ana/Desktop";
    }
    void favouritesAreTheUserFolders()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, bureau);
        // The first value is home, followed by desktop, documents, downloads, pictures and music.
        // The empty ones must become Documents, Pictures and Music below home, and the download
        // folder that is given must be kept as it is.
        const QList<Place> f = favourites({ "/home/ana", desktop, "", "/home/ana/Téléchargements", "", "" });
        QCOMPARE(names(f),
            QStringList({ "Bureau", "Documents", "Téléchargements", "Images", "Musique", "Accueil", "Applications" }));
        QCOMPARE(paths(f),
            QStringList({ bureau, "/home/ana/Documents", "/home/ana/Téléchargements", "/home/ana/Pictures",
                "/home/ana/Music", "/home/ana", "/usr/share/applications" }));
        QCOMPARE(f[0].glyph, QStringLiteral("menubar.dock.rectangle"));
        QCOMPARE(f[6].glyph, QStringLiteral("square.grid.2x2"));
    }

    // Both the mount point and the file system type count. Neither alone decides, as the tmpfs
    // under /mnt and the real disk under /boot show.
    void volumesKeepWhatAUserMounts_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the root") << "/"
                                  << "ext4" << true;
        QTest::newRow("a stick under /media") << "/media/ana/CLE"
                                              << "vfat" << true;
        QTest::newRow("a disk under /run/media") << "/run/media/ana/Disk"
                                                 << "exfat" << true;
        QTest::newRow("a disk under /mnt") << "/mnt/backup"
                                           << "ext4" << true;
        QTest::newRow("proc") << "/proc"
                              << "proc" << false;
        QTest::newRow("sysfs") << "/sys"
                               << "sysfs" << false;
        QTest::newRow("a tmpfs anywhere") << "/mnt/scratch"
                                          << "tmpfs" << false;
        QTest::newRow("the runtime folder") << "/run/user/1000"
                                            << "tmpfs" << false;
        // vfat is also the type of the accepted stick, so this row can only be refused for where
        // it is mounted.
        QTest::newRow("boot on a real disk") << "/boot/efi"
                                             << "vfat" << false;
        QTest::newRow("a snap") << "/snap/core/1"
                                << "squashfs" << false;
        QTest::newRow("the devices") << "/dev/shm"
                                     << "tmpfs" << false;
    }
    void volumesKeepWhatAUserMounts()
    {
        QFETCH(QString, root);
        QFETCH(QString, type);
        QFETCH(bool, kept);
        QCOMPARE(isUserVolume({ root, type, "/dev/x", "", true }), kept);
    }

    void volumeRowsFromAMountTable()
    {
        // The table mixes rows to keep with rows to drop: a kernel file system, a network share
        // whose last field is false, and a second copy of the CLE mount that must not yield a
        // second row.
        const QList<Mount> table = { { "/", "ext4", "/dev/sda1", "", true }, { "/proc", "proc", "proc", "", true },
            { "/media/ana/CLE", "vfat", "/dev/sdb1", "", true }, { "/mnt/nas", "nfs", "nas:/", "", false },
            { "/media/ana/CLE", "vfat", "/dev/sdb1", "", true },
            { "/mnt/photos", "ext4", "/dev/sdc1", "Photos", true } };
        const QList<Place> v = volumes(table);
        // Three naming cases: the root stays "/", an unlabelled mount takes its last component,
        // and a label wins over the folder, so "/mnt/photos" shows as "Photos".
        QCOMPARE(names(v), QStringList({ "/", "CLE", "Photos" }));
        QCOMPARE(paths(v), QStringList({ "/", "/media/ana/CLE", "/mnt/photos" }));
        QCOMPARE(v[0].glyph, QStringLiteral("internaldrive"));
        QCOMPARE(v[1].glyph, QStringLiteral("externaldrive"));
    }

    // Each unprintable character or undecodable byte becomes one U+FFFD, so a name stays on one
    // line. Accents and markup characters pass through unchanged.
    void labelsReplaceControlsAndBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "notes.txt"
                               << "notes.txt";
        QTest::newRow("accents") << "résumé.pdf"
                                 << "résumé.pdf";
        QTest::newRow("a line break") << "a\nb.txt"
                                      << "a\uFFFDb.txt";
        QTest::newRow("a tab and a carriage return") << "a\tb\r"
                                                     << "a\uFFFDb\uFFFD";
        // The literal is split after \x7f because a hex escape takes every hex digit that follows,
        // and the letter b is one. The same split is needed after \xff below.
        QTest::newRow("delete and a C1 control") << QString("a\x7f"
                                                            "b")
                + QChar(0x85) << "a\uFFFDb\uFFFD";
        QTest::newRow("a Unicode line separator") << QString("a") + QChar(0x2028) + "b"
                                                  << "a\uFFFDb";
        QTest::newRow("a byte that is not UTF-8") << FilePath::fromLocal("a\xff"
                                                                         "b")
                                                  << "a\uFFFDb";
        QTest::newRow("markup stays text") << "<img src=x>"
                                           << "<img src=x>";
    }
    void labelsReplaceControlsAndBytes()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(labelText(text), shown);
    }

    // The last component goes through the same replacement as labels. A trailing slash is ignored,
    // except for the root, which is nothing but a slash.
    void displayNameIsTheLastComponent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("folder") << "/usr/share"
                                << "share";
        QTest::newRow("trailing slash") << "/usr/share/"
                                        << "share";
        QTest::newRow("line break") << "/tmp/x\ny"
                                    << "x\uFFFDy";
    }
    void displayNameIsTheLastComponent()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(displayName(path), name);
    }

    void terminalFolderOfAnEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("dir");
        // An absent result and an empty string compare equal here, since the check turns the
        // missing value into an empty QString.
        QTest::addColumn<QString>("folder"); // empty: no terminal
        QTest::newRow("a folder: itself") << "/home/ana/Projets" << true << "/home/ana/Projets";
        QTest::newRow("a file: its folder") << "/home/ana/notes.txt" << false << "/home/ana";
        QTest::newRow("a file at the root") << "/vmlinuz" << false << "/";
        QTest::newRow("a folder not UTF-8") << FilePath::fromLocal("/tmp/d\xff") << true << "";
        QTest::newRow("a file in a folder not UTF-8") << FilePath::fromLocal("/tmp/d\xff/a.txt") << false << "";
        // Only the folder to open has to be valid text. The odd byte is in the file's own name,
        // which is not part of "/tmp".
        QTest::newRow("a file not UTF-8 in a text folder") << FilePath::fromLocal("/tmp/a\xff.txt") << false << "/tmp";
    }
    void terminalFolderOfAnEntry()
    {
        QFETCH(QString, path);
        QFETCH(bool, dir);
        QFETCH(QString, folder);
        QCOMPARE(terminalFolder(entry(path, dir)).value_or(QString()), folder);
    }

    // The pane gets what is left after the sidebar, two hairlines and the main column's minimum,
    // held between 0 and 270. The rows put that fixed part at 411: 681 - 411 = 270, 500 - 411 =
    // 89, and 300 gives 0.
    void paneGivesWayToTheMainColumn_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("pane");
        QTest::newRow("wide") << 1000.0 << true << 270.0;
        QTest::newRow("exactly enough") << 681.0 << true << 270.0;
        QTest::newRow("narrower: the pane is cut") << 500.0 << true << 89.0;
        QTest::newRow("the minimum window") << 420.0 << true << 9.0;
        QTest::newRow("narrower than that") << 300.0 << true << 0.0;
        QTest::newRow("hidden") << 1000.0 << false << 0.0;
    }
    void paneGivesWayToTheMainColumn()
    {
        QFETCH(double, window);
        QFETCH(bool, shown);
        QFETCH(double, pane);
        QCOMPARE(paneWidth(window, shown), pane);
        // From 411 upwards the main column must keep its minimum whatever the pane takes. Below
        // that even a pane of zero cannot guarantee it, so the check is skipped.
        if (window >= 411)
            QVERIFY(window - kSidebarWidth - 2 * kHairline - paneWidth(window, shown) >= kMainMinWidth);
    }

    // Tiles are at least 100 wide with a gap of 8, so n columns need 108n - 8. Two need 208, which
    // is why 207 gives one; 1000 holds nine, which need 964. The result is never below one, even
    // at 50.
    void gridColumnsOfAtLeastAHundred_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 50.0 << 1;
        QTest::newRow("one tile") << 100.0 << 1;
        QTest::newRow("two tiles and a gap") << 208.0 << 2;
        QTest::newRow("just short of two") << 207.0 << 1;
        QTest::newRow("wide") << 1000.0 << 9;
    }
    void gridColumnsOfAtLeastAHundred()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(gridColumns(width), columns);
    }

    // The order is name, date, size, then a last column that takes the remainder but keeps at
    // least 84. The widths add up to the table width less 16 when they fit: 320 + 150 + 80 + 334 =
    // 884 for 900. In the dragged list, -1 means the column was not dragged.
    void tableColumnsFitThenKeepWhatIsDragged_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("dragged");
        QTest::addColumn<QList<double>>("columns");
        const QList<double> none { -1, -1, -1 };
        QTest::newRow("wide: ideal widths") << 900.0 << none << QList<double> { 320, 150, 80, 334 };
        QTest::newRow("narrower: the name gives way") << 600.0 << none << QList<double> { 270, 150, 80, 84 };
        // With the name at its minimum of 200 and the last column at 84, 200 of the 484 remain for
        // date and size, which would like 230. The missing 30 is shared as 20 and 10, in
        // proportion to the 40 and 20 each can lose.
        QTest::newRow("narrower still: the date and the size give way after the name")
            << 500.0 << none << QList<double> { 200, 130, 70, 84 };
        // The minimums add up to 454, more than the 384 available, so the columns overflow rather
        // than shrink further.
        QTest::newRow("narrow: every column at its minimum, the table scrolls")
            << 400.0 << none << QList<double> { 200, 110, 60, 84 };
        QTest::newRow("name dragged wider")
            << 900.0 << QList<double> { 400, -1, -1 } << QList<double> { 400, 150, 80, 254 };
        QTest::newRow("date dragged under its minimum")
            << 900.0 << QList<double> { -1, 50, -1 } << QList<double> { 320, 110, 80, 374 };
        // A dragged size of 200 is honoured and the undragged name drops to its minimum. The total
        // is 634 against 584, so the table overflows here too.
        QTest::newRow("size dragged, the name gives way to it")
            << 600.0 << QList<double> { -1, -1, 200 } << QList<double> { 200, 150, 200, 84 };
        // The drag is taken as it is and date and size stay at 150 and 80, although the sum of 583
        // exceeds the 523 available. Shrinking them would make other columns move while the name
        // is dragged.
        QTest::newRow("name dragged in a narrow pane: the others keep their widths")
            << 539.0 << QList<double> { 269, -1, -1 } << QList<double> { 269, 150, 80, 84 };
        QTest::newRow("no drags given") << 900.0 << QList<double> {} << QList<double> { 320, 150, 80, 334 };
    }
    void tableColumnsFitThenKeepWhatIsDragged()
    {
        QFETCH(double, width);
        QFETCH(QList<double>, dragged);
        QFETCH(QList<double>, columns);
        QCOMPARE(tableColumns(width, dragged), columns);
    }

    // Crumbs shorter than the common limit keep their natural width, and the longer ones are cut
    // to that limit so that the sum fills the room.
    void crumbsShareTheRoomLongestFirst_data()
    {
        QTest::addColumn<QList<double>>("natural");
        QTest::addColumn<double>("room");
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("all fit") << QList<double> { 50, 80, 30 } << 200.0 << QList<double> { 50, 80, 30 };
        QTest::newRow("exactly") << QList<double> { 50, 80, 30 } << 160.0 << QList<double> { 50, 80, 30 };
        QTest::newRow("the long one gives way")
            << QList<double> { 50, 200, 30 } << 200.0 << QList<double> { 50, 120, 30 };
        // The crumb of 20 is kept, leaving 180 for the two long ones, so each gets 90 although
        // they started at 150 and 300.
        QTest::newRow("two long ones share") << QList<double> { 150, 20, 300 } << 200.0 << QList<double> { 90, 20, 90 };
        // Negative room counts as none, so no width goes below zero.
        QTest::newRow("no room") << QList<double> { 50, 80 } << -10.0 << QList<double> { 0, 0 };
        QTest::newRow("no crumbs") << QList<double> {} << 100.0 << QList<double> {};
    }
    void crumbsShareTheRoomLongestFirst()
    {
        QFETCH(QList<double>, natural);
        QFETCH(double, room);
        QFETCH(QList<double>, widths);
        QCOMPARE(crumbWidths(natural, room), widths);
    }

    void infoRowsOfAnEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("dir");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("location");
        QTest::newRow("in home") << "/home/ana/a.txt" << false << FilesRules::sizeText(1200) << "~";
        QTest::newRow("deeper") << "/home/ana/Docs/a.txt" << false << FilesRules::sizeText(1200) << "~/Docs";
        QTest::newRow("a folder outside") << "/usr/share" << true << "Dossier"
                                          << "/usr";
        QTest::newRow("a sibling of home") << "/home/anabel/x" << false << FilesRules::sizeText(1200) << "/home/anabel";
    }
    void infoRowsOfAnEntry()
    {
        QFETCH(QString, path);
        QFETCH(bool, dir);
        QFETCH(QString, size);
        QFETCH(QString, location);
        FileItem f = entry(path, dir);
        // The folder row gets this size as well, which proves that "Dossier" comes from the kind
        // of entry and not from a missing size.
        f.size = 1200;
        const auto rows = infoRows(f, "/home/ana");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], qMakePair(QStringLiteral("Taille"), size));
        // The entry has no modification date, so a dash stands in its place.
        QCOMPARE(rows[1], qMakePair(QStringLiteral("Modifié"), QStringLiteral("—")));
        QCOMPARE(rows[2], qMakePair(QStringLiteral("Emplacement"), location));
    }

    void sidebarHighlightsEveryRowOfTheFolder_data()
    {
        QTest::addColumn<QString>("shown"); // below the test home
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("desktop") << "Desktop" << QStringList { "Bureau" };
        QTest::newRow("home") << "" << QStringList { "Accueil" };
        QTest::newRow("two favourites naming one folder") << "Same" << QStringList { "Documents", "Téléchargements" };
        QTest::newRow("a folder in neither list") << "Desktop/x" << QStringList {};
    }
    void sidebarHighlightsEveryRowOfTheFolder()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, selected);
        // This local home hides the class member of the same name. Its folder settings are written
        // before the model is built, with documents and downloads naming one folder so that two
        // rows can match at once.
        TestHome home;
        home.write(".config/user-dirs.dirs",
            "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Same\"\nXDG_DOWNLOAD_DIR=\"$HOME/Same\"\n");
        FilesSidebarModel model;
        // A fixed mount table keeps the row count independent of the machine running the test.
        model.setMountSource([] { return QList<Mount> { { "/", "ext4", "/dev/sda1", "", true } }; });
        // The spy is attached before the folder is set, so the signal of that read cannot be
        // missed.
        QSignalSpy read(&model, &FilesSidebarModel::volumesRead);
        // Cleaning the path removes the slash left at the end when the row's text is empty, so the
        // home row compares equal to the home folder.
        model.setCurrent(QDir::cleanPath(home.path() + u'/' + shown));
        QVERIFY(read.wait());
        // Seven favourites followed by one volume: index 5 is "Accueil" and index 7 is the root
        // volume.
        QCOMPARE(model.rowCount(), 8);
        QStringList got;
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex ix = model.index(i);
            if (ix.data(FilesSidebarModel::SelectedRole).toBool())
                got.append(ix.data(FilesSidebarModel::NameRole).toString());
        }
        QCOMPARE(got, selected);
        QCOMPARE(model.index(7).data(FilesSidebarModel::SectionRole).toString(), QStringLiteral("Emplacements"));
        // The root shown: only the start-up volume is highlighted.
        model.setCurrent("/");
        QVERIFY(read.wait());
        QVERIFY(model.index(7).data(FilesSidebarModel::SelectedRole).toBool());
        QVERIFY(!model.index(5).data(FilesSidebarModel::SelectedRole).toBool());
    }

    void menuRowsInTheirOrder()
    {
        QStringList titles, ids, destructive;
        for (const MenuRow &r : menuRows()) {
            // A separator is written as a dash to make its position visible in the title list; its
            // id is empty, as the id list shows.
            titles.append(r.separator ? QStringLiteral("—") : r.title);
            ids.append(r.id);
            if (r.destructive)
                destructive.append(r.id);
        }
        QCOMPARE(destructive, QStringList({ "trash" }));
        QCOMPARE(titles,
            QStringList({ "Ouvrir", "Aperçu", "Renommer", "—", "Afficher dans le gestionnaire de fichiers",
                "Copier le chemin", "Ouvrir un Terminal ici", "—", "Placer dans la corbeille" }));
        QCOMPARE(ids, QStringList({ "open", "preview", "rename", "", "reveal", "copyPath", "terminal", "", "trash" }));
    }

    // Qt Test runs this before the first test, wherever it stands in the class. The home has to
    // exist before GLib is pointed at it.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        glibFollowsTestHome();
        WindowManager::shared().setDesktopSize(QSizeF(1440, 900));
    }
    // Runs after every data row, so the terminal checks can count windows from zero.
    void cleanup() { WindowManager::shared().closeAll(); }
    void cleanupTestCase()
    {
        // The trees hold names that are not UTF-8, which the temporary folder cannot remove itself.
        RawFiles::removeTree(QFile::encodeName(home->path()));
        home.reset();
    }

    void menuRowsActOnTheEntry_data()
    {
        QTest::addColumn<QString>("row");
        // The names are wrapped as QByteArray because Qt Test stores a bare literal as a QString,
        // and a byte such as \xff would not survive the decoding.
        QTest::addColumn<QByteArray>("entry"); // below the tree, as bytes
        QTest::newRow("Ouvrir a folder") << "open" << QByteArray("sub");
        QTest::newRow("Aperçu") << "preview" << QByteArray("a.txt");
        QTest::newRow("Renommer") << "rename" << QByteArray("a.txt");
        QTest::newRow("Copier le chemin of a folder") << "copyPath" << QByteArray("sub");
        QTest::newRow("Copier le chemin not UTF-8") << "copyPath" << QByteArray("b\xff.txt");
        QTest::newRow("Terminal on a file") << "terminal" << QByteArray("a.txt");
        QTest::newRow("Terminal on a folder") << "terminal" << QByteArray("sub");
        QTest::newRow("Terminal on a folder not UTF-8") << "terminal" << QByteArray("dir\xff");
        QTest::newRow("Placer dans la corbeille") << "trash" << QByteArray("a.txt");
    }
    void menuRowsActOnTheEntry()
    {
        QFETCH(QString, row);
        QFETCH(QByteArray, entry);
        // Every row gets a fresh tree, its X's replaced by unique characters. It lies inside the
        // test home, on the same file system as the home's trash, so a trashed file ends up there.
        QTemporaryDir dir(home->path() + "/treeXXXXXX");
        const QByteArray raw = QFile::encodeName(dir.path());
        RawFiles::write(raw + "/a.txt", "a");
        RawFiles::write(raw + "/b\xff.txt", "b");
        QVERIFY(::mkdir(raw + "/sub", 0755) == 0);
        QVERIFY(::mkdir(raw + "/dir\xff", 0755) == 0);
        // Declared before the model so that it is destroyed after it, as the model is handed its
        // hub.
        NoticeLog log;
        FilesModel model;
        model.setNoticeHub(log.hub());
        model.init(dir.path());
        // The listing must have arrived before the items are searched below.
        settle();
        // Starts with the preview off, so the "preview" row can only pass if the action turns it
        // on.
        model.setShowPreview(false);
        FileItem item;
        // Entries are matched by their bytes on disk, since two of the names are not valid UTF-8.
        // If nothing matches, the item stays default built and the validity check stops the row.
        for (const FileItem &f : model.items())
            if (f.localPath() == raw + '/' + entry)
                item = f;
        QVERIFY(item.isValid());

        FakeMenuPresenter presenter;
        FileContextMenu menu;
        menu.setModel(&model);
        QQuickItem at;
        menu.popup(item, &at, QPointF(3, 4));
        // The menu may be presented on a later turn of the event loop, so this retries instead of
        // checking once.
        QTRY_COMPARE(presenter.presented, 1);
        QCOMPARE(presenter.lastRows, menuRows());
        // A known text replaces whatever an earlier row copied, so a leftover path cannot pass as
        // the result.
        QGuiApplication::clipboard()->setText("before");
        presenter.pick(row);
        settle();

        const QString shownPath = FilePath::shown(item.path);
        if (row == "open") {
            QCOMPARE(model.current(), item.path);
            QCOMPARE(model.back(), QStringList { dir.path() });
        } else if (row == "preview") {
            QCOMPARE(model.selection(), item.path);
            QVERIFY(model.showPreview());
        } else if (row == "rename") {
            QCOMPARE(model.selection(), item.path);
            QCOMPARE(model.renaming(), item.path);
        } else if (row == "copyPath") {
            // The clipboard gets the path in its displayable form, which for "b\xff.txt" differs
            // from the bytes on disk.
            QCOMPARE(QGuiApplication::clipboard()->text(), shownPath);
            QVERIFY(!shownPath.endsWith(u'/'));
        } else if (row == "terminal") {
            const auto &windows = WindowManager::shared().windowStates();
            // A text path opens exactly one terminal, on the folder itself or on the folder
            // holding the file. Otherwise no window may appear and the refusal must be reported in
            // a single notice.
            if (FilePath::isText(item.path)) {
                QCOMPARE(windows.size(), 1);
                QCOMPARE(windows[0].kind, KeloAppKind::Terminal);
                QCOMPARE(windows[0].payloadOrEmpty(), QUrl::fromLocalFile(item.isFolder() ? item.path : dir.path()));
                QVERIFY(log.notices.isEmpty());
            } else {
                QCOMPARE(windows.size(), 0);
                QCOMPARE(log.notices.size(), 1);
                QCOMPARE(log.notices[0].title, QStringLiteral("Erreur"));
                QCOMPARE(log.notices[0].message, QStringLiteral("Le terminal ne peut pas ouvrir ce dossier."));
            }
        } else if (row == "trash") {
            // The move runs in the background, so its effect is awaited. The content is then read
            // from the trash to show that the file was moved and not deleted.
            QTRY_VERIFY(!RawFiles::exists(raw + "/a.txt"));
            // The plain name a.txt holds because one row only trashes a file in this shared home.
            // A second a.txt would be stored under another name.
            QCOMPARE(RawFiles::read(QFile::encodeName(home->dataHome()) + "/Trash/files/a.txt"),
                std::optional<QByteArray>("a"));
        }
    }

private:
    // Created in initTestCase and released in cleanupTestCase, after its tree has been removed by
    // bytes.
    std::unique_ptr<TestHome> home;
};

// Supplies a main with a GUI application, which the clipboard and the Qt Quick item need. As the
// Q_OBJECT class is defined in a source file, its moc output has to be included after it.
QTEST_MAIN(TestFilesPlaces)
#include "tst_FilesPlaces.moc"
