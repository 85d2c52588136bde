#include "GlassBackdrop.h"
#include "KeloSystem.h"
#include "RenderMode.h"
#include "WindowLayerScene.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <cmath>

// What a window's glass shows of a lower window, as it reaches the screen: a lower window of
// flat colour stripes shows through the glass of the window above it no more sharply than the blur
// layer lets through, and the rest of its contrast is spread as wide as the shared blur spreads a
// sharp edge of the wallpaper, measured in the same screenshot. Glass drawn above the windows (the
// shell's menus, panels, bar, dock and launcher) shows the windows beneath it blurred, and no copy
// of the windows is taken while no such glass lies over one. The launcher shows the bar and the
// dock blurred as well, from one copy of everything beneath the overlays.
class TestGlassBeneathPixels : public WindowLayerScene
{
    Q_OBJECT

    // Rec. 709 luma, 0–255: the unfocused windows' desaturation keeps it.
    static double luma(QRgb c) { return 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c); }
    // Mean luma of a column over the rows measured.
    static double level(const QImage &img, int x)
    {
        double sum = 0;
        for (int y = kTop; y <= kBottom; ++y)
            sum += luma(img.pixel(x, y));
        return sum / (kBottom - kTop + 1);
    }
    static double levelAt(const QImage &img, int x, int top, int bottom)
    {
        double sum = 0;
        for (int y = top; y <= bottom; ++y)
            sum += luma(img.pixel(x, y));
        return sum / (bottom - top + 1);
    }

    // Rows through the middle of both windows, clear of title bars and sheens.
    static constexpr int kTop = 500, kBottom = 560;

    // A step seen across columns edge - 64 … edge + 64: the part of it that stays sharp (the jump
    // between the two columns at the edge, less the smooth slope around them), and the part spread
    // out (the rest, from plateau to plateau) with the width over which it goes from 10 % to 90 %.
    struct Step
    {
        double sharp = 0, spread = 0, width = 0;
    };
    static Step step(const QImage &img, int edge)
    {
        const int reach = 64;
        QVector<double> p;
        for (int x = edge - reach; x <= edge + reach; ++x)
            p << level(img, x);
        const int e = reach; // index of the first column past the edge
        Step s;
        s.sharp = (p[e] - p[e - 1]) - 0.5 * ((p[e - 1] - p[e - 2]) + (p[e + 1] - p[e]));
        for (int i = e; i < p.size(); ++i)
            p[i] -= s.sharp;
        double lo = 0, hi = 0;
        for (int i = 0; i < 8; ++i) {
            lo += p[i] / 8;
            hi += p[p.size() - 1 - i] / 8;
        }
        s.spread = hi - lo;
        if (std::abs(s.spread) < 1e-6)
            return s;
        // The first columns at which the smooth part has come 10 % and 90 % of its way,
        // interpolated between columns.
        auto crossing = [&](double f) {
            for (int i = 1; i < p.size(); ++i) {
                const double a = (p[i - 1] - lo) / s.spread, b = (p[i] - lo) / s.spread;
                if (a < f && b >= f)
                    return i - 1 + (f - a) / (b - a);
            }
            return double(p.size());
        };
        s.width = crossing(0.9) - crossing(0.1);
        return s;
    }

    // Each column, over rows top … bottom, changes under the glass by at least twice what the blur
    // layer alone lets through sharp (0.105) of its change in the open (`what` names the change);
    // the change in the open must be more than `least`.
    static void followsTheChange(const QImage &openBefore, const QImage &openAfter, const QImage &before,
        const QImage &after, const QList<int> &columns, int top, int bottom, double least, const QString &what)
    {
        for (const int x : columns) {
            const double open = levelAt(openAfter, x, top, bottom) - levelAt(openBefore, x, top, bottom);
            const double under = levelAt(after, x, top, bottom) - levelAt(before, x, top, bottom);
            QVERIFY2(std::abs(open) > least, qPrintable(QStringLiteral("%1 in the open: %2").arg(what).arg(open)));
            qInfo("column %d: under the glass %.3f of the change in the open", x, under / open);
            QVERIFY2(under / open >= 2 * 0.105,
                qPrintable(QStringLiteral("column %1 under the glass follows %2 of %3")
                               .arg(x)
                               .arg(under / open)
                               .arg(what)));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        showScene(QStringLiteral("Beneath.qml"));
        QCOMPARE(view->devicePixelRatio(), 1.0);
    }
    void cleanup()
    {
        for (const char *name : { "overGlass", "launcherBlur", "desktopBlur", "bar" })
            findNamed(root, QLatin1String(name))->setVisible(false);
        findNamed(root, QStringLiteral("barBand"))->setProperty("color", root->property("leftColour"));
        closeAllWindows();
        RenderMode::shared()->setReduced(false);
    }
    void cleanupTestCase() { hideScene(); }

    void lowerWindowShowsBlurred_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("theme");
        QTest::newRow("full effects, dark") << false << int(GlassTheme::Dark);
        QTest::newRow("full effects, clear") << false << int(GlassTheme::Clear);
        QTest::newRow("full effects, frosted") << false << int(GlassTheme::Frosted);
        QTest::newRow("reduced effects, dark") << true << int(GlassTheme::Dark);
        QTest::newRow("reduced effects, clear") << true << int(GlassTheme::Clear);
    }
    void lowerWindowShowsBlurred()
    {
        QFETCH(bool, reduced);
        QFETCH(int, theme);
        KeloSystem::shared().setTheme(GlassTheme::Value(theme));
        KeloSystem::shared().setBlurIntensity(0.85);
        RenderMode::shared()->setReduced(reduced);

        // Over the wallpaper's edge alone, a window whose glass shows how the shared blur spreads
        // it; then the striped window, and over it the top window.
        QUuid reference, striped, top;
        QVERIFY(openAt(KeloAppKind::Terminal, QRectF(1200, 100, 220, 500), &reference));
        QVERIFY(openAt(KeloAppKind::Files, QRectF(100, 150, 900, 500), &striped));
        QVERIFY(openAt(KeloAppKind::Notes, QRectF(500, 300, 640, 400), &top));

        const QImage img = view->grabWindow().convertToFormat(QImage::Format_RGB32);
        // The stripes' step from blue to yellow at x = 420, in the open, and at x = 740 under the
        // top window's glass; the wallpaper's step at its edge in the open (below the reference
        // window) and under the reference window's glass.
        const double stripes = level(img, 430) - level(img, 410);
        const double wallpaper = levelAt(img, 1326, 720, 760) - levelAt(img, 1306, 720, 760);
        QVERIFY2(stripes > 150, qPrintable(QStringLiteral("stripes' contrast %1").arg(stripes)));
        QVERIFY2(wallpaper < -150, qPrintable(QStringLiteral("wallpaper's contrast %1").arg(wallpaper)));
        const Step through = step(img, 740);
        const Step edge = step(img, 1316);
        const double sharp = through.sharp / stripes, rest = through.spread / stripes;
        const double edgeSharp = edge.sharp / wallpaper, edgeRest = edge.spread / wallpaper;
        qInfo("under the glass: sharp %.3f, spread %.3f over %.1f px; the wallpaper's edge: sharp %.3f, spread %.3f "
              "over %.1f px",
            sharp, rest, through.width, edgeSharp, edgeRest, edge.width);

        // What lies beneath comes through the blur layer at 0.3 + 0.7 × 0.85 = 0.895 and sharp only
        // where it is not covered: at most 0.105 of its contrast.
        QVERIFY2(sharp <= 0.105 + 0.02, qPrintable(QStringLiteral("the step keeps %1 of its contrast").arg(sharp)));
        // The lower window is blurred into the glass, not left out of it: its contrast comes
        // through the blur as the wallpaper's does through the same glass.
        QVERIFY2(rest >= 0.8 * edgeRest,
            qPrintable(QStringLiteral("spread part %1 of the contrast, the wallpaper's %2").arg(rest).arg(edgeRest)));
        // And at least as wide as the shared blur spreads the wallpaper's edge (half a pixel for
        // the interpolation between columns).
        QVERIFY2(through.width >= edge.width - 0.5,
            qPrintable(QStringLiteral("spread over %1 px, the wallpaper's edge over %2 px")
                           .arg(through.width)
                           .arg(edge.width)));
    }

    void glassAboveShowsWindowsBlurred_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("reduced");
        // Whether the surface blurs the copy of the whole desktop rather than of the windows.
        QTest::addColumn<bool>("whole");
        QTest::newRow("drop-down or control center") << "overGlass" << int(GlassRole::Panel) << false << false;
        QTest::newRow("drop-down, reduced effects") << "overGlass" << int(GlassRole::Panel) << true << false;
        QTest::newRow("menu bar") << "overGlass" << int(GlassRole::Bar) << false << false;
        QTest::newRow("dock") << "overGlass" << int(GlassRole::Dock) << false << false;
        QTest::newRow("launcher") << "launcherBlur" << -1 << false << false;
        QTest::newRow("launcher, reduced effects") << "launcherBlur" << -1 << true << false;
        QTest::newRow("launcher over the desktop") << "desktopBlur" << -1 << false << true;
        QTest::newRow("launcher over the desktop, reduced effects") << "desktopBlur" << -1 << true << true;
    }
    void glassAboveShowsWindowsBlurred()
    {
        QFETCH(QString, surface);
        QFETCH(int, role);
        QFETCH(bool, reduced);
        QFETCH(bool, whole);
        KeloSystem::shared().setTheme(GlassTheme::Dark);
        KeloSystem::shared().setBlurIntensity(0.85);
        RenderMode::shared()->setReduced(reduced);
        auto *backdrop = GlassBackdrop::shared();
        const auto wanted = [&] { return whole ? backdrop->desktopWanted() : backdrop->windowsWanted(); };
        QQuickItem *glass = findNamed(root, surface);
        QVERIFY(glass);
        if (role >= 0) {
            glass->setProperty("role", role);
            glass->setPosition(QPointF(300, 400));
            glass->setSize(QSizeF(560, 200));
        }

        // The striped window, then the same window moved by one stripe, so that every stripe under
        // the glass turns to the other colour; each seen in the open and under the glass.
        QUuid striped;
        QQuickItem *chrome = openAt(KeloAppKind::Files, QRectF(100, 150, 900, 500), &striped);
        QVERIFY(chrome);
        auto grab = [&] { return view->grabWindow().convertToFormat(QImage::Format_RGB32); };
        const QImage openBefore = grab();
        glass->setVisible(true);
        QTRY_VERIFY(wanted());
        const QImage before = grab();
        wm().setFrame(striped, QRectF(260, 150, 900, 500));
        QTRY_COMPARE(chrome->x(), 260.0);
        const QImage after = grab();
        glass->setVisible(false);
        QTRY_VERIFY(!wanted());
        const QImage openAfter = grab();

        // Columns in the middle of a stripe, clear of the blur's reach from its edges. The blur
        // layer alone lets at most 0.105 of what lies beneath through, sharp (none for the
        // launcher's): the window must come through the blur as well, at least as much again.
        followsTheChange(openBefore, openAfter, before, after, { 500, 660 }, 460, 540, 150,
            QStringLiteral("the window's change"));
        if (QTest::currentTestFailed())
            return;
        // Blurred, not seen sharp: the stripes' edge at x = 580 keeps no more of its contrast than
        // the blur layer lets through.
        const double stripes = levelAt(openBefore, 590, 460, 540) - levelAt(openBefore, 570, 460, 540);
        const Step through = step(before, 580);
        QVERIFY2(std::abs(through.sharp / stripes) <= 0.105 + 0.02,
            qPrintable(QStringLiteral("the step keeps %1 of its contrast").arg(through.sharp / stripes)));
    }

    // The launcher lies over the bar and the dock too, and shows them blurred with the windows: a
    // change of what the bar draws comes through it, no sharper than through the other glass. The
    // bar lies over a window and so samples the copy of the windows, which stands still while the
    // launcher is shown: the copy of the whole desktop is the one copy taken for the surfaces above
    // the windows.
    void launcherShowsTheBarBlurred_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full effects") << false;
        QTest::newRow("reduced effects") << true;
    }
    void launcherShowsTheBarBlurred()
    {
        QFETCH(bool, reduced);
        KeloSystem::shared().setTheme(GlassTheme::Dark);
        KeloSystem::shared().setBlurIntensity(0.85);
        RenderMode::shared()->setReduced(reduced);
        auto *backdrop = GlassBackdrop::shared();
        QQuickItem *bar = findNamed(root, QStringLiteral("bar"));
        QQuickItem *band = findNamed(root, QStringLiteral("barBand"));
        QQuickItem *launcher = findNamed(root, QStringLiteral("desktopBlur"));
        QQuickItem *windowsCopy = findNamed(root, QStringLiteral("windowsCopy"));
        QVERIFY(bar && band && launcher && windowsCopy);
        QUuid id;
        QVERIFY(openAt(KeloAppKind::Notes, QRectF(150, 60, 700, 400), &id));
        bar->setVisible(true);
        QTRY_VERIFY(backdrop->windowsWanted());
        QCOMPARE(windowsCopy->property("frozen").toBool(), false);

        auto grab = [&] { return view->grabWindow().convertToFormat(QImage::Format_RGB32); };
        const QVariant left = root->property("leftColour"), right = root->property("rightColour");
        const QImage openBefore = grab();
        band->setProperty("color", right);
        const QImage openAfter = grab();
        band->setProperty("color", left);

        launcher->setVisible(true);
        QTRY_VERIFY(backdrop->desktopWanted());
        QVERIFY(backdrop->desktopTexture() != nullptr);
        QCOMPARE(windowsCopy->property("frozen").toBool(), true);
        QCOMPARE(windowsCopy->property("live").toBool(), false);
        const QImage before = grab();
        band->setProperty("color", right);
        const QImage after = grab();

        // Columns and rows inside the band, clear of the blur's reach from its edges.
        followsTheChange(openBefore, openAfter, before, after, { 400, 600, 800 }, 50, 86, 100,
            QStringLiteral("the bar's change"));
        if (QTest::currentTestFailed())
            return;
        // Blurred, not seen sharp: the band's left edge at x = 200 (yellow, before the change)
        // keeps no more of its contrast than the blur layer lets through.
        const double edge = levelAt(openBefore, 210, 50, 86) - levelAt(openBefore, 190, 50, 86);
        double sharp = 0;
        {
            const double jump = levelAt(before, 200, 50, 86) - levelAt(before, 199, 50, 86);
            const double slope = 0.5 * ((levelAt(before, 199, 50, 86) - levelAt(before, 198, 50, 86))
                + (levelAt(before, 201, 50, 86) - levelAt(before, 200, 50, 86)));
            sharp = jump - slope;
        }
        QVERIFY2(std::abs(edge) > 50, qPrintable(QStringLiteral("the band's edge %1").arg(edge)));
        QVERIFY2(std::abs(sharp / edge) <= 0.105 + 0.02,
            qPrintable(QStringLiteral("the band's edge keeps %1 of its contrast").arg(sharp / edge)));

        launcher->setVisible(false);
        QTRY_VERIFY(!backdrop->desktopWanted());
        QCOMPARE(backdrop->desktopTexture(), nullptr);
        QCOMPARE(windowsCopy->property("frozen").toBool(), false);
    }

    // The copy of the windows costs a pass of its own: it is taken only while glass above the
    // windows lies over one of them, and stops when that glass is hidden or moves off them.
    void windowsCopiedOnlyUnderGlass()
    {
        auto *backdrop = GlassBackdrop::shared();
        QQuickItem *glass = findNamed(root, QStringLiteral("overGlass"));
        glass->setProperty("role", int(GlassRole::Dock));
        glass->setPosition(QPointF(300, 700));
        glass->setSize(QSizeF(800, 80));
        glass->setVisible(true);
        QUuid id;
        QVERIFY(openAt(KeloAppKind::Notes, QRectF(200, 100, 600, 400), &id));
        QCOMPARE(backdrop->windowsWanted(), false);
        QCOMPARE(backdrop->windowsTexture(), nullptr);

        wm().setFrame(id, QRectF(200, 400, 600, 400));
        QTRY_VERIFY(backdrop->windowsWanted());
        QVERIFY(backdrop->windowsTexture() != nullptr);

        glass->setY(20);
        glass->setHeight(40);
        QTRY_VERIFY(!backdrop->windowsWanted());
        QCOMPARE(backdrop->windowsTexture(), nullptr);

        glass->setY(600);
        QTRY_VERIFY(backdrop->windowsWanted());
        glass->setVisible(false);
        QTRY_VERIFY(!backdrop->windowsWanted());
    }
};

QTEST_MAIN(TestGlassBeneathPixels)
#include "tst_GlassBeneathPixels.moc"
