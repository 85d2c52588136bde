#include "GlassBackdrop.h"
#include "KeloSystem.h"
#include "QmlHarness.h"
#include "TestHome.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>

// The wallpaper worked out at the corners of a coarse grid looks like the one worked out per pixel:
// both screenshots, blurred with a Gaussian of σ = 2 px, differ by less than 6/255 in every channel
// of every pixel. So does a glass surface over it, whose shared blur is then spread straight from
// the wallpaper's small picture instead of from a copy of the full one. And the glass keeps
// following the wallpaper while it runs.
class TestWallpaperPixels : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    QmlHarness::Engine engine;

    static constexpr const char *kScene = R"(
import QtQuick
import Kelo.Desktop
LiveWallpaper {
    width: 1440; height: 900
}
)";

    static constexpr const char *kGlassScene = R"(
import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop
Item {
    width: 1440; height: 900
    readonly property alias wallpaper: wallpaper
    BackdropLayer { anchors.fill: parent; z: -1 }
    LiveWallpaper { id: wallpaper; anchors.fill: parent }
    Binding { target: GlassBackdrop; property: "source"; value: wallpaper.layerSource }
    LiquidGlassSurface { x: 200; y: 150; width: 900; height: 560; radius: 18; role: GlassRole.Window; shadow: 0 }
}
)";

    // The desktop's arrangement: the copy taken at the wallpaper clock's pace, and a window's glass
    // drawn through the window's own layer, as a texture drawn over the blur.
    static constexpr const char *kRunningScene = R"(
