/*
 * Drives the terminal window from outside: it sends key, mouse and wheel events to a loaded QML
 * view and checks what the session object and the visual items hold afterwards. Tests open the
 * window through open() or openFocused(), which set up the view, its root item and the key router;
 * the small helpers then read through that root item, so they need an open window. Commands run in
 * a real shell, so their results are waited for, while effects expected at once are compared
 * directly. cleanup() takes the window down after a test, but the home folder, the clipboard and
 * KeloSystem::shared() carry over to the next one.
 */
#include "KeloSystem.h"
#include "KeyRouter.h"
#include "QmlHarness.h"
#include "Scheduler.h"
#include "TerminalSession.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

// The terminal window with its real session, real zsh commands and real key and mouse events,
// behind the program's own key monitor.
class TerminalViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Declared before m_router, so that the router, which is built on a pointer to this view, is
    // also destroyed first when the test object goes.
    std::unique_ptr<QmlHarness::View> m_view;
    std::unique_ptr<KeyRouter> m_router;
    // Not owned: this is the root item of m_view and dangles once the view is reset.
    QQuickItem *m_app = nullptr;

    TerminalSession *session() const { return m_app->property("model").value<TerminalSession *>(); }
    QQuickItem *named(const char *name) const { return QmlHarness::findNamed(m_app, name); }
    QQuickItem *field() const { return m_app->property("inputField").value<QQuickItem *>(); }
    QQuickItem *transcript() const { return named("transcript"); }

    // Opens a terminal window on a folder (the home folder for an empty URL).
    bool open(const QUrl &folder = {})
    {
        // Tests that call open() rely on cleanup() having dropped the previous router, because
        // assigning here destroys any earlier view.
        m_view = std::make_unique<QmlHarness::View>();
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(780, 480);
        const QString error = m_view->load(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Apps/Terminal/TerminalAppView.qml")),
            { { QStringLiteral("startDirectory"), folder } });
        // load() reports success as an empty string. On failure m_app is still unset, so the
        // caller has to stop instead of using the helpers.
        if (!error.isEmpty()) {
            qWarning() << error;
            return false;
        }
        m_app = m_view->rootObject();
        m_router = std::make_unique<KeyRouter>(m_view.get());
        // A filter on the application object sees events before the objects they are meant for, so
        // the router can act on a chord ahead of the input field.
        QCoreApplication::instance()->installEventFilter(m_router.get());
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }
    // The input gets the focus a moment after the window opens, and keys typed before that would
    // miss it. The wait runs only if open() succeeded, because field() reads through m_app.
    bool openFocused(const QUrl &folder = {})
    {
        return open(folder) && QTest::qWaitFor([this] { return field() && field()->hasActiveFocus(); });
    }

    // The texts of the transcript, oldest first.
    QStringList texts() const
    {
        QStringList out;
        for (const auto &line : session()->lines()->lines())
            out << line.text;
        return out;
    }
    void type(const QString &text)
    {
        // Characters go out as separate clicks and pass through Latin-1, so text for this helper
        // must stay within that range.
        for (const QChar c : text)
            QTest::keyClick(m_view.get(), c.toLatin1());
    }
    void enter(const QString &line)
    {
        type(line);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
    }
    // Submits a command and waits for its end to be handled.
    bool runToEnd(const QString &line)
    {
        // The wait tests its condition before it first sleeps, so the Return key has to have
        // marked the session as running by then. If a command is already running, the line goes to
        // that command as input and the wait is for its end.
        enter(line);
        return QTest::qWaitFor([this] { return !session()->isRunning(); }, 20000);
    }
    bool startRunning(const QString &line)
    {
        enter(line);
        return QTest::qWaitFor([this] { return session()->isRunning(); }, 20000);
    }
    // The shown row of the transcript with this text.
    QQuickItem *rowShowing(const QString &text) const
    {
        // The delegates are children of the content item, next to other items, hence the type
        // check. The match is on the exact text and the first one wins. A row that has not been
        // created yet gives null, so callers retry.
        auto *content = transcript()->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *c : content->childItems()) {
            if (c->isVisible() && c->inherits("QQuickTextEdit") && c->property("text").toString() == text)
                return c;
        }
        return nullptr;
    }
    QPoint centreOf(QQuickItem *item) const { return QmlHarness::centre(item); }
    // Whether the whole input row lies inside the transcript's visible area.
    bool inputInView() const
    {
        // The input row is the footer of the list and scrolls with it. Mapping it to the
        // transcript's own coordinates takes the scroll position into account, and a row that is
        // only partly cut off counts as out of view.
        auto *row = transcript()->property("footerItem").value<QQuickItem *>();
        const QRectF inTranscript = row->mapRectToItem(transcript(), QRectF(0, 0, row->width(), row->height()));
        return inTranscript.top() >= 0 && inTranscript.bottom() <= transcript()->height();
    }
    // Turns the wheel and waits until the view has come to rest. First the view follows what
    // came before, at its next frame.
    void scrollUp(int notches)
    {
        // A failed check in this helper returns from the helper only; the test that called it goes
        // on.
        QTRY_VERIFY(!m_app->property("followEnd").toBool());
        const QPointF at = transcript()->mapToScene(QPointF(transcript()->width() / 2, transcript()->height() / 2));
        // One wheel notch is 120 units of angle and a positive value scrolls towards older lines,
        // so scrollUp(20) sends a single event of 2400.
        QWheelEvent wheel(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(m_view.get(), &wheel);
        QTRY_VERIFY(!transcript()->property("moving").toBool());
    }
    // The row at the top of the visible part of the transcript.
    int topRow() const
    {
        // indexAt() expects content coordinates, so the scroll offset is added: with contentY at
        // 1000 it asks for the point (20, 1020). The 20 pixels keep the point off the edges, and
        // -1 means that no row lies there.
        int index = -1;
        QMetaObject::invokeMethod(transcript(), "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 20),
            Q_ARG(qreal, transcript()->property("contentY").toReal() + 20));
        return index;
    }
    void unfocusInput()
    {
        // Giving the focus to the root item takes it from the input field, so that a later check
        // can tell whether an action brought it back.
        m_app->forceActiveFocus();
        QVERIFY(!field()->hasActiveFocus());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Kept for the whole run: cleanup() does not touch it, so a file that one test leaves in
        // the home is still there for the next.
        m_home = std::make_unique<TestHome>();
        // The expected colours in outputShowsByKind() are those of the dark theme.
        KeloSystem::shared().setTheme(GlassTheme::Dark);
        QVERIFY(QFileInfo(QStringLiteral("/bin/zsh")).isExecutable());
    }
    // Runs after each data row as well as after plain tests. The router goes before the view it
    // points to, and m_app is cleared because its item went with the view.
    void cleanup()
    {
        m_router.reset();
        m_view.reset();
        m_app = nullptr;
    }

    void newWindowShowsFolderBannerAndPrompt_data()
    {
        QTest::addColumn<QString>("folder"); // below the home; empty: no payload
        QTest::addColumn<QString>("header");
        QTest::newRow("no payload") << QString() << "~";
        QTest::newRow("the home folder") << "."
                                         << "~";
        QTest::newRow("a folder in it") << "Documents"
                                        << "~/Documents";
        QTest::newRow("markup in a name") << "<b>x</b>"
                                          << "~/<b>x</b>";
        // The header stays on one line by showing U+FFFD for the break, while the working
        // directory keeps the real name.
        QTest::newRow("line break in a name") << "a\nb"
                                              << "~/a\uFFFDb";
    }
    void newWindowShowsFolderBannerAndPrompt()
    {
        QFETCH(QString, folder);
        QFETCH(QString, header);
        // cleanPath() folds the "." row back to the plain home path, so that it can be compared
        // with cwd() as text.
        const QString path = folder.isEmpty() ? QDir::homePath() : QDir::cleanPath(QDir::homePath() + '/' + folder);
        QVERIFY(QDir().mkpath(path));
        // The focus comes on the program's clock, 0.15 s after the window is made.
        ScopedManualClock clock;
        // The manual clock has to exist before the window, whose focus delay runs on it. Plain
        // open() is used because openFocused() would wait for a focus that comes only when the
        // clock is advanced.
        QVERIFY(open(folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(path)));
        QCOMPARE(session()->cwd(), path); // the name itself, unchanged
        QCOMPARE(named("headerPath")->property("text").toString(), header);
        // The two banner lines are a base for other tests: index 2 is the first submitted command
        // and index 3 its first output.
        QCOMPARE(session()->lines()->count(), 2);
        QVERIFY(texts()[0].startsWith(QStringLiteral("Kelo Terminal — zsh sur ")));
        QVERIFY(texts()[1].startsWith(QStringLiteral("Commandes réelles exécutées sur votre ordinateur.")));
        QTRY_VERIFY(rowShowing(texts()[1]));

        // The prompt is drawn as separate text items. Comparing them as a list checks their order
        // and the spaces that belong to the second and third.
        QStringList runs;
        for (QQuickItem *run : named("prompt")->childItems()) {
            if (run->inherits("QQuickText"))
                runs << run->property("text").toString();
        }
        QCOMPARE(runs, (QStringList { session()->promptIdentity(), ' ' + header, " %" }));
        QVERIFY(named("prompt")->isVisible());
        QVERIFY(!named("runningMark")->isVisible());
        QVERIFY(!named("spinner")->isVisible());

        QVERIFY(field());
        // 149 ms and then 1 ms more put the check on both sides of the 150 ms limit.
        clock.advance(149);
        QVERIFY(!field()->hasActiveFocus());
        clock.advance(1);
        QVERIFY(field()->hasActiveFocus());
        QCOMPARE(named("clearButton")->property("help").toString(), QStringLiteral("Effacer (Ctrl+L)"));
    }

    void outputShowsByKind_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("echo") << "echo hi" << QStringList { "hi" } << QList<int> { TerminalText::Output };
        QTest::newRow("standard error") << "echo oops >&2" << QStringList { "oops" }
                                        << QList<int> { TerminalText::Error };
        QTest::newRow("empty line") << "echo; echo x" << QStringList { "", "x" }
                                    << QList<int> { TerminalText::Output, TerminalText::Output };
        QTest::newRow("markup") << "echo '<img src=http://127.0.0.1:9/x.png><b>b</b>'"
                                << QStringList { "<img src=http://127.0.0.1:9/x.png><b>b</b>" }
                                << QList<int> { TerminalText::Output };
        // A non-zero status adds an information line. The other rows end with status 0 and must
        // show nothing after their output.
        QTest::newRow("exit code") << "exit 3" << QStringList { "[code de sortie 3]" }
                                   << QList<int> { TerminalText::Info };
    }
    void outputShowsByKind()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, kinds);
        QVERIFY(openFocused());
        QVERIFY(runToEnd(command));
        // Skips the two banner lines and the echoed command. The whole rest is compared, so an
        // extra line, such as an exit code after a success, fails the test.
        QCOMPARE(texts().mid(3), lines);
        QCOMPARE(texts()[2], session()->prompt() + ' ' + command);
        QCOMPARE(session()->input(), QString());
        QVERIFY(field()->hasActiveFocus());

        const QColor primary(Qt::white);
        const QColor secondary = QColor::fromRgbF(1, 1, 1, 0.55f);
        const QList<TranscriptModel::Line> &all = session()->lines()->lines();
        for (int i = 0; i < all.size(); ++i) {
            // The row of an empty line holds a single space, which gives it the height of a text
            // line; the model itself keeps the empty string.
            const QString shown = all[i].text.isEmpty() ? QStringLiteral(" ") : all[i].text;
            QQuickItem *row = nullptr;
            QTRY_VERIFY((row = rowShowing(shown)));
            // Plain text: markup would count as one object, or as nothing.
            QCOMPARE(row->property("length").toInt(), shown.size());
            const QColor colour = row->property("color").value<QColor>();
            const QColor expected = i < 2 ? secondary
                : i == 2                  ? primary
                                          : (kinds[i - 3] == TerminalText::Output       ? QColor::fromRgbF(1, 1, 1, 0.88f)
                                                  : kinds[i - 3] == TerminalText::Error ? QColor(0xFF, 0x6B, 0x6B)
                                                                                        : secondary);
            QCOMPARE(all[i].kind, i < 2 ? TerminalText::Info : i == 2 ? TerminalText::Prompt : kinds[i - 3]);
            // rgb() leaves the opacity out, so alpha has its own comparison, rounded to hundredths
            // because it is stored with limited precision: 0.88 is compared as 88.
            QCOMPARE(colour.rgb(), expected.rgb());
            QCOMPARE(qRound(colour.alphaF() * 100), qRound(expected.alphaF() * 100));
        }
        // An empty line is one line high, like any other.
        if (lines.contains(QString()))
            QCOMPARE(rowShowing(QStringLiteral(" "))->height(), rowShowing(QStringLiteral("x"))->height());
    }

    void runningCommandShowsItsControlsAndStops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+C") << "key";
        // Some key events carry only the control character as text and no usable key code. This
        // row covers that form with Key_unknown.
        QTest::newRow("U+0003 with Ctrl") << "character";
        QTest::newRow("Interrompre") << "button";
    }
    void runningCommandShowsItsControlsAndStops()
    {
        QFETCH(QString, how);
        QVERIFY(openFocused());
        // The sleep leaves time to look at the controls while the command is still running.
        QVERIFY(startRunning(QStringLiteral("sleep 5")));
        QTRY_VERIFY(named("spinner")->isVisible());
        QQuickItem *button = named("interruptButton");
        QVERIFY(button->isVisible());
        QCOMPARE(button->property("text").toString(), QStringLiteral("Interrompre"));
        QVERIFY(named("runningMark")->isVisible());
        QCOMPARE(named("runningMark")->property("text").toString(), QStringLiteral("›"));
        QVERIFY(!named("prompt")->isVisible());

        // While it runs, the history still browses and a typed line goes to the command.
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(session()->input(), QStringLiteral("sleep 5"));
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(session()->input(), QString());

        if (how == "key")
            QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
        else if (how == "character")
            QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, QString(QChar(0x03)), Qt::ControlModifier);
        else
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(button));
        // Compared without waiting: the mark has to be there as soon as the event has been
        // handled, whereas the end of the process may take longer.
        QCOMPARE(texts().last(), QStringLiteral("^C"));
        QTRY_VERIFY(!session()->isRunning());
        QVERIFY(!named("spinner")->isVisible());
        QVERIFY(!named("runningMark")->isVisible());
        QVERIFY(named("prompt")->isVisible());
        QCOMPARE(texts().last(), QStringLiteral("^C")); // an interrupted command reports no code
        QVERIFY(field()->hasActiveFocus());
        // The router sees these keys too, so this makes sure that the chord did not lock the
        // system on its way to the terminal.
        QVERIFY(!KeloSystem::shared().isLocked());
    }

    void historyBrowses()
    {
        QVERIFY(openFocused());
        QVERIFY(runToEnd(QStringLiteral("echo one")));
        QVERIFY(runToEnd(QStringLiteral("echo two")));
        // Up goes back from the newest command. Down past the newest gives an empty line, and one
        // more Down stays there without wrapping round.
        const QList<QPair<int, QString>> steps = {
            { Qt::Key_Up, "echo two" },
            { Qt::Key_Up, "echo one" },
            { Qt::Key_Down, "echo two" },
            { Qt::Key_Down, "" },
            { Qt::Key_Down, "" },
        };
        for (const auto &[key, input] : steps) {
            QTest::keyClick(m_view.get(), Qt::Key(key));
            QCOMPARE(session()->input(), input);
            QCOMPARE(field()->property("text").toString(), input);
            QVERIFY(field()->hasActiveFocus());
        }
    }

    void tabCompletesAQuotedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("completed");
        // A completed file name gets its special characters escaped and a space after it, ready
        // for the next argument. A folder ends in its slash with no space, so that the path can go
        // on.
        QTest::newRow("a space") << "my file"
                                 << "cat my"
                                 << "cat my\\ file ";
        QTest::newRow("a semicolon") << "a;b"
                                     << "cat a"
                                     << "cat a\\;b ";
        QTest::newRow("a folder") << "some dir/"
                                  << "ls so"
                                  << "ls some\\ dir/";
    }
    void tabCompletesAQuotedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, completed);
        // A folder for each name leaves one possible match for the typed prefix, which is what
        // lets a single Tab complete it.
        const QString folder = QDir::homePath() + "/tab-" + QString::number(qHash(name));
        QVERIFY(QDir().mkpath(folder));
        if (name.endsWith('/')) {
            QVERIFY(QDir().mkpath(folder + '/' + name));
            // Gives ls a name to print, as proof that the escaped path led into the folder.
            QFile inside(folder + '/' + name + "inside");
            QVERIFY(inside.open(QIODevice::WriteOnly));
        } else {
            QFile file(folder + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("contents\n");
        }
        QVERIFY(openFocused(QUrl::fromLocalFile(folder)));
        type(typed);
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QCOMPARE(session()->input(), completed);
        QCOMPARE(field()->property("text").toString(), completed);
        QVERIFY(field()->hasActiveFocus());
        // The shell reads the completed name as the name.
        QVERIFY(runToEnd(QString()));
        // Return was pressed with nothing more typed, so the completed line itself was run; cat or
        // ls reached the entry only if the escaping was right.
        QCOMPARE(texts().last(), name.endsWith('/') ? QStringLiteral("inside") : QStringLiteral("contents"));
        QVERIFY(field()->hasActiveFocus());
    }

    void clearingKeepsHistoryAndCommand_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+L") << "key";
        QTest::newRow("U+000C with Ctrl") << "character";
        QTest::newRow("trash button") << "button";
    }
    void clearingKeepsHistoryAndCommand()
    {
        QFETCH(QString, how);
        QVERIFY(openFocused());
        // printf leaves its line unfinished and read holds the command until a line is sent, so
        // the clear happens in the middle of a line and of a command.
        const QString command = QStringLiteral("printf part; read x; echo next");
        QVERIFY(startRunning(command));
        // Without this wait the clear could come before the output, and "part" would then turn up
        // in the emptied transcript.
        QTRY_COMPARE(texts().last(), QStringLiteral("part")); // an open line
        if (how == "key")
            QTest::keyClick(m_view.get(), Qt::Key_L, Qt::ControlModifier);
        else if (how == "character")
            QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, QString(QChar(0x0C)), Qt::ControlModifier);
        else
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(named("clearButton")));
        QCOMPARE(session()->lines()->count(), 0);
        QVERIFY(session()->isRunning());
        QVERIFY(!KeloSystem::shared().isLocked());
        QVERIFY(field()->hasActiveFocus());

        // The next output starts a line of its own.
        QVERIFY(runToEnd(QStringLiteral("go")));
        // "go" is the echo of the line sent to read. "next" stands alone and is not joined to the
        // "part" that was cleared.
        QCOMPARE(texts(), (QStringList { "go", "next" }));
        QVERIFY(field()->hasActiveFocus());
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        // Up brings back the command and not "go": a line sent to a running command does not enter
        // the history.
        QCOMPARE(session()->input(), command);
    }

    void otherControlChordsReachTheField()
    {
        QVERIFY(openFocused());
        type(QStringLiteral("hello"));
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_view.get(), Qt::Key_X, Qt::ControlModifier);
        // The text is gone and in the clipboard only if both chords, select all and cut, got past
        // the router to the field.
        QCOMPARE(field()->property("text").toString(), QString());
        QCOMPARE(session()->input(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
        QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(session()->input(), QStringLiteral("hello"));

        // Ctrl+Shift+C copies the field's selection and interrupts nothing.
        QGuiApplication::clipboard()->clear();
        // An interrupt would add a "^C" line, so an unchanged count shows that Shift made the
        // chord a plain copy. The clipboard was emptied first because it still held the same word
        // from the cut.
        const int lines = session()->lines()->count();
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
        QCOMPARE(session()->lines()->count(), lines);
        QCOMPARE(session()->input(), QStringLiteral("hello"));
    }

    void clickOnTheTranscriptFocusesTheInput_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("on a line") << "line";
        QTest::newRow("on empty space") << "empty";
    }
    void clickOnTheTranscriptFocusesTheInput()
    {
        QFETCH(QString, where);
        QVERIFY(openFocused());
        QQuickItem *banner = nullptr;
        QTRY_VERIFY((banner = rowShowing(texts()[1])));
        unfocusInput();
        // A new window has only two short banner lines, so a point 20 pixels above the bottom edge
        // of the transcript has no text under it.
        const QPoint at = where == "line"
            ? centreOf(banner)
            : transcript()->mapToScene(QPointF(transcript()->width() / 2, transcript()->height() - 20)).toPoint();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at);
        QVERIFY(field()->hasActiveFocus());
    }

    void dragSelectsALineAndCtrlShiftCCopiesIt()
    {
        QVERIFY(openFocused());
        QQuickItem *banner = nullptr;
        QTRY_VERIFY((banner = rowShowing(texts()[1])));
        unfocusInput();
        // From the start of the row's first line, along it.
        const QPoint from = banner->mapToScene(QPointF(1, 6)).toPoint();
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, from);
        // The pointer moves in twelve steps of 10 pixels, as a hand would drag it, so that the row
        // sees a drag and not a press and release in two places.
        for (int dx = 10; dx <= 120; dx += 10)
            QTest::mouseMove(m_view.get(), from + QPoint(dx, 0));
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, from + QPoint(120, 0));
        const QString selected = banner->property("selectedText").toString();
        // How many characters fit into 120 pixels depends on the font, so the test asks for a
        // minimum and for a match with the start of the line.
        QVERIFY(selected.size() > 5);
        QVERIFY(texts()[1].startsWith(selected));
        // A drag is no click: the focus stays where it was.
        QVERIFY(!field()->hasActiveFocus());

        // A click on empty space gives the input line the keyboard and keeps the selection.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
            transcript()->mapToScene(QPointF(transcript()->width() / 2, transcript()->height() - 20)).toPoint());
        QVERIFY(field()->hasActiveFocus());
        QCOMPARE(banner->property("selectedText").toString(), selected);
        QGuiApplication::clipboard()->clear();
        // The input field has the focus but nothing selected, so the chord has to fall back to the
        // selection in the transcript.
        QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
        QCOMPARE(texts().size(), 2); // no "^C"
    }

    void submittingBringsTheInputBack_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("a command") << "echo back";
        QTest::newRow("an empty line") << "";
        QTest::newRow("a built-in") << "cd /";
    }
    void submittingBringsTheInputBack()
    {
        QFETCH(QString, line);
        QVERIFY(openFocused());
        // 200 lines are far more than the window can show, so the input row can be scrolled out of
        // view.
        QVERIFY(runToEnd(QStringLiteral("seq 200")));
        QTRY_VERIFY(inputInView());
        scrollUp(20);
        QVERIFY(!inputInView());
        if (line.isEmpty())
            QTest::keyClick(m_view.get(), Qt::Key_Return);
        else
            QVERIFY(runToEnd(line));
        QTRY_VERIFY(inputInView());
        QVERIFY(field()->hasActiveFocus());
    }

    void aRewrittenProgressLineLeavesTheViewAlone()
    {
        QVERIFY(openFocused());
        QVERIFY(runToEnd(QStringLiteral("seq 200")));
        // The progress starts once the test has scrolled up: it waits for a file.
        QVERIFY(startRunning(QStringLiteral("printf 0%%; while [ ! -e go ]; do sleep 0.01; done; "
                                            "for i in {1..40}; do printf '\\r%d%%' $i; sleep 0.01; done; read b")));
        // The command prints "0%" without a line end, waits for the file, then uses carriage
        // returns to rewrite that line from 1% to 40%. The closing read keeps it running, because
        // the end of the command could change the view by itself.
        QTRY_COMPARE(texts().last(), QStringLiteral("0%"));
        QTRY_VERIFY(inputInView());
        scrollUp(20);
        QVERIFY(!inputInView());
        const int lines = session()->lines()->count();
        const int top = topRow();
        // The view must have stopped short of the first row. At the very top, a further move
        // upwards could not be noticed.
        QVERIFY(top > 0);
        // The window was opened without a folder, so the "go" that the shell looks for is this
        // file in the home folder.
        QFile go(QDir::homePath() + "/go");
        QVERIFY(go.open(QIODevice::WriteOnly));
        QTRY_COMPARE(texts().last(), QStringLiteral("40%"));
        // Forty rewrites have to change the last line in place and add none.
        QCOMPARE(session()->lines()->count(), lines);
        // Two more frames, in which a pending scroll would have happened.
        QSignalSpy frames(m_view.get(), &QQuickWindow::frameSwapped);
        for (int i = 0; i < 2; ++i) {
            m_view->update();
            QVERIFY(frames.wait());
        }
        QCOMPARE(topRow(), top);
        QVERIFY(!inputInView());
        // The home is shared by the tests, and a file left here would let such a loop run on at
        // once.
        QVERIFY(QFile::remove(go.fileName()));
        QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
        QTRY_VERIFY(!session()->isRunning());
    }

    void themeSwitchChangesTheBackingAtOnce_data()
    {
        QTest::addColumn<GlassTheme::Value>("theme");
        QTest::addColumn<double>("opacity");
        QTest::newRow("clear") << GlassTheme::Clear << 0.05;
        QTest::newRow("dark") << GlassTheme::Dark << 0.32;
        QTest::newRow("frosted") << GlassTheme::Frosted << 0.32;
    }
    void themeSwitchChangesTheBackingAtOnce()
    {
        QFETCH(GlassTheme::Value, theme);
        QFETCH(double, opacity);
        QVERIFY(open());
        // Another theme is set first so that the next call is a real change: the Dark row goes
        // from Clear to Dark, the Clear row from Dark to Clear.
        KeloSystem::shared().setTheme(theme == GlassTheme::Clear ? GlassTheme::Dark : GlassTheme::Clear);
        KeloSystem::shared().setTheme(theme);
        // Read straight after the switch, with no event loop in between, so a colour that faded in
        // would still show an earlier value here.
        const QColor backing = named("backing")->property("color").value<QColor>();
        QCOMPARE(qRound(backing.alphaF() * 100), qRound(opacity * 100));
        // rgb() fills the alpha byte with 0xFF; the mask removes it, so that black compares equal
        // to 0.
        QCOMPARE(backing.rgb() & 0xFFFFFF, 0u);
        // The theme belongs to the shared hub, and other tests expect it to be dark.
        KeloSystem::shared().setTheme(GlassTheme::Dark);
    }

    void exitLeavesTheWindowOpen()
    {
        QVERIFY(openFocused());
        QVERIFY(runToEnd(QStringLiteral("exit")));
        QCOMPARE(texts().last(), QStringLiteral("Fermez la fenêtre avec le bouton rouge ou Ctrl+W."));
        QVERIFY(m_view->isVisible());
        QVERIFY(field()->hasActiveFocus());
    }

    void closingTheWindowLeavesTheCommandRunning()
    {
        QVERIFY(openFocused());
        QVERIFY(startRunning(QStringLiteral("while [ ! -e gate ]; do sleep 0.01; done; echo done > marker")));
        // From here on m_app points to a destroyed item, so the rest of the test uses files alone
        // and none of the helpers.
        m_router.reset();
        m_view.reset();
        const QString marker = QDir::homePath() + "/marker";
        // The loop is still waiting for the gate, so the marker can only be written by a shell
        // that outlived the window.
        QVERIFY(!QFile::exists(marker));
        QFile gate(QDir::homePath() + "/gate");
        QVERIFY(gate.open(QIODevice::WriteOnly));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
    }

    // Last: nothing unlocks the shared hub afterwards.
    void ctrlLLocksOnlyOutsideTheInput()
    {
        QVERIFY(openFocused());
        QTest::keyClick(m_view.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(!KeloSystem::shared().isLocked());
        QCOMPARE(session()->lines()->count(), 0);
        unfocusInput();
        // The same chord as above, now without the focus in the input: it reaches the lock instead
        // of clearing the transcript.
        QTest::keyClick(m_view.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(KeloSystem::shared().isLocked());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TerminalViewTest test;
    // qExec() runs the tests in the order of their declaration, which is what keeps the locking
    // test last. Its result, zero when nothing failed, becomes the exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_TerminalView.moc"
