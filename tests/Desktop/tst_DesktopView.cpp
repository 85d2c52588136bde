#include "KeloSystem.h"
#include "TestHome.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QGuiApplication>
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
    std::unique_ptr<TestHome> home;
    std::unique_ptr<QQuickView> view;
    QQuickItem *root = nullptr;

    QQuickItem *wallpaper() const { return root->property("wallpaper").value<QQuickItem *>(); }

    QQuickItem *findNamed(QQuickItem *in, const QString &name)
    {
        if (in->objectName() == name)
            return in;
        for (QQuickItem *c : in->childItems()) {
            if (QQuickItem *f = findNamed(c, name))
                return f;
        }
        return nullptr;
    }

    // Waits until every window has grown in: a window is hit-tested at its drawn scale.
    void waitForWindowsToSettle()
    {
        auto *layer = root->property("windowLayer").value<QQuickItem *>();
        auto *host = layer->property("windowsHost").value<QQuickItem *>();
        for (QQuickItem *c : host->childItems()) {
            if (QQuickItem *appear = findNamed(c, QStringLiteral("appear")))
                QTRY_COMPARE(appear->scale(), 1.0);
        }
    }

    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(view.get(), *c);
    }

    void closeEverything()
    {
        WindowManager &wm = WindowManager::shared();
        wm.closeAll();
        KeloSystem::shared().closeOverlays();
        auto *layer = root->property("windowLayer").value<QQuickItem *>();
        auto *rows = layer->property("rows").value<QAbstractItemModel *>();
        // The closed windows' views leave with their exit animation, then their rows go.
        QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), 0, 3000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1440, 900);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Desktop/DesktopView.qml")));
        QVERIFY2(view->status() == QQuickView::Ready,
            qPrintable(view->errors().isEmpty() ? QString() : view->errors().first().toString()));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        root = view->rootObject();
        QVERIFY(root);
    }
    void cleanup() { closeEverything(); }
    void cleanupTestCase()
    {
        view.reset();
        home.reset();
    }

    void writesTheDesktopSize()
    {
        QCOMPARE(WindowManager::shared().desktopSize(), QSizeF(1440, 900));
        view->resize(1280, 800);
        QTRY_COMPARE(WindowManager::shared().desktopSize(), QSizeF(1280, 800));
        view->resize(1440, 900);
        QTRY_COMPARE(WindowManager::shared().desktopSize(), QSizeF(1440, 900));
    }

    void rightClicksReachTheWallpaperOnlyWhenBare_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<int>("menus");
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
        waitForWindowsToSettle();
        if (overlay)
            KeloSystem::shared().toggleControlCenter();
        QSignalSpy spy(wallpaper(), SIGNAL(contextMenuRequested(QPointF)));
        QTest::mouseClick(view.get(), Qt::RightButton, {}, at);
        QCOMPARE(spy.size(), menus);
        // A right-click on the backdrop leaves the overlay open; only a left click closes it.
        QCOMPARE(KeloSystem::shared().showControlCenter(), overlay);
        if (overlay) {
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
            QVERIFY(!KeloSystem::shared().showControlCenter());
        }
    }

    void shellClicksKeepTheWindowsTextFocus()
    {
        WindowManager &wm = WindowManager::shared();
        const QUuid id = wm.open(KeloAppKind::Notes, {}, true);
        wm.setFrame(id, QRectF(300, 200, 700, 500));
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = findNamed(root, QStringLiteral("noteEditor"))) != nullptr);
        waitForWindowsToSettle();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(600, 450));
        QTRY_VERIFY(editor->hasActiveFocus());
        type("abc");
        QCOMPARE(editor->property("text").toString(), QStringLiteral("abc"));

        // A click on the wallpaper and one on the overlays' backdrop leave the focus where it was.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(40, 860));
        QVERIFY(editor->hasActiveFocus());
        KeloSystem::shared().toggleControlCenter();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(40, 860));
        QVERIFY(!KeloSystem::shared().anyOverlay());
        QVERIFY(editor->hasActiveFocus());
        type("d");
        QCOMPARE(editor->property("text").toString(), QStringLiteral("abcd"));
    }

    void backdropDimsOnlyForSearchAndAbout()
    {
        QQuickItem *backdrop = findNamed(root, QStringLiteral("backdrop"));
        QVERIFY(backdrop);
        KeloSystem &sys = KeloSystem::shared();
        sys.toggleSpotlight();
        QTRY_COMPARE(backdrop->opacity(), 0.18);
        sys.closeOverlays();
        sys.toggleControlCenter();
        QTRY_VERIFY(qFuzzyCompare(backdrop->opacity(), 0.001));
        sys.closeOverlays();
        // The launcher brings its own background: no backdrop under it.
        sys.toggleLaunchpad();
        QTRY_COMPARE(backdrop->opacity(), 0.0);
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
            QCOMPARE(palette.value<QObject *>()->property("highlight").value<QColor>(), WallpaperPalette::accent(p));
        }
    }

    void dropdownWaitsForItsAnchor()
    {
        KeloSystem &sys = KeloSystem::shared();
        QQuickItem *place = findNamed(root, QStringLiteral("dropdownPlace"));
        sys.setOpenMenu(QStringLiteral("file"));
        QVERIFY(!place->isVisible());
        QMetaObject::invokeMethod(
            root, "reportAnchor", Q_ARG(QVariant, QStringLiteral("file")), Q_ARG(QVariant, QRectF(2, 6, 40, 20)));
        // The anchor applies on the next turn of the event loop, not while it is reported.
        QVERIFY(!place->isVisible());
        QTRY_VERIFY(place->isVisible());
        QCOMPARE(place->position(), QPointF(8, 36));
        sys.setOpenMenu(QString());
        QVERIFY(!place->isVisible());
    }
};

int main(int argc, char **argv)
{
    // A plain GUI application: the host-drawn menu is not shown here, its request is what counts.
    QGuiApplication app(argc, argv);
    TestDesktopView test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DesktopView.moc"
