#include "../DesktopHarness.h"
#include "RenderMode.h"

#include <QApplication>
#include <QQmlComponent>
#include <QScopeGuard>
#include <QSignalSpy>

#include <algorithm>

// The lock screen's background as drawn by a real OpenGL renderer: its one pass shows what its
// wallpaper, the full-screen blur at 0.55 and black at 0.2 would show drawn one over the other, and
// it moves with the wallpaper.
class TestLockBackdropPixels : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> h;

    QQuickItem *lockScreen() const { return h->root->property("lockScreen").value<QQuickItem *>(); }

    // The three full-screen layers the lock's background stands for, over the lock's own wallpaper.
    QQuickItem *threeLayers(QQuickItem *wallpaper)
    {
        QString error;
        auto *item = QmlHarness::create<QQuickItem>(*h->view->engine(), R"(import QtQuick
import Kelo.Glass
import Kelo.Desktop.Lock
Item {
    anchors.fill: parent
    property Item wallpaper
    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: parent.wallpaper
    }
    VisualEffectBlur {
        anchors.fill: parent
        material: LockTokens.blurMaterial
        opacity: LockTokens.blurOpacity
        layer.enabled: true
        layer.smooth: true
        layer.textureSize: Qt.size(Math.ceil(width / 4), Math.ceil(height / 4))
    }
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: LockTokens.dimOpacity
    }
})",
            QUrl(), {}, &error);
        if (!item) {
            qWarning() << error;
            return nullptr;
        }
        item->setProperty("wallpaper", QVariant::fromValue(wallpaper));
        item->setParentItem(lockScreen());
        return item;
    }

    // Asks for frames until `n` more have been drawn: the picture is still, so none comes unasked.
    bool framesDrawn(int n)
    {
        QSignalSpy swapped(h->view.get(), &QQuickWindow::frameSwapped);
        return QTest::qWaitFor([&] {
            h->view->update();
            return swapped.count() >= n;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A still wallpaper, so that every picture shows the same phase.
        KeloSystem::shared().setWallpaperSpeed(0);
        KeloSystem::shared().setWallpaperReactsToMouse(false);
        h = std::make_unique<DesktopHarness>();
        QVERIFY2(h->ready(), qPrintable(h->errors()));
        KeloSystem::shared().lock();
        QTRY_VERIFY_WITH_TIMEOUT(h->root->property("lockCovers").toBool(), 10000);
    }
    void cleanupTestCase() { h.reset(); }

    void theBackgroundIsTheWallpaperUnderTheBlurAndTheDim_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full effects") << false;
        QTest::newRow("reduced effects") << true;
    }
    void theBackgroundIsTheWallpaperUnderTheBlurAndTheDim()
    {
        QFETCH(bool, reduced);
        const bool wasReduced = RenderMode::shared()->reduced();
        RenderMode::shared()->setReduced(reduced);
        const auto restore = qScopeGuard([&] { RenderMode::shared()->setReduced(wasReduced); });
        QQuickItem *wallpaper = lockScreen()->property("wallpaperItem").value<QQuickItem *>();
        QVERIFY(wallpaper);
        QQuickItem *layers = threeLayers(wallpaper->property("layerSource").value<QQuickItem *>());
        QVERIFY(layers);
        // Their textures are made in the first frame that shows them: a picture two frames on.
        QVERIFY(framesDrawn(2));
        const QImage drawnApart = h->view->grabWindow();
        delete layers;
        QVERIFY(framesDrawn(2));
        const QImage drawnOnce = h->view->grabWindow();
        QCOMPARE(drawnOnce.size(), drawnApart.size());
        // The left and right thirds: nothing of the clock or of the user block lies there.
        const int w = drawnOnce.width();
        int worst = 0;
        for (int y = 0; y < drawnOnce.height(); y += 3)
            for (int x = 0; x < w; x += 3) {
                if (x >= w / 3 && x < 2 * w / 3)
                    continue;
                const QRgb a = drawnOnce.pixel(x, y), b = drawnApart.pixel(x, y);
                worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)) });
            }
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("%1 levels apart").arg(worst)));
        // The wallpaper shows through, darkened: neither a flat picture nor the window's white.
        const QRgb corner = drawnOnce.pixel(10, 10), other = drawnOnce.pixel(w - 10, drawnOnce.height() - 10);
        QVERIFY(corner != other);
        QVERIFY(qRed(corner) < 230 && qGreen(corner) < 230 && qBlue(corner) < 230);
    }

    // While the lock's wallpaper runs, its background follows it: the background's one texture is
    // drawn from the wallpaper's small picture, and is drawn again as that picture changes.
    void theBackgroundFollowsTheRunningWallpaper()
    {
        KeloSystem::shared().setWallpaperSpeed(20);
        const auto restore = qScopeGuard([] { KeloSystem::shared().setWallpaperSpeed(0); });
        QVERIFY(framesDrawn(2));
        const QImage before = h->view->grabWindow();
        QTest::qWait(700);
        const QImage after = h->view->grabWindow();
        QCOMPARE(after.size(), before.size());
        // The left third, away from the clock and the user block.
        int moved = 0;
        for (int y = 0; y < before.height(); y += 5)
            for (int x = 0; x < before.width() / 3; x += 5)
                moved += before.pixel(x, y) != after.pixel(x, y);
        QVERIFY2(moved > 100, qPrintable(QStringLiteral("%1 sampled pixels changed").arg(moved)));
    }
};

QTEST_MAIN(TestLockBackdropPixels)
#include "tst_LockBackdropPixels.moc"
