#include "EmblemPainter.h"
#include "GlassBackdrop.h"
#include "GlassImages.h"
#include "GlassStyle.h"
#include "Glyphs.h"
#include "RenderMode.h"
#include "ShadowPatch.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QQuickItem>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVector3D>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <vector>

using GlassStyle::Material;

// What the backdrop reads of a clock, with ticks and a running state the test sets.
class StandInClock : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running MEMBER running NOTIFY runningChanged)
    Q_PROPERTY(int intervalMs MEMBER intervalMs NOTIFY runningChanged)
public:
    bool running = false;
    int intervalMs = 34;
    void setRunning(bool on)
    {
        running = on;
        Q_EMIT runningChanged();
    }
Q_SIGNALS:
    void runningChanged();
    void ticked();
};

class TestGlassStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A surface blurs the copy of what lies beneath only when it stands inside the lifted item:
    // every other surface is drawn into that copy, or over the lifted item, and must not sample it.
    void surfaceSeesBeneathOnlyInsideTheLiftedItem_data()
    {
        QTest::addColumn<QString>("lifted");
        QTest::addColumn<bool>("sees");
        QTest::newRow("nothing lifted") << "" << false;
        QTest::newRow("its window is lifted") << "window" << true;
        QTest::newRow("the surface itself is lifted") << "surface" << true;
        QTest::newRow("another window is lifted") << "other" << false;
        QTest::newRow("a part inside the surface is lifted") << "inner" << false;
    }
    void surfaceSeesBeneathOnlyInsideTheLiftedItem()
    {
        QFETCH(QString, lifted);
        QFETCH(bool, sees);
        QQuickItem host, window, other, surface, inner;
        window.setParentItem(&host);
        other.setParentItem(&host);
        surface.setParentItem(&window);
        inner.setParentItem(&surface);
        const QHash<QString, QQuickItem *> items { { "window", &window }, { "other", &other }, { "surface", &surface },
            { "inner", &inner } };
        GlassBackdrop *backdrop = GlassBackdrop::shared();
        backdrop->setLifted(nullptr);
        BackdropRect rect;
        rect.setTarget(&surface);
        QVERIFY(!rect.seesBeneath());
        backdrop->setLifted(items.value(lifted));
        QCOMPARE(rect.seesBeneath(), sees);
        QCOMPARE(GlassBackdrop::inside(&surface, items.value(lifted)), sees);
        // And it stops as soon as nothing is lifted.
        backdrop->setLifted(nullptr);
        QVERIFY(!rect.seesBeneath());
    }

    // Glass drawn above the windows asks for the copy of the windows only while it is shown over
    // one of them: the bar and the dock over the wallpaper alone keep the idle desktop's cost.
    void surfaceWantsTheWindowsOnlyOverAShownWindow_data()
    {
        QTest::addColumn<QRectF>("surfaceAt");
        QTest::addColumn<bool>("surfaceShown");
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<bool>("insideTheLayer");
        QTest::addColumn<bool>("blursWindows");
        QTest::addColumn<bool>("over");
        const QRectF overlapping(350, 250, 200, 100), beside(700, 100, 200, 100);
        QTest::newRow("over a window") << overlapping << true << true << false << true << true;
        QTest::newRow("touching a window's corner only") << QRectF(500, 400, 50, 50) << true << true << false << true
                                                         << false;
        QTest::newRow("beside the window") << beside << true << true << false << true << false;
        QTest::newRow("over a hidden window") << overlapping << true << false << false << true << false;
        QTest::newRow("hidden itself") << overlapping << false << true << false << true << false;
        QTest::newRow("a window's own glass") << overlapping << true << true << true << true << false;
        QTest::newRow("blurring the wallpaper alone") << overlapping << true << true << false << false << false;
    }
    void surfaceWantsTheWindowsOnlyOverAShownWindow()
    {
        QFETCH(QRectF, surfaceAt);
        QFETCH(bool, surfaceShown);
        QFETCH(bool, windowShown);
        QFETCH(bool, insideTheLayer);
        QFETCH(bool, blursWindows);
        QFETCH(bool, over);
        // The scene: a window layer holding a host of windows, and a surface above the layer (or
        // inside it, as a window's glass is).
        QQuickItem scene, layer, host, window, surface;
        layer.setParentItem(&scene);
        host.setParentItem(&layer);
        window.setParentItem(&host);
        window.setPosition(QPointF(100, 100));
        window.setSize(QSizeF(400, 300));
        window.setVisible(windowShown);
        surface.setParentItem(insideTheLayer ? &window : &scene);
        const QPointF origin = insideTheLayer ? surfaceAt.topLeft() - window.position() : surfaceAt.topLeft();
        surface.setPosition(origin);
        surface.setSize(surfaceAt.size());
        surface.setVisible(surfaceShown);
        GlassBackdrop *backdrop = GlassBackdrop::shared();
        backdrop->setBlursWindows(blursWindows);
        backdrop->setBeneath(&host);
        backdrop->setWindows(&layer);
        {
            BackdropRect rect;
            rect.setTarget(&surface);
            rect.measure();
            QCOMPARE(rect.overWindows(), over);
            QCOMPARE(backdrop->windowsWanted(), over);
        }
        // A surface that goes away takes its wish with it.
        QVERIFY(!backdrop->windowsWanted());
        backdrop->setWindows(nullptr);
        backdrop->setBeneath(nullptr);
        backdrop->setBlursWindows(true);
    }

    void materialAndTintByThemeAndRole_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("material");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("tintAt0");
        QTest::addColumn<double>("tintAtDefault");
        QTest::addColumn<double>("tintAt1");
        using namespace GlassTheme;
        using namespace GlassRole;
        QTest::newRow("dark window") << int(Dark) << int(Window) << 13 << 0.38 << 0.475 << 0.3135 << 0.285;
        QTest::newRow("dark dock") << int(Dark) << int(Dock) << 13 << 0.22 << 0.275 << 0.1815 << 0.165;
        QTest::newRow("frosted window") << int(Frosted) << int(Window) << 21 << 0.14 << 0.175 << 0.1155 << 0.105;
        QTest::newRow("frosted dock") << int(Frosted) << int(Dock) << 13 << 0.10 << 0.125 << 0.0825 << 0.075;
        QTest::newRow("frosted bar") << int(Frosted) << int(Bar) << 13 << 0.10 << 0.125 << 0.0825 << 0.075;
        QTest::newRow("frosted panel") << int(Frosted) << int(Panel) << 6 << 0.10 << 0.125 << 0.0825 << 0.075;
        QTest::newRow("frosted tile") << int(Frosted) << int(Tile) << 6 << 0.10 << 0.125 << 0.0825 << 0.075;
        QTest::newRow("clear bar") << int(Clear) << int(Bar) << 5 << 0.20 << 0.25 << 0.165 << 0.15;
        QTest::newRow("clear panel") << int(Clear) << int(Panel) << 6 << 0.20 << 0.25 << 0.165 << 0.15;
        QTest::newRow("clear window") << int(Clear) << int(Window) << 6 << 0.32 << 0.40 << 0.264 << 0.24;
        QTest::newRow("clear dock") << int(Clear) << int(Dock) << 6 << 0.20 << 0.25 << 0.165 << 0.15;
        QTest::newRow("clear tile") << int(Clear) << int(Tile) << 6 << 0.20 << 0.25 << 0.165 << 0.15;
    }
    void materialAndTintByThemeAndRole()
    {
        QFETCH(int, theme);
        QFETCH(int, role);
        QFETCH(int, material);
        QFETCH(double, base);
        QFETCH(double, tintAt0);
        QFETCH(double, tintAtDefault);
        QFETCH(double, tintAt1);
        const auto t = GlassTheme::Value(theme);
        const auto r = GlassRole::Value(role);
        QCOMPARE(int(GlassStyle::material(t, r)), material);
        QCOMPARE(GlassStyle::tintBase(t, r), base);
        QVERIFY(qFuzzyCompare(GlassStyle::tintOpacity(base, 0), tintAt0));
        QVERIFY(qFuzzyCompare(GlassStyle::tintOpacity(base, 0.85), tintAtDefault));
        QVERIFY(qFuzzyCompare(GlassStyle::tintOpacity(base, 1), tintAt1));
    }

    void blurIntensityIsClampedWhereItIsUsed_data()
    {
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("blur");
        QTest::addColumn<double>("tintFactor");
        QTest::newRow("0") << 0.0 << 0.3 << 1.25;
        QTest::newRow("default") << 0.85 << 0.895 << 0.825;
        QTest::newRow("1") << 1.0 << 1.0 << 0.75;
        // Stored values are not clamped: above 1 the blur would pass 1, above 2.5 the tint would
        // turn negative.
        QTest::newRow("3") << 3.0 << 1.0 << 0.75;
        QTest::newRow("negative") << -2.0 << 0.3 << 1.25;
        QTest::newRow("nan") << qQNaN() << 0.895 << 0.825;
    }
    void blurIntensityIsClampedWhereItIsUsed()
    {
        QFETCH(double, b);
        QFETCH(double, blur);
        QFETCH(double, tintFactor);
        QVERIFY(qFuzzyCompare(GlassStyle::blurOpacity(b), blur));
        QVERIFY(qFuzzyCompare(GlassStyle::tintOpacity(1, b), tintFactor));
    }

    void sheenAndGlowByTheme()
    {
        QCOMPARE(GlassStyle::sheenOpacity(GlassTheme::Clear), 0.25);
        QCOMPARE(GlassStyle::sheenOpacity(GlassTheme::Dark), 0.08);
        QCOMPARE(GlassStyle::sheenOpacity(GlassTheme::Frosted), 0.18);
        QCOMPARE(GlassStyle::glowOpacity(GlassTheme::Clear), 0.35);
        QCOMPARE(GlassStyle::glowOpacity(GlassTheme::Dark), 0.16);
        QCOMPARE(GlassStyle::glowOpacity(GlassTheme::Frosted), 0.16);
    }

    void glowNeedsInteractiveHoverAndAMeasuredSize_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("glow");
        QTest::newRow("shown") << true << true << QSizeF(200, 100) << true;
        QTest::newRow("not interactive") << false << true << QSizeF(200, 100) << false;
        QTest::newRow("no pointer") << true << false << QSizeF(200, 100) << false;
        QTest::newRow("width 0") << true << true << QSizeF(0, 100) << false;
        // The centre divides by the height too: a zero height would send NaN to the shader.
        QTest::newRow("height 0") << true << true << QSizeF(200, 0) << false;
    }
    void glowNeedsInteractiveHoverAndAMeasuredSize()
    {
        QFETCH(bool, interactive);
        QFETCH(bool, hovered);
        QFETCH(QSizeF, size);
        QFETCH(bool, glow);
        QCOMPARE(GlassStyle::showsGlow(interactive, hovered, size), glow);
    }

    void sliderValueFromPointer_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("value");
        QTest::newRow("left of the track") << -10.0 << 200.0 << 0.0;
        QTest::newRow("left end") << 0.0 << 200.0 << 0.0;
        QTest::newRow("quarter") << 50.0 << 200.0 << 0.25;
        QTest::newRow("right end") << 200.0 << 200.0 << 1.0;
        QTest::newRow("beyond") << 250.0 << 200.0 << 1.0;
        QTest::newRow("narrower than 1 divides by 1") << 0.3 << 0.5 << 0.3;
        QTest::newRow("zero width") << 0.3 << 0.0 << 0.3;
    }
    void sliderValueFromPointer()
    {
        QFETCH(double, x);
        QFETCH(double, w);
        QFETCH(double, value);
        QVERIFY(qFuzzyCompare(1 + GlassStyle::sliderValue(x, w), 1 + value));
    }

    void sliderFill_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("fill");
        QTest::newRow("0 is a circle") << 0.0 << 30.0;
        QTest::newRow("0.1 still a circle") << 0.1 << 30.0;
        QTest::newRow("half") << 0.5 << 100.0;
        QTest::newRow("full") << 1.0 << 200.0;
        // A reading from outside may lie beyond the range; the display clamps it.
        QTest::newRow("above 1") << 1.7 << 200.0;
        QTest::newRow("below 0") << -0.5 << 30.0;
    }
    void sliderFill()
    {
        QFETCH(double, value);
        QFETCH(double, fill);
        QCOMPARE(GlassStyle::sliderFillWidth(value, 200, 30), fill);
    }

    void capsuleHitArea_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("inside");
        QTest::newRow("circle centre") << QPointF(16, 16) << QSizeF(32, 32) << true;
        QTest::newRow("just inside the circle's edge")
            << QPointF(16 + 15.5 * 0.7071, 16 + 15.5 * 0.7071) << QSizeF(32, 32) << true;
        QTest::newRow("square corner") << QPointF(1, 1) << QSizeF(32, 32) << false;
        QTest::newRow("capsule middle edge") << QPointF(100, 0.5) << QSizeF(200, 30) << true;
        QTest::newRow("capsule corner") << QPointF(1, 1) << QSizeF(200, 30) << false;
        QTest::newRow("outside the box") << QPointF(-1, 15) << QSizeF(200, 30) << false;
    }
    void capsuleHitArea()
    {
        QFETCH(QPointF, point);
        QFETCH(QSizeF, box);
        QFETCH(bool, inside);
        QCOMPARE(GlassStyle::capsuleContains(point.x(), point.y(), box.width(), box.height()), inside);
    }

    void tiltFromPointer_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QSizeF>("card");
        QTest::addColumn<QPointF>("tilt");
        QTest::newRow("centre") << QPointF(100, 50) << QSizeF(200, 100) << QPointF(0, 0);
        QTest::newRow("top-left") << QPointF(0, 0) << QSizeF(200, 100) << QPointF(1, -1);
        QTest::newRow("bottom-right") << QPointF(200, 100) << QSizeF(200, 100) << QPointF(-1, 1);
        QTest::newRow("inner point") << QPointF(150, 25) << QSizeF(200, 100) << QPointF(-0.5, -0.5);
        QTest::newRow("not measured") << QPointF(10, 10) << QSizeF(0, 0) << QPointF(0, 0);
    }
    void tiltFromPointer()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QSizeF, card);
        QFETCH(QPointF, tilt);
        QCOMPARE(GlassStyle::tiltFor(pointer.x(), pointer.y(), card.width(), card.height()), tilt);
    }

    void tiltPressesTheEdgeUnderThePointerAway()
    {
        // Pointer at the bottom edge: tilt (0, 1). The bottom edge turns away from the viewer, so
        // it is drawn narrower than the top edge; the centre stays put.
        const QMatrix4x4 m = GlassStyle::tiltMatrix(200, 100, 0, 1, 10, 0.6);
        auto project = [&](QPointF p) { return m.map(QVector3D(float(p.x()), float(p.y()), 0)).toPointF(); };
        const double bottom = project({ 200, 100 }).x() - project({ 0, 100 }).x();
        const double top = project({ 200, 0 }).x() - project({ 0, 0 }).x();
        QVERIFY2(bottom < top, qPrintable(QStringLiteral("%1 %2").arg(bottom).arg(top)));
        QVERIFY((project({ 100, 50 }) - QPointF(100, 50)).manhattanLength() < 1e-3);
        // Pointer at the right edge: tilt (−1, 0); the right edge turns away likewise.
        const QMatrix4x4 r = GlassStyle::tiltMatrix(200, 100, -1, 0, 10, 0.6);
        auto projectR = [&](QPointF p) { return r.map(QVector3D(float(p.x()), float(p.y()), 0)).toPointF(); };
        QVERIFY(
            projectR({ 200, 100 }).y() - projectR({ 200, 0 }).y() < projectR({ 0, 100 }).y() - projectR({ 0, 0 }).y());
        QVERIFY(GlassStyle::tiltMatrix(0, 100, 1, 1, 10, 0.6).isIdentity());
    }

    void shadowMetrics()
    {
        const auto full = GlassStyle::shadowMetrics(1);
        QCOMPARE(full.blur1, 28.0);
        QCOMPARE(full.offset1, 18.0);
        QCOMPARE(full.opacity1, 0.38);
        QCOMPARE(full.opacity2, 0.18);
        QVERIFY(full.margin <= 160);
        const auto none = GlassStyle::shadowMetrics(0);
        QCOMPARE(none.opacity1, 0.0);
        QCOMPARE(none.opacity2, 0.0);
    }

    void shadowPatchShowsNothingUnderTheGlass_data()
    {
        QTest::addColumn<double>("strength");
        QTest::addColumn<QSizeF>("surface");
        QTest::newRow("window") << 1.0 << QSizeF(900, 600);
        QTest::newRow("small dock") << 1.0 << QSizeF(460, 76);
        QTest::newRow("inactive window") << 0.55 << QSizeF(900, 600);
        QTest::newRow("none") << 0.0 << QSizeF(300, 200);
    }
    void shadowPatchShowsNothingUnderTheGlass()
    {
        QFETCH(double, strength);
        QFETCH(QSizeF, surface);
        const auto patch = GlassImages::paintShadow(16, strength, surface.width(), surface.height());
        const auto &g = patch.geometry;
        const QImage &img = patch.image;
        QCOMPARE(img.size(), QSize(g.innerW + 2 * g.margin, g.innerH + 2 * g.margin));
        // The nine-patch's borders never overlap.
        QVERIFY(2 * g.borderX <= img.width() && 2 * g.borderY <= img.height());
        // Inside the rounded rectangle: transparent.
        QCOMPARE(img.pixelColor(g.margin + g.innerW / 2, g.margin + g.innerH / 2).alpha(), 0);
        QCOMPARE(img.pixelColor(g.margin + 8, g.margin + g.innerH / 2).alpha(), 0);
        if (strength == 0) {
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    QCOMPARE(img.pixelColor(x, y).alpha(), 0);
            return;
        }
        // Below the surface, where the offset shadow falls: dark.
        const int below = img.pixelColor(img.width() / 2, g.margin + g.innerH + 10).alpha();
        QVERIFY2(below > 20, qPrintable(QString::number(below)));
        // Nothing reaches the patch's outer edge.
        QVERIFY(img.pixelColor(img.width() / 2, img.height() - 1).alpha() <= 2);
        QVERIFY(img.pixelColor(0, img.height() / 2).alpha() <= 2);
    }

    // A shadow made at no size and then sized (a surface made by a loader, laid out by anchors)
    // names one picture, the sized one's; one with no strength names none.
    void aShadowIsNamedOnceItHasASize()
    {
        ShadowPatch patch;
        QSignalSpy named(&patch, &ShadowPatch::sourceChanged);
        patch.setRadius(10);
        patch.setStrength(0.5);
        patch.setWidth(90);
        QVERIFY(patch.source().isEmpty());
        patch.setHeight(26);
        QCOMPARE(named.size(), 1);
        QCOMPARE(patch.source(), GlassImages::shadowUrl(10, 0.5, 90, 26));
        patch.setSize(QSizeF(0, 0));
        QVERIFY(patch.source().isEmpty());
        patch.setSize(QSizeF(90, 26));
        patch.setStrength(0);
        QVERIFY(patch.source().isEmpty());
    }

    // The pieces a shadow is drawn in hold every pixel of its picture that shows, overlap nowhere,
    // and leave out the surface's inside.
    void shadowPiecesHoldAllOfTheShadow_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("strength");
        QTest::newRow("window") << 18.0 << 1.0;
        QTest::newRow("maximised, inactive") << 14.0 << 0.55;
        QTest::newRow("square corners") << 0.0 << 1.0;
    }
    void shadowPiecesHoldAllOfTheShadow()
    {
        QFETCH(double, radius);
        QFETCH(double, strength);
        // A surface of the patch's own inner size, so that the picture is drawn unstretched.
        const auto g0 = GlassImages::shadowGeometry(radius, strength, 900, 600);
        const double w = g0.innerW, h = g0.innerH;
        const auto patch = GlassImages::paintShadow(radius, strength, w, h);
        const auto &g = patch.geometry;
        QCOMPARE(g.innerW, int(w));
        const QList<QRectF> pieces = GlassStyle::shadowClips(w, h, radius, GlassImages::shadowReach(strength));
        QCOMPARE(pieces.size(), 8);
        for (int i = 0; i < pieces.size(); ++i)
            for (int j = i + 1; j < pieces.size(); ++j)
                QVERIFY2(
                    !pieces[i].intersects(pieces[j]), qPrintable(QStringLiteral("pieces %1 and %2").arg(i).arg(j)));
        const QRectF inside(radius, radius, w - 2 * radius, h - 2 * radius);
        int shown = 0;
        QRectF ink;
        for (int y = 0; y < patch.image.height(); ++y) {
            for (int x = 0; x < patch.image.width(); ++x) {
                const QPointF at(x - g.margin + 0.5, y - g.margin + 0.5);
                const bool held
                    = std::any_of(pieces.begin(), pieces.end(), [&](const QRectF &p) { return p.contains(at); });
                if (patch.image.pixelColor(x, y).alpha() > 0) {
                    ++shown;
                    ink |= QRectF(at - QPointF(0.5, 0.5), QSizeF(1, 1));
                    QVERIFY2(held, qPrintable(QStringLiteral("pixel %1,%2 left out").arg(x).arg(y)));
                }
                if (inside.contains(at))
                    QVERIFY2(!held, qPrintable(QStringLiteral("pixel %1,%2 inside drawn").arg(x).arg(y)));
            }
        }
        QVERIFY(shown > 0);
        // Nor do they spend fragments on the clear padding: the offset shadow reaches less far above
        // the surface than below it, and the pieces stop within a few pixels of where it ends.
        QRectF covered;
        for (const QRectF &p : pieces)
            covered |= p;
        const QRectF slack = ink.adjusted(-3, -3, 3, 3);
        QVERIFY2(slack.contains(covered),
            qPrintable(QStringLiteral("pieces reach %1,%2 to %3,%4; the shadow shows from %5,%6 to %7,%8")
                           .arg(covered.left())
                           .arg(covered.top())
                           .arg(covered.right())
                           .arg(covered.bottom())
                           .arg(ink.left())
                           .arg(ink.top())
                           .arg(ink.right())
                           .arg(ink.bottom())));
    }

    // A nine-patch drawn within pieces: each piece cut along the patch's cells, each part showing
    // the part of the picture the stretch puts there. A 40 × 40 picture with borders of 10, over a
    // target of 100 × 60 at (-5, -5): its middle column stretched from 20 to 80 pixels, its middle
    // row from 20 to 40.
    void ninePatchQuadsShowWhatAClipWould_data()
    {
        using Q = GlassStyle::PatchQuad;
        QTest::addColumn<QList<QRectF>>("pieces");
        QTest::addColumn<QList<Q>>("quads");
        QTest::newRow("in a corner, unstretched") << QList<QRectF> { { -5, -5, 4, 6 } } << QList<Q> { { { -5, -5, 4, 6 }, { 0, 0, 4, 6 } } };
        QTest::newRow("across the top: corner, stretched middle, corner")
            << QList<QRectF> { { -5, -5, 100, 10 } }
            << QList<Q> { { { -5, -5, 10, 10 }, { 0, 0, 10, 10 } }, { { 5, -5, 80, 10 }, { 10, 0, 20, 10 } },
                   { { 85, -5, 10, 10 }, { 30, 0, 10, 10 } } };
        QTest::newRow("within the middle, both ways stretched")
            << QList<QRectF> { { 25, 10, 40, 15 } } << QList<Q> { { { 25, 10, 40, 15 }, { 15, 12.5, 10, 7.5 } } };
        QTest::newRow("beyond the target, and empty") << QList<QRectF> { { 200, 0, 10, 10 }, { 0, 0, 0, 10 } } << QList<Q> {};
        QTest::newRow("two pieces, each in its own cell")
            << QList<QRectF> { { 85, 45, 10, 10 }, { -5, 20, 10, 5 } }
            << QList<Q> { { { 85, 45, 10, 10 }, { 30, 30, 10, 10 } }, { { -5, 20, 10, 5 }, { 0, 17.5, 10, 2.5 } } };
    }
    void ninePatchQuadsShowWhatAClipWould()
    {
        QFETCH(QList<QRectF>, pieces);
        QFETCH(QList<GlassStyle::PatchQuad>, quads);
        const QList<GlassStyle::PatchQuad> got = GlassStyle::ninePatchQuads(QRectF(-5, -5, 100, 60), QSizeF(40, 40), 10, 10, pieces);
        QCOMPARE(got.size(), quads.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].target, quads[i].target);
            QCOMPARE(got[i].source, quads[i].source);
        }
        // Nothing to draw without a picture or a target.
        QVERIFY(GlassStyle::ninePatchQuads(QRectF(), QSizeF(40, 40), 10, 10, pieces).isEmpty());
        QVERIFY(GlassStyle::ninePatchQuads(QRectF(-5, -5, 100, 60), QSizeF(), 10, 10, pieces).isEmpty());
    }

    // The blur's copy follows a clock at its own pace: every few ticks, never less than one.
    void ticksPerRefresh_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("ticks");
        QTest::newRow("30 fps clock, 10 a second") << 34 << 10.0 << 3;
        QTest::newRow("120 fps clock, 10 a second") << 9 << 10.0 << 11;
        QTest::newRow("rate faster than the clock") << 34 << 60.0 << 1;
        QTest::newRow("rate as fast as the clock") << 34 << 1000.0 / 34 << 1;
        QTest::newRow("no rate") << 34 << 0.0 << 1;
        QTest::newRow("no interval") << 0 << 10.0 << 1;
    }
    void ticksPerRefresh()
    {
        QFETCH(int, intervalMs);
        QFETCH(double, rate);
        QFETCH(int, ticks);
        QCOMPARE(GlassStyle::ticksPerRefresh(intervalMs, rate), ticks);
    }

    // The backdrop takes its copies again every few ticks while its clock runs (half as often in
    // reduced effects), and follows every change (no refresh to wait for) while it stands still,
    // has gone, or there is none.
    void theBackdropPacesItsCopiesByTheClock()
    {
        GlassBackdrop *backdrop = GlassBackdrop::shared();
        QSignalSpy refreshed(backdrop, &GlassBackdrop::refreshed);
        auto clock = std::make_unique<StandInClock>();
        backdrop->setClock(clock.get());
        QVERIFY(!backdrop->paced());
        Q_EMIT clock->ticked();
        QCOMPARE(refreshed.count(), 0);

        clock->setRunning(true);
        QVERIFY(backdrop->paced());
        QCOMPARE(backdrop->ticksPerRefresh(), 3);
        for (int tick = 1; tick <= 7; ++tick)
            Q_EMIT clock->ticked();
        QCOMPARE(refreshed.count(), 2);

        // Reduced effects take them half as often, counting afresh; full effects again as before.
        RenderMode::shared()->setReduced(true);
        QCOMPARE(backdrop->ticksPerRefresh(), 6);
        for (int tick = 1; tick <= 12; ++tick)
            Q_EMIT clock->ticked();
        QCOMPARE(refreshed.count(), 4);
        RenderMode::shared()->setReduced(false);
        QCOMPARE(backdrop->ticksPerRefresh(), 3);

        clock->setRunning(false);
        QVERIFY(!backdrop->paced());
        Q_EMIT clock->ticked();
        QCOMPARE(refreshed.count(), 4);

        clock->setRunning(true);
        QVERIFY(backdrop->paced());
        clock.reset();
        QVERIFY(!backdrop->paced());
        QCOMPARE(backdrop->clock(), nullptr);
    }

    // A rim's bands meet edge to edge, never overlap, hold every point within the band of the
    // edge, and leave the rest of the inside out; past the middle they meet there. When the inside
    // they would leave is no larger than they are, the first is the whole rectangle and the others
    // are empty.
    void rimBandsHoldTheEdgesOnly_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("band");
        QTest::addColumn<bool>("whole");
        QTest::newRow("window") << 800.0 << 520.0 << 20.0 << false;
        QTest::newRow("wide slab, inside just larger than the bands") << 1000.0 << 100.0 << 22.0 << false;
        QTest::newRow("dock label") << 100.0 << 26.0 << 11.0 << true;
        QTest::newRow("capsule, band past the middle") << 120.0 << 30.0 << 16.0 << true;
        QTest::newRow("square, band past the middle both ways") << 20.0 << 20.0 << 16.0 << true;
        QTest::newRow("no band") << 100.0 << 50.0 << 0.0 << false;
    }
    void rimBandsHoldTheEdgesOnly()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(double, band);
        QFETCH(bool, whole);
        const QList<QRectF> bands = GlassStyle::rimBands(w, h, band);
        QCOMPARE(bands.size(), 4);
        if (whole) {
            QCOMPARE(bands[0], QRectF(0, 0, w, h));
            for (int i = 1; i < bands.size(); ++i)
                QVERIFY(bands[i].isEmpty());
            return;
        }
        double area = 0;
        for (int i = 0; i < bands.size(); ++i) {
            area += bands[i].width() * bands[i].height();
            for (int j = i + 1; j < bands.size(); ++j)
                QVERIFY2(!bands[i].intersects(bands[j]), qPrintable(QStringLiteral("bands %1 and %2").arg(i).arg(j)));
        }
        for (double y = 0.5; y < h; y += 1) {
            for (double x = 0.5; x < w; x += 1) {
                const bool nearEdge = std::min({ x, y, w - x, h - y }) < band;
                const bool held
                    = std::any_of(bands.begin(), bands.end(), [&](const QRectF &b) { return b.contains(x, y); });
                QVERIFY2(held == nearEdge, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(area <= w * h);
    }

    // The band reaches past the corner's rounding and each rim, a pixel to spare, in whole units.
    void rimBandReachesEveryRim_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("outer");
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("pixel");
        QTest::addColumn<double>("band");
        QTest::newRow("window: the rounding reaches furthest") << 18.0 << 1.0 << 1.5 << 0.5 << 1.0 << 19.0;
        QTest::newRow("square corners, inner rim inset") << 0.0 << 1.0 << 3.0 << 0.5 << 1.0 << 5.0;
        QTest::newRow("no inner rim") << 0.0 << 0.5 << 6.0 << 0.0 << 1.0 << 2.0;
        QTest::newRow("device pixel ratio 2") << 10.0 << 0.5 << 1.0 << 0.25 << 0.5 << 11.0;
    }
    void rimBandReachesEveryRim()
    {
        QFETCH(double, radius);
        QFETCH(double, outer);
        QFETCH(double, inset);
        QFETCH(double, inner);
        QFETCH(double, pixel);
        QFETCH(double, band);
        QCOMPARE(GlassStyle::rimBand(radius, outer, inset, inner, pixel), band);
    }

    void emblemMetrics_data()
    {
        QTest::addColumn<bool>("logo");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("glyph");
        QTest::addColumn<double>("rim");
        QTest::addColumn<double>("blur");
        QTest::addColumn<double>("dy");
        QTest::newRow("logo 18") << true << 18.0 << 5.4 << 11.16 << 0.6 << 0.72 << 0.36;
        QTest::newRow("logo 96") << true << 96.0 << 28.8 << 59.52 << 2.88 << 3.84 << 1.92;
        QTest::newRow("app 30") << false << 30.0 << 7.05 << 13.8 << 0.6 << 2.4 << 1.5;
        QTest::newRow("app 52") << false << 52.0 << 12.22 << 23.92 << 0.936 << 4.16 << 2.6;
        QTest::newRow("app 72") << false << 72.0 << 16.92 << 33.12 << 1.296 << 5.76 << 3.6;
    }
    void emblemMetrics()
    {
        QFETCH(bool, logo);
        QFETCH(double, size);
        QFETCH(double, radius);
        QFETCH(double, glyph);
        QFETCH(double, rim);
        QFETCH(double, blur);
        QFETCH(double, dy);
        const auto m
            = EmblemPainter::emblemMetrics(logo ? EmblemPainter::Emblem::Logo : EmblemPainter::Emblem::AppIcon, size);
        QVERIFY(qFuzzyCompare(m.radius, radius));
        QVERIFY(qFuzzyCompare(m.glyphSize, glyph));
        QVERIFY(qFuzzyCompare(m.rim, rim));
        QVERIFY(qFuzzyCompare(m.shadowBlur, blur));
        QVERIFY(qFuzzyCompare(m.shadowDy, dy));
    }

    void emblemsAreRoundedAndLitFromTheTop_data()
    {
        QTest::addColumn<bool>("logo");
        QTest::newRow("logo") << true;
        QTest::newRow("app icon") << false;
    }
    void emblemsAreRoundedAndLitFromTheTop()
    {
        QFETCH(bool, logo);
        const int s = 96;
        const QImage img = logo ? EmblemPainter::paintLogo(s)
                                : EmblemPainter::paintAppIcon(QStringLiteral("folder.fill"),
                                    { QColor(0x3B, 0x82, 0xF6), QColor(0x3B, 0x82, 0xF6) }, s);
        const int pad = (img.width() - s) / 2;
        // The tile's corner is cut round; a little further in it is opaque.
        QVERIFY(img.pixelColor(pad + 1, pad + 1).alpha() < 60);
        QCOMPARE(img.pixelColor(pad + s / 2, pad + s / 2 + s / 3).alpha(), 255);
        // With one flat colour for the app icon, only the sheen makes the top brighter.
        const QColor top = img.pixelColor(pad + 12, pad + 6), bottom = img.pixelColor(pad + 12, pad + s - 10);
        QVERIFY2(top.lightness() > bottom.lightness() + 10 || logo, "sheen");
        if (logo) // the gradient runs from dark bottom-leading to bright top-trailing
            QVERIFY(img.pixelColor(pad + s - 12, pad + 12).lightness()
                > img.pixelColor(pad + 12, pad + s - 12).lightness());
        // The symbol is white at the centre of the tile.
        const QColor centre = img.pixelColor(pad + s / 2, pad + s / 2);
        QVERIFY2(centre.lightness() > 200 || logo, qPrintable(centre.name()));
    }

    void imageIdsThatDoNotParseGiveNoImage_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("shadow") << "shadow/14/1/400/300" << true;
        QTest::newRow("logo") << "logo/36" << true;
        QTest::newRow("app") << "app/folder.fill/3b82f6,1d4ed8/52" << true;
        QTest::newRow("unknown kind") << "cursor/3" << false;
        QTest::newRow("huge size") << "logo/100000" << false;
        QTest::newRow("negative") << "shadow/-3/1/10/10" << false;
        QTest::newRow("not a number") << "shadow/abc/1/10/10" << false;
        QTest::newRow("bad colour") << "app/folder.fill/zzzzzz/52" << false;
        QTest::newRow("too few parts") << "shadow/14" << false;
    }
    void imageIdsThatDoNotParseGiveNoImage()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(!GlassImages::imageFor(id).isNull(), valid);
    }

    void everyGlyphIsALigatureOfTheIconFont()
    {
        QFont font(Glyphs::fontFamily());
        font.setPixelSize(24);
        QVERIFY2(QFontInfo(font).family() == Glyphs::fontFamily(), "icon font not installed");
        QStringList missing;
        for (const QString &symbol : Glyphs::symbols() + QStringList { QString() }) {
            const QString ligature = symbol.isEmpty() ? Glyphs::fallback() : Glyphs::ligature(symbol);
            QTextLayout layout(ligature, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            // A ligature the font knows shapes to exactly one glyph; an unknown name stays letters.
            if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1 || runs.first().glyphIndexes().first() == 0)
                missing << symbol + QLatin1String(" → ") + ligature;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    void themeAndAppSymbolsAreInTheTable()
    {
        QStringList unknown;
        for (GlassTheme::Value t : GlassTheme::allCases())
            if (!Glyphs::knows(GlassTheme::symbol(t)))
                unknown << GlassTheme::symbol(t);
        for (KeloAppKind::Value k : KeloAppKind::allCases())
            if (!Glyphs::knows(KeloAppKind::symbol(k)))
                unknown << KeloAppKind::symbol(k);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u", ")));
    }

    void unknownSymbolsFallBack()
    {
        QCOMPARE(Glyphs::ligature(QStringLiteral("no.such.symbol")), Glyphs::fallback());
        QVERIFY(!Glyphs::knows(QStringLiteral("no.such.symbol")));
        QVERIFY(Glyphs::knows(QStringLiteral("wifi.slash")));
    }

    void reducedEffectsChoice_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << QByteArray() << true;
        QTest::newRow("softpipe") << "softpipe" << QByteArray() << true;
        QTest::newRow("hardware") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << QByteArray() << false;
        QTest::newRow("forced on") << "AMD Radeon RX 6600" << QByteArray("1") << true;
        QTest::newRow("forced off") << "llvmpipe" << QByteArray("0") << false;
        QTest::newRow("other value leaves the renderer's choice") << "llvmpipe" << QByteArray("yes") << true;
        QTest::newRow("unknown renderer") << "" << QByteArray() << false;
    }
    void reducedEffectsChoice()
    {
        QFETCH(QString, renderer);
        QFETCH(QByteArray, env);
        QFETCH(bool, reduced);
        QCOMPARE(RenderModeRules::reducedFor(renderer, env), reduced);
    }

