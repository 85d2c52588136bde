/*
 * Works out the numbers behind the glass look and the geometry used to draw it, as functions of
 * their arguments that keep no state. A theme and a role pick a material, and the material and
 * theme together pick its fill, opacity and saturation. The shadow metrics feed the painting in
 * GlassImages, while the rectangle functions cut a surface into pieces so that only the parts that
 * show something need drawing. The GlassStyleHelpers methods take plain ints for themes, roles and
 * materials and map unknown ones to a fallback before they reach the functions here.
 */
#include "GlassStyle.h"

#include "EmblemPainter.h"
#include "GlassImages.h"

#include <QQmlEngine>
#include <QUrl>
#include <QtMath>
#include <algorithm>

namespace GlassStyle {

// Dark ignores the role. A role outside the enum leaves the inner switch and drops out of the
// outer one to the last return; that works because Frosted is the last case, so a theme added
// after it would be fallen into.
Material material(GlassTheme::Value theme, GlassRole::Value role)
{
    switch (theme) {
    case GlassTheme::Clear: return role == GlassRole::Bar ? Material::Menu : Material::Popover;
    case GlassTheme::Dark: return Material::HudWindow;
    case GlassTheme::Frosted:
        switch (role) {
        case GlassRole::Bar:
        case GlassRole::Dock: return Material::HudWindow;
        case GlassRole::Window: return Material::UnderWindowBackground;
        case GlassRole::Panel:
        case GlassRole::Tile: return Material::Popover;
        }
    }
    return Material::Popover;
}

// Only Menu and Popover follow the theme; the other two are dark under every theme.
bool materialIsDark(Material m, GlassTheme::Value theme)
{
    switch (m) {
    case Material::Menu:
    case Material::Popover: return GlassTheme::isDark(theme);
    case Material::HudWindow:
    case Material::UnderWindowBackground: return true;
    }
    return true;
}

MaterialLook materialLook(Material m, GlassTheme::Value theme, bool emphasized)
{
    MaterialLook look;
    switch (m) {
    case Material::Menu:
        look = materialIsDark(m, theme) ? MaterialLook { QColor(0x2A, 0x2A, 0x2E), 0.62, 1.5 }
                                        : MaterialLook { QColor(0xF2, 0xF2, 0xF2), 0.72, 1.6 };
        break;
    case Material::Popover:
        look = materialIsDark(m, theme) ? MaterialLook { QColor(0x2A, 0x2A, 0x2E), 0.62, 1.5 }
                                        : MaterialLook { QColor(0xF5, 0xF5, 0xF7), 0.60, 1.6 };
        break;
    case Material::HudWindow: look = { QColor(0x1C, 0x1C, 0x1E), 0.70, 1.4 }; break;
    case Material::UnderWindowBackground: look = { QColor(0x1E, 0x1E, 0x24), 0.55, 1.5 }; break;
    }
    // An emphasized blur reads as a slightly denser material.
    if (emphasized)
        look.fillAlpha = qMin(1.0, look.fillAlpha + 0.05);
    return look;
}

double tintBase(GlassTheme::Value theme, GlassRole::Value role)
{
    const bool window = role == GlassRole::Window;
    switch (theme) {
    case GlassTheme::Clear: return window ? 0.32 : 0.20;
    case GlassTheme::Dark: return window ? 0.38 : 0.22;
    case GlassTheme::Frosted: return window ? 0.14 : 0.10;
    }
    return 0.20;
}

double sheenOpacity(GlassTheme::Value theme)
{
    switch (theme) {
    case GlassTheme::Clear: return 0.25;
    case GlassTheme::Dark: return 0.08;
    case GlassTheme::Frosted: return 0.18;
    }
    return 0.25;
}

double glowOpacity(GlassTheme::Value theme)
{
    switch (theme) {
    case GlassTheme::Clear: return 0.35;
    case GlassTheme::Dark: return 0.16;
    case GlassTheme::Frosted: return 0.16;
    }
    return 0.35;
}

// NaN and infinity give the default 0.85 instead of being clamped, so an infinite intensity does
// not become 1.
double clampedIntensity(double b)
{
    return std::isfinite(b) ? qBound(0.0, b, 1.0) : 0.85;
}

// Never fades out entirely: intensity 0 gives 0.3, 0.85 gives 0.895 and 1 gives 1.
double blurOpacity(double b)
{
    return 0.3 + 0.7 * clampedIntensity(b);
}

// Runs against the blur, so a weaker blur gets a stronger tint. A base of 0.38 becomes 0.475 at
// intensity 0, stays 0.38 at 0.5 and falls to 0.285 at 1.
double tintOpacity(double base, double b)
{
    return base * (1.25 - 0.5 * clampedIntensity(b));
}

bool showsGlow(bool interactive, bool hovered, QSizeF size)
{
    return interactive && hovered && size.width() > 0 && size.height() > 0;
}

// More than half the longer side: 200 by 100 gives 140, so a glow in the centre reaches past both
// ends.
double glowRadius(QSizeF size)
{
    return 0.7 * qMax(size.width(), size.height());
}

ShadowMetrics shadowMetrics(double strength)
{
    const double s = qMax(0.0, strength);
    // Strength scales the whole first shadow but only the opacity of the second, whose blur and
    // offset stay fixed. The closing 0 is the margin, filled in next from the other fields. At
    // strength 1 the first shadow needs 42 + 18 + 2 = 62 and the second 7.5, so the margin is 62;
    // at strength 3 it would be 182 and is held at 160.
    ShadowMetrics m { 0.38 * s, 28 * s, 18 * s, 0.18 * s, 3, 1, 160, 0 };
    // The padding holds everything the blur and offset can reach (a Gaussian of sigma blur/2 is
    // spent at 3 sigma), never more than the mask's 160.
    m.margin = int(std::ceil(qMin(m.reach, qMax(m.blur1 * 1.5 + m.offset1, m.blur2 * 1.5 + m.offset2) + 2)));
    return m;
}

bool capsuleContains(double x, double y, double w, double h)
{
    // Written as !(w > 0) so that a NaN size is refused as well.
    if (!(w > 0) || !(h > 0) || x < 0 || y < 0 || x > w || y > h)
        return false;
    const double r = qMin(w, h) / 2;
    // The nearest point of the capsule's spine (a segment through its middle).
    const double cx = qBound(r, x, w - r);
    // One of the two bounds collapses to the middle, whichever way the capsule lies. In 100 by 40
    // the radius is 20 and the spine runs from (20, 20) to (80, 20); the point (5, 5) is nearest
    // to (20, 20), and 225 + 225 exceeds 400, so it lies outside.
    const double cy = qBound(r, y, h - r);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

double sliderValue(double x, double width)
{
    // Widths below 1 count as 1, which avoids dividing by zero before the item is laid out.
    return qMin(qMax(x / qMax(width, 1.0), 0.0), 1.0);
}

double sliderFillWidth(double value, double width, double height)
{
    // Values from outside (a host reading) may lie beyond 0...1; the display clamps them.
    const double v = std::isfinite(value) ? qBound(0.0, value, 1.0) : 0.0;
    // The fill is never narrower than the track is high, so its round ends keep their shape. On a
    // 200 by 20 track, 0.05 would be 10 wide and is drawn 20 wide, as is 0; 0.5 gives 100.
    return qMin(qMax(width * v, height), qMax(width, height));
}

QPointF tiltFor(double x, double y, double w, double h)
{
    if (!(w > 0) || !(h > 0))
        return { 0, 0 };
    // The centre gives 0 on both axes. The left edge gives 1 and the right -1, the top -1 and the
    // bottom 1; a pointer outside the item goes beyond that range.
    return { (x / w - 0.5) * -2, (y / h - 0.5) * 2 };
}

QMatrix4x4 tiltMatrix(double w, double h, double tiltX, double tiltY, double amount, double perspective)
{
    QMatrix4x4 m;
    if (!(w > 0) || !(h > 0))
        return m;
    // The eye moves back as the item grows, so large and small items look equally distorted: 200
    // wide at perspective 0.5 puts it at 400. The floor of 0.01 prevents a division by zero.
    const double eye = qMax(w, h) / qMax(perspective, 0.01);
    // Moves the origin to the middle, undone by the last translate, so that the item turns about
    // its centre and not its top left corner.
    m.translate(float(w / 2), float(h / 2));
    // Projection onto z = 0 with the eye at distance `eye`. With y pointing down, the right-handed
    // rotations turn the edge under the pointer towards +z, so +z is away from the viewer and that
    // edge recedes, as if pressed: w' = 1 + z / eye.
    QMatrix4x4 projection;
    // Adds z / eye to w. With the eye at 400, a point at z = 100 gets w = 1.25 and is drawn at 0.8
    // of its distance from the centre.
    projection(3, 2) = float(1.0 / eye);
    m *= projection;
    // Matrices apply right to left: the point turns about the horizontal axis first.
    // The tilt's vertical axis points up, Qt's y axis down: with (0, −1, 0) the edge under the
    // pointer recedes on both axes alike.
    m.rotate(float(-tiltX * amount), 0, -1, 0);
    // rotate() takes degrees, so `amount` is the angle reached at an edge, where the tilt is 1.
    m.rotate(float(tiltY * amount), 1, 0, 0);
    m.translate(float(-w / 2), float(-h / 2));
    return m;
}

} // namespace GlassStyle

namespace {
// The range test relies on the enum running without gaps from Clear to Frosted; a theme added
// outside that range would turn into Dark.
GlassTheme::Value themeOf(int t)
{
    return (t >= GlassTheme::Clear && t <= GlassTheme::Frosted) ? GlassTheme::Value(t) : GlassTheme::Dark;
}
// The same range test for roles, with Panel as the fallback.
GlassRole::Value roleOf(int r)
{
    return (r >= GlassRole::Bar && r <= GlassRole::Tile) ? GlassRole::Value(r) : GlassRole::Panel;
}
// Numbers are matched one by one here, and any that is not listed becomes Popover.
GlassStyle::Material materialOf(int m)
{
    switch (m) {
    case 5: return GlassStyle::Material::Menu;
    case 13: return GlassStyle::Material::HudWindow;
    case 21: return GlassStyle::Material::UnderWindowBackground;
    default: return GlassStyle::Material::Popover;
    }
}
GlassStyle::MaterialLook lookOf(int theme, int role)
{
    const auto t = themeOf(theme);
    const auto r = roleOf(role);
    // Windows ask for the emphasized look: a Dark window gets HudWindow's 0.70 raised to 0.75.
    return GlassStyle::materialLook(GlassStyle::material(t, r), t, r == GlassRole::Window);
}
} // namespace

GlassStyleHelpers *GlassStyleHelpers::create(QQmlEngine *engine, QJSEngine *)
{
    // Installed before the object is handed out, so the URLs it returns can load on this engine.
    GlassImages::install(engine);
    return new GlassStyleHelpers;
}

int GlassStyleHelpers::material(int theme, int role) const
{
    return int(GlassStyle::material(themeOf(theme), roleOf(role)));
}
QColor GlassStyleHelpers::materialFill(int theme, int role) const
{
    return lookOf(theme, role).fill;
}
double GlassStyleHelpers::materialFillAlpha(int theme, int role) const
{
    return lookOf(theme, role).fillAlpha;
}
double GlassStyleHelpers::materialSaturation(int theme, int role) const
{
    return lookOf(theme, role).saturation;
}
// The three functions ending in For take the material itself instead of a role, and leave the
// emphasis to the caller.
QColor GlassStyleHelpers::materialFillFor(int m, int theme, bool emphasized) const
{
    return GlassStyle::materialLook(materialOf(m), themeOf(theme), emphasized).fill;
}
double GlassStyleHelpers::materialFillAlphaFor(int m, int theme, bool emphasized) const
{
    return GlassStyle::materialLook(materialOf(m), themeOf(theme), emphasized).fillAlpha;
}
double GlassStyleHelpers::materialSaturationFor(int m, int theme, bool emphasized) const
{
    return GlassStyle::materialLook(materialOf(m), themeOf(theme), emphasized).saturation;
}
double GlassStyleHelpers::tintBase(int theme, int role) const
{
    return GlassStyle::tintBase(themeOf(theme), roleOf(role));
}
double GlassStyleHelpers::sheenOpacity(int theme) const
{
    return GlassStyle::sheenOpacity(themeOf(theme));
}
double GlassStyleHelpers::glowOpacity(int theme) const
{
    return GlassStyle::glowOpacity(themeOf(theme));
}

namespace GlassStyle {
QList<QRectF> shadowClips(double w, double h, double radius, const ShadowReach &reach)
{
    // Still eight entries, all empty, to keep the count fixed.
    if (!(w > 0) || !(h > 0))
        return QList<QRectF>(8);
    const double above = std::max(0, reach.above), beside = std::max(0, reach.beside),
                 below = std::max(0, reach.below);
    // A corner's rounding reaches no further in than the radius, nor past the middle.
    const double r = std::clamp(radius, 0.0, 0.5 * std::min(w, h));
    // The strips above and below include the outer corners, so those at the sides span only the
    // surface's height. No two strips overlap, which keeps a translucent shadow from being drawn
    // twice.
    QList<QRectF> out {
        { -beside, -above, w + 2 * beside, above }, // above
        { -beside, h, w + 2 * beside, below }, // below
        { -beside, 0, beside, h }, // left
        { w, 0, beside, h }, // right
    };
    // Always eight, so that a view can keep one piece per entry while the surface changes size.
    out << QRectF(0, 0, r, r) << QRectF(w - r, 0, r, r) << QRectF(0, h - r, r, r) << QRectF(w - r, h - r, r, r);
    return out;
}

// Cuts each piece along the grid of nine cells and pairs every part with the area of the picture
// it shows. `target` and `pieces` share one coordinate system; the result's second rectangle is in
// the picture's pixels.
QList<PatchQuad> ninePatchQuads(const QRectF &target, QSizeF source, int borderX, int borderY, const QList<QRectF> &pieces)
{
    QList<PatchQuad> out;
    if (target.isEmpty() || source.isEmpty())
        return out;
    // A border no wider than half the picture or the target (a patch of the surface's own size
    // there is never stretched: its middle is empty).
    const double bx = std::clamp(double(borderX), 0.0, std::min(0.5 * source.width(), 0.5 * target.width()));
    const double by = std::clamp(double(borderY), 0.0, std::min(0.5 * source.height(), 0.5 * target.height()));
    const double tx[4] = { target.left(), target.left() + bx, target.right() - bx, target.right() };
    const double ty[4] = { target.top(), target.top() + by, target.bottom() - by, target.bottom() };
    // The picture uses the same border widths as the target, so corners are copied at their own
    // size.
    const double sx[4] = { 0, bx, source.width() - bx, source.width() };
    const double sy[4] = { 0, by, source.height() - by, source.height() };
    for (const QRectF &piece : pieces) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const QRectF cell(QPointF(tx[col], ty[row]), QPointF(tx[col + 1], ty[row + 1]));
                const QRectF part = piece.intersected(cell);
                // An empty cell, such as the middle when the borders meet, is skipped before its
                // size is divided by.
                if (part.isEmpty() || cell.isEmpty())
                    continue;
                // In the border cells this is 1; in the middle it is the stretch. A picture 275
                // wide with borders of 137 has one middle pixel, so on a target 524 wide it covers
                // 250 and kx is 1 / 250.
                const double kx = (sx[col + 1] - sx[col]) / cell.width();
                const double ky = (sy[row + 1] - sy[row]) / cell.height();
                const QRectF from(QPointF(sx[col] + (part.left() - cell.left()) * kx, sy[row] + (part.top() - cell.top()) * ky),
                    QPointF(sx[col] + (part.right() - cell.left()) * kx, sy[row] + (part.bottom() - cell.top()) * ky));
                out << PatchQuad { part, from };
            }
        }
    }
    return out;
}

