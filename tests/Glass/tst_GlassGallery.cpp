#include "GlassBackdrop.h"
#include "KeloSystem.h"
#include "QmlHarness.h"
#include "RenderMode.h"
#include "TestHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <cmath>

// Screenshots of the gallery in every theme and both render modes, probed where the glass is.
class TestGlassGallery : public QObject
{
    Q_OBJECT

    TestHome home;
    QmlHarness::Engine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *gallery = nullptr;

    QImage grab()
    {
        gallery->update();
        window->update();
        return window->grabWindow();
    }
    QQuickItem *item(const char *name) { return gallery->findChild<QQuickItem *>(QLatin1String(name)); }
    QPoint centreOf(const char *name) { return QmlHarness::centre(item(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        gallery = QmlHarness::create<QQuickItem>(engine, QUrl::fromLocalFile(QStringLiteral(KELO_GALLERY)), {}, &error);
        QVERIFY2(gallery, qPrintable(error));
        window = QmlHarness::showInWindow(gallery, QSize(int(gallery->width()), int(gallery->height())));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // One grab per theme and mode, and one of the backdrop alone.
    QImage shot(int theme, bool reduced, bool glass = true)
    {
        KeloSystem::shared().setTheme(GlassTheme::Value(theme));
        RenderMode::shared()->setReduced(reduced);
        gallery->setProperty("glass", glass);
        const QImage image = grab();
        gallery->setProperty("glass", true);
        if (qEnvironmentVariableIsSet("KELO_SAVE_SHOTS") && glass)
            image.save(QStringLiteral("%1/gallery-%2-%3.png")
                           .arg(qEnvironmentVariable("KELO_SAVE_SHOTS"), GlassTheme::rawValue(GlassTheme::Value(theme)),
                               reduced ? QStringLiteral("reduced") : QStringLiteral("full")));
        return image;
    }
    static int distance(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }
    QRect sceneRect(const char *name)
    {
        QQuickItem *i = item(name);
        return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())).toAlignedRect();
    }

    void surfacesAreDrawn_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("reduced");
        for (bool reduced : { false, true }) {
            for (GlassTheme::Value t : GlassTheme::allCases())
                QTest::addRow("%s %s", qPrintable(GlassTheme::rawValue(t)), reduced ? "reduced" : "full")
                    << int(t) << reduced;
        }
    }
    void surfacesAreDrawn()
    {
        QFETCH(int, theme);
        QFETCH(bool, reduced);
        const QImage bare = shot(theme, reduced, false);
        const QImage image = shot(theme, reduced);
        for (const char *name : { "bar", "window", "panel", "panel2", "dock", "blur" }) {
            // A point of plain glass, away from content and rims.
            QQuickItem *i = item(name);
            const QPoint p = i->mapToScene(QPointF(i->width() - 12, i->height() - 8)).toPoint();
            const QColor glass = image.pixelColor(p), under = bare.pixelColor(p);
            QVERIFY2(glass.alpha() == 255 && glass.lightness() > 8, name); // drawn, not opaque black
            QVERIFY2(distance(glass, under) > 12,
                qPrintable(QStringLiteral("%1: %2 over %3").arg(name, glass.name(), under.name())));
        }
        // The shadow darkens the backdrop just below a window, and nothing shows far beyond it.
        const QRect w = sceneRect("window");
        const QPoint below(w.center().x(), w.bottom() + 20);
        QVERIFY(image.pixelColor(below).lightness() < bare.pixelColor(below).lightness());
        const QPoint far(w.right() - 80, w.bottom() + 170); // clear of the other surfaces
        QVERIFY(distance(image.pixelColor(far), bare.pixelColor(far)) <= 3);
    }

    void tintDiffersByTheme()
    {
        QList<QColor> windows, bars;
        for (GlassTheme::Value t : GlassTheme::allCases()) {
            const QImage image = shot(t, false);
            windows << image.pixelColor(sceneRect("window").bottomRight() - QPoint(12, 8));
            bars << image.pixelColor(sceneRect("bar").topRight() + QPoint(-12, 20));
        }
        for (int a = 0; a < windows.size(); ++a) {
            for (int b = a + 1; b < windows.size(); ++b) {
                QVERIFY2(distance(windows[a], windows[b]) > 20, qPrintable(windows[a].name() + windows[b].name()));
                QVERIFY2(distance(bars[a], bars[b]) > 20, qPrintable(bars[a].name() + bars[b].name()));
            }
        }
        // The light glass is lighter than the dark glass.
        QVERIFY(windows[GlassTheme::Clear].lightness() > windows[GlassTheme::Dark].lightness() + 40);
    }

