/*
 * Drives the whole notes window with simulated mouse and key events and checks both what is shown
 * and what reaches the disk. A test writes its files with put(), then calls open(), which builds
 * the QML view, whose model is the NotesStore, and shows it in a window; store(), editor() and the
 * other finders work only after that. Items are found by object name at every call, since rows and
 * preview lines come and go. Saves wait for the manual clock, while changes that need the event
 * loop are awaited with the QTRY macros. Menus go to a fake presenter that records their rows.
 */
#include "FakeMenuPresenter.h"
#include "GLibUserDirs.h"
#include "KeloNote.h"
#include "KeloSystem.h"
#include "LargeNotes.h"
#include "MarkdownText.h"
#include "NotesStore.h"
#include "PlainLines.h"
#include "QmlHarness.h"
#include "Scheduler.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Records the path of every HTTP request it is sent.
class RequestLog : public QObject
{
public:
    QTcpServer server;
    QStringList paths;
    // Listens on the loopback address with no port given, so the system picks a free one and url()
    // reads it back. Each request gets an empty 404, which is enough here: what counts is that it
    // was made.
    RequestLog()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request line reads like "GET /p.png HTTP/1.1"; split at the spaces, its
                    // second word is the path.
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

// Builds the text for a row of largeNotes_data(). A kind that matches none of the names, such as
// "short", gets the ordinary note.
QString generatedNote(const QString &kind)
{
    if (kind == "one long line")
        return LargeNotes::oneLongLine(2000000);
    if (kind == "ordinary lines")
        return LargeNotes::ordinaryLines(5 << 20);
    if (kind == "long list")
        return LargeNotes::longList(1 << 20);
    // A first line of its own gives this note a short, known title ahead of its long paragraphs.
    if (kind == "long paragraphs")
        return QStringLiteral("Paragraphe\n") + LargeNotes::longParagraphs(2 << 20, 6000);
    if (kind == "many headings")
        return LargeNotes::manyHeadings(1 << 20);
    if (kind == "deep nesting")
        return LargeNotes::deepNesting(3000);
    return LargeNotes::ordinary();
}

} // namespace

