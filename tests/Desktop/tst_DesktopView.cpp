/*
 * Sends synthetic mouse and key events to the real desktop scene and checks who receives them,
 * where overlays appear and when they go. One harness serves the whole run, and the tests steer it
 * through the shared KeloSystem and WindowManager, so cleanup() must close everything before the
 * next test or data row starts. Changes that reach the scene through the event loop or an
 * animation are awaited with QTRY macros. Plain comparisons are used where the result must already
 * be there. Fixed click points assume a desktop of 1440 × 900.
 */
#include "DesktopHarness.h"
#include "DesktopLayout.h"
#include "FakeMenuPresenter.h"
#include "OverlayInstances.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The real desktop root on the shared state hub and window manager, in a temporary home.
class TestDesktopView : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> h;
    // Both pointers are borrowed from the harness: they are set in initTestCase() and no longer
    // valid once cleanupTestCase() has reset it.
    QQuickView *view = nullptr;
    QQuickItem *root = nullptr;
    std::unique_ptr<QQmlComponent> surface;

    QQuickItem *wallpaper() const { return root->property("wallpaper").value<QQuickItem *>(); }
    QQuickItem *findNamed(QQuickItem *in, const QString &name) { return DesktopHarness::findNamed(in, name); }
    // QVERIFY returns from this helper only. A failure is recorded, but the calling test goes on.
    void waitForWindowsToSettle() { QVERIFY(h->windowsSettled()); }

    // The keys go to the view, which passes them to whichever item holds the active focus. That is
    // how the focus test sees where typing ends up.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(view, *c);
    }

    // An overlay place of the root, with a plain 200 × 100 surface in it (the real surfaces come with
    // their own modules).
    QQuickItem *placeWithSurface(const char *name)
    {
        // Null when the root has no such property or it holds no item. The caller checks for that.
        QQuickItem *place = root->property(name).value<QQuickItem *>();
        if (place)
            place->setProperty("surface", QVariant::fromValue<QQmlComponent *>(surface.get()));
        return place;
    }
    static OverlayInstances *instancesOf(QQuickItem *place)
    {
        return place->property("instances").value<OverlayInstances *>();
    }
    // Picks the overlay instances out of the place's children by object name, since other helper
    // items may sit beside them. The order of childItems() is kept, and
    // anotherMenuReplacesTheDropdown() relies on it to tell the old drop-down from the new one.
    static QList<QQuickItem *> instanceItems(QQuickItem *place)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *c : place->childItems()) {
            if (c->objectName() == QLatin1String("overlayInstance"))
                out << c;
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        h = std::make_unique<DesktopHarness>();
        QVERIFY2(h->ready(), qPrintable(h->errors()));
        view = h->view.get();
        root = h->root;
        // Made on the view's own engine, because its items are placed in that view's scene.
        surface = std::make_unique<QQmlComponent>(view->engine());
        // Inline QML with nothing to fetch is compiled at once, so isReady() can be checked on the
        // next line. The 200 × 100 size enters the positions expected in
        // eachOverlayShowsInItsPlace_data().
        surface->setData("import QtQuick\nRectangle { implicitWidth: 200; implicitHeight: 100 }", QUrl());
        QVERIFY2(surface->isReady(), qPrintable(surface->errorString()));
    }
    void cleanup() { QVERIFY(h->closeEverything()); }
    void cleanupTestCase()
    {
        // The component goes before the harness, because the engine it was made on goes with the
        // harness's view.
        surface.reset();
        h.reset();
    }

    void writesTheDesktopSize()
    {
        QCOMPARE(WindowManager::shared().desktopSize(), QSizeF(1440, 900));
        view->resize(1280, 800);
        QTRY_COMPARE(WindowManager::shared().desktopSize(), QSizeF(1280, 800));
        // Puts the size back and waits until it has arrived, since the other tests click at points
        // chosen for 1440 × 900.
        view->resize(1440, 900);
        QTRY_COMPARE(WindowManager::shared().desktopSize(), QSizeF(1440, 900));
    }

    void rightClicksReachTheWallpaperOnlyWhenBare_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<int>("menus");
        // The test's window covers x 300 to 1000 and y 200 to 700. So (40, 860) is clear of it,
        // (600, 215) is 15 below its top edge, and (600, 500) is well inside.
        QTest::newRow("bare wallpaper") << QPoint(40, 860) << false << 1;
        QTest::newRow("window title bar") << QPoint(600, 215) << false << 0;
        QTest::newRow("window content") << QPoint(600, 500) << false << 0;
        QTest::newRow("wallpaper under an open overlay") << QPoint(40, 860) << true << 0;
    }
    void rightClicksReachTheWallpaperOnlyWhenBare()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, overlay);
        QFETCH(int, menus);
        WindowManager &wm = WindowManager::shared();
        const QUuid id = wm.open(KeloAppKind::Notes, {}, true);
        wm.setFrame(id, QRectF(300, 200, 700, 500));
        // The clicks go to fixed points, so the window must have reached its frame first.
        waitForWindowsToSettle();
        if (overlay)
            KeloSystem::shared().toggleControlCenter();
        // The wallpaper is known here only as a QQuickItem, so its signal has to be named by
        // string.
        QSignalSpy spy(wallpaper(), SIGNAL(contextMenuRequested(QPointF)));
        // The click is delivered before the call returns, so a missing signal is final and needs
        // no waiting.
        QTest::mouseClick(view, Qt::RightButton, {}, at);
        QCOMPARE(spy.size(), menus);
        // A right-click on the backdrop leaves the overlay open; only a left click closes it.
        QCOMPARE(KeloSystem::shared().showControlCenter(), overlay);
        if (overlay) {
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
            QVERIFY(!KeloSystem::shared().showControlCenter());
        }
    }

    void aRightClickThatAWindowAnswersOpensOneMenu()
    {
        // A note's row answers the right click with its own menu; the wallpaper beneath stays out.
        FakeMenuPresenter menus;
        WindowManager &wm = WindowManager::shared();
        const QUuid id = wm.open(KeloAppKind::Notes, {}, true);
        wm.setFrame(id, QRectF(300, 200, 700, 500));
        QQuickItem *row = nullptr;
        // The row exists only once the window's content has been made, so the search is repeated
        // until it finds one.
        QTRY_VERIFY((row = findNamed(root, QStringLiteral("noteRow"))) != nullptr);
        waitForWindowsToSettle();
        QSignalSpy spy(wallpaper(), SIGNAL(contextMenuRequested(QPointF)));
        QTest::mouseClick(
            view, Qt::RightButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QCOMPARE(menus.presented, 1);
        // The last entry tells whose menu this is: the desktop's own ends with the cascade
        // command.
        QCOMPARE(menus.lastRows.last().title, QStringLiteral("Supprimer"));
        // The single menu above could still hide a second request, so the wallpaper's signal is
        // checked separately.
        QCOMPARE(spy.size(), 0);
    }

    void shellClicksKeepTheWindowsTextFocus()
    {
        WindowManager &wm = WindowManager::shared();
        const QUuid id = wm.open(KeloAppKind::Notes, {}, true);
        wm.setFrame(id, QRectF(300, 200, 700, 500));
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = findNamed(root, QStringLiteral("noteEditor"))) != nullptr);
        waitForWindowsToSettle();
        // A point inside the window, which covers x 300 to 1000 and y 200 to 700.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(600, 450));
        QTRY_VERIFY(editor->hasActiveFocus());
        // The window opens on the welcome note; the click put the cursor after its text.
        const QString before = editor->property("text").toString();
        type("abc");
        QCOMPARE(editor->property("text").toString(), before + QStringLiteral("abc"));

        // A click on the wallpaper and one on the overlays' backdrop leave the focus where it was.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 860));
        QVERIFY(editor->hasActiveFocus());
        KeloSystem::shared().toggleControlCenter();
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 860));
        // The overlay has closed, so the click did reach the backdrop and the focus check after it
        // means something.
        QVERIFY(!KeloSystem::shared().anyOverlay());
        QVERIFY(editor->hasActiveFocus());
        // Typing again checks more than the focus: the text ends in "abcd" only if the cursor also
        // stayed after the "c".
        type("d");
        QCOMPARE(editor->property("text").toString(), before + QStringLiteral("abcd"));
    }

    void backdropDimsOnlyForSearchAndAbout()
    {
        QQuickItem *backdrop = findNamed(root, QStringLiteral("backdrop"));
        QVERIFY(backdrop);
        KeloSystem &sys = KeloSystem::shared();
        sys.toggleSpotlight();
        QTRY_COMPARE(backdrop->opacity(), 0.18);
        sys.closeOverlays();
        // Under the other overlays it is clear, and still there to catch the clicks beside them.
        sys.toggleControlCenter();
        QTRY_COMPARE(backdrop->opacity(), 0.0);
        // Opacity and visibility are separate here: an item at opacity 0 still receives mouse
        // events, an invisible one does not.
        QVERIFY(backdrop->isVisible());
        sys.closeOverlays();
        // The launcher brings its own background: no backdrop under it.
        sys.toggleLaunchpad();
        QTRY_COMPARE(backdrop->opacity(), 0.0);
        // The opacity is 0 in this case as in the previous one, so only the visibility tells the
        // two apart.
        QVERIFY(!backdrop->isVisible());
        sys.closeOverlays();
    }

    void accentFollowsThePalette()
    {
        KeloSystem &sys = KeloSystem::shared();
        for (WallpaperPalette::Value p : WallpaperPalette::allCases()) {
            sys.setPalette(p);
            const QVariant palette = root->property("palette");
            QVERIFY(palette.isValid());
            // The palette is read as a plain QObject and its colour by property name, so its
            // concrete type is not needed. The new accent must be there as soon as setPalette()
            // returns, as nothing waits for it.
            QCOMPARE(palette.value<QObject *>()->property("highlight").value<QColor>(), WallpaperPalette::accent(p));
        }
    }

    void dropdownWaitsForItsAnchor()
    {
        KeloSystem &sys = KeloSystem::shared();
        QQuickItem *place = placeWithSurface("dropdownPlace");
        QVERIFY(place);
        // "go" has no title while no file browser is focused, so no anchor for it yet.
        QVERIFY(!root->property("menuAnchors").toMap().contains(QStringLiteral("go")));
        sys.setOpenMenu(QStringLiteral("go"));
        // Delivers the calls already queued for the instances object. Without this, the zero below
        // could just mean that the request had not been handled yet.
        QCoreApplication::sendPostedEvents(instancesOf(place), QEvent::MetaCall);
        QCOMPARE(instancesOf(place)->count(), 0);
        // Functions declared in QML take their arguments as QVariant, hence the wrapping. The
        // frame is the same one that tst_DesktopMenu.cpp uses for a title near the left edge.
        QMetaObject::invokeMethod(
            root, "reportAnchor", Q_ARG(QVariant, QStringLiteral("go")), Q_ARG(QVariant, QRectF(2, 6, 40, 20)));
        // The anchor applies on the next turn of the event loop, not while it is reported.
        QCOMPARE(instancesOf(place)->count(), 0);
        QTRY_COMPARE(instancesOf(place)->count(), 1);
        QQuickItem *dropdown = instanceItems(place).value(0);
        QVERIFY(dropdown);
        // The left edge is held at 8 although the title starts at 2, and the top is 6 + 20 + 10 =
        // 36. The position is relative to the place, so it is mapped to the scene first.
        QCOMPARE(place->mapToScene(dropdown->position()), QPointF(8, 36));
        QCOMPARE(dropdown->transformOrigin(), QQuickItem::TopLeft);
        sys.setOpenMenu(QString());
        QTRY_COMPARE(instancesOf(place)->count(), 0);
        // The anchor was made up for this test. Taking it out returns the map to what the menu bar
        // itself reported.
        QMetaObject::invokeMethod(root, "removeAnchor", Q_ARG(QVariant, QStringLiteral("go")));
    }

    void anotherMenuReplacesTheDropdown()
    {
        KeloSystem &sys = KeloSystem::shared();
        QQuickItem *place = placeWithSurface("dropdownPlace");
        // The menu bar's own titles have reported their frames.
        QTRY_VERIFY(root->property("menuAnchors").toMap().contains(QStringLiteral("file"))
            && root->property("menuAnchors").toMap().contains(QStringLiteral("edit")));
        const QVariantMap anchors = root->property("menuAnchors").toMap();
        const QPointF fileAt = DesktopLayout::dropdownOrigin(anchors.value(QStringLiteral("file")).toRectF());
        const QPointF editAt = DesktopLayout::dropdownOrigin(anchors.value(QStringLiteral("edit")).toRectF());
        // The two origins must differ, or the position checks below could not tell whose title a
        // drop-down is under.
        QVERIFY(editAt.x() > fileAt.x());
        sys.setOpenMenuAnimated(QStringLiteral("file"), Transaction::easeOut(0.2));
        QTRY_COMPARE(instancesOf(place)->count(), 1);
        // The guarded pointer turns null when the item is destroyed, which is how the end of the
        // leaving is noticed below.
        QPointer<QQuickItem> file = instanceItems(place).value(0);
        // The first drop-down has to be fully in before it is replaced, so the test sees an open
        // menu leave and not one still entering.
        QTRY_COMPARE(file->opacity(), 1.0);

        sys.setOpenMenuAnimated(QStringLiteral("edit"), Transaction::easeOut(0.2));
        // Handles only the calls queued for this object instead of running the event loop. The
        // animations get no time to advance, so the old drop-down is still there to be examined.
        QCoreApplication::sendPostedEvents(instancesOf(place), QEvent::MetaCall);
        // The old drop-down leaves under its own title while the new one enters under its own.
        const QList<QQuickItem *> both = instanceItems(place);
        QCOMPARE(both.size(), 2);
        QCOMPARE(both.at(0), file.data());
        QVERIFY(file->property("leaving").toBool());
        QCOMPARE(place->mapToScene(file->position()), fileAt);
        QCOMPARE(both.at(1)->property("key").toString(), QStringLiteral("edit"));
        QCOMPARE(place->mapToScene(both.at(1)->position()), editAt);
        QTRY_VERIFY(!file);
        QCOMPARE(instancesOf(place)->count(), 1);

        sys.closeOverlays();
        QTRY_COMPARE(instancesOf(place)->count(), 0);
    }

    void eachOverlayShowsInItsPlace_data()
    {
        QTest::addColumn<QByteArray>("place");
        QTest::addColumn<QByteArray>("toggle"); // KeloSystem's opener
        QTest::addColumn<QPointF>("topLeft"); // of a 200 × 100 surface, in the desktop
        QTest::addColumn<int>("origin");
        QTest::addColumn<qreal>("fromScale");
        // The panel's top right corner belongs at (1432, 50), so a surface 200 wide starts at 1432
        // − 200 = 1232.
        QTest::newRow("control center") << QByteArray("controlCenterPlace") << QByteArray("toggleControlCenter")
                                        << QPointF(1232, 50) << int(QQuickItem::TopRight) << 0.92;
        // Centred across the desktop: (1440 − 200) / 2 = 620. The top of 180 is the one
        // DesktopLayout::spotlightTop() gives for this size.
        QTest::newRow("search panel") << QByteArray("spotlightPlace") << QByteArray("toggleSpotlight")
                                      << QPointF(620, 180) << int(QQuickItem::Top) << 0.94;
        // The instance starts at the desktop's corner whatever the surface's size. A centred 200 ×
        // 100 box would be at (620, 400) instead.
        QTest::newRow("launcher") << QByteArray("launchpadPlace") << QByteArray("toggleLaunchpad") << QPointF(0, 0)
                                  << int(QQuickItem::Center) << 1.06;
        QTest::newRow("about panel") << QByteArray("aboutPlace") << QByteArray("showAboutPanel") << QPointF(0, 0)
                                     << int(QQuickItem::Center) << 0.92;
    }
    void eachOverlayShowsInItsPlace()
    {
        QFETCH(QByteArray, place);
        QFETCH(QByteArray, toggle);
        QFETCH(QPointF, topLeft);
        QFETCH(int, origin);
        QFETCH(qreal, fromScale);
        QQuickItem *host = placeWithSurface(place.constData());
        QVERIFY(host);
        // The opener is called by name, and the call returns false if there is no such method, so
        // a mistyped data row fails here.
        QVERIFY(QMetaObject::invokeMethod(&KeloSystem::shared(), toggle.constData()));
        QTRY_COMPARE(instancesOf(host)->count(), 1);
        QQuickItem *instance = instanceItems(host).value(0);
        // Maps the instance's x and y from its host, so a scale on the instance itself does not
        // disturb the result while it is still entering.
        QCOMPARE(host->mapToScene(instance->position()), topLeft);
        QCOMPARE(int(instance->transformOrigin()), origin);
        QCOMPARE(host->property("fromScale").toReal(), fromScale);
        QTRY_COMPARE(instance->opacity(), 1.0);
        // Each overlay is made anew every time it opens.
        KeloSystem::shared().closeOverlays();
        QTRY_COMPARE(instancesOf(host)->count(), 0);
        // Takes the plain surface out again, so later tests that open this overlay do not get it.
        QVERIFY(host->setProperty("surface", QVariant::fromValue<QQmlComponent *>(nullptr)));
    }

    void nothingUnderAnOpenOverlayTakesTheHover_data()
    {
        QTest::addColumn<QByteArray>("toggle"); // empty: no overlay
        QTest::addColumn<bool>("hovered");
        QTest::newRow("no overlay") << QByteArray() << true;
        QTest::newRow("control center") << QByteArray("toggleControlCenter") << false;
        QTest::newRow("search panel") << QByteArray("toggleSpotlight") << false;
    }
    void nothingUnderAnOpenOverlayTakesTheHover()
    {
        QFETCH(QByteArray, toggle);
        QFETCH(bool, hovered);
        QUuid id;
        QQuickItem *chrome = h->openAt(KeloAppKind::Notes, QRectF(300, 200, 700, 500), &id);
        QVERIFY(chrome);
        QQuickItem *light = findNamed(chrome, QStringLiteral("minimizeLight"));
        QQuickItem *lights = light->parentItem();
        // The hover must start out false, or the "no overlay" row would pass without the move
        // doing anything.
        QVERIFY(!lights->property("hovering").toBool());
        if (!toggle.isEmpty())
            QVERIFY(QMetaObject::invokeMethod(&KeloSystem::shared(), toggle.constData()));
        const QPoint over = light->mapToScene(QPointF(light->width() / 2, light->height() / 2)).toPoint();
        // Starts 40 away on both axes, so the second move really carries the pointer onto the
        // light.
        QTest::mouseMove(view, over - QPoint(40, 40));
        QTest::mouseMove(view, over);
        // Hover arrives with the move itself: what has not arrived by now never does.
        QCOMPARE(lights->property("hovering").toBool(), hovered);
        // Once the overlay has closed, the hover reaches the window again.
        if (!toggle.isEmpty()) {
            KeloSystem::shared().closeOverlays();
            // Closing the overlay moves no pointer, so a move of one pixel is sent to have the
            // hover worked out again.
            QTest::mouseMove(view, over + QPoint(1, 0));
            QVERIFY(lights->property("hovering").toBool());
        }
        // Parks the pointer over bare wallpaper, so the next row starts with no light hovered.
        QTest::mouseMove(view, QPoint(40, 860));
    }
};

int main(int argc, char **argv)
{
    // A plain GUI application: the host-drawn menu is not shown here, its request is what counts.
    QGuiApplication app(argc, argv);
    // Created after the application and therefore destroyed before it, as its GUI members require.
    TestDesktopView test;
    // The result is the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DesktopView.moc"