double rimBand(double radius, double outerWidth, double innerInset, double innerWidth, double pixel)
{
    const double px = std::max(pixel, 0.0);
    // The band must hold the rounded corner and both rim lines, and a line thinner than a pixel
    // counts as one pixel. Radius 14, lines of 1 inset by 1 and a pixel of 0.5 give 14.5, rounded
    // up to 15.
    double reach = std::max({ radius, outerWidth, px });
    if (innerWidth > 0)
        reach = std::max(reach, innerInset + std::max(innerWidth, px));
    return std::ceil(reach + px);
}

int ticksPerRefresh(int intervalMs, double ratePerSecond)
{
    if (intervalMs <= 0 || !(ratePerSecond > 0))
        return 1;
    const double period = 1000.0 / ratePerSecond;
    // At 10 a second the period is 100 ms: a 33 ms clock refreshes every 3 ticks, while a 250 ms
    // clock rounds to 0 and is raised to every tick.
    return std::max(1, int(std::lround(period / intervalMs)));
}

QList<QRectF> rimBands(double w, double h, double band)
{
    if (!(w > 0) || !(h > 0))
        return QList<QRectF>(4);
    // Past the middle the bands would overlap: they meet there instead.
    const double by = std::clamp(band, 0.0, 0.5 * h);
    const double bx = std::clamp(band, 0.0, 0.5 * w);
    // The hollow middle is what four bands save. If it is no larger than the bands themselves, one
    // full rectangle is returned with three empty ones. With a band of 15, 100 by 40 leaves 700 of
    // 4000 and stays whole; 400 by 300 leaves 99900 of 120000 and is split.
    const double inside = (w - 2 * bx) * (h - 2 * by);
    if (inside <= w * h - inside)
        return { QRectF(0, 0, w, h), QRectF(), QRectF(), QRectF() };
    return {
        { 0, 0, w, by }, // top
        { 0, h - by, w, by }, // bottom
        { 0, by, bx, h - 2 * by }, // left
        { w - bx, by, bx, h - 2 * by }, // right
    };
}
} // namespace GlassStyle

double GlassStyleHelpers::appIconPadding(double pixels) const
{
    // Rounded as in appIconUrl(), so the padding belongs to the picture really painted; it is
    // returned as a share of the side.
    const int px = qMax(1, qCeil(pixels));
    return double(EmblemPainter::emblemMetrics(EmblemPainter::Emblem::AppIcon, px).padding) / px;
}

QString GlassStyleHelpers::logoSource(double size) const
{
    return GlassImages::logoUrl(size);
}
QString GlassStyleHelpers::appIconSource(const QString &symbol, const QVariantList &colors, double size) const
{
    QList<QColor> list;
    // Entries that do not convert to a valid colour are left out, so the list may end up empty,
    // which imageFor() accepts.
    for (const QVariant &v : colors) {
        const QColor c = v.value<QColor>();
        if (c.isValid())
            list << c;
    }
    return GlassImages::appIconUrl(symbol, list, size);
}