#ifdef __GLIBC__
    // What a software rasteriser does at every frame, in blocks below the size the C library maps
    // on its own: take a few megabytes from the heap, write them, give them back. Once the heap is
    // kept, only the first round costs page faults; given back each time, every round would.
    void theHeapAFrameFreesIsKeptForTheNext()
    {
        RenderModeRules::keepFreedHeapForReuse();
        constexpr std::size_t block = 64 * 1024;
        // Three quarters of what is kept: 12 MB.
        constexpr int blocks = int(RenderModeRules::keptHeapBytes / block * 3 / 4);
        const auto round = [] {
            std::vector<char *> taken;
            for (int i = 0; i < blocks; ++i) {
                taken.push_back(static_cast<char *>(std::malloc(block)));
                std::memset(taken.back(), i, block);
            }
            for (auto it = taken.rbegin(); it != taken.rend(); ++it)
                std::free(*it);
        };
        const auto faults = [] {
            rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            return usage.ru_minflt;
        };
        round();
        const long before = faults();
        for (int i = 0; i < 10; ++i)
            round();
        const long during = faults() - before;
        // Given back each round, ten rounds would fault on every page: 30 000 of them.
        QVERIFY2(during < 1000, qPrintable(QString::number(during)));
    }
#endif
};

QTEST_MAIN(TestGlassStyle)
#include "tst_GlassStyle.moc"
