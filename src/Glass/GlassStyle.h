#pragma once

#include "Theme.h"

#include <QColor>
#include <QList>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The numbers of the glass look: which material a surface stands on, how strongly it is tinted,
// the sheen and glow, the shadow's measures, and the control geometry. Pure functions, so tests
// check the rules without drawing anything; QML reads them through the GlassStyle singleton.
namespace GlassStyle {

// Blur materials; the values are the ones the stored look was designed with.
enum class Material { Menu = 5, Popover = 6, HudWindow = 13, UnderWindowBackground = 21 };

struct MaterialLook
{
    QColor fill; // opaque colour laid over the blurred backdrop
    double fillAlpha; // its opacity
    double saturation; // applied to the backdrop before the fill
};

Material material(GlassTheme::Value theme, GlassRole::Value role);
// The material's own appearance: light for menu and popover under the light theme, else dark.
bool materialIsDark(Material m, GlassTheme::Value theme);
MaterialLook materialLook(Material m, GlassTheme::Value theme, bool emphasized);

double tintBase(GlassTheme::Value theme, GlassRole::Value role);
double sheenOpacity(GlassTheme::Value theme);
double glowOpacity(GlassTheme::Value theme);

// blurIntensity is stored unclamped; values outside 0...1 would give a blur above 1 and, past 2.5,
// a negative tint, so both clamp it first.
double clampedIntensity(double b);
double blurOpacity(double b);
double tintOpacity(double base, double b);

// Glow only where it can be placed: an interactive surface, a pointer inside, and a measured size
// (a zero height would put a NaN centre into the shader).
bool showsGlow(bool interactive, bool hovered, QSizeF size);
double glowRadius(QSizeF size);

struct ShadowMetrics
{
    double opacity1, blur1, offset1; // the wide shadow
    double opacity2, blur2, offset2; // the contact shadow
    double reach; // how far beyond the edge anything shows
    int margin; // nine-patch padding around the surface
};
// How far beyond each edge of its surface a shadow's picture shows (has any alpha): the offset
// pushes it down, so it reaches less far above the surface than below it.
struct ShadowReach
{
    int above = 0, beside = 0, below = 0;
};
ShadowMetrics shadowMetrics(double strength);

// Where a shadow of the given reach is drawn around a w × h surface of corner radius r: the four
// bands beyond its edges, each as deep as the shadow reaches there, and the four corner squares that
// the rounding leaves open, in the surface's coordinates, always eight (corners of zero size when r
// is 0). Together they cover everything of the shadow that can show and leave out the surface's
// inside, which the glass covers and the shadow's own picture leaves empty, so that no fragment is
// spent on it, nor on the clear part of the picture's padding.
QList<QRectF> shadowClips(double w, double h, double radius, const ShadowReach &reach);

// One quad of a nine-patch drawn only within some pieces: where it stands (in the item's
// coordinates) and the part of the picture it shows (in the picture's pixels).
struct PatchQuad
{
    QRectF target;
    QRectF source;
    bool operator==(const PatchQuad &) const = default;
};
// The quads that draw a nine-patch picture of `source` size, with `borderX` and `borderY` borders,
// stretched over `target`, as the parts of it that lie within `pieces`: each piece cut along the
// patch's cells, each part mapped into its cell's part of the picture as the stretch maps it. So
// the pieces show what a clip of the whole patch to each would, without a clip.
QList<PatchQuad> ninePatchQuads(const QRectF &target, QSizeF source, int borderX, int borderY, const QList<QRectF> &pieces);

// How far in from a rounded rectangle's edge its rims can show: the corner's rounding, the outer
// rim and the inner rim past its inset (each at least a pixel wide), and a pixel of antialiasing.
double rimBand(double radius, double outerWidth, double innerInset, double innerWidth, double pixel);
// Where rims reaching `band` in from the edge of a w × h rectangle are drawn: the bands along its
// top and bottom edges (holding the corners) and along its left and right edges between them, in
// the rectangle's coordinates, always four and never overlapping. The inside costs no fragments.
// When that inside is no larger than the bands themselves (a label, a capsule), the first is the
// whole rectangle and the other three are empty: the inside's few fragments then cost less than
// three more draws.
QList<QRectF> rimBands(double w, double h, double band);

// How many ticks of a clock that ticks every intervalMs come between two refreshes of something
// that follows it at no more than ratePerSecond: at least one, so a rate faster than the clock
// refreshes at every tick, and a clock or rate that is not positive refreshes at every tick too.
int ticksPerRefresh(int intervalMs, double ratePerSecond);

// Whether a point lies in the capsule (a circle when w == h) that fills a w × h box.
bool capsuleContains(double x, double y, double w, double h);

// Slider: value from the pointer's x, and the width of the fill.
double sliderValue(double x, double width);
double sliderFillWidth(double value, double width, double height);

// ParallaxTilt: (width, height) of the tilt for a pointer at (x, y) over a w × h card; zero when
// the card is not measured yet.
QPointF tiltFor(double x, double y, double w, double h);
// Rotation about the horizontal axis by tiltY·amount degrees, then about the vertical axis by
// −tiltX·amount, about the centre, seen with perspective (eye at max(w, h) / perspective).
QMatrix4x4 tiltMatrix(double w, double h, double tiltX, double tiltY, double amount, double perspective);

} // namespace GlassStyle

