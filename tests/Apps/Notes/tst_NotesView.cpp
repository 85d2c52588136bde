#include "FakeMenuPresenter.h"
#include "GLibUserDirs.h"
#include "KeloNote.h"
#include "NotesStore.h"
#include "Scheduler.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every item below root with the object name, in tree order.
void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            out << child;
        collect(child, name, out);
    }
}

// Records the path of every HTTP request it is sent.
class RequestLog : public QObject
{
public:
    QTcpServer server;
    QStringList paths;
    RequestLog()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QList<QByteArray> words = socket->readLine().split(' ');
                    if (words.size() >= 2)
                        paths << QString::fromLatin1(words.at(1));
                    socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }
};

} // namespace

// A notes window on a temporary notes folder, under real mouse and key events and the manual clock.
class TestNotesView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<FakeMenuPresenter> menus;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *view = nullptr;
    QString folder;

    NotesStore *store() { return view->property("model").value<NotesStore *>(); }
    QList<QQuickItem *> all(const QString &name)
    {
        QList<QQuickItem *> out;
        collect(window->contentItem(), name, out);
        return out;
    }
    QQuickItem *item(const QString &name)
    {
        const QList<QQuickItem *> found = all(name);
        return found.isEmpty() ? nullptr : found.first();
    }
    QList<QQuickItem *> rows()
    {
        QList<QQuickItem *> out;
        for (QQuickItem *row : all("noteRow"))
            if (row->isVisible())
                out << row;
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return out;
    }
    QPoint centre(QQuickItem *i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }
    void click(QQuickItem *i, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(i);
        QTest::mouseClick(window.get(), button, {}, centre(i));
    }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QQuickItem *editor() { return item("noteEditor"); }
    QString editorText() { return editor()->property("text").toString(); }
    QString status() { return item("saveStatus")->property("text").toString(); }

    bool open()
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine.get());
        component.setData("import Kelo.Apps.Notes\nNotesAppView { width: 900; height: 600 }", QUrl());
        view = qobject_cast<QQuickItem *>(component.create());
        if (!view) {
            qWarning() << component.errorString();
            return false;
        }
        window = std::make_unique<QQuickWindow>();
        window->resize(900, 600);
        view->setParentItem(window->contentItem());
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    QString put(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(folder);
        QFile f(folder + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return f.fileName();
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<TestHome>();
        glibFollowsTestHome();
        clock = std::make_unique<ScopedManualClock>();
        menus = std::make_unique<FakeMenuPresenter>();
        folder = home->path() + "/Documents/Kelo Notes";
    }
    void cleanup()
    {
        delete view;
        view = nullptr;
        window.reset();
        engine.reset();
        menus.reset();
        clock.reset();
        home.reset();
    }

    void firstWindowShowsTheWelcomeNote()
    {
        QVERIFY(open());
        QTRY_COMPARE(rows().size(), 1);
        QVERIFY(rows().first()->property("selected").toBool());
        QCOMPARE(rows().first()->property("title").toString(), QStringLiteral("Bienvenue dans Kelo Notes"));
        QCOMPARE(editorText(), NotesRules::welcomeText(folder));
        QVERIFY(editor()->isVisible());
        QCOMPARE(item("folderLine")->property("text").toString(), QStringLiteral("~/Documents/Kelo Notes"));
        QVERIFY(!item("emptyState")->isVisible());
    }

    void typingSavesLaterAndKeepsCursorAndUndo()
    {
        QVERIFY(open());
        const QString before = editorText();
        click(editor());
        QTRY_VERIFY(editor()->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
        const int end = editor()->property("cursorPosition").toInt();
        QCOMPARE(end, before.size());
        type("xyz");
        QCOMPARE(status(), QStringLiteral("Modification…"));
        QCOMPARE(editorText(), before + "xyz");
        clock->advance(599);
        QCOMPARE(status(), QStringLiteral("Modification…"));
        QCOMPARE(contents(store()->selectedID()), before.toUtf8());
        clock->advance(1);
        QVERIFY2(status().startsWith(QStringLiteral("Enregistré à ")), qPrintable(status()));
        QCOMPARE(contents(store()->selectedID()), (before + "xyz").toUtf8());
        QCOMPARE(editor()->property("cursorPosition").toInt(), end + 3);
        QCOMPARE(rows().first()->property("title").toString(), QStringLiteral("Bienvenue dans Kelo Notes"));
        // The save did not set the text again: typing goes on at the cursor, and undo still knows
        // what was typed.
        type("w");
        QCOMPARE(editorText(), before + "xyzw");
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editorText(), before);
    }

    void aNoteMovedToANewFileKeepsTheEditorsCursor()
    {
        const QString path = put("a.md", "# A\n");
        QVERIFY(open());
        click(editor());
        QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
        type("b");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("changed elsewhere\n");
        f.close();
        clock->advance(600);
        QVERIFY(store()->selectedID() != path);
        QCOMPARE(editor()->property("cursorPosition").toInt(), 5);
        type("c");
        clock->advance(600);
        QCOMPARE(contents(store()->selectedID()), QByteArray("# A\nbc"));
        QCOMPARE(contents(path), QByteArray("# A\nchanged elsewhere\n"));
    }

    void previewShowsTheLatestText()
    {
        QVERIFY(open());
        click(editor());
        QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
        type("> cit");
        click(item("previewSegment"));
        QVERIFY(view->property("previewMode").toBool());
        QVERIFY(!editor()->isVisible());
        QTRY_VERIFY(!all("previewLine").isEmpty());
        QQuickItem *heading = all("previewLine").first();
        QVERIFY(heading->property("text").toString().contains(QStringLiteral("Bienvenue dans Kelo Notes")));
        QCOMPARE(heading->property("font").value<QFont>().pixelSize(), 26);
        QVERIFY(!heading->property("text").toString().contains(u'#'));
        // The unsaved edit is there too, as a quote with its bar.
        auto quoteShown = [&] {
            const QList<QQuickItem *> bars = all("quoteBar");
            return std::any_of(bars.cbegin(), bars.cend(), [](QQuickItem *bar) { return bar->isVisible(); });
        };
        QTRY_VERIFY(quoteShown());
        // The mode belongs to the window: a new note opens in the preview too.
        click(item("newNoteButton"));
        QTRY_COMPARE(rows().size(), 2);
        QVERIFY(view->property("previewMode").toBool());
        QTRY_VERIFY(all("previewLine").first()->property("text").toString().contains(QStringLiteral("Nouvelle note")));
        click(item("writeSegment"));
        QVERIFY(editor()->isVisible());
        QCOMPARE(editorText(), QStringLiteral("# Nouvelle note\n\n"));
    }

    void searchFiltersWhileTheEditorKeepsItsNote()
    {
        put("a.md", "# Alpha\nmot");
        put("b.md", "# Beta\nautre");
        QVERIFY(open());
        QTRY_COMPARE(rows().size(), 2);
        const QString selected = store()->selectedID();
        const QString text = editorText();
        click(item("notesSearch"));
        type("zzz");
        QCOMPARE(store()->search(), QStringLiteral("zzz"));
        QTRY_COMPARE(rows().size(), 0);
        QCOMPARE(store()->selectedID(), selected);
        QVERIFY(editor()->isVisible());
        QCOMPARE(editorText(), text);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(window.get(), Qt::Key_Backspace);
        type("MOT");
        QTRY_COMPARE(rows().size(), 1);
        QCOMPARE(rows().first()->property("title").toString(), QStringLiteral("Alpha"));
    }

    void newNoteButtonTakesNoFocus()
    {
        QVERIFY(open());
        click(editor());
        QTRY_VERIFY(editor()->hasActiveFocus());
        click(item("newNoteButton"));
        QTRY_COMPARE(rows().size(), 2);
        QVERIFY(editor()->hasActiveFocus());
        QCOMPARE(editorText(), QStringLiteral("# Nouvelle note\n\n"));
        // Tab from the search field reaches the editor.
        click(item("notesSearch"));
        QTRY_VERIFY(!editor()->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QTRY_VERIFY(editor()->hasActiveFocus());
    }

    void deleteThenCreateFromTheEmptyState_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("toolbar") << "toolbar";
        QTest::newRow("row menu") << "row menu";
    }
    void deleteThenCreateFromTheEmptyState()
    {
        QFETCH(QString, how);
        QVERIFY(open());
        QTRY_COMPARE(rows().size(), 1);
        const QString path = store()->selectedID();
        if (how == "toolbar") {
            click(item("deleteNoteButton"));
        } else {
            click(rows().first(), Qt::RightButton);
            QVERIFY(menus->showing());
            QCOMPARE(menus->lastRows.size(), 2);
            QCOMPARE(menus->lastRows.at(0).title, QStringLiteral("Afficher dans le gestionnaire de fichiers"));
            QCOMPARE(menus->lastRows.at(1).title, QStringLiteral("Supprimer"));
            QVERIFY(menus->lastRows.at(1).destructive);
            QVERIFY(!menus->lastRows.at(0).destructive);
            menus->pick(menus->lastRows.at(1).id);
        }
        QTRY_COMPARE(rows().size(), 0);
        QVERIFY(!QFile::exists(path));
        QVERIFY(item("emptyState")->isVisible());
        QVERIFY(!editor()->isVisible());
        click(item("createNoteButton"));
        QTRY_COMPARE(rows().size(), 1);
        QCOMPARE(rows().first()->property("title").toString(), QStringLiteral("Nouvelle note"));
        QCOMPARE(rows().first()->property("excerpt").toString(), QStringLiteral("Aucun texte supplémentaire"));
        QCOMPARE(rows().first()->property("dateText").toString(),
            NotesRules::dateText(QDate::currentDate(), QLocale::system()));
        QVERIFY(editor()->isVisible());
        QCOMPARE(editorText(), QStringLiteral("# Nouvelle note\n\n"));
    }

    void rowMenuDeletesAnotherNoteAndKeepsTheEditor()
    {
        put("a.md", "# Alpha\n");
        QVERIFY(open());
        click(item("newNoteButton"));
        QTRY_COMPARE(rows().size(), 2);
        const QString selected = store()->selectedID();
        click(editor());
        type("x");
        click(rows().at(1), Qt::RightButton);
        QVERIFY(menus->showing());
        menus->pick(menus->lastRows.at(1).id);
        QTRY_COMPARE(rows().size(), 1);
        QCOMPARE(store()->selectedID(), selected);
        QVERIFY(editorText().contains(u'x'));
        QVERIFY(!QFile::exists(folder + "/a.md"));
    }

    void clickSelectsARow()
    {
        put("a.md", "# Alpha\nun");
        put("b.md", "# Beta\ndeux");
        QVERIFY(open());
        QTRY_COMPARE(rows().size(), 2);
        QQuickItem *other = rows().first()->property("selected").toBool() ? rows().at(1) : rows().at(0);
        const QString title = other->property("title").toString();
        click(other);
        QTRY_VERIFY(other->property("selected").toBool());
        QCOMPARE(editorText(), title == "Alpha" ? QStringLiteral("# Alpha\nun") : QStringLiteral("# Beta\ndeux"));
    }

    // Markup in a note is never fetched: not by the editor, not by the preview.
    void noteMarkupMakesNoRequest()
    {
        RequestLog log;
        put("a.md",
            ("# <img src=\"" + log.url("/h.png") + "\">\n<img src=\"" + log.url("/p.png") + "\">\n![alt]("
                + log.url("/md.png") + ")\n- <img src=" + log.url("/li.png") + ">\n")
                .toUtf8());
        QVERIFY(open());
        QTRY_VERIFY(editorText().contains("/p.png"));
        click(item("previewSegment"));
        QTRY_VERIFY(all("previewLine").size() >= 4);
        QTRY_VERIFY(all("previewLine").at(2)->property("text").toString().contains("alt"));
        // A rich text that does load an image, shown after the preview: once its request has
        // arrived, any request of the note would have too.
        QQmlComponent control(engine.get());
        control.setData(("import QtQuick\nText { textFormat: Text.RichText; text: '<img src=\""
                            + log.url("/control.png") + "\">' }")
                            .toUtf8(),
            QUrl());
        std::unique_ptr<QQuickItem> probe(qobject_cast<QQuickItem *>(control.create()));
        QVERIFY(probe);
        probe->setParentItem(window->contentItem());
        QTRY_VERIFY(log.paths.contains("/control.png"));
        QCOMPARE(log.paths, QStringList { "/control.png" });
    }
};

QTEST_MAIN(TestNotesView)
#include "tst_NotesView.moc"