// A notes window on a temporary notes folder, under real mouse and key events and the manual clock.
class TestNotesView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Must be in place before open(), so that the store's save delay runs on it and not on real
    // time.
    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<FakeMenuPresenter> menus;
    std::unique_ptr<QmlHarness::Engine> engine;
    std::unique_ptr<QQuickWindow> window;
    // A plain pointer, deleted by hand in cleanup() and reopen() before the window that shows it
    // and the engine that made it.
    QQuickItem *view = nullptr;
    QString folder;

    // Read from the view at each call, because reopen() replaces the view and its store.
    NotesStore *store() { return view->property("model").value<NotesStore *>(); }
    QList<QQuickItem *> all(const QString &name) { return QmlHarness::allNamed(window->contentItem(), name); }
    QQuickItem *item(const QString &name)
    {
        const QList<QQuickItem *> found = all(name);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The order in which delegates are found need not be the order on screen, so the visible ones
    // are sorted by their place in the list. Index 0 is the top row.
    QList<QQuickItem *> rows()
    {
        QList<QQuickItem *> out;
        for (QQuickItem *row : all("noteRow"))
            if (row->isVisible())
                out << row;
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return out;
    }
    QPoint centre(QQuickItem *i) { return QmlHarness::centre(i); }
    // A missing item fails the test here, but QVERIFY returns only from this helper and the caller
    // runs on.
    void click(QQuickItem *i, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(i);
        QTest::mouseClick(window.get(), button, {}, centre(i));
    }
    // Sends one key press per character. The conversion to Latin-1 limits it to plain letters and
    // signs; a character outside that set would arrive as zero.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QQuickItem *editor() { return item("noteEditor"); }
    QString editorText() { return editor()->property("text").toString(); }
    QString status() { return item("saveStatus")->property("text").toString(); }

    // Returns false if the QML cannot be created, after printing why, or if the window is not
    // exposed in time. Mouse and key events are sent only once it is.
    bool open()
    {
        engine = std::make_unique<QmlHarness::Engine>();
        QString error;
        view = QmlHarness::create<QQuickItem>(
            *engine, "import Kelo.Apps.Notes\nNotesAppView { width: 900; height: 600 }", QUrl(), {}, &error);
        if (!view) {
            qWarning() << error;
            return false;
        }
        window = QmlHarness::showInWindow(view, QSize(900, 600));
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Writes a note file and returns its path. The file is closed when the function returns, so
    // the bytes are on disk for a store opened next.
    QString put(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(folder);
        QFile f(folder + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return f.fileName();
    }
    // Starts again with a new engine, window and view on the same home, so what the second window
    // shows has to come from the files.
    void reopen()
    {
        delete view;
        view = nullptr;
        window.reset();
        engine.reset();
        QVERIFY(open());
    }
    // The visible delegates of that name, top first.
    QList<QQuickItem *> shownInOrder(const QString &name)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *i : all(name))
            if (i->isVisible() && i->parentItem() && i->parentItem()->isVisible())
                out << i;
        // These items may have different parents, so their own y values cannot be compared; scene
        // positions can.
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return out;
    }
    // Compares with the title as the row shows it, so a long title has to be given in its
    // shortened form. Returns null if no visible row has it.
    QQuickItem *rowTitled(const QString &title)
    {
        for (QQuickItem *row : rows())
            if (row->property("title").toString() == title)
                return row;
        return nullptr;
    }
    // The preview's first line as a text document, once the preview shows one.
    QTextDocument *firstPreviewDocument()
    {
        const QList<QQuickItem *> lines = shownInOrder("previewLine");
        if (lines.isEmpty())
            return nullptr;
        auto *doc = lines.first()->property("textDocument").value<QQuickTextDocument *>();
        return doc ? doc->textDocument() : nullptr;
    }
    // The fragment of the first preview line that holds the text.
    QTextFragment fragmentWith(const QString &text)
    {
        QTextDocument *doc = firstPreviewDocument();
        // A fragment is a run of text with one character format, so a link or a piece of code
        // stands in a fragment apart from the words around it. If no line is shown yet, the loop
        // starts on an invalid block and ends at once.
        for (QTextBlock b = doc ? doc->begin() : QTextBlock(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().contains(text))
                    return it.fragment();
        return {};
    }
    // The scene rectangle from one text position to another. Height comes from the first position
    // and the right edge from the second, so both must lie on the same visual line.
    QRectF rectOf(QQuickItem *textEdit, int from, int to)
    {
        QRectF a, b;
        QMetaObject::invokeMethod(textEdit, "positionToRectangle", Q_RETURN_ARG(QRectF, a), Q_ARG(int, from));
        QMetaObject::invokeMethod(textEdit, "positionToRectangle", Q_RETURN_ARG(QRectF, b), Q_ARG(int, to));
        return textEdit->mapRectToScene(QRectF(a.topLeft(), QPointF(b.x(), a.bottom())));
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
    // Also runs after a failed test, when some of these may not exist; deleting a null pointer
    // does nothing. The view goes before its window and engine, and the clock and home last, so
    // that a store closing with edits still has both.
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

    // With no note on disk, the window opens on the welcome note, selected in the list and ready
    // in the editor, and not on the empty state.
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

    // Follows one edit through the delay: shown at once, still absent from the file at 599 ms,
    // written at 600 ms. The save must leave the editor's text, cursor and undo history alone.
    void typingSavesLaterAndKeepsCursorAndUndo()
    {
        QVERIFY(open());
        const QString before = editorText();
        click(editor());
        QTRY_VERIFY(editor()->hasActiveFocus());
        // The cursor's position is compared with the size of the text, which shows that the editor
        // holds exactly the note and nothing more.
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
        // One undo takes back all four letters, those typed before the save and the one after it.
        // Had the save set the text again, the typing would have been cut in two or forgotten.
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editorText(), before);
    }

    // On a conflict the note's ID changes under the editor. The editor has to see the same note
    // under a new path and not load it afresh, which would move the cursor.
    void aNoteMovedToANewFileKeepsTheEditorsCursor()
    {
        const QString path = put("a.md", "# A\n");
        QVERIFY(open());
        click(editor());
        QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
        type("b");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        // Appending from outside makes the file differ from what the store loaded, while the typed
        // "b" is still waiting to be saved.
        f.write("changed elsewhere\n");
        f.close();
        clock->advance(600);
        QVERIFY(store()->selectedID() != path);
        // "# A" with its line feed is four characters, and the typed "b" puts the cursor at 5. The
        // next letter then lands right after it and gives "bc".
        QCOMPARE(editor()->property("cursorPosition").toInt(), 5);
        type("c");
        clock->advance(600);
        QCOMPARE(contents(store()->selectedID()), QByteArray("# A\nbc"));
        QCOMPARE(contents(path), QByteArray("# A\nchanged elsewhere\n"));
    }

    // The preview is fed by the current text, not by the file: the clock is not moved here, so the
    // quote it shows has not been saved.
    void previewShowsTheLatestText()
    {
        QVERIFY(open());
        click(editor());
        QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
        // The welcome text ends with a line feed, so this starts a line of its own and is read as
        // a quote.
        type("> cit");
        click(item("previewSegment"));
        QVERIFY(view->property("previewMode").toBool());
        QVERIFY(!editor()->isVisible());
        QTRY_VERIFY(!all("previewLine").isEmpty());
        QQuickItem *heading = all("previewLine").first();
        QVERIFY(heading->property("text").toString().contains(QStringLiteral("Bienvenue dans Kelo Notes")));
        // The heading is drawn at the size of its level and without its hash, so the markup was
        // understood and not just printed.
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

    // A search narrows the list without touching the selection. The editor keeps showing its note
    // even when no row is left for it.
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
        // Takes back the three letters of "zzz". The next search is in capitals and finds "mot" in
        // the body of Alpha, since case does not count.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(window.get(), Qt::Key_Backspace);
        type("MOT");
        QTRY_COMPARE(rows().size(), 1);
        QCOMPARE(rows().first()->property("title").toString(), QStringLiteral("Alpha"));
    }

    // Clicking the button must not take the keyboard from the editor, so that typing can go
    // straight into the new note.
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
    // Both ways of deleting must end in the same empty state, and creating from there brings back
    // the list and the editor.
    void deleteThenCreateFromTheEmptyState()
    {
        QFETCH(QString, how);
        QVERIFY(open());
        QTRY_COMPARE(rows().size(), 1);
        const QString path = store()->selectedID();
        if (how == "toolbar") {
            click(item("deleteNoteButton"));
        } else {
            // The menu's rows are read from the fake presenter. Only the second, the deletion, is
            // marked destructive, and it is picked by its ID as a user's choice would be.
            click(rows().first(), Qt::RightButton);
            QVERIFY(menus->showing());
            QCOMPARE(menus->lastRows.size(), 2);
            QCOMPARE(menus->lastRows.at(0).title, QStringLiteral("Afficher dans le gestionnaire de fichiers"));
            QCOMPARE(menus->lastRows.at(1).title, QStringLiteral("Supprimer"));
            QVERIFY(menus->lastRows.at(1).destructive);
            QVERIFY(!menus->lastRows.at(0).destructive);
            menus->pick(menus->lastRows.at(1).id);
        }
        // The row leaves only when the move to the trash has reported, so the test waits for that
        // before it looks at the file.
        QTRY_COMPARE(rows().size(), 0);
        QVERIFY(!QFile::exists(path));
        QVERIFY(item("emptyState")->isVisible());
        QVERIFY(!editor()->isVisible());
        click(item("createNoteButton"));
        QTRY_COMPARE(rows().size(), 1);
        QCOMPARE(rows().first()->property("title").toString(), QStringLiteral("Nouvelle note"));
        QCOMPARE(rows().first()->property("excerpt").toString(), QStringLiteral("Aucun texte supplémentaire"));
        // The view's store gets no wall clock from the test, so the expected date is today's, in
        // the system's locale.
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
        // The new note was placed at the top, so Alpha is the second row. The right click opens
        // the menu for that row without selecting it.
        click(rows().at(1), Qt::RightButton);
        QVERIFY(menus->showing());
        menus->pick(menus->lastRows.at(1).id);
        QTRY_COMPARE(rows().size(), 1);
        QCOMPARE(store()->selectedID(), selected);
        QVERIFY(editorText().contains(u'x'));
        QVERIFY(!QFile::exists(folder + "/a.md"));
    }

    // Both files are written moments apart, so which one opens first is not relied on: the test
    // clicks whichever row is not selected and derives the expected text from its title.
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

    // Large and hostile notes: the window opens on them, selects them and shows their first line;
    // a note the editor takes gets the keystroke and saves it, one it does not is shown for reading
    // with the reason, and its file is never written. Nothing is written before an edit.
    void largeNotes_data()
    {
        // The flag says whether the editor takes the note. An empty first line means that the
        // expected text is worked out in the test, because that note is a single line shown in
        // pieces.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("ten kilobytes") << "short" << true << "Ligne 1 d'une note courte.";
        QTest::newRow("nesting thousands deep") << "deep nesting" << false << "Imbrications";
        QTest::newRow("one line of two million characters") << "one long line" << false << QString();
        QTest::newRow("five megabytes of lines") << "ordinary lines" << false
                                                 << "Ligne 1 d'une note ordinaire, avec du **gras** et un `code`.";
        QTest::newRow("long list") << "long list" << false << "# Liste";
        QTest::newRow("long paragraphs") << "long paragraphs" << false << "Paragraphe";
        QTest::newRow("many headings") << "many headings" << false << "# Titre 1";
    }
    void largeNotes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, editable);
        QFETCH(QString, firstLine);
        const QString text = generatedNote(kind);
        const QByteArray bytes = text.toUtf8();
        // First checks the rule itself against the table; the window below then has to act on that
        // same answer.
        QCOMPARE(NotesRules::editorRefusal(text).isEmpty(), editable);
        const QString other = put("autre.md", "# Autre\ncourte");
        {
            // Newer: the window opens on it, and the large note is switched to.
            QFile f(other);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The large note is written after this one and would otherwise be the newer. A time
            // one day ahead keeps the short note first, so the large one is reached by a click.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
        }
        const QString path = put("grande.md", bytes);
        // Rows show a shortened title, at most kRowTextChars long, so the row is looked up by the
        // shortened form.
        const QString title = NotesRules::rowText(NotesRules::title(text));
        // A line this long is cut for display. The expected text is its first piece, ending where
        // LineCutting puts the end for the piece size.
        if (firstLine.isEmpty())
            firstLine = text.left(LineCutting::pieceEnd(text, 0, text.size(), LineCutting::kPieceChars));

        QVERIFY(open());
        QTRY_COMPARE(rows().size(), 2);
        QCOMPARE(store()->selectedID(), other);
        QQuickItem *row = rowTitled(title);
        QVERIFY(row);
        QVERIFY(row->property("title").toString().size() <= NotesRules::kRowTextChars);
        click(row);
        QTRY_COMPARE(store()->selectedID(), path);
        QVERIFY(row->property("selected").toBool());

        const QString refusal = item("readOnlyNotice")->property("text").toString();
        if (editable) {
            QVERIFY(editor()->isVisible());
            QVERIFY(!item("noteReader")->isVisible());
            QCOMPARE(editorText().section(u'\n', 0, 0), firstLine);
        } else {
            QVERIFY(!editor()->isVisible());
            QVERIFY(item("readOnlyNotice")->isVisible());
            QVERIFY2(refusal.contains(QStringLiteral("lecture seule")), qPrintable(refusal));
            QTRY_VERIFY(!shownInOrder("readerLine").isEmpty());
            QCOMPARE(shownInOrder("readerLine").first()->property("text").toString(), firstLine);
        }

        // Its preview shows the first line too, its markup rendered.
        click(item("previewSegment"));
        QTRY_VERIFY(!shownInOrder("previewLine").isEmpty());
        QTextDocument *first = firstPreviewDocument();
        QVERIFY(first);
        QVERIFY(first->toPlainText().size() <= LineCutting::kPieceChars);
        // The preview drops the marker at the start of the line, found by classify(), and the
        // signs for bold and code: "avec du **gras** et un `code`" has to read "avec du gras et un
        // code".
        const MarkdownText::Line line = MarkdownText::classify(QStringView(firstLine));
        QCOMPARE(first->toPlainText(), firstLine.mid(line.restStart, line.restLength).remove(u'*').remove(u'`'));
        click(item("writeSegment"));
        // Selecting the note, showing its preview and coming back are not edits, so the file must
        // still hold the same bytes.
        QCOMPARE(contents(path), bytes);

        // A keystroke at the start of the note.
        if (editable) {
            // Into its first lines: the editor is as tall as its text.
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, editor()->mapToScene(QPointF(60, 20)).toPoint());
            QTRY_VERIFY(editor()->hasActiveFocus());
            QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
        }
        // Sent to a read-only note as well: there the key must change neither the text nor the
        // status nor the file, even after the full delay.
        QTest::keyClick(window.get(), 'k');
        clock->advance(NotesStore::kSaveDelayMs);
        if (!editable) {
            QCOMPARE(store()->note(path).text, text);
            QCOMPARE(status(), QString());
            QCOMPARE(contents(path), bytes);
            return;
        }
        QCOMPARE(editorText(), u'k' + text);
        QCOMPARE(contents(path), (u'k' + text).toUtf8());
        // And it comes back in the next window.
        reopen();
        QTRY_COMPARE(rows().size(), 2);
        QCOMPARE(store()->selectedID(), other);
        // The "k" typed at the very start is now part of the title, so the row is looked up under
        // the new one.
        click(rowTitled(NotesRules::rowText(NotesRules::title(u'k' + text))));
        QTRY_COMPARE(store()->selectedID(), path);
        QCOMPARE(editorText(), u'k' + text);
    }

    // Links in the desktop's accent (not the text engine's pure blue on dark glass), inline code
    // in a monospaced face.
    void previewDrawsLinksInTheAccentAndCodeMonospaced()
    {
        // One line holds a link and two pieces of code of ten letters each, so all the
        // measurements are made on the first preview line.
        put("a.md", "[un lien bien visible](https://a.org) `iiiiiiiiii` `mmmmmmmmmm`");
        QVERIFY(open());
        click(item("previewSegment"));
        QTRY_VERIFY(firstPreviewDocument());
        QQuickItem *line = shownInOrder("previewLine").first();
        const QColor accent = KeloSystem::shared().accentColor();
        QVERIFY(accent.isValid());

        const QTextFragment link = fragmentWith("un lien");
        QVERIFY(link.isValid());
        // Checks the colour asked for in the document. The pixels counted below check the colour
        // really drawn.
        QCOMPARE(link.charFormat().foreground().color().name(), accent.name());
        const QImage shot = window->grabWindow();
        const QRect linkRect = rectOf(line, link.position(), link.position() + link.length()).toAlignedRect();
        // Adds up the differences of the three channels: 10 in each of red, green and blue makes
        // 30 and still counts as near at a tolerance of 30.
        auto near = [](QRgb p, QColor c, int tolerance) {
            return qAbs(qRed(p) - c.red()) + qAbs(qGreen(p) - c.green()) + qAbs(qBlue(p) - c.blue()) <= tolerance;
        };
        int accentPixels = 0, bluePixels = 0;
        for (int y = linkRect.top(); y <= linkRect.bottom() + 2; ++y)
            for (int x = linkRect.left(); x <= linkRect.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                accentPixels += near(p, accent, 30);
                bluePixels += near(p, QColor(0, 0, 255), 60);
            }
        // The edges of letters blend with the background and miss the tolerance, so a minimum of
        // matching pixels is asked for and not a share of the rectangle.
        QVERIFY2(accentPixels > 20, qPrintable(QString::number(accentPixels)));
        QCOMPARE(bluePixels, 0);

        // Ten narrow and ten wide letters take the same room in a monospaced face.
        const QTextFragment narrow = fragmentWith("iiii"), wide = fragmentWith("mmmm");
        QVERIFY(narrow.isValid() && wide.isValid());
        QVERIFY(QFontInfo(narrow.charFormat().font()).fixedPitch());
        const qreal narrowWidth = rectOf(line, narrow.position(), narrow.position() + narrow.length()).width();
        const qreal wideWidth = rectOf(line, wide.position(), wide.position() + wide.length()).width();
        QVERIFY(narrowWidth > 0);
        // Less than one pixel of difference allows for rounding. In a proportional face ten "m"
        // would be far wider than ten "i".
        QVERIFY2(qAbs(narrowWidth - wideWidth) < 1, qPrintable(QStringLiteral("%1 %2").arg(narrowWidth).arg(wideWidth)));
    }

    // The list's scroll bar is drawn only while its notes do not all fit.
    void listScrollBarOnlyWhenTheNotesOverflow_data()
    {
        QTest::addColumn<int>("notes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one note") << 1 << false;
        QTest::newRow("no note") << 0 << false;
        QTest::newRow("more than fit") << 40 << true;
    }
    void listScrollBarOnlyWhenTheNotesOverflow()
    {
        QFETCH(int, notes);
        QFETCH(bool, shown);
        // Even the row without notes writes one: an empty folder would get the welcome note
        // anyway. That note is deleted below to reach an empty list.
        for (int i = 0; i < qMax(notes, 1); ++i)
            put(QStringLiteral("n%1.md").arg(i), QStringLiteral("# Note %1\ntexte").arg(i).toUtf8());
        QVERIFY(open());
        QTRY_COMPARE(rows().isEmpty(), false);
        if (notes == 0) {
            click(item("deleteNoteButton"));
            QTRY_VERIFY(item("emptyState")->isVisible());
        }
        QQuickItem *bar = item("noteListScrollBar");
        QVERIFY(bar);
        auto *handle = bar->property("contentItem").value<QQuickItem *>();
        QVERIFY(handle);
        // A bar can be hidden by its own visibility or opacity, by its handle's, or by a handle
        // without height, so all of them count.
        auto drawn = [&] {
            return bar->isVisible() && bar->opacity() > 0 && handle->isVisible() && handle->opacity() > 0
                && handle->height() > 0;
        };
        QTRY_COMPARE(drawn(), shown);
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
        // The third line is the Markdown image. It has to show its alternative text in place of
        // the picture.
        QTRY_VERIFY(all("previewLine").at(2)->property("text").toString().contains("alt"));
        // A rich text that does load an image, shown after the preview: once its request has
        // arrived, any request of the note would have too.
        std::unique_ptr<QQuickItem> probe(QmlHarness::create<QQuickItem>(*engine,
            ("import QtQuick\nText { textFormat: Text.RichText; text: '<img src=\"" + log.url("/control.png")
                + "\">' }")
                .toUtf8(),
            QUrl()));
        QVERIFY(probe);
        probe->setParentItem(window->contentItem());
        QTRY_VERIFY(log.paths.contains("/control.png"));
        // The list must hold the control request alone. That request also proves that the server
        // was reachable and recording.
        QCOMPARE(log.paths, QStringList { "/control.png" });
    }
};

QTEST_MAIN(TestNotesView)
#include "tst_NotesView.moc"