class GlassStyleHelpers : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GlassStyle)
    QML_SINGLETON
    // Private: the engine must come through create(), which installs the image provider.
    explicit GlassStyleHelpers(QObject *parent = nullptr)
        : QObject(parent)
    { }

public:
    // Makes sure the engine knows the glass images (shadows, emblems) before any QML asks for one.
    static GlassStyleHelpers *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE int material(int theme, int role) const;
    Q_INVOKABLE QColor materialFill(int theme, int role) const;
    Q_INVOKABLE double materialFillAlpha(int theme, int role) const;
    Q_INVOKABLE double materialSaturation(int theme, int role) const;
    Q_INVOKABLE QColor materialFillFor(int material, int theme, bool emphasized) const;
    Q_INVOKABLE double materialFillAlphaFor(int material, int theme, bool emphasized) const;
    Q_INVOKABLE double materialSaturationFor(int material, int theme, bool emphasized) const;
    Q_INVOKABLE double tintBase(int theme, int role) const;
    Q_INVOKABLE double sheenOpacity(int theme) const;
    Q_INVOKABLE double glowOpacity(int theme) const;
    Q_INVOKABLE double blurOpacity(double b) const { return GlassStyle::blurOpacity(b); }
    Q_INVOKABLE double tintOpacity(double base, double b) const { return GlassStyle::tintOpacity(base, b); }
    Q_INVOKABLE bool showsGlow(bool interactive, bool hovered, double w, double h) const
    {
        return GlassStyle::showsGlow(interactive, hovered, QSizeF(w, h));
    }
    Q_INVOKABLE double glowRadius(double w, double h) const { return GlassStyle::glowRadius(QSizeF(w, h)); }
    Q_INVOKABLE double rimBand(
        double radius, double outerWidth, double innerInset, double innerWidth, double pixel) const
    {
        return GlassStyle::rimBand(radius, outerWidth, innerInset, innerWidth, pixel);
    }
    Q_INVOKABLE QList<QRectF> rimBands(double w, double h, double band) const
    {
        return GlassStyle::rimBands(w, h, band);
    }
    Q_INVOKABLE bool capsuleContains(double x, double y, double w, double h) const
    {
        return GlassStyle::capsuleContains(x, y, w, h);
    }
    // The app icon's transparent margin (for its outer shadow) as a fraction of its size.
    Q_INVOKABLE double appIconPadding(double pixels) const;
    Q_INVOKABLE double sliderValue(double x, double w) const { return GlassStyle::sliderValue(x, w); }
    Q_INVOKABLE double sliderFillWidth(double v, double w, double h) const
    {
        return GlassStyle::sliderFillWidth(v, w, h);
    }
    Q_INVOKABLE QPointF tiltFor(double x, double y, double w, double h) const
    {
        return GlassStyle::tiltFor(x, y, w, h);
    }
    Q_INVOKABLE QMatrix4x4 tiltMatrix(double w, double h, double tx, double ty, double amount, double perspective) const
    {
        return GlassStyle::tiltMatrix(w, h, tx, ty, amount, perspective);
    }
    Q_INVOKABLE QString logoSource(double size) const;
    // `colors` as QML holds them: a list of colours or of colour names.
    Q_INVOKABLE QString appIconSource(const QString &symbol, const QVariantList &colors, double size) const;
};

// The hit area of a capsule or circle filling an item, for Item.containmentMask: the round ends
// take clicks also where they are transparent, the box's corners outside them do not.
class CapsuleMask : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
public:
    explicit CapsuleMask(QObject *parent = nullptr)
        : QObject(parent)
    { }
    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item)
    {
        if (m_item == item)
            return;
        m_item = item;
        Q_EMIT itemChanged();
    }
    Q_INVOKABLE bool contains(const QPointF &point) const
    {
        return m_item && GlassStyle::capsuleContains(point.x(), point.y(), m_item->width(), m_item->height());
    }

Q_SIGNALS:
    void itemChanged();

private:
    QPointer<QQuickItem> m_item;
};