    void reducedDiffersOnlyWhereLayersWereDropped_data() { themeRows(); }
    void reducedDiffersOnlyWhereLayersWereDropped()
    {
        QFETCH(int, theme);
        const QImage full = shot(theme, false);
        const QImage reduced = shot(theme, true);
        QCOMPARE(full.size(), reduced.size());
        // Only the surface that clips its content with a layer may change: it falls back to a
        // rectangular clip, so its rounded corners show the content.
        const QRect clipped = sceneRect("clipped");
        int outside = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (!clipped.contains(x, y) && distance(full.pixelColor(x, y), reduced.pixelColor(x, y)) > 6)
                    ++outside;
        QCOMPARE(outside, 0);
        const QPoint corner = clipped.topLeft() + QPoint(2, 2);
        const QPoint centre = clipped.center();
        QVERIFY2(distance(full.pixelColor(corner), reduced.pixelColor(corner)) > 30, "corner unchanged");
        QVERIFY(distance(full.pixelColor(centre), reduced.pixelColor(centre)) <= 6);
    }

    // Rims drawn only in their bands along the edges look exactly as rims shading the whole
    // rectangle: every surface, tile and control of the gallery, in every theme.
    void rimsInBandsLookAsRimsDrawnWhole_data() { themeRows(); }
    void rimsInBandsLookAsRimsDrawnWhole()
    {
        QFETCH(int, theme);
        const QList<QQuickItem *> rims = itemsOfType(gallery, "GlassRim");
        QVERIFY(rims.size() >= 4);
        looksTheSameEitherWay(rims, "inBands", theme, 500);
    }

    // Shadows drawn only in their pieces, as quads of their picture, look exactly as the whole
    // picture stretched over each surface.
    void shadowsInPiecesLookAsShadowsDrawnWhole()
    {
        const QList<QQuickItem *> shadows = itemsOfType(gallery, "GlassShadow");
        QVERIFY(shadows.size() >= 4);
        looksTheSameEitherWay(shadows, "inPieces", int(GlassTheme::Clear), 2000);
    }

    // A surface's content drawn once into a texture of its own (in reduced effects) looks as the
    // same content drawn at each frame, and in full effects is drawn live.
    void cachedContentLooksAsContentDrawnLive_data() { themeRows(); }
    void cachedContentLooksAsContentDrawnLive()
    {
        QFETCH(int, theme);
        const QList<QQuickItem *> surfaces = itemsOfType(gallery, "LiquidGlassSurface");
        QVERIFY(surfaces.size() >= 4);
        const auto cached = [&](bool on) { setOnAll(surfaces, "cachesContent", on); };
        // The surfaces drawn through a layer: the content's own (a mask) or, while cached, the one of
        // body, content and rims together.
        const auto layered = [&] {
            int n = 0;
            const auto hasLayer = [](QQuickItem *item) {
                auto *layer = item ? item->property("layer").value<QObject *>() : nullptr;
                return layer && layer->property("enabled").toBool();
            };
            for (QQuickItem *s : surfaces)
                n += hasLayer(QmlHarness::findNamed(s, "glassContent")) || hasLayer(QmlHarness::findNamed(s, "glassFace"));
            return n;
        };
        // A surface that clips its content to its corners does it with a layer in full effects.
        shot(theme, false);
        const int masks = layered();
        const QImage live = shot(theme, true);
        QCOMPARE(layered(), 0);
        cached(true);
        const auto uncache = qScopeGuard([&] { cached(false); });
        const QImage shown = shot(theme, true);
        QCOMPARE(layered(), int(surfaces.size()));
        shot(theme, false);
        QCOMPARE(layered(), masks);
        // Text drawn into a texture is smoothed in grey rather than by subpixel, which moves single
        // pixels along the glyphs' edges; over a few pixels around, every part looks the same.
        QCOMPARE(live.size(), shown.size());
        const int worst = worstBlockDistance(live, shown, 8);
        QVERIFY2(worst <= 32, qPrintable(QStringLiteral("a block differs by %1").arg(worst)));
        // And the content is there to compare: without it, drawn live, blocks change by far more.
        cached(false);
        for (QQuickItem *s : surfaces)
            QmlHarness::findNamed(s, "glassContent")->setVisible(false);
        const QImage bare = shot(theme, true);
        for (QQuickItem *s : surfaces)
            QmlHarness::findNamed(s, "glassContent")->setVisible(true);
        const int withoutContent = worstBlockDistance(live, bare, 8);
        QVERIFY2(withoutContent > 100, qPrintable(QString::number(withoutContent)));
    }

