/*
 * Opens app windows on a full desktop built once by DesktopHarness and follows each window's app
 * view through its life. A test opens a window at a given frame, takes the view from its chrome,
 * reads the view's model through a property, and then changes the window through the shared
 * WindowManager or through mouse and key events. Comparing pointers shows that the view and model
 * were kept and not rebuilt. Every window is closed after each test, since the desktop is shared
 * by them all.
 */
#include "BrowserProfile.h"
#include "DesktopHarness.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

// Each window of the real desktop shows its kind's app view, from the app's own module, with the
// window's payload; the view and its model live as long as the window.
class TestAppContent : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> h;

    WindowManager &wm() { return WindowManager::shared(); }
    // Returns a copy of the state as it is now. The id must belong to an open window, because the
    // result of index() is dereferenced unchecked.
    WinState stateOf(const QUuid &id) { return wm().windowStates().at(*wm().index(id)); }
    static QPoint centreOf(QQuickItem *item) { return QmlHarness::centre(item); }
    // Whether the object is an instance of the QML type, or of a type made from it.
    static bool isA(QObject *o, const QByteArray &type)
    {
        // A type defined in QML gets a generated class name, such as the type name followed by
        // "_QMLTYPE_" and a number, so the prefix is compared. Going up through superClass() also
        // accepts a type derived from the one asked for.
        for (const QMetaObject *m = o->metaObject(); m; m = m->superClass()) {
            const QByteArray name = m->className();
            if (name == type || name.startsWith(type + "_QMLTYPE_"))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        h = std::make_unique<DesktopHarness>();
        // If the desktop did not come up, the whole run stops here with its errors instead of
        // failing in each test.
        QVERIFY2(h->ready(), qPrintable(h->errors()));
    }
    // Runs after every test and every data row, so each starts with no windows open.
    void cleanup() { QVERIFY(h->closeEverything()); }
    // Takes the desktop down while the application object made in main still exists.
    void cleanupTestCase() { h.reset(); }

    void eachKindShowsItsAppsView_data()
    {
        QTest::addColumn<KeloAppKind::Value>("kind");
        QTest::addColumn<QUrl>("payload");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("argument"); // the view's own argument; empty: it takes none
        // The space in the name shows that the path survives its trip through a URL.
        const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/some folder"));
        QTest::newRow("files") << KeloAppKind::Files << folder << QByteArray("FilesAppView") << QByteArray("startUrl");
        QTest::newRow("terminal") << KeloAppKind::Terminal << folder << QByteArray("TerminalAppView")
                                  << QByteArray("startDirectory");
        QTest::newRow("browser") << KeloAppKind::Browser << QUrl("http://127.0.0.1:9/") << QByteArray("BrowserAppView")
                                 << QByteArray("startUrl");
        // Notes and settings are given a payload too, though their views have no argument for it;
        // opening must work all the same.
        QTest::newRow("notes") << KeloAppKind::Notes << folder << QByteArray("NotesAppView") << QByteArray();
        QTest::newRow("settings") << KeloAppKind::Settings << folder << QByteArray("SettingsAppView") << QByteArray();
    }
    void eachKindShowsItsAppsView()
    {
        QFETCH(KeloAppKind::Value, kind);
        QFETCH(QUrl, payload);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, argument);
        QUuid id;
        QQuickItem *chrome = h->openAt(kind, QRectF(300, 200, 700, 500), &id, payload);
        QVERIFY(chrome);
        // A QPointer turns null when the view is destroyed, which is what the last check of this
        // test waits for.
        QPointer<QQuickItem> app = DesktopHarness::appViewOf(chrome);
        QVERIFY(app);
        // On failure the message is the class name actually found.
        QVERIFY2(isA(app, type), app->metaObject()->className());
        if (!argument.isEmpty())
            QCOMPARE(app->property(argument.constData()).toUrl(), payload);
        QObject *model = app->property("model").value<QObject *>();
        QVERIFY(model);

        // Minimised and brought back: the same view and model.
        wm().minimize(id);
        // The chrome may stay visible for a while after minimize(), so the test waits for it to go
        // before looking for the view.
        QTRY_VERIFY(!chrome->isVisible());
        // Asked while the window is hidden: the view must still be there, not be made afresh on
        // restore.
        QCOMPARE(DesktopHarness::appViewOf(chrome), app.data());
        wm().restore(id);
        QTRY_VERIFY(chrome->isVisible());
        QCOMPARE(DesktopHarness::appViewOf(chrome), app.data());
        // The old model pointer is only compared, so a model that had been replaced would fail
        // here without being touched.
        QCOMPARE(app->property("model").value<QObject *>(), model);

        // Closing the window lets the view go.
        wm().close(id);
        // Waits with the event loop running, as the view need not be gone when close() returns.
        QTRY_VERIFY(!app);
    }

    void minimisedWindowKeepsItsView()
    {
        QUuid id;
        QQuickItem *chrome = h->openAt(KeloAppKind::Notes, QRectF(300, 200, 700, 500), &id);
        QVERIFY(chrome);
        QQuickItem *app = DesktopHarness::appViewOf(chrome);
        QVERIFY(app);
        QObject *model = app->property("model").value<QObject *>();
        QQuickItem *editor = DesktopHarness::findNamed(app, QStringLiteral("noteEditor"));
        // The point lies within the window's frame, which spans 300 to 1000 across and 200 to 700
        // down. The click gives the editor the focus that the key events below depend on.
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, QPoint(600, 450));
        QTRY_VERIFY(editor->hasActiveFocus());
        // The window opens on the welcome note; the click put the cursor after its text.
        const QString before = editor->property("text").toString();
        // Typed through the desktop's window and not set as a property, so the text takes the same
        // path as a user's keys.
        for (char c : QByteArray("note"))
            QTest::keyClick(h->view.get(), c);
        // State held by the view itself; a view built anew would come back without this change.
        app->setProperty("previewMode", true);

        // Minimises with the title bar's own button, so the click path is covered as well as the
        // manager's call.
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {},
            centreOf(DesktopHarness::findNamed(chrome, QStringLiteral("minimizeLight"))));
        // State, enabled flag and focus must have changed as soon as the click is handled.
        // Visibility alone is waited for. Until the window is hidden, a disabled chrome keeps
        // further typing out of the note.
        QVERIFY(stateOf(id).isMinimized);
        QVERIFY(!chrome->isEnabled());
        QVERIFY(!editor->hasActiveFocus());
        QTRY_VERIFY(!chrome->isVisible());

        // Restored, tiled, moved and resized: always the same app view, model and note.
        wm().restore(id);
        // Called one after another with no wait between, so each change may begin before the one
        // before it has finished on screen.
        wm().tile(id, Tiling::Left);
        wm().setFrame(id, QRectF(100, 100, 800, 500));
        wm().toggleMaximize(id);
        QTRY_VERIFY(chrome->isVisible());
        // The chrome must be the same item too; a new one would bring a new view with it.
        QCOMPARE(h->chromeFor(id), chrome);
        QCOMPARE(DesktopHarness::appViewOf(chrome), app);
        QCOMPARE(app->property("model").value<QObject *>(), model);
        // The text from before plus the four typed letters: neither lost nor entered twice.
        QCOMPARE(editor->property("text").toString(), before + QStringLiteral("note"));
        QVERIFY(app->property("previewMode").toBool());
    }

    void appViewArguments_data()
    {
        QTest::addColumn<KeloAppKind::Value>("kind");
        QTest::addColumn<QUrl>("payload");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/some folder"));
        // With no payload, files opens on the user's desktop folder. It is looked up here in the
        // same way and not written out, because it differs from one machine to another.
        QTest::newRow("files without payload")
            << KeloAppKind::Files << QUrl() << "folder"
            << QVariant(QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
        QTest::newRow("files on a folder") << KeloAppKind::Files << folder << "folder" << QVariant(folder);
        // A terminal with no folder given starts in the home directory.
        QTest::newRow("terminal without payload")
            << KeloAppKind::Terminal << QUrl() << "workingDirectory" << QVariant(QUrl::fromLocalFile(QDir::homePath()));
        QTest::newRow("terminal in a folder")
            << KeloAppKind::Terminal << folder << "workingDirectory" << QVariant(folder);
        // The browser has no default filled in: an empty URL reaches the model as an empty URL.
        QTest::newRow("browser without payload")
            << KeloAppKind::Browser << QUrl() << "startAddress" << QVariant(QUrl());
    }
    void appViewArguments()
    {
        QFETCH(KeloAppKind::Value, kind);
        QFETCH(QUrl, payload);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        QUuid id;
        QQuickItem *chrome = h->openAt(kind, QRectF(300, 200, 700, 500), &id, payload);
        QVERIFY(chrome);
        QQuickItem *app = DesktopHarness::appViewOf(chrome);
        QVERIFY(app);
        QObject *model = app->property("model").value<QObject *>();
        // Read from the model and not from the view, so it shows that the view's argument was
        // passed on, under the name the model uses for it.
        QCOMPARE(model->property(qPrintable(property)), expected);
    }

    void settingsComeBackOnTheirSection()
    {
        QUuid id;
        QQuickItem *chrome = h->openAt(KeloAppKind::Settings, QRectF(300, 200, 700, 500), &id);
        QVERIFY(chrome);
        QQuickItem *app = DesktopHarness::appViewOf(chrome);
        QVERIFY(app);
        // The section shown when nothing has chosen one; the test then moves away from it so that
        // a reset would be noticed.
        QCOMPARE(app->property("section").toString(), QStringLiteral("appearance"));
        app->setProperty("section", QStringLiteral("dock"));
        wm().minimize(id);
        // Bringing the existing settings window back shows the section it was left on.
        QCOMPARE(wm().open(KeloAppKind::Settings), id);
        QCOMPARE(DesktopHarness::appViewOf(chrome), app);
        QCOMPARE(app->property("section").toString(), QStringLiteral("dock"));
    }

    void twoWindowsOfOneKindHaveTwoModels()
    {
        QUuid a, b;
        QQuickItem *ca = h->openAt(KeloAppKind::Files, QRectF(100, 100, 600, 400), &a, QUrl::fromLocalFile("/tmp/a"));
        QQuickItem *cb = h->openAt(KeloAppKind::Files, QRectF(700, 300, 600, 400), &b, QUrl::fromLocalFile("/tmp/b"));
        QVERIFY(ca && cb);
        // Uses the view without a null check, so both chromes are verified before the first call.
        auto modelOf = [](QQuickItem *chrome) {
            return DesktopHarness::appViewOf(chrome)->property("model").value<QObject *>();
        };
        // Were the model shared, opening the second window would also move the first to another
        // folder; the two checks below rule that out.
        QVERIFY(modelOf(ca) != modelOf(cb));
        QCOMPARE(modelOf(ca)->property("folder").toUrl(), QUrl::fromLocalFile("/tmp/a"));
        QCOMPARE(modelOf(cb)->property("folder").toUrl(), QUrl::fromLocalFile("/tmp/b"));
    }
};

// Written out instead of using a QTEST_MAIN macro because the browser profile's preparation has to
// run before the application object is constructed. The test object is declared after the
// application and so is destroyed before it.
int main(int argc, char **argv)
{
    BrowserProfile::prepareApplication();
    QGuiApplication app(argc, argv);
    TestAppContent test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_AppContent.moc"