import QtQuick
import Kelo.Core
import Kelo.Glass
import Kelo.Desktop
Item {
    width: 1440; height: 900
    BackdropLayer { anchors.fill: parent; z: -1 }
    LiveWallpaper { id: wallpaper; anchors.fill: parent; reduced: true }
    Binding { target: GlassBackdrop; property: "source"; value: wallpaper.layerSource }
    Binding { target: GlassBackdrop; property: "clock"; value: wallpaper.clock }
    Item {
        id: window
        x: 200; y: 150; width: 900; height: 560
        layer.enabled: true
        LiquidGlassSurface { anchors.fill: parent; radius: 18; role: GlassRole.Window; shadow: 0 }
    }
    SingleFrameTexture { target: window }
}
)";

    // The mean of each channel over a rectangle of the picture.
    static std::array<double, 3> meanOver(const QImage &img, const QRect &r)
    {
        std::array<double, 3> sum {};
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = img.pixel(x, y);
                sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
            }
        for (double &v : sum)
            v /= double(r.width()) * r.height();
        return sum;
    }
    static double apart(const std::array<double, 3> &a, const std::array<double, 3> &b)
    {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }

    // A separable Gaussian blur of σ, each channel as a float plane.
    static std::vector<float> blurred(const QImage &img, double sigma)
    {
        const int w = img.width(), h = img.height(), r = int(std::ceil(3 * sigma));
        std::vector<float> k(2 * r + 1);
        double sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += k[i + r] = float(std::exp(-i * i / (2 * sigma * sigma)));
        for (float &v : k)
            v = float(v / sum);
        std::vector<float> in(size_t(w) * h * 3), tmp(in.size()), out(in.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = img.pixel(x, y);
                float *p = &in[(size_t(y) * w + x) * 3];
                p[0] = qRed(c), p[1] = qGreen(c), p[2] = qBlue(c);
            }
        auto pass = [&](const std::vector<float> &src, std::vector<float> &dst, int dx, int dy) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int ch = 0; ch < 3; ++ch) {
                        float acc = 0;
                        for (int i = -r; i <= r; ++i) {
                            const int sx = std::clamp(x + i * dx, 0, w - 1), sy = std::clamp(y + i * dy, 0, h - 1);
                            acc += k[i + r] * src[(size_t(sy) * w + sx) * 3 + ch];
                        }
                        dst[(size_t(y) * w + x) * 3 + ch] = acc;
                    }
        };
        pass(in, tmp, 1, 0);
        pass(tmp, out, 0, 1);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        // Paused: the two pictures show the same instant.
        KeloSystem::shared().setWallpaperSpeed(0);
        KeloSystem::shared().setWallpaperReactsToMouse(false);
    }

    void scaledUpLooksTheSame_data()
    {
        QTest::addColumn<int>("meshCells");
        QTest::addColumn<int>("palette");
        QTest::addColumn<bool>("underGlass");
        QTest::newRow("the desktop's own grid") << -1 << int(WallpaperPalette::Abyss) << false;
        // The brightest blob at the centre, where the grid's error at a blob's peak is largest.
        QTest::newRow("the desktop's own grid, brightest palette") << -1 << int(WallpaperPalette::Lagoon) << false;
        QTest::newRow("a grid twice as fine") << 90 << int(WallpaperPalette::Abyss) << false;
        QTest::newRow("the desktop's own, under glass") << -1 << int(WallpaperPalette::Abyss) << true;
    }
    void scaledUpLooksTheSame()
    {
        QFETCH(int, meshCells);
        QFETCH(int, palette);
        QFETCH(bool, underGlass);
        KeloSystem::shared().setPalette(WallpaperPalette::Value(palette));
        QString error;
        std::unique_ptr<QQuickItem> object(QmlHarness::create<QQuickItem>(
            engine, underGlass ? kGlassScene : kScene, QUrl(QStringLiteral("qrc:/test/Wallpaper.qml")), {}, &error));
        QQuickItem *root = object.get();
        QVERIFY2(root, qPrintable(error));
        auto *wallpaper = underGlass ? root->property("wallpaper").value<QQuickItem *>() : root;
        QVERIFY(wallpaper);
        if (meshCells > 0)
            wallpaper->setProperty("meshCells", meshCells);
        QVERIFY(wallpaper->property("resolution").toDouble() < 1);
        QQuickWindow window;
        window.resize(1440, 900);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage scaled = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        wallpaper->setProperty("resolution", 1.0);
        const QImage full = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(scaled.size(), QSize(1440, 900));
        // Not a blank picture: the field has colours far apart.
        const QRgb a = full.pixel(100, 100), b = full.pixel(720, 450);
        QVERIFY(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 20);

        const std::vector<float> s = blurred(scaled, 2), f = blurred(full, 2);
        float worst = 0;
        for (size_t i = 0; i < s.size(); ++i)
            worst = std::max(worst, std::abs(s[i] - f[i]));
        qInfo("largest difference after the blur: %.2f/255", worst);
        QVERIFY2(worst < 6, qPrintable(QString::number(worst)));
        KeloSystem::shared().setPalette(WallpaperPalette::Abyss);
    }

    // While the wallpaper runs, the glass over it follows: the blur is taken again from the
    // wallpaper's small picture, and a layer drawn over the blur is drawn again with it.
    void theGlassFollowsTheRunningWallpaper()
    {
        QString error;
        std::unique_ptr<QQuickItem> object(QmlHarness::create<QQuickItem>(
            engine, kRunningScene, QUrl(QStringLiteral("qrc:/test/Running.qml")), {}, &error));
        QQuickItem *root = object.get();
        QVERIFY2(root, qPrintable(error));
        QQuickWindow window;
        window.resize(1440, 900);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GlassBackdrop *backdrop = GlassBackdrop::shared();
        const QRect glass(400, 300, 500, 260), bare(1150, 300, 250, 260);

        KeloSystem::shared().setWallpaperSpeed(20);
        QTRY_VERIFY(backdrop->paced());
        QVERIFY(backdrop->ticksPerRefresh() > 1);
        // A glass that no longer follows stays exactly as it is; one that follows moves on with the
        // wallpaper, which moves on every step but not as far in every place.
        QImage before = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        double glassPath = 0;
        for (int step = 0; step < 3; ++step) {
            QTest::qWait(700);
            const QImage now = window.grabWindow().convertToFormat(QImage::Format_RGB32);
            const double wallpaperMoved = apart(meanOver(before, bare), meanOver(now, bare));
            const double glassMoved = apart(meanOver(before, glass), meanOver(now, glass));
            qInfo("moved by (summed over the channels, /255): the wallpaper %.2f, the glass %.2f", wallpaperMoved,
                glassMoved);
            QVERIFY2(wallpaperMoved > 0.5, qPrintable(QString::number(wallpaperMoved)));
            QVERIFY2(glassMoved > 0, "the glass stood still while the wallpaper ran");
            glassPath += glassMoved;
            before = now;
        }
        KeloSystem::shared().setWallpaperSpeed(0);
        QVERIFY2(glassPath > 1.5, qPrintable(QString::number(glassPath)));
    }
};

QTEST_MAIN(TestWallpaperPixels)
#include "tst_WallpaperPixels.moc"
