#include "KeloSystem.h"
#include "RenderMode.h"
#include "WindowLayerScene.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <cmath>

// The window chrome as it reaches the screen: what a screenshot of the drawn layer shows, measured
// in light, on a black desktop at one device pixel per point.
class TestChromePixels : public WindowLayerScene
{
    Q_OBJECT

    QImage shot() { return view->grabWindow().convertToFormat(QImage::Format_RGB32); }

    // Mean of the three channels, 0–255.
    static double level(const QImage &img, int x, int y)
    {
        const QRgb c = img.pixel(x, y);
        return (qRed(c) + qGreen(c) + qBlue(c)) / 3.0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        showScene(QStringLiteral("Pixels.qml"));
        QCOMPARE(view->devicePixelRatio(), 1.0);
    }
    void cleanup()
    {
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(5, 895));
        closeAllWindows();
        RenderMode::shared()->setReduced(false);
        root->setProperty("paced", false);
    }
    void cleanupTestCase() { hideScene(); }

    // Half a point of the primary colour at 0.08 over the bar's bottom edge: summed down a column
    // crossing it, 0.04 of the primary colour's light over the glass, in both render modes.
    void titleBarHairlineIsDrawn_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("theme");
        QTest::newRow("full effects, dark") << false << int(GlassTheme::Dark);
        QTest::newRow("reduced effects, dark") << true << int(GlassTheme::Dark);
        QTest::newRow("full effects, clear") << false << int(GlassTheme::Clear);
    }
    void titleBarHairlineIsDrawn()
    {
        QFETCH(bool, reduced);
        QFETCH(int, theme);
        KeloSystem::shared().setTheme(GlassTheme::Value(theme));
        RenderMode::shared()->setReduced(reduced);
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 900, 600), &id);
        QVERIFY(chrome);
        QQuickItem *line = findNamed(chrome, QStringLiteral("hairline"));
        QVERIFY(line);
        const QColor c = line->property("color").value<QColor>();
        const double primary = (c.red() + c.green() + c.blue()) / 3.0;
        const int barBottom = int(line->mapToScene(QPointF(0, line->height())).y() + 0.5);
        QCOMPARE(barBottom, 100 + 38);

        const QImage img = shot();
        // Columns between the lights and the title, away from every glyph.
        for (int x : { 300, 330, 360 }) {
            // The glass beneath, from the rows just above and below, which the line does not touch.
            const double above = level(img, x, barBottom - 4), below = level(img, x, barBottom + 3);
            double covered = 0;
            for (int y = barBottom - 3; y <= barBottom + 2; ++y) {
                const double base = above + (below - above) * (y - (barBottom - 4)) / 7.0;
                covered += (level(img, x, y) - base) / (primary - base);
            }
            qInfo("hairline, column %d: %.4f of the primary colour", x, covered);
            QVERIFY2(std::abs(covered - 0.04) <= 0.012,
                qPrintable(QStringLiteral("column %1: %2 of the primary colour").arg(x).arg(covered)));
        }
    }

    // A window over another is drawn through the layer's copy of what lies beneath it; once it has
    // closed and nothing is lifted, nothing of that small copy is left on screen at the top-left
    // corner, where the copy is made, whichever window goes, with copies paced as on the desktop or
    // live.
    void nothingOfTheCopyStaysAfterAClose_data()
    {
        QTest::addColumn<bool>("closeTheTop");
        QTest::addColumn<bool>("paced");
        QTest::newRow("the lifted window closes, paced") << true << true;
        QTest::newRow("the window beneath closes, paced") << false << true;
        QTest::newRow("the lifted window closes, live") << true << false;
    }
    void nothingOfTheCopyStaysAfterAClose()
    {
        QFETCH(bool, closeTheTop);
        QFETCH(bool, paced);
        KeloSystem::shared().setTheme(GlassTheme::Dark);
        root->setProperty("paced", paced);
        QUuid lower, upper;
        QQuickItem *below = openAt(KeloAppKind::Files, QRectF(300, 250, 700, 450), &lower);
        QQuickItem *above = openAt(KeloAppKind::Files, QRectF(500, 350, 700, 450), &upper);
        QVERIFY(below && above);
        QTRY_COMPARE(layer()->property("topWindow").value<QQuickItem *>(), above);
        const auto lit = [](const QImage &img) {
            int n = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 200; ++x)
                    n += level(img, x, y) > 4;
            return n;
        };
        QCOMPARE(lit(shot()), 0);
        const QUuid gone = closeTheTop ? upper : lower;
        wm().close(gone);
        QTRY_VERIFY(!chromeFor(gone));
        QTRY_COMPARE(layer()->property("topWindow").value<QQuickItem *>(), nullptr);
        QCOMPARE(lit(shot()), 0);
    }

    // The tile-left and tile-right buttons show two different glyphs, each one a visible mark.
    void tileGlyphsDiffer()
    {
        KeloSystem::shared().setTheme(GlassTheme::Dark);
        QUuid id;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(200, 100, 900, 600), &id);
        QVERIFY(chrome);
        QQuickItem *left = findNamed(chrome, QStringLiteral("tileLeft"));
        QQuickItem *right = findNamed(chrome, QStringLiteral("tileRight"));
        QVERIFY(left && right);
        const QImage img = shot();
        auto crop = [&](QQuickItem *button) {
            const QRect r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toAlignedRect();
            return img.copy(r);
        };
        const QImage a = crop(left), b = crop(right);
        QCOMPARE(a.size(), b.size());
        auto inked = [](const QImage &i) {
            int n = 0;
            for (int y = 0; y < i.height(); ++y)
                for (int x = 0; x < i.width(); ++x)
                    n += level(i, x, y) > level(i, 0, 0) + 60;
            return n;
        };
        QVERIFY2(inked(a) > 20, "the tile-left glyph shows nothing");
        QVERIFY2(inked(b) > 20, "the tile-right glyph shows nothing");
        int differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differ += std::abs(level(a, x, y) - level(b, x, y)) > 60;
        QVERIFY2(differ > 20, qPrintable(QStringLiteral("only %1 pixels differ").arg(differ)));
    }

    // The snap preview's border is 1.5 points of white at 0.40, stroked inside its edge: summed
    // across each edge, the light above the preview's fill is 1.5 ± 0.25 pixels of that white.
    void snapPreviewBorderWidth_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::newRow("left") << "left";
        QTest::newRow("right") << "right";
        QTest::newRow("top") << "top";
        QTest::newRow("bottom") << "bottom";
    }
    void snapPreviewBorderWidth()
    {
        QFETCH(QString, edge);
        QUuid id;
        QVERIFY(openAt(KeloAppKind::Files, QRectF(300, 200, 700, 500), &id));
        QQuickItem *preview = findNamed(layer(), QStringLiteral("snapPreview"));
        QVERIFY(preview);
        const QPoint from(500, 215), to(700, 30);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(view.get(), from + (to - from) * i / 10);
        QCOMPARE(wm().snapPreview(), Tiling::Maximized);
        QTRY_COMPARE(preview->opacity(), 1.0);
        const QRectF slot = wm().frameFor(Tiling::Maximized);
        QTRY_COMPARE(QRectF(preview->mapToScene(QPointF(0, 0)), preview->size()), slot);
        const QImage img = shot();

        // A line across the edge, well clear of the corners and of the dragged window.
        const int mx = int(slot.left()) + 150, my = int(slot.bottom()) - 120;
        struct Probe
        {
            QPoint edge; // the first pixel inside the preview
            QPoint inward; // one pixel towards the inside
        };
        const Probe p = edge == "left" ? Probe { QPoint(int(slot.left()), my), QPoint(1, 0) }
            : edge == "right"          ? Probe { QPoint(int(std::ceil(slot.right())) - 1, my), QPoint(-1, 0) }
            : edge == "top"            ? Probe { QPoint(mx, int(slot.top())), QPoint(0, 1) }
                                       : Probe { QPoint(mx, int(std::ceil(slot.bottom())) - 1), QPoint(0, -1) };
        const QPoint deep = p.edge + p.inward * 12;
        const double fill = level(img, deep.x(), deep.y());
        const double white = 0.40 * (255 - fill);
        QVERIFY2(fill > 10 && fill < 50, qPrintable(QStringLiteral("fill %1").arg(fill)));
        double covered = 0;
        for (int k = -3; k <= 5; ++k) {
            const QPoint at = p.edge + p.inward * k;
            const double beneath = k < 0 ? level(img, (p.edge - p.inward * 6).x(), (p.edge - p.inward * 6).y()) : fill;
            covered += (level(img, at.x(), at.y()) - beneath) / (k < 0 ? 0.40 * (255 - beneath) : white);
        }
        qInfo("snap preview, %s edge: %.3f pixels", qPrintable(edge), covered);
        QVERIFY2(std::abs(covered - 1.5) <= 0.25,
            qPrintable(QStringLiteral("%1 edge: %2 pixels of white at 0.40").arg(edge).arg(covered)));
    }
};

QTEST_MAIN(TestChromePixels)
#include "tst_ChromePixels.moc"
