/*
 * Loads Window.qml over a temporary home and checks both directions: input on visible items must
 * change the FilesModel, and changes in the model must reach the items on screen. init writes a
 * small tree, a test opens the window on a folder, finds items by object name and compares their
 * properties or geometry. Listings and previews may end after the click that starts them, so
 * results are awaited with QTRY checks or settle(). A failed check inside openWindow returns from
 * that helper alone, which is why tests look at currentTestFailed() before going on.
 */
#include "FakeMenuPresenter.h"
#include "FileIconProvider.h"
#include "FilesModel.h"
#include "KeloSystem.h"
#include "NoticeLog.h"
#include "OffThread.h"
#include "QmlHarness.h"
#include "RawFiles.h"
#include "TestHome.h"

#include <QFontMetricsF>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>
#include <sys/stat.h>

namespace {

// A tiny but valid WAV file: one second of silence.
QByteArray silentWav()
{
    // One byte per sample and one channel, so 8000 bytes at 8000 samples a second last one second.
    const quint32 rate = 8000, n = rate;
    QByteArray d;
    // Numbers are appended byte by byte, lowest first, because WAV is little-endian whatever the
    // host uses.
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            d.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](quint16 v) {
        d.append(char(v & 0xff));
        d.append(char(v >> 8));
    };
    d.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples, here 8036.
    u32(36 + n);
    d.append("WAVEfmt ");
    // Size of the plain PCM format block, which the next six values fill: 2 + 2 + 4 + 4 + 2 + 2
    // bytes.
    u32(16);
    // In order: PCM, one channel, samples per second, bytes per second, bytes per frame, bits per
    // sample. The two rates are equal because a frame is a single byte.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    d.append("data");
    u32(n);
    // Samples of 8 bits are unsigned, so silence is the middle value 0x80 and not 0.
    d.append(QByteArray(int(n), char(0x80)));
    return d;
}

} // namespace

