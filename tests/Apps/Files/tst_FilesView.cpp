#include "FakeMenuPresenter.h"
#include "FileIconProvider.h"
#include "FilesModel.h"
#include "NoticeLog.h"
#include "OffThread.h"
#include "RawFiles.h"
#include "TestHome.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <sys/stat.h>

namespace {

QQuickItem *findNamed(QQuickItem *in, const QString &name)
{
    if (in->objectName() == name && in->isVisible())
        return in;
    for (QQuickItem *c : in->childItems())
        if (QQuickItem *f = findNamed(c, name))
            return f;
    return nullptr;
}

// A tiny but valid WAV file: one second of silence.
QByteArray silentWav()
{
    const quint32 rate = 8000, n = rate;
    QByteArray d;
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            d.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](quint16 v) {
        d.append(char(v & 0xff));
        d.append(char(v >> 8));
    };
    d.append("RIFF");
    u32(36 + n);
    d.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    d.append("data");
    u32(n);
    d.append(QByteArray(int(n), char(0x80)));
    return d;
}

} // namespace

// The Files window on a temporary tree, driven with real mouse and key events.
class TestFilesView : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<NoticeLog> log;
    std::unique_ptr<QQuickView> view;
    QString tree;
    FilesModel *model = nullptr;

    QQuickItem *root() const { return view->rootObject(); }
    QQuickItem *named(const QString &name) const { return findNamed(root(), name); }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(item);
        QTest::mouseClick(view.get(), button, {}, centreOf(item));
    }
    QQuickItem *tileOf(const QString &name)
    {
        QQuickItem *grid = named("grid");
        for (QQuickItem *slot : grid->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (!slot->isVisible())
                continue;
            const auto item = slot->property("item");
            if (item.isValid() && item.value<FileItem>().name == name)
                return slot->property("tile").value<QQuickItem *>();
        }
        return nullptr;
    }
    QQuickItem *rowOf(const QString &name) { return named("row:" + name); }
    void settle()
    {
        OffThread::waitForIdle();
        QCoreApplication::processEvents();
    }
    void openWindow(const QString &folder)
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        FileIconProvider::install(view->engine());
        view->setInitialProperties({ { "start", QUrl::fromLocalFile(folder) } });
        view->setSource(QUrl::fromLocalFile(qEnvironmentVariable("KELO_TEST_DATA") + "/Window.qml"));
        QVERIFY2(view->status() == QQuickView::Ready,
            qPrintable(view->errors().isEmpty() ? QString() : view->errors().first().toString()));
        model = root()->property("files").value<QQuickItem *>()->property("model").value<FilesModel *>();
        QVERIFY(model);
        model->setNoticeHub(log->hub());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(!model->loading());
        QTRY_VERIFY(!model->visibleModel()->count() || tileOf(model->visibleModel()->at(0).name) || !named("grid"));
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<TestHome>();
        log = std::make_unique<NoticeLog>();
        tree = home->path() + "/tree";
        home->write("tree/a/b/inner.txt", "inner");
        home->write("tree/notes.txt", "hello notes");
        home->write("tree/other.txt", "other");
        QVERIFY(QImage(QSize(40, 20), QImage::Format_RGB32).save(tree + "/pic.png"));
        home->write("Desktop/d.txt", "d");
    }
    void cleanup()
    {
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
        QCOMPARE(model->current(), QDir::cleanPath(home->path()));
        QTRY_COMPARE(named("place:Accueil")->property("selected").toBool(), true);
        click(named("place:Bureau"));
        QCOMPARE(model->current(), home->path() + "/Desktop");
    }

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
        QVERIFY(!named("back")->isEnabled());
        QVERIFY(!named("forward")->isEnabled());
        QVERIFY(named("up")->isEnabled());
        QTRY_VERIFY(tileOf("a"));
        QTest::mouseDClick(view.get(), Qt::LeftButton, {}, centreOf(tileOf("a")));
        QCOMPARE(model->current(), tree + "/a");
        QVERIFY(named("back")->isEnabled());
        QTRY_VERIFY(tileOf("b"));
        click(named("back"));
        QCOMPARE(model->current(), tree);
        QVERIFY(named("forward")->isEnabled());
        click(named("forward"));
        QCOMPARE(model->current(), tree + "/a");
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
        for (bool table : { false, true }) {
            const char *where = table ? "table" : "grid";
            QTest::addRow("%s: Return renames", where)
                << table << "plan.txt" << int(Qt::Key_Return) << QStringList { "other.txt", "pic.png", "plan.txt" };
            QTest::addRow("%s: Return unchanged", where) << table << "" << int(Qt::Key_Return) << before;
            QTest::addRow("%s: Escape", where) << table << "plan.txt" << int(Qt::Key_Escape) << before;
            QTest::addRow("%s: refused onto a sibling", where) << table << "other.txt" << int(Qt::Key_Return) << before;
        }
    }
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
        FakeMenuPresenter presenter;
        click(table ? rowOf("notes.txt") : tileOf("notes.txt"), Qt::RightButton);
        QTRY_COMPARE(presenter.presented, 1);
        presenter.pick("rename");
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = named("nameField")) && field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("notes.txt"));
        if (!typed.isEmpty()) {
            QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : typed)
                QTest::keyClick(view.get(), c.toLatin1());
        }
        QTest::keyClick(view.get(), Qt::Key(key));
        QCOMPARE(model->renaming(), QString());
        settle();
        QTRY_VERIFY(!model->loading());
        QStringList files = QDir(tree).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, after);
        QVERIFY(!named("nameField"));
    }

    void newFolderOpensAFocusedField_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("grid") << false;
        QTest::newRow("table") << true;
    }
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
        QVERIFY(named("previewPlaceholder"));
        QTRY_VERIFY(tileOf(name));
        click(tileOf(name));
        settle();
        QTRY_COMPARE(model->previewKind(), kind);
        QVERIFY(!named("previewPlaceholder"));
        if (kind == "image") {
            QQuickItem *image = named("previewImage");
            QTRY_VERIFY(image && image->property("status").toInt() == 1 /* Image.Ready */);
            QCOMPARE(image->property("implicitWidth").toReal(), 40.0);
        } else if (kind == "text") {
            QTRY_COMPARE(named("previewText")->property("text").toString(), QStringLiteral("hello notes"));
        } else if (kind == "media") {
            QVERIFY(named("previewPlayer"));
            QObject *player = view->rootObject()->findChild<QObject *>("player");
            QVERIFY(player);
            QCOMPARE(player->property("playbackState").toInt(), 0); // never started
        } else {
            QVERIFY(named("previewIcon"));
        }
        // Another selection releases what was shown.
        click(tileOf("other.txt"));
        QTRY_COMPARE(model->previewKind(), QStringLiteral("text"));
        if (kind == "media")
            QVERIFY(!view->rootObject()->findChild<QObject *>("player"));
    }

    void aPictureStillLoadingIsDropped()
    {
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
        QTRY_COMPARE(model->previewKind(), QStringLiteral("text"));
        settle();
        QCOMPARE(model->previewKind(), QStringLiteral("text"));
        QCOMPARE(model->previewImage(), QString());
    }

    void aNewListingKeepsTheScrollAndARenameIsBroughtIntoView_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("grid") << false;
        QTest::newRow("table") << true;
    }
    void aNewListingKeepsTheScrollAndARenameIsBroughtIntoView()
    {
        QFETCH(bool, table);
        for (int i = 0; i < 400; ++i)
            home->write(QStringLiteral("tree/f%1.txt").arg(i, 3, 10, QChar(u'0')), "x");
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        if (table)
            click(named("presentation"));
        QQuickItem *list = table ? named("rows") : named("grid");
        QVERIFY(list);
        list->setProperty("contentY", 1500);
        // The same folder listed again: the place stays.
        model->setShowHidden(true);
        QTRY_VERIFY(!model->loading());
        QCOMPARE(list->property("contentY").toReal(), 1500.0);
        // A rename sends the first file, scrolled out of view above, to the end: it is followed there.
        const FileItem first = model->visibleModel()->at(model->visibleModel()->indexOf(tree + "/f000.txt"));
        QVERIFY(first.isValid());
        model->rename(first, "zz-last.txt");
        QTRY_VERIFY(!model->loading());
        QTRY_COMPARE(model->selection(), tree + "/zz-last.txt");
        QTRY_VERIFY(table ? rowOf("zz-last.txt") : tileOf("zz-last.txt"));
        QVERIFY(list->property("contentY").toReal() > 1500.0);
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
        while (table && !table->property("draggedWidths").isValid())
            table = table->parentItem();
        QVERIFY(table);
        const double before = table->property("nameWidth").toDouble();
        const double dateBefore = table->property("dateWidth").toDouble();
        const QPoint from = centreOf(divider);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        for (int dx = 10; dx <= 60; dx += 10)
            QTest::mouseMove(view.get(), from + QPoint(dx, 0));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(60, 0));
        QCOMPARE(table->property("nameWidth").toDouble(), before + 60);
        QCOMPARE(table->property("dateWidth").toDouble(), dateBefore);
        QQuickItem *nameCell = named("nameCell:notes.txt");
        QVERIFY(nameCell);
        QCOMPARE(nameCell->width(), before + 60);
        // Dragged far left, the column stops at its minimum.
        const QPoint now = centreOf(divider);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, now);
        for (int x = now.x() - 20; x > 2; x -= 20)
            QTest::mouseMove(view.get(), QPoint(x, now.y()));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(2, now.y()));
        QCOMPARE(table->property("nameWidth").toDouble(), 200.0);
    }

    void statusBarCountsWhatTheFilterShows()
    {
        openWindow(tree);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(named("count")->property("text").toString(), QStringLiteral("4 éléments"));
        QCOMPARE(named("pathText")->property("text").toString(), QStringLiteral("~/tree"));
        model->setFilter("notes");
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
        openWindow(tree + "/missing");
        if (QTest::currentTestFailed())
            return;
        if (table)
            click(named("presentation"));
        QTRY_VERIFY(named("errorView"));
        QVERIFY(!named("grid") && !named("table"));
        click(named("place:Bureau"));
        QTRY_VERIFY(!named("errorView"));
        QVERIFY(named(table ? "table" : "grid"));
    }
};

QTEST_MAIN(TestFilesView)
#include "tst_FilesView.moc"
