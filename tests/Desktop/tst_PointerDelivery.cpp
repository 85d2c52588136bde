#include "BrowserProfile.h"
#include "DesktopHarness.h"
#include "FakeMenuPresenter.h"

#include <QApplication>
#include <QDir>
#include <QMetaProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

// Pointer input reaches only what the user sees under the pointer: real mouse and wheel events on
// the real desktop, with every app's real view, never reach a window, the dock or the wallpaper that
// lies beneath a window or an overlay.
class TestPointerDelivery : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> h;
    std::unique_ptr<FakeMenuPresenter> menus;
    QString frontFolder;
    QString backFolder;

public:
    enum class Front { FilesGrid, FilesList, Terminal, Browser, Notes, Settings };
    enum class Action { Click, DoubleClick, RightClick, Wheel, Hover };
    enum class Overlay { Dropdown, ControlCenter, Search, Launcher, About };

private:
    WindowManager &wm() { return WindowManager::shared(); }
    QQuickWindow *window() { return h->view.get(); }

    static KeloAppKind::Value kindOf(Front f)
    {
        switch (f) {
        case Front::FilesGrid:
        case Front::FilesList: return KeloAppKind::Files;
        case Front::Terminal: return KeloAppKind::Terminal;
        case Front::Browser: return KeloAppKind::Browser;
        case Front::Notes: return KeloAppKind::Notes;
        case Front::Settings: return KeloAppKind::Settings;
        }
        return KeloAppKind::Files;
    }
    static QString nameOf(Front f)
    {
        static const char *names[] = {"files grid", "files list", "terminal", "browser", "notes", "settings"};
        return QString::fromLatin1(names[int(f)]);
    }
    // Whether the object's class, or one it comes from, is the named one.
    static bool isA(const QObject *o, const char *className)
    {
        for (const QMetaObject *m = o->metaObject(); m; m = m->superClass()) {
            if (qstrcmp(m->className(), className) == 0)
                return true;
        }
        return false;
    }
    static bool hasHandler(const QQuickItem *item, const char *className)
    {
        for (const QObject *c : item->children()) {
            if (QByteArray(c->metaObject()->className()) == className)
                return true;
        }
        return false;
    }

    // Opens a window of the app at a frame, in the view it is tested in, and waits until it has grown
    // in and shows its content.
    QQuickItem *openApp(Front f, const QRectF &frame, const QString &folder, QUuid *id)
    {
        const bool files = kindOf(f) == KeloAppKind::Files;
        QQuickItem *chrome = h->openAt(kindOf(f), frame, id, files ? QUrl::fromLocalFile(folder) : QUrl());
        if (!chrome)
            return nullptr;
        QQuickItem *app = DesktopHarness::appViewOf(chrome);
        if (!app)
            return nullptr;
        QObject *model = app->property("model").value<QObject *>();
        if (files) {
            if (f == Front::FilesList)
                model->setProperty("viewMode", 1);
            if (!QTest::qWaitFor([model] { return model->property("itemCount").toInt() > 0; }))
                return nullptr;
        }
        if (f == Front::Notes && !QTest::qWaitFor([app] { return DesktopHarness::findNamed(app, "noteRow"); }))
            return nullptr;
        QCoreApplication::processEvents();
        return chrome;
    }

    // Everything of an app's view that a stray event could change: its model's properties, which
    // item has the focus, how far each list is scrolled and which entry it has current, and which of
    // its pointer handlers is hovered or pressed.
    static QStringList stateOf(QQuickItem *app)
    {
        QStringList out;
        if (QObject *model = app->property("model").value<QObject *>()) {
            const QMetaObject *m = model->metaObject();
            for (int i = QObject::staticMetaObject.propertyCount(); i < m->propertyCount(); ++i) {
                const QVariant v = m->property(i).read(model);
                if (v.metaType().flags() & QMetaType::PointerToQObject)
                    continue;
                out << QStringLiteral("model.%1=%2").arg(QLatin1String(m->property(i).name()), v.toString());
            }
        }
        collect(app, QStringLiteral("app"), out);
        return out;
    }
    static void collect(QQuickItem *item, const QString &path, QStringList &out)
    {
        if (item->hasActiveFocus())
            out << path + QStringLiteral(" has the focus");
        if (isA(item, "QQuickFlickable"))
            out << path + QStringLiteral(" at %1,%2").arg(item->property("contentX").toDouble()).arg(item->property("contentY").toDouble());
        if (item->metaObject()->indexOfProperty("currentIndex") >= 0)
            out << path + QStringLiteral(" current %1").arg(item->property("currentIndex").toInt());
        for (const QObject *c : item->children()) {
            const QByteArray cls = c->metaObject()->className();
            if (cls == "QQuickHoverHandler" && c->property("hovered").toBool())
                out << path + QStringLiteral(" hovered");
            if (cls == "QQuickTapHandler" && c->property("pressed").toBool())
                out << path + QStringLiteral(" pressed");
        }
        if (isA(item, "QQuickMouseArea") && (item->property("pressed").toBool() || item->property("containsMouse").toBool()))
            out << path + QStringLiteral(" mouse area pressed or hovered");
        const QList<QQuickItem *> children = item->childItems();
        for (int i = 0; i < children.size(); ++i)
            collect(children[i], path + QLatin1Char('/') + children[i]->objectName() + QLatin1Char('#') + QString::number(i), out);
    }

    // Points on the view's items that answer a click, a wheel or a hover: mouse areas, buttons, text
    // fields, lists, and items with a tap or hover handler. The centre of each, and four more
    // points on a large one.
    static void interactiveCentres(QQuickItem *item, QList<QPointF> &out)
    {
        if (!item->isVisible() || !item->isEnabled())
            return;
        const bool answers = isA(item, "QQuickMouseArea") || isA(item, "QQuickAbstractButton") || isA(item, "QQuickTextInput")
            || isA(item, "QQuickTextEdit") || isA(item, "QQuickFlickable") || hasHandler(item, "QQuickTapHandler")
            || hasHandler(item, "QQuickHoverHandler");
        if (answers && item->width() > 0 && item->height() > 0) {
            out << item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (item->width() > 200 && item->height() > 200) {
                for (const QPointF f : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)})
                    out << item->mapToScene(QPointF(item->width() * f.x(), item->height() * f.y()));
            }
        }
        for (QQuickItem *c : item->childItems())
            interactiveCentres(c, out);
    }

    // The deepest item drawn at a scene point.
    static QQuickItem *topmostAt(QQuickItem *item, const QPointF &scenePoint)
    {
        if (!item->isVisible())
            return nullptr;
        const QList<QQuickItem *> children = item->childItems();
        QList<QQuickItem *> ordered = children;
        std::stable_sort(ordered.begin(), ordered.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
        for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
            if (QQuickItem *found = topmostAt(*it, scenePoint))
                return found;
        }
        return item->QQuickItem::contains(item->mapFromScene(scenePoint)) ? item : nullptr;
    }
    // A front control that writes to what both windows show (a new note, a new folder, a deleted
    // note) would change the back window through its data, not through the event.
    static bool writesSharedData(QQuickItem *frontApp, const QPointF &scenePoint)
    {
        static const QStringList writers = {"newNoteButton", "deleteNoteButton", "newFolder"};
        for (QQuickItem *i = topmostAt(frontApp, scenePoint); i && i != frontApp; i = i->parentItem()) {
            if (writers.contains(i->objectName()))
                return true;
        }
        return false;
    }

    // Points over the back window's interactive items that lie inside the front window's content,
    // away from its edges, spread over the window.
    QList<QPoint> pointsOver(QQuickItem *backApp, QQuickItem *frontApp, const QRectF &frontContent)
    {
        QList<QPointF> centres;
        interactiveCentres(backApp, centres);
        QList<QPoint> inside;
        for (const QPointF &c : centres) {
            if (!frontContent.contains(c) || writesSharedData(frontApp, c))
                continue;
            const QPoint p = c.toPoint();
            if (std::none_of(inside.cbegin(), inside.cend(), [p](QPoint q) { return (q - p).manhattanLength() < 40; }))
                inside << p;
        }
        std::sort(inside.begin(), inside.end(), [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
        QList<QPoint> spread;
        const int wanted = 6;
        for (int i = 0; i < wanted && !inside.isEmpty(); ++i)
            spread << inside.at(i * (inside.size() - 1) / std::max(1, wanted - 1));
        spread.erase(std::unique(spread.begin(), spread.end()), spread.end());
        return spread;
    }

    void act(Action action, const QPoint &at)
    {
        switch (action) {
        case Action::Click: QTest::mouseClick(window(), Qt::LeftButton, {}, at); break;
        case Action::DoubleClick: QTest::mouseDClick(window(), Qt::LeftButton, {}, at); break;
        case Action::RightClick: QTest::mouseClick(window(), Qt::RightButton, {}, at); break;
        case Action::Wheel: wheel(at); break;
        case Action::Hover:
            QTest::mouseMove(window(), at - QPoint(6, 4));
            QTest::mouseMove(window(), at);
            break;
        }
    }
    // Waits until no model under the view is still loading: a double click may have opened a
    // folder, whose listing comes back from another thread, and the next event must meet the
    // view that listing leaves, on a loaded machine as on an idle one.
    static bool loadsNothing(const QQuickItem *view)
    {
        const QList<QObject *> objects = view->findChildren<QObject *>();
        return std::none_of(objects.cbegin(), objects.cend(), [](const QObject *o) {
            const int index = o->metaObject()->indexOfProperty("loading");
            return index >= 0 && o->metaObject()->property(index).typeId() == QMetaType::Bool
                && o->property("loading").toBool();
        });
    }
    void wheel(const QPoint &at)
    {
        for (int step = 0; step < 3; ++step) {
            QWheelEvent e(at, window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(window(), &e);
        }
    }
    // The rows of the menu the last popup asked for, or nothing when none was asked for since.
    QString menuSince(int before) const
    {
        if (menus->presented == before)
            return QStringLiteral("no menu");
        QStringList titles;
        for (const MenuRow &row : menus->lastRows)
            titles << row.title;
        return QStringLiteral("%1 menus, the last: %2").arg(menus->presented - before).arg(titles.join(QLatin1Char('|')));
    }

    static QPointF centreOf(QQuickItem *item) { return QmlHarness::centreF(item); }
    // The files grid's tiles of a window, in the order of the grid.
    static QList<QQuickItem *> tilesOf(QQuickItem *app)
    {
        QList<QQuickItem *> tiles;
        collectNamed(app, QStringLiteral("tile"), tiles);
        tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](QQuickItem *t) { return !t->isVisible(); }), tiles.end());
        std::sort(tiles.begin(), tiles.end(), [](QQuickItem *a, QQuickItem *b) {
            const QPointF pa = centreOf(a);
            const QPointF pb = centreOf(b);
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return tiles;
    }
    static void collectNamed(QQuickItem *in, const QString &name, QList<QQuickItem *> &out)
    {
        if (in->objectName() == name)
            out << in;
        for (QQuickItem *c : in->childItems())
            collectNamed(c, name, out);
    }
    void openOverlay(Overlay o)
    {
        KeloSystem &system = KeloSystem::shared();
        switch (o) {
        case Overlay::Dropdown: system.setOpenMenu(QStringLiteral("kelo")); break;
        case Overlay::ControlCenter: system.toggleControlCenter(); break;
        case Overlay::Search: system.toggleSpotlight(); break;
        case Overlay::Launcher: system.toggleLaunchpad(); break;
        case Overlay::About: system.showAboutPanel(); break;
        }
    }
    bool overlayCurrent(Overlay o)
    {
        static const char *places[] = {"dropdownPlace", "controlCenterPlace", "spotlightPlace", "launchpadPlace", "aboutPlace"};
        auto *place = h->root->property(places[int(o)]).value<QQuickItem *>();
        return place && QTest::qWaitFor([place] {
            auto *current = place->property("current").value<QQuickItem *>();
            return current && current->opacity() == 1.0 && current->scale() == 1.0;
        });
    }
    QList<QRectF> ownAreaOf(Overlay o)
    {
        static const char *places[] = {"dropdownPlace", "controlCenterPlace", "spotlightPlace", "launchpadPlace", "aboutPlace"};
        auto *current = h->root->property(places[int(o)]).value<QQuickItem *>()->property("current").value<QQuickItem *>();
        QList<QQuickItem *> parts;
        if (o == Overlay::Launcher) {
            for (const char *name : {"launcherField", "keloTile", "launcherTile"})
                collectNamed(current, QString::fromLatin1(name), parts);
        } else if (o == Overlay::About) {
            collectNamed(current, QStringLiteral("aboutCard"), parts);
        } else {
            parts << current;
        }
        QList<QRectF> rects;
        for (QQuickItem *p : parts)
            rects << QRectF(p->mapToScene(QPointF(0, 0)), p->size() * p->scale());
        return rects;
    }

private Q_SLOTS:
    void initTestCase()
    {
        h = std::make_unique<DesktopHarness>();
        QVERIFY2(h->ready(), qPrintable(h->errors()));
        menus = std::make_unique<FakeMenuPresenter>();
        // Click-to-focus as the program has it.
        wm().installMouseMonitor(window());
        // Folders only: a double click in them goes into a folder and never opens a file on the host.
        frontFolder = h->home->path() + QStringLiteral("/front");
        backFolder = h->home->path() + QStringLiteral("/back");
        for (int i = 0; i < 24; ++i) {
            QVERIFY(QDir().mkpath(frontFolder + QStringLiteral("/dossier %1/sous-dossier").arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(QDir().mkpath(backFolder + QStringLiteral("/dossier %1/sous-dossier").arg(i, 2, 10, QLatin1Char('0'))));
        }
    }
    void cleanup()
    {
        menus->dismiss();
        QVERIFY(h->closeEverything());
    }
    void cleanupTestCase()
    {
        menus.reset();
        h.reset();
    }

    void aWindowKeepsEveryEventFromTheWindowBeneath_data()
    {
        QTest::addColumn<Front>("front");
        QTest::addColumn<Front>("back");
        const Front all[] = {Front::FilesGrid, Front::FilesList, Front::Terminal, Front::Browser, Front::Notes, Front::Settings};
        for (Front f : all) {
            for (Front b : all)
                QTest::addRow("%s over %s", qPrintable(nameOf(f)), qPrintable(nameOf(b))) << f << b;
        }
    }
    void aWindowKeepsEveryEventFromTheWindowBeneath()
    {
        QFETCH(Front, front);
        QFETCH(Front, back);
        // The front window stands a little lower and to the right, so that its controls lie over
        // other controls of the back window.
        const QRectF backFrame(180, 120, 900, 620);
        const QRectF frontFrame = backFrame.translated(44, 36);
        QUuid backId;
        QUuid frontId;
        QQuickItem *backChrome = openApp(back, backFrame, backFolder, &backId);
        QVERIFY(backChrome);
        QQuickItem *frontChrome = openApp(front, frontFrame, frontFolder, &frontId);
        QVERIFY(frontChrome);
        QQuickItem *backApp = DesktopHarness::appViewOf(backChrome);
        QQuickItem *frontApp = DesktopHarness::appViewOf(frontChrome);
        const QRectF frontContent = QRectF(frontApp->mapToScene(QPointF(0, 0)), frontApp->size()).adjusted(12, 8, -12, -12);

        const QList<QPoint> points = pointsOver(backApp, frontApp, frontContent);
        QVERIFY2(points.size() >= 2, "too few of the back window's controls lie under the front window");

        // Out of the front window: the back window's state as it stands.
        QTest::mouseMove(window(), QPoint(1400, 600));
        QCoreApplication::processEvents();
        const QStringList settled = stateOf(backApp);
        // The right click first: what the front window answers then is what it answers alone.
        const Action actions[] = {Action::Hover, Action::RightClick, Action::Wheel, Action::Click, Action::DoubleClick};
        static const char *actionNames[] = {"click", "double click", "right click", "wheel", "hover"};
        for (const QPoint &p : points) {
            // What the front window alone answers to a right click here, in the state the
            // events before left it in: a disabled window beneath takes nothing and covers nothing.
            QTRY_VERIFY(loadsNothing(frontApp));
            backChrome->setEnabled(false);
            int before = menus->presented;
            act(Action::RightClick, p);
            const QString alone = menuSince(before);
            menus->dismiss();
            backChrome->setEnabled(true);

            for (Action a : actions) {
                QTRY_VERIFY(loadsNothing(frontApp));
                before = menus->presented;
                act(a, p);
                const QString asked = menuSince(before);
                menus->dismiss();
                const QString where = QStringLiteral("%1 at %2,%3").arg(QLatin1String(actionNames[int(a)])).arg(p.x()).arg(p.y());
                QVERIFY2(wm().focusedID() == frontId, qPrintable(where + QStringLiteral(": the front window lost the focus")));
                if (a == Action::RightClick)
                    QVERIFY2(asked == alone, qPrintable(where + QStringLiteral(": ") + asked + QStringLiteral(" instead of ") + alone));
                else
                    QVERIFY2(asked == QStringLiteral("no menu"), qPrintable(where + QStringLiteral(": ") + asked));
                const QStringList now = stateOf(backApp);
                QStringList changed;
                for (const QString &line : now) {
                    if (!settled.contains(line))
                        changed << line;
                }
                for (const QString &line : settled) {
                    if (!now.contains(line))
                        changed << QStringLiteral("lost: ") + line;
                }
                QVERIFY2(changed.isEmpty(), qPrintable(where + QStringLiteral(" changed the back window: ") + changed.join(QStringLiteral("; "))));
            }
        }
    }

    void anOverlayKeepsEveryEventFromWhatLiesBeneath_data()
    {
        QTest::addColumn<Overlay>("overlay");
        QTest::addColumn<Action>("action");
        const std::pair<Overlay, const char *> overlays[] = {{Overlay::Dropdown, "drop-down"},
            {Overlay::ControlCenter, "control center"}, {Overlay::Search, "search"}, {Overlay::Launcher, "launcher"},
            {Overlay::About, "about"}};
        // No double click: a left click outside an overlay closes it, so the second click lands on
        // what is shown from then on.
        const std::pair<Action, const char *> actions[] = {{Action::Click, "click"}, {Action::RightClick, "right click"},
            {Action::Wheel, "wheel"}, {Action::Hover, "hover"}};
        for (const auto &o : overlays) {
            for (const auto &a : actions)
                QTest::addRow("%s, %s", o.second, a.second) << o.first << a.first;
        }
    }
    void anOverlayKeepsEveryEventFromWhatLiesBeneath()
    {
        QFETCH(Overlay, overlay);
        QFETCH(Action, action);
        // A files window fills most of the desktop: its controls lie under the overlay's surface
        // and under its backdrop or dim.
        QUuid id;
        QQuickItem *chrome = openApp(Front::FilesGrid, QRectF(20, 60, 1400, 760), backFolder, &id);
        QVERIFY(chrome);
        QQuickItem *app = DesktopHarness::appViewOf(chrome);
        QList<QPointF> centres;
        interactiveCentres(app, centres);
        QTest::mouseMove(window(), QPoint(1430, 890));
        const QStringList settled = stateOf(app);
        const int windows = wm().windowStates().size();

        int tried = 0;
        for (const QPointF &c : centres) {
            if (c.y() < 120 || c.y() > 800 || tried >= 8)
                continue;
            ++tried;
            openOverlay(overlay);
            QVERIFY(overlayCurrent(overlay));
            // Over the overlay's own panel, field or tiles the event is the overlay's: only the
            // rest counts.
            const QList<QRectF> own = ownAreaOf(overlay);
            if (std::any_of(own.cbegin(), own.cend(), [c](const QRectF &r) { return r.contains(c); })) {
                --tried;
                KeloSystem::shared().closeOverlays();
                continue;
            }
            const int before = menus->presented;
            act(action, c.toPoint());
            menus->dismiss();
            QCOMPARE(menus->presented, before);
            QCOMPARE(stateOf(app), settled);
            QCOMPARE(wm().windowStates().size(), windows);
            KeloSystem::shared().closeOverlays();
            QTest::mouseMove(window(), QPoint(1430, 890));
        }
        QVERIFY(tried >= 4);
    }

    void theLaunchersDimClosesItAndStartsNothing_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("above the field") << "above the field";
        QTest::newRow("beside the field") << "beside the field";
        QTest::newRow("between the field and the tiles") << "between";
        QTest::newRow("beside the tiles") << "beside the tiles";
        QTest::newRow("under the tiles") << "under the tiles";
        QTest::newRow("bottom corner") << "corner";
    }
    void theLaunchersDimClosesItAndStartsNothing()
    {
        QFETCH(QString, where);
        // A window beneath the launcher: the click reaches none of it.
        QUuid id;
        QQuickItem *chrome = openApp(Front::FilesGrid, QRectF(20, 60, 1400, 760), backFolder, &id);
        QVERIFY(chrome);
        QQuickItem *app = DesktopHarness::appViewOf(chrome);
        const QStringList settled = stateOf(app);
        const int windows = wm().windowStates().size();

        openOverlay(Overlay::Launcher);
        QVERIFY(overlayCurrent(Overlay::Launcher));
        QQuickItem *launcher = h->named(QStringLiteral("launchpadView"));
        QVERIFY(launcher);
        QQuickItem *field = DesktopHarness::findNamed(launcher, QStringLiteral("launcherField"));
        QList<QQuickItem *> tiles;
        collectNamed(launcher, QStringLiteral("keloTile"), tiles);
        QVERIFY(field && !tiles.isEmpty());
        const QRectF f(field->mapToScene(QPointF(0, 0)), field->size());
        QRectF t;
        for (QQuickItem *tile : tiles)
            t |= QRectF(tile->mapToScene(QPointF(0, 0)), tile->size());
        QPointF at;
        if (where == QLatin1String("above the field"))
            at = QPointF(f.center().x(), f.top() - 10);
        else if (where == QLatin1String("beside the field"))
            at = QPointF(f.right() + 120, f.center().y());
        else if (where == QLatin1String("between"))
            at = QPointF(t.left() + 4, (f.bottom() + t.top()) / 2);
        else if (where == QLatin1String("beside the tiles"))
            at = QPointF(t.right() + 60, t.center().y());
        else if (where == QLatin1String("under the tiles"))
            at = QPointF(t.center().x(), t.bottom() + 80);
        else
            at = QPointF(window()->width() - 20, window()->height() - 20);
        QVERIFY2(!f.contains(at) && !t.contains(at), "the point lies on the field or the tiles");

        QTest::mouseClick(window(), Qt::LeftButton, {}, at.toPoint());
        QTRY_VERIFY(!KeloSystem::shared().showLaunchpad());
        QCOMPARE(wm().windowStates().size(), windows);
        QCOMPARE(stateOf(app), settled);
    }

    void aLaunchersTileStillStartsItsApp()
    {
        openOverlay(Overlay::Launcher);
        QVERIFY(overlayCurrent(Overlay::Launcher));
        QList<QQuickItem *> tiles;
        collectNamed(h->named(QStringLiteral("launchpadView")), QStringLiteral("keloTile"), tiles);
        QVERIFY(!tiles.isEmpty());
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(tiles.first()).toPoint());
        QTRY_COMPARE(wm().windowStates().size(), 1);
    }

    void theTrafficLightsLeaveTheTileBeneathAlone_data()
    {
        QTest::addColumn<QString>("light");
        QTest::newRow("close") << "closeLight";
        QTest::newRow("minimise") << "minimizeLight";
        QTest::newRow("zoom") << "zoomLight";
    }
    void theTrafficLightsLeaveTheTileBeneathAlone()
    {
        QFETCH(QString, light);
        QUuid backId;
        QQuickItem *backChrome = openApp(Front::FilesGrid, QRectF(180, 120, 900, 620), backFolder, &backId);
        QVERIFY(backChrome);
        QQuickItem *backApp = DesktopHarness::appViewOf(backChrome);
        QObject *backModel = backApp->property("model").value<QObject *>();
        const QList<QQuickItem *> tiles = tilesOf(backApp);
        QVERIFY(tiles.size() > 5);
        const QPointF tileCentre = centreOf(tiles.at(5));

        // The terminal's light stands right over the tile's centre.
        QUuid frontId;
        QQuickItem *frontChrome = openApp(Front::Terminal, QRectF(500, 100, 600, 400), frontFolder, &frontId);
        QVERIFY(frontChrome);
        QQuickItem *lightItem = DesktopHarness::findNamed(frontChrome, light);
        QVERIFY(lightItem);
        const QPointF offset = centreOf(lightItem) - frontChrome->mapToScene(QPointF(0, 0));
        wm().setFrame(frontId, QRectF(tileCentre - offset, QSizeF(600, 400)));
        QTRY_COMPARE(centreOf(lightItem), tileCentre);
        const QStringList settled = stateOf(backApp);

        QTest::mouseClick(window(), Qt::LeftButton, {}, tileCentre.toPoint());
        QCOMPARE(backModel->property("selection").toString(), QString());
        QCOMPARE(stateOf(backApp), settled);
    }

    void aClickOnALowerWindowsVisiblePartRaisesAndReachesIt()
    {
        QUuid backId;
        QQuickItem *backChrome = openApp(Front::FilesGrid, QRectF(180, 120, 900, 620), backFolder, &backId);
        QVERIFY(backChrome);
        QQuickItem *backApp = DesktopHarness::appViewOf(backChrome);
        const QList<QQuickItem *> tiles = tilesOf(backApp);
        QVERIFY(!tiles.isEmpty());
        QQuickItem *tile = tiles.first();
        const QPointF at = centreOf(tile);
        // The front window covers the right part of the back window, not its first tile.
        QUuid frontId;
        QVERIFY(openApp(Front::Notes, QRectF(at.x() + 120, 140, 700, 560), frontFolder, &frontId));
        QCOMPARE(wm().focusedID(), frontId);

        QTest::mouseClick(window(), Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(wm().focusedID(), backId);
        QTRY_VERIFY(backChrome->z() > h->chromeFor(frontId)->z());
        QVERIFY(!backApp->property("model").value<QObject *>()->property("selection").toString().isEmpty());
    }
};

Q_DECLARE_METATYPE(TestPointerDelivery::Front)
Q_DECLARE_METATYPE(TestPointerDelivery::Action)
Q_DECLARE_METATYPE(TestPointerDelivery::Overlay)

int main(int argc, char **argv)
{
    BrowserProfile::prepareApplication();
    QApplication app(argc, argv);
    TestPointerDelivery test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_PointerDelivery.moc"