// The Files window on a temporary tree, driven with real mouse and key events.
class TestFilesView : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Its hub is given to the model in openWindow, so it has to outlive the view.
    std::unique_ptr<NoticeLog> log;
    // Created by openWindow. The items returned by the helpers below belong to its scene and must
    // not be used once it is reset.
    std::unique_ptr<QmlHarness::View> view;
    QString tree;
    FilesModel *model = nullptr;

    QQuickItem *root() const { return view->rootObject(); }
    // Finds visible items, so a null result means hidden as well as absent. Tests use that to
    // check that something is not shown.
    QQuickItem *named(const QString &name) const { return QmlHarness::findVisibleNamed(root(), name); }
    QPoint centreOf(QQuickItem *item) const { return QmlHarness::centre(item); }
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        // A missing item fails the test here, but the return leaves this helper and not the test
        // that called it.
        QVERIFY(item);
        QTest::mouseClick(view.get(), button, {}, centreOf(item));
    }
    // Finds a grid entry by the name of its FileItem and returns the tile drawn in its slot, or
    // null while no visible slot holds it. Entries scrolled far out of view may have no slot. The
    // grid itself must be on screen.
    QQuickItem *tileOf(const QString &name)
    {
        QQuickItem *grid = named("grid");
        for (QQuickItem *slot : grid->property("contentItem").value<QQuickItem *>()->childItems()) {
            // A view can keep hidden slots around for reuse, and those may still carry the item of
            // an earlier entry.
            if (!slot->isVisible())
                continue;
            // Other children of the content item have no "item" property and are passed over.
            const auto item = slot->property("item");
            if (item.isValid() && item.value<FileItem>().name == name)
                return slot->property("tile").value<QQuickItem *>();
        }
        return nullptr;
    }
    QQuickItem *rowOf(const QString &name) { return named("row:" + name); }
    // Scene coordinates let items with different parents be compared with each other.
    QRectF sceneRect(QQuickItem *item) const
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // The window at a width of its own, as the user would resize it.
    void resizeWindow(int width)
    {
        root()->setWidth(width);
        view->resize(width, int(root()->height()));
        // The layout settles after the resize, so wait until the main area has what the fixed
        // 190.5 and the preview slot leave. At 1440 with the slot at 270.5 that is 979.
        QTRY_COMPARE(named("main")->width(), width - 190.5 - named("paneSlot")->width());
    }
    QList<QQuickItem *> crumbLabels()
    {
        QList<QQuickItem *> out;
        collectCrumbs(named("breadcrumb"), out);
        return out;
    }
    // Walks the tree depth first in child order, so the list comes out in the order the crumbs
    // were created. Children of an item that does not match are searched too, which lets crumbs
    // sit at any depth.
    static void collectCrumbs(QQuickItem *in, QList<QQuickItem *> &out)
    {
        for (QQuickItem *c : in->childItems()) {
            if (c->objectName().startsWith(QLatin1String("crumb:")) && c->isVisible())
                out << c;
            collectCrumbs(c, out);
        }
    }
    // The order matters: the background work has to end first, and the event loop then delivers
    // what it posted to this thread.
    void settle()
    {
        OffThread::waitForIdle();
        QCoreApplication::processEvents();
    }
    // Leaves a window whose first listing has ended and whose first entry is drawn. On a failed
    // check it returns early, and view or model may then be unusable.
    void openWindow(const QString &folder)
    {
        view = std::make_unique<QmlHarness::View>();
        // Installed before the QML is loaded, as the scene may ask for icons as soon as it is
        // created.
        FileIconProvider::install(view->engine());
        const QString error = view->load(
            QmlHarness::dataFile(QStringLiteral("Window.qml")), { { "start", QUrl::fromLocalFile(folder) } });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        model = root()->property("files").value<QQuickItem *>()->property("model").value<FilesModel *>();
        QVERIFY(model);
        // From here on the notices of the model go to the test's own log.
        model->setNoticeHub(log->hub());
        view->show();
        // Mouse events and grabbed pictures need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(!model->loading());
        // The end of loading does not mean that tiles exist yet. Wait for the tile of the first
        // entry, unless the folder is empty or something else is shown in place of the grid.
        QTRY_VERIFY(!model->shown()->count() || tileOf(model->shown()->at(0).name) || !named("grid"));
    }

    // The tree with 400 more files, f000.txt to f399.txt, in a window showing the grid or the table;
    // the list shown, or nothing when the window failed.
    QQuickItem *openLongTree(bool table)
    {
        // Three digits with leading zeros: 7 gives "f007.txt".
        for (int i = 0; i < 400; ++i)
            home->write(QStringLiteral("tree/f%1.txt").arg(i, 3, 10, QChar(u'0')), "x");
        openWindow(tree);
        if (QTest::currentTestFailed())
            return nullptr;
        if (table)
            click(named("presentation"));
        QQuickItem *list = table ? named("rows") : named("grid");
        // Marks the test as failed without returning. QVERIFY cannot be used here because it
        // returns no value from a function that needs one; the null list tells the caller to stop.
        if (!list)
            QTest::qFail("the list is not shown", __FILE__, __LINE__);
        return list;
    }
    // The entry drawn first at the top of the scrolled list.
    QString topEntry(QQuickItem *list)
    {
        QQuickItem *at = nullptr;
        // Scrolled to its start, a list with a top margin has contentY at minus that margin, so
        // the sum is 4: just inside the first entry. Further down, the same offset falls just
        // below the upper edge.
        const qreal y = list->property("contentY").toReal() + list->property("topMargin").toReal() + 4;
        // itemAt expects content coordinates, not those of the window. It finds nothing in a gap
        // between entries, which ends as an empty name, so callers may need to wait.
        QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem *, at), Q_ARG(qreal, 20), Q_ARG(qreal, y));
        return at ? at->property("item").value<FileItem>().name : QString();
    }

