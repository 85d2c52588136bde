#include "../DesktopHarness.h"
#include "AppCatalog.h"
#include "AppIconProvider.h"
#include "DockModel.h"
#include "FakeMenuPresenter.h"
#include "QmlHarness.h"

#include <QFile>
#include <QImage>
#include <atomic>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <cmath>
#include <csignal>
#include <functional>

namespace {

std::atomic<int> g_iconRequests { 0 };

// The catalogue's icons, counted.
class CountingIconProvider final : public AppIconProvider
{
public:
    using AppIconProvider::AppIconProvider;
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        ++g_iconRequests;
        return AppIconProvider::requestPixmap(id, size, requestedSize);
    }
};

} // namespace

// The dock inside the real desktop root, driven by real pointer events.
class TestDockView : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> desktop;

    QQuickItem *dock() const { return desktop->named(QStringLiteral("dockView")); }
    QObject *model() const { return dock()->property("model").value<QObject *>(); }
    // Every value the bouncing id takes while it lives, in order. A bounce lasts 280 ms of real
    // time, which opening a window on a loaded machine can outlast before the click returns, so a
    // bounce is read from this record, never from the id after the click.
    struct BounceRecord
    {
        explicit BounceRecord(QObject *model)
        {
            auto *dockModel = qobject_cast<DockModel *>(model);
            connection = QObject::connect(dockModel, &DockModel::bouncingIDChanged, dockModel,
                [this, dockModel] { ids << dockModel->bouncingID(); });
        }
        ~BounceRecord() { QObject::disconnect(connection); }
        QStringList ids;
        QMetaObject::Connection connection;
    };
    QQuickItem *slot(const QString &id) const { return desktop->named(QStringLiteral("dockSlot:") + id); }
    // An icon's name label, while it is in the scene.
    QQuickItem *labelOf(const QString &id) const { return desktop->named(QStringLiteral("dockLabel:") + id); }
    double magnified(const QString &id) const { return slot(id)->property("magnified").toDouble(); }
    // The middle of the slot's resting icon, in the window.
    QPoint centreOf(const QString &id) const
    {
        QQuickItem *s = slot(id);
        const double base = dock()->property("base").toDouble();
        return s->mapToScene(QPointF(s->width() / 2, s->height() - base / 2)).toPoint();
    }
    QStringList slotIDs() const
    {
        QStringList out;
        auto *row = desktop->named(QStringLiteral("dockRow"));
        for (QQuickItem *c : row->childItems()) {
            if (c->objectName().startsWith(QLatin1String("dockSlot:")))
                out << c->objectName().mid(9);
        }
        return out;
    }
    bool allAtRest() const
    {
        for (const QString &id : slotIDs()) {
            if (std::abs(magnified(id) - 1) > 0.01)
                return false;
        }
        return true;
    }
    void moveAway() { QTest::mouseMove(desktop->view.get(), QPoint(700, 300)); }
    // The pointer's influence has sprung back all the way: its spring overshoots, so icons that
    // look at rest at one instant can shrink below their size the next, until it ends on 0.
    bool settled() const { return dock()->property("influence").toDouble() == 0.0 && allAtRest(); }

    // One icon on its own, outside any dock: a 48-pixel base that swells to twice that, with the
    // given properties.
    static std::unique_ptr<QQuickItem> iconAlone(QmlHarness::Engine &engine, const char *properties, QString *error)
    {
        const QByteArray qml = QByteArray("import QtQuick\nimport Kelo.Desktop.Dock\nDockIconView { base: 48; mag: 2; ")
            + properties + " }";
        return std::unique_ptr<QQuickItem>(
            QmlHarness::create<QQuickItem>(engine, qml, QUrl(QStringLiteral("qrc:/test/DockIcon.qml")), {}, error));
    }

    static void killAllRunning(const QString &program)
    {
        const QDir proc(QStringLiteral("/proc"));
        for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (QFileInfo(proc.filePath(pid) + QStringLiteral("/exe")).symLinkTarget() == program)
                ::kill(pid.toInt(), SIGKILL);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        desktop = std::make_unique<DesktopHarness>();
        QVERIFY2(desktop->ready(), qPrintable(desktop->errors()));
        // Host applications are left out here: the host's own would change the row between runs.
        KeloSystem::shared().setDockShowsHostApps(false);
        desktop->view->engine()->addImageProvider(
            QStringLiteral("appicon"), new CountingIconProvider(AppCatalog::shared()));
        QTRY_VERIFY(slot(QStringLiteral("kelo.files")) != nullptr);
    }
    void cleanup()
    {
        moveAway();
        QVERIFY(desktop->closeEverything());
        QTRY_VERIFY(model()->property("bouncingID").toString().isEmpty());
        QTRY_VERIFY(settled());
    }
    void cleanupTestCase() { desktop.reset(); }

    // What an icon shows only on hover, and the pictures of other kinds than its own, are made
    // when needed, not for every icon at start (runs first: no icon has been hovered yet).
    void onlyTheHoveredIconHasALabelAndEachIconOnlyItsOwnPicture()
    {
        const auto labels = [&] {
            QStringList out;
            for (const QString &id : slotIDs())
                if (labelOf(id))
                    out << id;
            return out;
        };
        QCOMPARE(labels(), QStringList());
        for (const QString &id : slotIDs())
            QVERIFY2(!DesktopHarness::findNamed(slot(id), QStringLiteral("dockHostImage")), qPrintable(id));
        const QPoint at = centreOf(QStringLiteral("kelo.notes"));
        QTest::mouseMove(desktop->view.get(), at - QPoint(0, 30));
        QTest::mouseMove(desktop->view.get(), at);
        QTRY_COMPARE(labels(), QStringList { QStringLiteral("kelo.notes") });
        QQuickItem *label = labelOf(QStringLiteral("kelo.notes"));
        QTRY_VERIFY(label->opacity() > 0.99);
    }

    // On software GL a whole-desktop rebuild of the renderer's draw lists costs more than a frame of
    // the sweep itself. A label's fade makes none: in the scene it is never fully opaque nor fully
    // transparent (either edge crossed rebuilds everything), it holds no clip (adding or removing
    // one does too), and it comes and goes under the dock's own clip, which reaches past the whole
    // desktop so that it cuts nothing.
    void aLabelComesAndGoesWithoutRebuildingTheDesktopsDrawing()
    {
        QQuickItem *drawing = desktop->named(QStringLiteral("dockDrawing"));
        QVERIFY(drawing);
        QVERIFY(drawing->clip());
        QVERIFY(drawing->mapRectToScene(drawing->boundingRect()).contains(QRectF(QPointF(), desktop->view->size())));

        const QString id = QStringLiteral("kelo.terminal");
        const QPoint at = centreOf(id);
        QTest::mouseMove(desktop->view.get(), at - QPoint(0, 30));
        QTest::mouseMove(desktop->view.get(), at);
        QQuickItem *label = nullptr;
        QTRY_VERIFY((label = labelOf(id)));
        const std::function<QStringList(QQuickItem *)> clipping = [&](QQuickItem *item) {
            QStringList out;
            if (item->clip())
                out << QString::fromLatin1(item->metaObject()->className());
            for (QQuickItem *child : item->childItems())
                out << clipping(child);
            return out;
        };
        QCOMPARE(clipping(label), QStringList());
        // It stands outside the row of icons, drawn after all of them: within an icon, the icons
        // drawn after it could not be drawn together with those before.
        QQuickItem *row = desktop->named(QStringLiteral("dockRow"));
        QVERIFY(row);
        for (QQuickItem *up = label; up; up = up->parentItem())
            QVERIFY(up != row);

        QTRY_VERIFY(label->opacity() > 0.99);

        // Every opacity the label has while it is in the scene, through a fade out and a fade in.
        QList<qreal> inScene;
        const auto record = [&] {
            if (label->window())
                inScene << label->opacity();
        };
        QObject watching;
        connect(label, &QQuickItem::opacityChanged, &watching, record);
        connect(label, &QQuickItem::windowChanged, &watching, record);
        moveAway();
        QTRY_VERIFY(!label->window());
        QVERIFY(!inScene.isEmpty());
        QTest::mouseMove(desktop->view.get(), at - QPoint(0, 30));
        QTest::mouseMove(desktop->view.get(), at);
        QTRY_VERIFY(label->window() && label->opacity() > 0.99);
        for (qreal opacity : std::as_const(inScene))
            QVERIFY2(opacity > 0.001 && opacity < 0.999, qPrintable(QString::number(opacity)));
    }

    // Qt Quick's pointer delivery visits every visible, enabled item at each pointer move; what
    // only draws (an icon's picture, running dot and label, a glass surface's shadow and rims) is
    // left out of it, so that a sweep along the dock visits a few items an icon, not every piece of
    // its drawing.
    void whatOnlyDrawsIsLeftOutOfPointerDelivery()
    {
        static const QStringList drawingOnly = { QStringLiteral("dockPicture"), QStringLiteral("dockRunningDot"),
            QStringLiteral("dockLabelPlace") };
        const auto isDecoration = [](const QQuickItem *item) {
            const QByteArray type = item->metaObject()->className();
            return drawingOnly.contains(item->objectName()) || type.startsWith("GlassShadow_QMLTYPE")
                || type.startsWith("GlassRim_QMLTYPE");
        };
        int decorations = 0;
        QStringList reached;
        const std::function<void(QQuickItem *, bool)> walk = [&](QQuickItem *item, bool delivered) {
            if (!item->isVisible())
                return;
            delivered = delivered && item->isEnabled();
            if (isDecoration(item)) {
                ++decorations;
                if (delivered)
                    reached << QString::fromLatin1(item->metaObject()->className()) + u' ' + item->objectName();
            }
            for (QQuickItem *child : item->childItems())
                walk(child, delivered);
        };
        walk(dock(), true);
        // The slab's shadow and rims, the labels' layer, and each icon's picture and dot (the
        // row's separators have none).
        QVERIFY(decorations > 2 * slotIDs().size());
        QCOMPARE(reached, QStringList());
    }

    // Of the icons, pointer delivery visits only the one under the pointer (the others are not
    // enabled), and none holds a hover handler: the dock finds that icon from its row's layout, as
    // the row swells under a still pointer too. A swollen icon's top, above the slab, is its own.
    void onlyTheIconUnderThePointerTakesInput()
    {
        const auto takingInput = [&] {
            QStringList out;
            for (const QString &id : slotIDs()) {
                if (slot(id)->isEnabled())
                    out << id;
            }
            return out;
        };
        QCOMPARE(takingInput(), QStringList());
        int hoverHandlers = 0;
        for (QObject *o : desktop->named(QStringLiteral("dockRow"))->findChildren<QObject *>())
            hoverHandlers += qstrcmp(o->metaObject()->className(), "QQuickHoverHandler") == 0;
        QCOMPARE(hoverHandlers, 0);

        const QString id = QStringLiteral("kelo.files");
        const QPoint at = centreOf(id);
        QTest::mouseMove(desktop->view.get(), at - QPoint(0, 30));
        QTest::mouseMove(desktop->view.get(), at);
        QCOMPARE(takingInput(), QStringList { id });
        const double mag = KeloSystem::shared().dockMagnification();
        QTRY_VERIFY(std::abs(magnified(id) - mag) < 0.02);
        QCOMPARE(takingInput(), QStringList { id });

        const double size = dock()->property("base").toDouble() * magnified(id);
        QQuickItem *s = slot(id);
        const QPoint top = s->mapToScene(QPointF(s->width() / 2, s->height() - size + 3)).toPoint();
        QQuickItem *slab = desktop->named(QStringLiteral("dockSlab"));
        QVERIFY(top.y() < slab->mapToScene(QPointF()).y());
        QTest::mouseMove(desktop->view.get(), top);
        QCOMPARE(takingInput(), QStringList { id });
        const BounceRecord bounced(model());
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, top);
        QCOMPARE(bounced.ids.value(0), id);
        QCOMPARE(WindowManager::shared().windowStates().size(), 1);

        moveAway();
        QCOMPARE(takingInput(), QStringList());
    }

    void hoverGrowsTheIconUnderThePointer_data()
    {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<QString>("far");
        QTest::newRow("files") << QStringLiteral("kelo.files") << QStringLiteral("kelo.terminal")
                               << QStringLiteral("kelo.settings");
        QTest::newRow("settings") << QStringLiteral("kelo.settings") << QStringLiteral("kelo.notes")
                                  << QStringLiteral("launchpad");
    }
    void hoverGrowsTheIconUnderThePointer()
    {
        QFETCH(QString, under);
        QFETCH(QString, neighbour);
        QFETCH(QString, far);
        QVERIFY(allAtRest());
        const double mag = KeloSystem::shared().dockMagnification();
        const QPoint at = centreOf(under);
        QTest::mouseMove(desktop->view.get(), at - QPoint(0, 30));
        QTest::mouseMove(desktop->view.get(), at);
        QTRY_VERIFY(std::abs(magnified(under) - mag) < 0.02);
        QVERIFY(magnified(neighbour) > 1.05);
        QVERIFY(magnified(neighbour) < magnified(under));
        QVERIFY(std::abs(magnified(far) - 1) < 0.01);
        // The label of the icon under the pointer shows.
        QQuickItem *label = labelOf(under);
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        // Its top edge stands 34 above the top of the magnified icon, once it has risen into place.
        QQuickItem *picture = DesktopHarness::findNamed(slot(under), QStringLiteral("dockPicture"));
        QVERIFY(picture);
        const auto rise = [&] { return picture->mapToScene(QPointF()).y() - label->mapToScene(QPointF()).y(); };
        QTRY_VERIFY2(std::abs(rise() - 34) < 0.5, qPrintable(QString::number(rise())));
        // And it stands over the icon as the row is now, swollen, where the edge of the desktop
        // lets it (the icon's place is given to the label only while it shows).
        const double iconCentre = picture->mapToScene(QPointF(picture->width() / 2, 0)).x();
        double left = 0;
        QVERIFY(QMetaObject::invokeMethod(model(), "labelLeft", Q_RETURN_ARG(double, left),
            Q_ARG(double, iconCentre), Q_ARG(double, label->width())));
        QVERIFY2(std::abs(label->mapToScene(QPointF()).x() - left) < 0.5,
            qPrintable(QStringLiteral("%1 against %2").arg(label->mapToScene(QPointF()).x()).arg(left)));
        QVERIFY(std::abs(picture->height() - mag * dock()->property("base").toDouble()) < 1.5);

        moveAway();
        QTRY_VERIFY(allAtRest());
        // Faded out, it leaves the scene.
        QTRY_VERIFY(!label->window());
    }

    // A host icon's shadow is one picture from rest to the full swell: making it anew at each
    // step of the magnification would blur a shadow on the GUI thread at every frame of a sweep.
    void aHostIconsShadowIsOnePictureWhileItMagnifies()
    {
        QmlHarness::Engine engine;
        QString error;
        const std::unique_ptr<QQuickItem> icon = iconAlone(engine, "kind: \"host\"", &error);
        QVERIFY2(icon, qPrintable(error));
        // The first shadow is the picture's (the label's own comes after it).
        QQuickItem *shadow = QmlHarness::findFirst(
            icon.get(), [](QQuickItem *item) { return item->property("pieces").isValid(); });
        QVERIFY(shadow);
        const QString atRest = shadow->property("source").toString();
        QVERIFY(!atRest.isEmpty());
        const double drop = 0.04; // of the icon's size, below it
        for (const double size : { 48.0, 53.5, 71.2, 96.0 }) {
            icon->setProperty("size", size);
            QCOMPARE(shadow->property("source").toString(), atRest);
            // It still lies under the icon as it is now: as wide, and dropped by its share of it.
            const QRectF drawn = shadow->mapRectToItem(icon.get(), QRectF(0, 0, shadow->width(), shadow->height()));
            QVERIFY2(std::abs(drawn.width() - size) < 0.01, qPrintable(QString::number(drawn.width())));
            QVERIFY2(std::abs(drawn.y() - drop * size) < 0.01, qPrintable(QString::number(drawn.y())));
        }
        // Drawn under no clip: each clip is a draw of its own, and a dock has a dozen such icons.
        // (The icon's pointer surface clips to hold its input, and holds nothing drawn.)
        QVERIFY(!QmlHarness::findFirst(
            icon.get(), [](QQuickItem *item) { return item->clip() && !item->childItems().isEmpty(); }));
    }

    // A step of the magnification scales the icon's picture, laid out once at the largest size:
    // none of its parts is laid out again (a minimised window's glyph would lay its text out anew
    // at every step of a sweep), and it still covers the icon exactly.
    void aPictureIsScaledNotLaidOutWhileItMagnifies()
    {
        QmlHarness::Engine engine;
        QString error;
        const std::unique_ptr<QQuickItem> icon = iconAlone(engine, "kind: \"minimized\"; symbol: \"folder.fill\"", &error);
        QVERIFY2(icon, qPrintable(error));
        QQuickItem *picture = QmlHarness::findNamed(icon.get(), "dockPicture");
        QVERIFY(picture);
        QQuickItem *glyph = QmlHarness::findFirst(picture, [](QQuickItem *item) {
            return QByteArray(item->metaObject()->className()).startsWith("Glyph");
        });
        QVERIFY(glyph);
        const QVariant glyphSize = glyph->property("size");
        for (const double size : { 48.0, 61.5, 96.0 }) {
            icon->setProperty("size", size);
            QCOMPARE(picture->width(), 96.0);
            QCOMPARE(glyph->property("size"), glyphSize);
            const QRectF drawn = picture->mapRectToItem(icon.get(), QRectF(0, 0, picture->width(), picture->height()));
            QVERIFY2(std::abs(drawn.width() - size) < 0.01 && std::abs(drawn.height() - size) < 0.01 && drawn.topLeft().isNull(),
                qPrintable(QStringLiteral("%1 × %2 at %3,%4").arg(drawn.width()).arg(drawn.height()).arg(drawn.x()).arg(drawn.y())));
        }
    }
    void filesBouncesOnceAndOpens()
    {
        WindowManager &wm = WindowManager::shared();
        QSignalSpy bounces(model(), SIGNAL(bouncingIDChanged()));
        const BounceRecord bounced(model());
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("kelo.files")));
        QVERIFY(!bounced.ids.isEmpty());
        QCOMPARE(bounced.ids.first(), QStringLiteral("kelo.files"));
        QCOMPARE(wm.windowStates().size(), 1);
        QCOMPARE(wm.windowStates().first().kind, KeloAppKind::Files);
        QTRY_VERIFY(model()->property("bouncingID").toString().isEmpty());
        QTRY_VERIFY(slot(QStringLiteral("kelo.files"))->property("running").toBool());

        // The next click brings the window back, without a bounce.
        const QUuid id = wm.windowStates().first().id;
        wm.minimize(id);
        bounces.clear();
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("kelo.files")));
        QVERIFY(bounces.isEmpty());
        QCOMPARE(wm.windowStates().size(), 1);
        QVERIFY(!wm.windowStates().first().isMinimized);
    }

    void minimisedTileRestores()
    {
        WindowManager &wm = WindowManager::shared();
        QUuid id;
        QVERIFY(desktop->openAt(KeloAppKind::Notes, QRectF(300, 200, 600, 400), &id));
        wm.minimize(id);
        const QString tile = QStringLiteral("min.") + id.toString(QUuid::WithoutBraces).toUpper();
        QTRY_VERIFY(slot(tile) != nullptr);
        QVERIFY(slot(QStringLiteral("sep.min")));
        // Wait for the row to settle where the tile slid in.
        QTRY_VERIFY(!dock()->property("reordering").toBool());
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(tile));
        QVERIFY(!wm.windowStates().first().isMinimized);
        QTRY_VERIFY(slot(tile) == nullptr);
        QVERIFY(slot(QStringLiteral("sep.min")) == nullptr);
    }

    void presses_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<int>("button");
        QTest::newRow("right on an icon") << QStringLiteral("kelo.terminal") << int(Qt::RightButton);
        QTest::newRow("middle on an icon") << QStringLiteral("kelo.notes") << int(Qt::MiddleButton);
        QTest::newRow("right on the slab's end") << QString() << int(Qt::RightButton);
    }
    void presses()
    {
        QFETCH(QString, on);
        QFETCH(int, button);
        FakeMenuPresenter menus;
        auto *wallpaper = desktop->root->property("wallpaper").value<QQuickItem *>();
        QSignalSpy wallpaperMenus(wallpaper, SIGNAL(contextMenuRequested(QPointF)));
        QPoint at;
        if (on.isEmpty()) {
            QQuickItem *slab = desktop->named(QStringLiteral("dockSlab"));
            at = slab->mapToScene(QPointF(4, slab->height() / 2)).toPoint();
        } else {
            at = centreOf(on);
        }
        QTest::mouseClick(desktop->view.get(), Qt::MouseButton(button), {}, at);
        QCOMPARE(wallpaperMenus.size(), 0);
        QVERIFY(WindowManager::shared().windowStates().isEmpty());
        QCOMPARE(menus.presented, button == Qt::RightButton && !on.isEmpty() ? 1 : 0);
    }

    void windowDragAcrossTheDockDoesNothingThere()
    {
        WindowManager &wm = WindowManager::shared();
        QUuid id;
        QVERIFY(desktop->openAt(KeloAppKind::Notes, QRectF(300, 200, 600, 400), &id));
        // The dock at rest first: an earlier test may leave it settling from a hover.
        moveAway();
        QTRY_VERIFY(settled());
        const QPoint grab(600, 215);
        const QPoint over = centreOf(QStringLiteral("kelo.files"));
        QTest::mouseMove(desktop->view.get(), grab);
        QTest::mousePress(desktop->view.get(), Qt::LeftButton, {}, grab);
        for (int i = 1; i <= 20; ++i) {
            // Each step draws a frame (asked for: a step that moves nothing draws none of its own):
            // as the window moves under the still pointer, the desktop's window sends the items
            // beneath a hover of its own, which holds no button.
            QSignalSpy frame(desktop->view.get(), &QQuickWindow::frameSwapped);
            QTest::mouseMove(desktop->view.get(), grab + (over - grab) * i / 20);
            desktop->view->update();
            QVERIFY2(frame.wait(10000), qPrintable(QStringLiteral("no frame at step %1").arg(i)));
            QVERIFY2(!dock()->property("tracking").toBool(), qPrintable(QStringLiteral("step %1").arg(i)));
            QVERIFY(allAtRest());
        }
        QTest::mouseRelease(desktop->view.get(), Qt::LeftButton, {}, over);
        QCOMPARE(wm.windowStates().size(), 1);
        QCOMPARE(wm.windowStates().first().kind, KeloAppKind::Notes);
        QCOMPARE(model()->property("bouncingID").toString(), QString());
    }

    void menuOpensANewTerminal()
    {
        FakeMenuPresenter menus;
        QTest::mouseClick(desktop->view.get(), Qt::RightButton, {}, centreOf(QStringLiteral("kelo.terminal")));
        QCOMPARE(menus.presented, 1);
        QVERIFY(MenuRows::hasButton(menus.lastRows, QStringLiteral("newWindow")));
        QCOMPARE(menus.lastParent.data(), desktop->view.get());
        menus.pick(QStringLiteral("newWindow"));
        QCOMPARE(WindowManager::shared().windowStates().size(), 1);
        QCOMPARE(WindowManager::shared().windowStates().first().kind, KeloAppKind::Terminal);
    }

    // Two pinned slots filled by fixture entries: a small program that runs until told to quit, and
    // an entry whose command line cannot be split.
    void hostIconLaunchesLightsItsDotAndQuits()
    {
        // The catalogue also knows a program by its name alone, and another run of this test on the
        // machine (same user) would count as this one's: the name is this run's own.
        const QString program = desktop->home->path() + QStringLiteral("/bin/kelo-dock-probe-")
            + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(QFileInfo(program).absolutePath());
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        // It sleeps for two minutes: it may not outlive a failure here.
        auto stopProbe = qScopeGuard([program] { killAllRunning(program); });
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::darkCyan);
        const QString png = desktop->home->path() + QStringLiteral("/probe.png");
        QVERIFY(icon.save(png));
        const QString entry
            = desktop->home->write(QStringLiteral(".local/share/applications/org.gnome.Calendar.desktop"),
                "[Desktop Entry]\nType=Application\nName=Sonde\nExec=" + program.toUtf8() + " 120\nIcon=" + png.toUtf8()
                    + "\n");
        desktop->home->write(QStringLiteral(".local/share/applications/org.gnome.Software.desktop"),
            "[Desktop Entry]\nType=Application\nName=Cassée\nExec=\"unterminated\nIcon=" + png.toUtf8() + "\n");
        AppCatalog &catalog = AppCatalog::shared();
        QSignalSpy scanned(&catalog, &AppCatalog::appsChanged);
        catalog.scan();
        QVERIFY(scanned.wait(10000));
        KeloSystem::shared().setDockShowsHostApps(true);
        auto restore = qScopeGuard([] { KeloSystem::shared().setDockShowsHostApps(false); });
        const QString probe = QStringLiteral("host.") + entry;
        const QString broken
            = QStringLiteral("host.") + QFileInfo(entry).absolutePath() + QStringLiteral("/org.gnome.Software.desktop");
        QTRY_VERIFY(slot(probe) != nullptr);
        QVERIFY(slot(broken) != nullptr);
        QTRY_VERIFY(!dock()->property("reordering").toBool());
        QVERIFY(!slot(probe)->property("running").toBool());

        // The icons are drawn once: sweeping the pointer along the row asks for none again.
        QTRY_VERIFY(g_iconRequests > 0);
        const int requests = g_iconRequests;
        const QPoint from = centreOf(QStringLiteral("launchpad"));
        const QPoint to = centreOf(broken);
        for (int i = 0; i <= 40; ++i)
            QTest::mouseMove(desktop->view.get(), from + (to - from) * i / 40);
        QTRY_VERIFY(magnified(broken) > 1.05);
        moveAway();
        QTRY_VERIFY(settled());
        QCOMPARE(int(g_iconRequests), requests);

        // Not running: the click bounces and launches; the dot lights once /proc shows it.
        const BounceRecord bounced(model());
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(probe));
        QVERIFY(!bounced.ids.isEmpty());
        QCOMPARE(bounced.ids.first(), probe);
        QTRY_VERIFY_WITH_TIMEOUT(slot(probe)->property("running").toBool(), 15000);
        QTRY_VERIFY(model()->property("bouncingID").toString().isEmpty());

        // Running: a click launches again without a bounce, and the menu offers to quit it.
        FakeMenuPresenter menus;
        QTest::mouseClick(desktop->view.get(), Qt::RightButton, {}, centreOf(probe));
        QCOMPARE(menus.presented, 1);
        QVERIFY(MenuRows::hasButton(menus.lastRows, QStringLiteral("quit")));
        menus.pick(QStringLiteral("quit"));
        QTRY_VERIFY_WITH_TIMEOUT(!slot(probe)->property("running").toBool(), 15000);

        // A malformed command line is refused with the catalogue's notice. Another notice (the
        // network's first reading on a slow start) would stand before it: it is put away first.
        if (KeloSystem::shared().hasActiveNotice())
            KeloSystem::shared().dismissNotice();
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(broken));
        QTRY_COMPARE(KeloSystem::shared().activeNoticeOrEmpty().message,
            QStringLiteral("La commande de « Cassée » est mal formée."));
    }

    void menuClosesAndChoosesNothingOnceLocked()
    {
        FakeMenuPresenter menus;
        QTest::mouseClick(desktop->view.get(), Qt::RightButton, {}, centreOf(QStringLiteral("kelo.notes")));
        QCOMPARE(menus.presented, 1);
        KeloSystem::shared().lock();
        QCOMPARE(menus.dismissed, 1);
        QVERIFY(!menus.showing());
        menus.pick(QStringLiteral("newWindow"));
        QVERIFY(WindowManager::shared().windowStates().isEmpty());
        // Nor do clicks reach the dock while locked.
        QTest::mouseClick(desktop->view.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("kelo.notes")));
        QVERIFY(WindowManager::shared().windowStates().isEmpty());
    }
};

QTEST_MAIN(TestDockView)
#include "tst_DockView.moc"
