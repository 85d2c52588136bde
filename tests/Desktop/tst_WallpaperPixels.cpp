#include "KeloSystem.h"
#include "TestHome.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>

// The wallpaper drawn at a fraction of the screen's resolution and scaled up looks like the one
// drawn at full resolution: both screenshots, blurred with a Gaussian of σ = 2 px, differ by less
// than 6/255 in every channel of every pixel. So does a glass surface over it, whose shared blur is
// then spread straight from the small picture instead of from a copy of the full one.
class TestWallpaperPixels : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    QQmlEngine engine;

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
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Paused: the two pictures show the same instant.
        KeloSystem::shared().setWallpaperSpeed(0);
        KeloSystem::shared().setWallpaperReactsToMouse(false);
    }

    void scaledUpLooksTheSame_data()
    {
        QTest::addColumn<double>("resolution");
        QTest::addColumn<bool>("underGlass");
        QTest::newRow("the desktop's own") << -1.0 << false;
        QTest::newRow("half") << 0.5 << false;
        QTest::newRow("a quarter") << 0.25 << false;
        QTest::newRow("the desktop's own, under glass") << -1.0 << true;
    }
    void scaledUpLooksTheSame()
    {
        QFETCH(double, resolution);
        QFETCH(bool, underGlass);
        QQmlComponent component(&engine);
        component.setData(underGlass ? kGlassScene : kScene, QUrl(QStringLiteral("qrc:/test/Wallpaper.qml")));
        std::unique_ptr<QObject> object(component.create());
        auto *root = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *wallpaper = underGlass ? root->property("wallpaper").value<QQuickItem *>() : root;
        QVERIFY(wallpaper);
        if (resolution > 0)
            wallpaper->setProperty("resolution", resolution);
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
    }
};

QTEST_MAIN(TestWallpaperPixels)
#include "tst_WallpaperPixels.moc"