private Q_SLOTS:
    // Runs before each test and each table row, so files changed by one cannot affect the next.
    // The tree starts with four entries: the folder "a", two text files and a picture.
    void init()
    {
        home = std::make_unique<TestHome>();
        log = std::make_unique<NoticeLog>();
        tree = home->path() + "/tree";
        home->write("tree/a/b/inner.txt", "inner");
        home->write("tree/notes.txt", "hello notes");
        home->write("tree/other.txt", "other");
        // The width of 40 comes back as the implicit width checked in previewOfEachKind.
        QVERIFY(QImage(QSize(40, 20), QImage::Format_RGB32).save(tree + "/pic.png"));
        // Gives the sidebar's "Bureau" a real folder to open.
        home->write("Desktop/d.txt", "d");
    }
    void cleanup()
    {
        // The window goes first so that nothing on screen uses the model, then settle() lets
        // running work end. Only after that may the log and the files on disk disappear.
        view.reset();
        settle();
        log.reset();
        home.reset();
    }

    void sidebarRowShowsItsFolder()
    {
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        click(named("place:Accueil"));
        // The model changes folder within the click itself, while the highlight in the sidebar may
        // follow later and is awaited.
        QCOMPARE(model->current(), QDir::cleanPath(home->path()));
        QTRY_COMPARE(named("place:Accueil")->property("selected").toBool(), true);
        click(named("place:Bureau"));
        QCOMPARE(model->current(), home->path() + "/Desktop");
    }

    // Opened two levels down, so a click on "tree" jumps over "a". The jump must be recorded like
    // any other move, which the back history shows.
    void crumbShowsItsFolder()
    {
        openWindow(tree + "/a/b");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(named("crumb:b"));
        click(named("crumb:tree"));
        QCOMPARE(model->current(), tree);
        QVERIFY(model->canGoBack());
    }

    void doubleClickEntersAndHistoryReturns()
    {
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        // A new window has no history in either direction, but its folder has a parent.
        QVERIFY(!named("back")->isEnabled());
        QVERIFY(!named("forward")->isEnabled());
        QVERIFY(named("up")->isEnabled());
        QTRY_VERIFY(tileOf("a"));
        QTest::mouseDClick(view.get(), Qt::LeftButton, {}, centreOf(tileOf("a")));
        QCOMPARE(model->current(), tree + "/a");
        QVERIFY(named("back")->isEnabled());
        // Waits until the content of "a" is drawn, so going back starts from a finished listing.
        QTRY_VERIFY(tileOf("b"));
        click(named("back"));
        QCOMPARE(model->current(), tree);
        QVERIFY(named("forward")->isEnabled());
        click(named("forward"));
        QCOMPARE(model->current(), tree + "/a");
        // "up" reaches the same folder as "back" did, but through the parent and not through the
        // history.
        click(named("up"));
        QCOMPARE(model->current(), tree);
    }

    void firstClickSelectsAndEmptySpaceClears()
    {
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(tileOf("notes.txt"));
        click(tileOf("notes.txt"));
        // At once: no wait for a second click.
        QCOMPARE(model->selection(), tree + "/notes.txt");
        QCOMPARE(tileOf("notes.txt")->property("selected").toBool(), true);
        QQuickItem *grid = named("grid");
        // With four entries the lower right corner of the grid holds no tile, so a click 20 pixels
        // inside it lands on empty space.
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
            grid->mapToScene(QPointF(grid->width() - 20, grid->height() - 20)).toPoint());
        QCOMPARE(model->selection(), QString());
    }

    void renameField_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("typed"); // replaces the text; empty: left as it opened
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after"); // the files of the tree afterwards
        const QStringList before { "notes.txt", "other.txt", "pic.png" };
        // The same four cases run in both presentations, as each has its own name field.
        for (bool table : { false, true }) {
            const char *where = table ? "table" : "grid";
            QTest::addRow("%s: Return renames", where)
                << table << "plan.txt" << int(Qt::Key_Return) << QStringList { "other.txt", "pic.png", "plan.txt" };
            QTest::addRow("%s: Return unchanged", where) << table << "" << int(Qt::Key_Return) << before;
            QTest::addRow("%s: Escape", where) << table << "plan.txt" << int(Qt::Key_Escape) << before;
            // "other.txt" exists already, so the rename is refused and both files must remain.
            QTest::addRow("%s: refused onto a sibling", where) << table << "other.txt" << int(Qt::Key_Return) << before;
        }
    }
    // Goes the whole way a user does: context menu, field, typing, key. The outcome is then read
    // from the disk and not from the model.
    void renameField()
    {
        QFETCH(bool, table);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        if (table)
            click(named("presentation"));
        QTRY_VERIFY(table ? rowOf("notes.txt") : tileOf("notes.txt"));
        // Has to exist before the right click so that it receives the menu; pick() then stands in
        // for the user's choice.
        FakeMenuPresenter presenter;
        click(table ? rowOf("notes.txt") : tileOf("notes.txt"), Qt::RightButton);
        QTRY_COMPARE(presenter.presented, 1);
        presenter.pick("rename");
        QQuickItem *field = nullptr;
        // The field is looked up again on each attempt, because it appears and takes the focus
        // some time after the menu choice.
        QTRY_VERIFY((field = named("nameField")) && field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("notes.txt"));
        if (!typed.isEmpty()) {
            // Selects the whole text first, so that the extension is replaced too and not just the
            // part before it.
            QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
            // Keys are sent as Latin-1 characters, so names typed this way should stay within
            // plain ASCII.
            for (const QChar c : typed)
                QTest::keyClick(view.get(), c.toLatin1());
        }
        QTest::keyClick(view.get(), Qt::Key(key));
        // The field closes with the key itself, whether or not the rename succeeds. The work on
        // disk is awaited after this.
        QCOMPARE(model->renaming(), QString());
        settle();
        QTRY_VERIFY(!model->loading());
        QStringList files = QDir(tree).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, after);
        QVERIFY(!named("nameField"));
    }

    // The field is drawn in the appearance's colours on a box of its own: its text stands out
    // from the box, whatever the theme, and the field stays within its tile.
    void nameFieldIsLegibleInsideItsTile_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << int(GlassTheme::Dark);
        QTest::newRow("clear") << int(GlassTheme::Clear);
    }
    void nameFieldIsLegibleInsideItsTile()
    {
        QFETCH(int, theme);
        // The theme belongs to a shared object and would outlast this test. The guard restores it
        // even when a check returns early.
        const auto restore = qScopeGuard([] { KeloSystem::shared().setTheme(GlassTheme::Dark); });
        KeloSystem::shared().setTheme(GlassTheme::Value(theme));
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(tileOf("notes.txt"));
        // The model is driven directly here, since how the field is opened is the subject of
        // renameField.
        model->setSelection(tree + "/notes.txt");
        model->setRenaming(tree + "/notes.txt");
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = named("nameField")) && field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("notes.txt"));
        QCOMPARE(field->property("font").value<QFont>().pixelSize(), 11);
        const QRectF box = sceneRect(field);

        const QImage shot = view->grabWindow();
        // The grabbed image is in device pixels and the item in logical ones. At a ratio of 2, a
        // box 80 wide covers 160 pixels of the image.
        const qreal dpr = shot.devicePixelRatio();
        // Three pixels are taken off each side, so the border and its smoothed edge do not count
        // as text.
        const QRect inside = QRectF(box.topLeft() * dpr, box.size() * dpr).toRect().adjusted(3, 3, -3, -3);
        QVERIFY(inside.width() > 10 && inside.height() > 4);
        // The box's own colour at its end, beyond the text; the text's strongest difference from it.
        const QColor ground = shot.pixelColor(inside.right() - 1, inside.center().y());
        // Lightness runs from 0 to 1, and the largest difference found is kept. Text at 0.9 on a
        // box at 0.2 gives 0.7 and passes; text at 0.6 gives 0.4 and does not.
        qreal contrast = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                contrast = std::max(contrast, qreal(qAbs(shot.pixelColor(x, y).lightnessF() - ground.lightnessF())));
        QVERIFY2(contrast > 0.5,
            qPrintable(QStringLiteral("text differs by %1 from its box %2").arg(contrast).arg(ground.name())));
        // A field taller than its tile would overlap the neighbours, so its whole box has to lie
        // within.
        QVERIFY2(sceneRect(tileOf("notes.txt")).contains(box),
            qPrintable(QStringLiteral("field %1 px high at y %2").arg(box.height()).arg(box.y())));
    }

    void tileNamesBreakAtASpaceOrAHyphen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines"); // as the tile should break them; none: cut
        QTest::newRow("a space") << "grande image.png" << QStringList { "grande", "image.png" };
        QTest::newRow("a hyphen before a number") << "facture-2024.pdf" << QStringList { "facture-", "2024.pdf" };
        QTest::newRow("one line") << "court.txt" << QStringList { "court.txt" };
        QTest::newRow("too long: cut at the end of the second line")
            << "un nom bien trop long pour tenir sur deux lignes d'une tuile.txt" << QStringList {};
    }
    // A line break cannot be read from the label directly, so it is derived from the line count,
    // the truncated flag and the width of the text.
    void tileNamesBreakAtASpaceOrAHyphen()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        // Written before the window opens, so the file is part of the first listing.
        home->write("tree/" + name, "x");
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = tileOf(name)));
        // Searched inside this tile, as the other tiles have labels of the same name.
        QQuickItem *label = QmlHarness::findVisibleNamed(tile, u"nameLabel");
        QVERIFY(label);
        QVERIFY(sceneRect(tile).contains(sceneRect(label)));
        // A name that is too long still fills two lines, and the truncated flag tells it from one
        // that fits.
        QCOMPARE(label->property("lineCount").toInt(), lines.isEmpty() ? 2 : lines.size());
        QCOMPARE(label->property("truncated").toBool(), lines.isEmpty());
        if (lines.isEmpty())
            return;
        // As wide as its widest line: a line cut inside a word would be wider.
        const QFontMetricsF metrics(label->property("font").value<QFont>());
        // For "facture-2024.pdf" this is the wider of "facture-" and "2024.pdf", measured in the
        // label's own font. The comparison allows 1.5 pixels for rounding.
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        QVERIFY2(qAbs(label->property("contentWidth").toReal() - widest) < 1.5,
            qPrintable(
                QStringLiteral("%1 wide, lines of %2").arg(label->property("contentWidth").toReal()).arg(widest)));
        QVERIFY(label->property("contentWidth").toReal() <= label->width());
    }

    // Crumbs have their own widths wherever they fit, whichever folder was shown before.
    void crumbsKeepTheirNamesWithRoomToSpare()
    {
        // Writing a file creates the folders above it, which is what this test needs.
        home->write("tree/semaine du lundi/x", "x");
        home->write("tree/Documents de travail/Projets en cours/x", "x");
        openWindow(tree + "/a/b");
        if (QTest::currentTestFailed())
            return;
        resizeWindow(1440);
        // Long and short paths take turns, with the root in between, so a width kept from the
        // previous folder would show up as a cut or a gap.
        const QStringList paths { tree + "/a/b", tree + "/semaine du lundi", "/", tree + "/a",
            tree + "/Documents de travail/Projets en cours", home->path() };
        for (const QString &path : paths) {
            model->go(path, true);
            QTRY_COMPARE(model->current(), QDir::cleanPath(path));
            QQuickItem *breadcrumb = named("breadcrumb");
            QStringList names;
            // The names to expect come from the breadcrumb's own items, in order.
            for (const QVariant &c : breadcrumb->property("items").toList())
                names << "crumb:" + c.toMap().value("name").toString();
            const auto shown = [&] {
                QStringList out;
                for (QQuickItem *crumb : crumbLabels())
                    out << crumb->objectName();
                return out;
            };
            // Crumbs of the previous folder may still be there for a moment, so wait until the
            // visible ones match exactly.
            QTRY_COMPARE(shown(), names);
            // Laid out again at the next frame: from then on, nothing is cut.
            const auto cut = [&] {
                for (QQuickItem *crumb : crumbLabels())
                    if (crumb->property("truncated").toBool())
                        return true;
                return false;
            };
            QTRY_VERIFY(!cut());
            // Checked once more, this time crumb by crumb, so that a failure reports which one was
            // cut and by how much.
            for (QQuickItem *crumb : crumbLabels()) {
                QVERIFY2(!crumb->property("truncated").toBool(),
                    qPrintable(QStringLiteral("%1: %2 %3 wide of %4, in %5 of %6")
                                   .arg(path, crumb->objectName())
                                   .arg(crumb->width())
                                   .arg(crumb->implicitWidth())
                                   .arg(breadcrumb->width())
                                   .arg(breadcrumb->implicitWidth())));
                QVERIFY(crumb->width() >= crumb->implicitWidth());
            }
            // The last crumb is the folder shown: it is set in a heavier weight and stays on one
            // line.
            const QQuickItem *last = crumbLabels().last();
            QCOMPARE(last->property("font").value<QFont>().weight(), QFont::DemiBold);
            QCOMPARE(last->property("lineCount").toInt(), 1);
        }
        // The home folder was visited last, and its first crumb is labelled "Accueil" instead of
        // carrying the folder's name.
        QCOMPARE(crumbLabels().first()->objectName(), QStringLiteral("crumb:Accueil"));
    }

    // Where the toolbar is short of room, only the long names are cut, and the crumbs stay in it.
    void crumbsShareAShortRoom()
    {
        home->write("tree/un dossier au nom bien long/x", "x");
        openWindow(tree + "/un dossier au nom bien long");
        if (QTest::currentTestFailed())
            return;
        resizeWindow(1040);
        QQuickItem *breadcrumb = named("breadcrumb");
        const QList<QQuickItem *> crumbs = crumbLabels();
        // The path starts at home, so nothing above it appears: "Accueil", "tree" and the long
        // name.
        QCOMPARE(crumbs.size(), 3);
        // Makes sure the room really is short. If everything fitted, the checks below would say
        // nothing about sharing.
        QVERIFY(breadcrumb->width() < breadcrumb->implicitWidth());
        QVERIFY(!crumbs.at(0)->property("truncated").toBool()); // Accueil
        QVERIFY(!crumbs.at(1)->property("truncated").toBool()); // tree
        QVERIFY(crumbs.at(2)->property("truncated").toBool());
        QVERIFY(crumbs.at(2)->width() > 20);
        // A hundredth of a pixel is taken off the right edge, so rounding in the layout does not
        // count as sticking out.
        QVERIFY(sceneRect(breadcrumb).contains(sceneRect(crumbs.at(2)).adjusted(0, 0, -0.01, 0)));
    }

    // The table's columns share the pane: with too little room the kind is elided inside the pane,
    // and with less than the columns' minimums the rows scroll sideways to it.
    void tableColumnsShareThePane_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("the default window") << 960 << false;
        QTest::newRow("wide") << 1440 << false;
        QTest::newRow("narrow") << 760 << true;
    }
    // Follows the kind, the last column, because it is the first to leave the pane when the room
    // runs out.
    void tableColumnsShareThePane()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, scrolls);
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        resizeWindow(windowWidth);
        model->setViewMode(FilesModel::List); // the narrow toolbar hides its button
        QTRY_VERIFY(rowOf("notes.txt"));
        QQuickItem *rows = named("rows");
        QQuickItem *kind = nullptr;
        // The second child of the row holds its cells. The loop simply keeps the last one, so a
        // new column added at the end would change what this test measures.
        for (QQuickItem *cell : rowOf("notes.txt")->childItems().value(1)->childItems())
            kind = cell; // the last cell of the row: the kind
        QVERIFY(kind);
        QCOMPARE(kind->property("elide").toInt(), int(Qt::ElideRight));
        // Half a pixel of difference is put down to rounding and does not count as scrolling.
        QCOMPARE(rows->property("contentWidth").toReal() > rows->width() + 0.5, scrolls);
        if (scrolls) {
            // Content width minus view width is the furthest scroll position, where the end of the
            // last column should meet the edge of the pane.
            rows->setProperty("contentX", rows->property("contentWidth").toReal() - rows->width());
            QVERIFY(named("rowsScrollBar"));
        }
        QTRY_VERIFY2(sceneRect(kind).right() <= sceneRect(rows).right() + 0.01,
            qPrintable(QStringLiteral("kind ends at %1, the pane at %2")
                           .arg(sceneRect(kind).right())
                           .arg(sceneRect(rows).right())));
        // However narrow the pane is, the kind column keeps at least 84 pixels.
        QVERIFY(kind->width() >= 84);
        // The heading over it moves with it.
        QQuickItem *heading = nullptr;
        // The headings have no object names, so they are reached from a divider: its grandparent
        // holds them, and the text "Type" picks the right one.
        for (QQuickItem *h : named("divider:Nom")->parentItem()->parentItem()->childItems())
            if (h->property("text").toString() == QLatin1String("Type"))
                heading = h;
        QVERIFY(heading);
        // Equal left edges in the scene show that the heading scrolled sideways together with the
        // rows.
        QCOMPARE(sceneRect(heading).x(), sceneRect(kind).x());
    }

    void newFolderOpensAFocusedField_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("grid") << false;
        QTest::newRow("table") << true;
    }
    // The folder is on disk before it gets its name: the field opens on an entry that exists,
    // holding the default name, and typing then renames it.
    void newFolderOpensAFocusedField()
    {
        QFETCH(bool, table);
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        if (table)
            click(named("presentation"));
        click(named("newFolder"));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = named("nameField")) && field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Nouveau dossier"));
        QVERIFY(QFileInfo(tree + "/Nouveau dossier").isDir());
    }

    // The model flips at once, while the pane needs time to slide, so the widths are awaited and
    // the flag is not.
    void previewButtonSlidesThePane()
    {
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *slot = named("paneSlot");
        QTRY_COMPARE(slot->width(), 270.5);
        click(named("previewToggle"));
        QVERIFY(!model->showPreview());
        QTRY_VERIFY(!slot->isVisible());
        // With the pane gone, the main area takes all but the fixed part: 1000 - 190.5 = 809.5.
        // With the pane it has 539.
        QTRY_COMPARE(named("main")->width(), 1000 - 190.5);
        click(named("previewToggle"));
        QVERIFY(model->showPreview());
        QTRY_COMPARE(slot->width(), 270.5);
    }

    void previewOfEachKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a picture") << "pic.png"
                                   << "image";
        QTest::newRow("a text file") << "notes.txt"
                                     << "text";
        QTest::newRow("a sound") << "sound.wav"
                                 << "media";
        // By its name this is a picture, but a fifo cannot be read as one, so the preview falls
        // back to the icon. A read that blocked on it would hang the test.
        QTest::newRow("a fifo named like a picture") << "x.png"
                                                     << "icon";
        QTest::newRow("a folder") << "a"
                                  << "icon";
    }
    void previewOfEachKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        home->write("tree/sound.wav", silentWav());
        QVERIFY(::mkfifo(QFile::encodeName(tree + "/x.png").constData(), 0644) == 0);
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        // Nothing is selected yet, so the pane shows its placeholder.
        QVERIFY(named("previewPlaceholder"));
        QTRY_VERIFY(tileOf(name));
        click(tileOf(name));
        // The content of the preview is read in the background. Its kind is checked after that
        // work has ended.
        settle();
        QTRY_COMPARE(model->preview()->kind(), kind);
        QVERIFY(!named("previewPlaceholder"));
        if (kind == "image") {
            QQuickItem *image = named("previewImage");
            QTRY_VERIFY(image && image->property("status").toInt() == 1 /* Image.Ready */);
            QCOMPARE(image->property("implicitWidth").toReal(), 40.0);
        } else if (kind == "text") {
            QTRY_COMPARE(named("previewText")->property("text").toString(), QStringLiteral("hello notes"));
        } else if (kind == "media") {
            QVERIFY(named("previewPlayer"));
            // Searched through the object tree by object name, because a player is not a visual
            // item that named() could find.
            QObject *player = view->rootObject()->findChild<QObject *>("player");
            QVERIFY(player);
            QCOMPARE(player->property("playbackState").toInt(), 0); // never started
        } else {
            QVERIFY(named("previewIcon"));
        }
        // Another selection releases what was shown.
        click(tileOf("other.txt"));
        // "other.txt" is a text in every row, so the kind changes in most of them and the earlier
        // content has to go.
        QTRY_COMPARE(model->preview()->kind(), QStringLiteral("text"));
        // Hiding the player is not enough: the object itself must be gone, so it no longer holds
        // the file.
        if (kind == "media")
            QVERIFY(!view->rootObject()->findChild<QObject *>("player"));
    }

    void aPictureStillLoadingIsDropped()
    {
        // Nine million pixels take a while to read, which leaves time for the second click.
        QImage big(3000, 3000, QImage::Format_RGB32);
        big.fill(Qt::red);
        QVERIFY(big.save(tree + "/big.png"));
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(tileOf("big.png"));
        click(tileOf("big.png"));
        // Selected before the picture can come back: its read ends later and is dropped.
        click(tileOf("notes.txt"));
        settle();
        QTRY_COMPARE(model->preview()->kind(), QStringLiteral("text"));
        // The second wait gives a late result another chance to arrive. The text must still be
        // there afterwards, with no picture set.
        settle();
        QCOMPARE(model->preview()->kind(), QStringLiteral("text"));
        QCOMPARE(model->preview()->image(), QString());
    }

    void aNewListingKeepsTheScrollAndARenameIsBroughtIntoView_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("grid") << false;
        QTest::newRow("table") << true;
    }
    // Two kinds of relisting that must act differently: the same entries again leave the list
    // where it is, while a rename moves the view to the renamed entry.
    void aNewListingKeepsTheScrollAndARenameIsBroughtIntoView()
    {
        QFETCH(bool, table);
        QQuickItem *list = openLongTree(table);
        if (!list)
            return;
        list->setProperty("contentY", 1500);
        // The same folder listed again: the place stays.
        model->setShowHidden(true);
        QTRY_VERIFY(!model->loading());
        // The tree has no hidden files, so the new listing has the same entries and the exact
        // position must survive.
        QCOMPARE(list->property("contentY").toReal(), 1500.0);
        // A rename sends the first file, scrolled out of view above, to the end: it is followed there.
        const FileItem first = model->shown()->at(model->shown()->indexOf(tree + "/f000.txt"));
        // An invalid item would mean that the entry is not in the list, and the rename below would
        // then prove nothing.
        QVERIFY(first.isValid());
        model->rename(first, "zz-last.txt");
        QTRY_VERIFY(!model->loading());
        QTRY_COMPARE(model->selection(), tree + "/zz-last.txt");
        QTRY_VERIFY(table ? rowOf("zz-last.txt") : tileOf("zz-last.txt"));
        // The new name sorts last, so following it means scrolling further down than 1500.
        QVERIFY(list->property("contentY").toReal() > 1500.0);
    }

    void aFilterKeepsTheScrolledPlace_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("grid") << false;
        QTest::newRow("table") << true;
    }
    // Types in the real filter field and compares the scroll position and the entry at the top
    // before and after.
    void aFilterKeepsTheScrolledPlace()
    {
        QFETCH(bool, table);
        QQuickItem *list = openLongTree(table);
        if (!list)
            return;
        // Scrolled down to f150 (ListView.Beginning and GridView.Beginning are both 0).
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, model->shown()->indexOf(tree + "/f150.txt")),
            Q_ARG(int, 0));
        // The rows at the new position may not be created yet, and an empty name says so.
        QTRY_VERIFY(!topEntry(list).isEmpty());
        const QString top = topEntry(list);
        // In the grid the top left tile is the first of its line and can come a little before
        // f150, so the check asks for the hundred and not the exact name.
        QVERIFY2(top.startsWith(QLatin1String("f1")), qPrintable(top));
        const qreal y = list->property("contentY").toReal();
        // Typed in the field: the folder "a" above and the other files below leave, the list stays
        // where it was. The table's rows in view stay the same; the grid's tiles flow on by as many
        // slots as entries left above.
        click(named("filter"));
        QTest::keyClick(view.get(), Qt::Key_F);
        QCOMPARE(model->filter(), QStringLiteral("f"));
        // The folder and the three other files have no "f" in their names, so exactly the 400
        // generated ones remain.
        QCOMPARE(model->shown()->count(), 400);
        QCOMPARE(list->property("contentY").toReal(), y);
        if (table)
            QCOMPARE(topEntry(list), top);
        // Narrower: fewer entries above, the same place.
        QTest::keyClick(view.get(), Qt::Key_1);
        QCOMPARE(model->filter(), QStringLiteral("f1"));
        // f100 to f199 remain, a hundred entries.
        QCOMPARE(model->shown()->count(), 100);
        // The grid is left out here: f150 stood at index 151, and a hundred tiles end before that
        // place.
        if (table) {
            QCOMPARE(list->property("contentY").toReal(), y);
            QCOMPARE(topEntry(list), top);
        }
    }

    void anotherFolderOpensAtItsTop_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("grid") << false;
        QTest::newRow("table") << true;
    }
    void anotherFolderOpensAtItsTop()
    {
        QFETCH(bool, table);
        // The second folder is as long as the first, so the old scroll position would be possible
        // there too. In a short folder the list would return to the top by itself and hide a
        // mistake.
        for (int i = 0; i < 400; ++i)
            home->write(QStringLiteral("tree/a/g%1.txt").arg(i, 3, 10, QChar(u'0')), "x");
        QQuickItem *list = openLongTree(table);
        if (!list)
            return;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, model->shown()->indexOf(tree + "/f150.txt")),
            Q_ARG(int, 0));
        QTRY_VERIFY(topEntry(list).startsWith(QLatin1String("f1")));
        // The folder "a", as long, is shown from its first entry, not at the place left in the other.
        model->go(tree + "/a");
        QTRY_COMPARE(model->current(), tree + "/a");
        QTRY_VERIFY(!model->loading());
        // "b" is a folder and therefore comes before the generated files.
        QTRY_COMPARE(topEntry(list), QStringLiteral("b"));
    }

    void aDraggedDividerResizesItsColumnAndTheRows()
    {
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        click(named("presentation"));
        QQuickItem *divider = nullptr;
        QTRY_VERIFY((divider = named("divider:Nom")) && divider->isVisible());
        QTRY_VERIFY(rowOf("notes.txt"));
        QQuickItem *table = divider->parentItem();
        // The table has no name to search for here, so climb from the divider to the first
        // ancestor with a "draggedWidths" property. The loop ends with null when there is none.
        while (table && !table->property("draggedWidths").isValid())
            table = table->parentItem();
        QVERIFY(table);
        const double before = table->property("nameWidth").toDouble();
        const double dateBefore = table->property("dateWidth").toDouble();
        const QPoint from = centreOf(divider);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        // Moved in steps of 10, as a hand would, so the drag is recognised before the button is
        // released at 60.
        for (int dx = 10; dx <= 60; dx += 10)
            QTest::mouseMove(view.get(), from + QPoint(dx, 0));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(60, 0));
        // The column grows by exactly the distance dragged, and its neighbour keeps its width
        // instead of giving up room.
        QCOMPARE(table->property("nameWidth").toDouble(), before + 60);
        QCOMPARE(table->property("dateWidth").toDouble(), dateBefore);
        // The cells must follow the heading, or the columns would no longer line up.
        QQuickItem *nameCell = named("nameCell:notes.txt");
        QVERIFY(nameCell);
        QCOMPARE(nameCell->width(), before + 60);
        // Dragged far left, the column stops at its minimum.
        const QPoint now = centreOf(divider);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, now);
        for (int x = now.x() - 20; x > 2; x -= 20)
            QTest::mouseMove(view.get(), QPoint(x, now.y()));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(2, now.y()));
        // The pointer ends near the left edge of the window, far past the minimum, and the width
        // still stops at 200.
        QCOMPARE(table->property("nameWidth").toDouble(), 200.0);
    }

    void statusBarCountsWhatTheFilterShows()
    {
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        // The four entries of init: "a", "notes.txt", "other.txt" and "pic.png".
        QCOMPARE(named("count")->property("text").toString(), QStringLiteral("4 éléments"));
        // The home part of the path is shortened to a tilde.
        QCOMPARE(named("pathText")->property("text").toString(), QStringLiteral("~/tree"));
        model->setFilter("notes");
        // The count follows the filter at once, with no new listing, and switches to the singular.
        QCOMPARE(named("count")->property("text").toString(), QStringLiteral("1 élément"));
    }

    void unreadableFolderShowsTheErrorView_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("grid") << false;
        QTest::newRow("table") << true;
    }
    void unreadableFolderShowsTheErrorView()
    {
        QFETCH(bool, table);
        // This folder is not created, so the listing fails and the error view takes the place of
        // both presentations.
        openWindow(tree + "/missing");
        if (QTest::currentTestFailed())
            return;
        // The button still works while the error is shown. The choice has no visible effect until
        // a folder can be read.
        if (table)
            click(named("presentation"));
        QTRY_VERIFY(named("errorView"));
        QVERIFY(!named("grid") && !named("table"));
        // Moving to a readable folder must clear the error and bring back the presentation chosen
        // meanwhile.
        click(named("place:Bureau"));
        QTRY_VERIFY(!named("errorView"));
        QVERIFY(named(table ? "table" : "grid"));
    }
};

QTEST_MAIN(TestFilesView)
#include "tst_FilesView.moc"