    // Cached, a surface is one picture drawn again when what it shows changes: the blur beneath it
    // as the backdrop moves, and its content; and it then looks as the surface drawn live.
    void cachedSurfaceFollowsTheBlurAndItsContent()
    {
        const int theme = int(GlassTheme::Dark);
        const QList<QQuickItem *> surfaces = itemsOfType(gallery, "LiquidGlassSurface");
        const auto cached = [&](bool on) { setOnAll(surfaces, "cachesContent", on); };
        gallery->setProperty("animated", true);
        gallery->setProperty("phase", 0.0);
        cached(true);
        const auto restore = qScopeGuard([&] {
            cached(false);
            gallery->setProperty("animated", false);
            gallery->setProperty("phase", 0.0);
        });
        const QImage before = shot(theme, true);
        for (QQuickItem *s : surfaces) {
            QQuickItem *copy = QmlHarness::findNamed(s, "glassContentCopy");
            QVERIFY(copy);
            QCOMPARE(copy->property("sourceItem").value<QQuickItem *>(), QmlHarness::findNamed(s, "glassContent"));
        }

        gallery->setProperty("phase", 1.5);
        const QImage moved = shot(theme, true);
        QVERIFY2(worstBlockDistance(before, moved, 8) > 100, "the backdrop did not move");
        cached(false);
        const QImage movedLive = shot(theme, true);
        cached(true);
        const int worst = worstBlockDistance(movedLive, moved, 8);
        QVERIFY2(worst <= 32, qPrintable(QStringLiteral("a block differs by %1 from the surfaces drawn live").arg(worst)));

        // The content's first item taken away shows at once.
        QList<QQuickItem *> hidden;
        for (QQuickItem *s : surfaces) {
            const QList<QQuickItem *> items = QmlHarness::findNamed(s, "glassContent")->childItems();
            if (!items.isEmpty() && items.first()->isVisible())
                hidden << items.first();
        }
        QVERIFY(!hidden.isEmpty());
        setOnAll(hidden, "visible", false);
        const QImage without = shot(theme, true);
        setOnAll(hidden, "visible", true);
        QVERIFY2(worstBlockDistance(moved, without, 8) > 100, "the cached content did not follow its change");
    }

private:
    // The gallery looks exactly the same with `property` off (everything drawn whole) and on, and
    // the items are there to compare: hidden, more than `shownPixels` pixels change.
    void looksTheSameEitherWay(const QList<QQuickItem *> &items, const char *property, int theme, int shownPixels)
    {
        setOnAll(items, property, false);
        const QImage whole = shot(theme, false);
        setOnAll(items, property, true);
        const QImage parts = shot(theme, false);
        QCOMPARE(whole.size(), parts.size());
        int differ = 0, worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const int d = distance(whole.pixelColor(x, y), parts.pixelColor(x, y));
                worst = std::max(worst, d);
                differ += d > 3;
            }
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(differ).arg(worst)));
        setOnAll(items, "visible", false);
        const QImage none = shot(theme, false);
        setOnAll(items, "visible", true);
        int shown = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                shown += distance(whole.pixelColor(x, y), none.pixelColor(x, y)) > 6;
        QVERIFY2(shown > shownPixels, qPrintable(QString::number(shown)));
    }
    // One row per theme.
    static void themeRows()
    {
        QTest::addColumn<int>("theme");
        for (GlassTheme::Value t : GlassTheme::allCases())
            QTest::addRow("%s", qPrintable(GlassTheme::rawValue(t))) << int(t);
    }
    // The largest distance between the mean colours of two pictures' blocks of side × side pixels.
    static int worstBlockDistance(const QImage &a, const QImage &b, int side)
    {
        int worst = 0;
        for (int by = 0; by + side <= a.height(); by += side)
            for (int bx = 0; bx + side <= a.width(); bx += side) {
                int sum[2][3] = {};
                for (int y = by; y < by + side; ++y)
                    for (int x = bx; x < bx + side; ++x) {
                        const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
                        sum[0][0] += ca.red(), sum[0][1] += ca.green(), sum[0][2] += ca.blue();
                        sum[1][0] += cb.red(), sum[1][1] += cb.green(), sum[1][2] += cb.blue();
                    }
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d += std::abs(sum[0][c] - sum[1][c]);
                worst = std::max(worst, d / (side * side));
            }
        return worst;
    }
    static void setOnAll(const QList<QQuickItem *> &items, const char *property, const QVariant &value)
    {
        for (QQuickItem *i : items)
            i->setProperty(property, value);
    }
    static QList<QQuickItem *> itemsOfType(QQuickItem *in, const char *type)
    {
        QList<QQuickItem *> out;
        if (QByteArray(in->metaObject()->className()).startsWith(type))
            out << in;
        for (QQuickItem *c : in->childItems())
            out << itemsOfType(c, type);
        return out;
    }
};

QTEST_MAIN(TestGlassGallery)
#include "tst_GlassGallery.moc"
