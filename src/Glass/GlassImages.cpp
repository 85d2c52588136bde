/*
 * Turns a shadow, logo or app icon into an image URL, and turns the id in such a URL back into a
 * painted picture. The URL builders round and clamp their numbers, so that surfaces in need of the
 * same picture ask for the same id. For shadows, the geometry function that sizes the patch in the
 * URL is run again when the patch is painted. The one state shared between calls is the table of
 * measured shadow reaches, kept behind a mutex. install() has to run on an engine before it can
 * load these URLs.
 */
#include "GlassImages.h"

#include "EmblemPainter.h"
#include "GlassStyle.h"
#include "IconRenderer.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QUrl>
#include <QtMath>

namespace GlassImages {
namespace {

// Two decimals are kept, so nearly equal values share one id: 14.004 and 14 both give "14".
QString number(double v)
{
    return QString::number(qRound(v * 100) / 100.0, 'g', 6);
}

// A radius or strength from an id: finite and within what a surface can ask for.
bool parseNumber(const QString &s, double max, double *out)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > max)
        return false;
    *out = v;
    return true;
}

} // namespace

// May be called repeatedly: an engine that already has the provider keeps it, and a null engine is
// ignored. The engine owns the provider it is given.
void install(QQmlEngine *engine)
{
    if (engine && !engine->imageProvider(QLatin1String(providerId)))
        engine->addImageProvider(QLatin1String(providerId), new GlassImageProvider);
}

QString shadowUrl(double radius, double strength, double width, double height)
{
    const ShadowGeometry g = shadowGeometry(radius, strength, width, height);
    return QStringLiteral("image://%1/shadow/%2/%3/%4/%5")
        .arg(QLatin1String(providerId), number(qMax(0.0, radius)), number(qMax(0.0, strength)))
        .arg(g.innerW)
        .arg(g.innerH);
}

QString logoUrl(double pixels)
{
    // Rounded up to whole pixels and at least 1, because imageFor() refuses sizes below 1.
    return QStringLiteral("image://%1/logo/%2").arg(QLatin1String(providerId)).arg(qMax(1, qCeil(pixels)));
}

QString appIconUrl(const QString &symbol, const QList<QColor> &colors, double pixels)
{
    QStringList hex;
    // The leading # is dropped, as it would start the URL's fragment; the alpha is not carried
    // over.
    for (const QColor &c : colors)
        hex << c.name(QColor::HexRgb).mid(1);
    // Percent-encoding keeps a slash in the symbol from splitting the id: "a/b" travels as
    // "a%2Fb", one part.
    return QStringLiteral("image://%1/app/%2/%3/%4")
        .arg(QLatin1String(providerId), QString::fromLatin1(QUrl::toPercentEncoding(symbol)), hex.join(u','))
        .arg(qMax(1, qCeil(pixels)));
}

ShadowGeometry shadowGeometry(double radius, double strength, double width, double height)
{
    const GlassStyle::ShadowMetrics m = GlassStyle::shadowMetrics(strength);
    // The distance from the rectangle's edge after which rows and columns no longer change. With
    // radius 14, blur 28 and offset 18 it is 14 + 42 + 18 + 1 = 75, so the ideal side is 151: two
    // borders and one pixel to stretch.
    const int reach = int(std::ceil(qMax(0.0, radius) + qMax(m.blur1, m.blur2) * 1.5 + qMax(m.offset1, m.offset2))) + 1;
    const int ideal = 2 * reach + 1;
    // With an ideal of 151, an extent of 400 gives 151, 100 stays 100 and 0 becomes 1. An extent
    // that is not finite counts as large.
    auto side = [ideal](double extent) { return qBound(1, qCeil(std::isfinite(extent) ? extent : ideal), ideal); };
    const int w = side(width), h = side(height);
    // A patch of the surface's own size has its borders at its middle, so nothing stretches.
    return { m.margin, m.margin + (w == ideal ? reach : w / 2), m.margin + (h == ideal ? reach : h / 2), w, h };
}

GlassStyle::ShadowReach shadowReach(double strength)
{
    static QMutex mutex;
    static QHash<QString, GlassStyle::ShadowReach> measured;
    const QString key = number(qMax(0.0, strength));
    // Held while painting too, so a second caller with the same strength waits for the result
    // instead of painting it again.
    QMutexLocker lock(&mutex);
    if (const auto it = measured.constFind(key); it != measured.cend())
        return *it;
    // Square corners: the shadow is then the product of its blur across and its blur down, so it
    // reaches furthest through the middle column (above and below) and the middle row (beside).
    const ShadowPatch patch = paintShadow(0, strength, 1e6, 1e6);
    const QImage &img = patch.image;
    const ShadowGeometry &g = patch.geometry;
    const auto shows = [&](int x, int y) { return qAlpha(img.pixel(x, y)) > 0; };
    GlassStyle::ShadowReach reach;
    // Each scan runs from the patch's edge inwards, so the first visible pixel is the furthest
    // one.
    for (int y = 0; y < g.margin; ++y)
        if (shows(img.width() / 2, y)) {
            reach.above = g.margin - y;
            break;
        }
    for (int y = img.height() - 1; y >= g.margin + g.innerH; --y)
        if (shows(img.width() / 2, y)) {
            reach.below = y + 1 - (g.margin + g.innerH);
            break;
        }
    // Both sides are tested at once, since one number serves left and right.
    for (int x = 0; x < g.margin; ++x)
        if (shows(x, img.height() / 2) || shows(img.width() - 1 - x, img.height() / 2)) {
            reach.beside = g.margin - x;
            break;
        }
    measured.insert(key, reach);
    return reach;
}

ShadowPatch paintShadow(double radius, double strength, double width, double height)
{
    const GlassStyle::ShadowMetrics m = GlassStyle::shadowMetrics(strength);
    const ShadowGeometry g = shadowGeometry(radius, strength, width, height);
    QImage image(g.innerW + 2 * g.margin, g.innerH + 2 * g.margin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF body(g.margin, g.margin, g.innerW, g.innerH);
    // A corner radius cannot exceed half the shorter side.
    const double r = qMin(qMax(0.0, radius), qMin(body.width(), body.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(body, r, r);
    {
        // The block ends the painter before the image is copied into the result.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (strength > 0) {
            IconRenderer::drawShadow(
                p, shape, QColor::fromRgbF(0, 0, 0, float(m.opacity1)), m.blur1, QPointF(0, m.offset1));
            IconRenderer::drawShadow(
                p, shape, QColor::fromRgbF(0, 0, 0, float(m.opacity2)), m.blur2, QPointF(0, m.offset2));
        }
        // Nothing under the glass: the inside of the rounded rectangle is cut out.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // Clear mode ignores the colour; only the shape's coverage counts.
        p.fillPath(shape, Qt::black);
    }
    return { image, g };
}

QImage imageFor(const QString &id)
{
    const QStringList parts = id.split(u'/');
    double a = 0, b = 0;
    double w = 0, h = 0;
    if (parts.size() == 5 && parts[0] == u"shadow") {
        // The limits bound the size of the picture before any of it is allocated.
        if (!parseNumber(parts[1], 1000, &a) || !parseNumber(parts[2], 10, &b) || !parseNumber(parts[3], 4096, &w)
            || !parseNumber(parts[4], 4096, &h))
            return {};
        return paintShadow(a, b, w, h).image;
    }
    if (parts.size() == 2 && parts[0] == u"logo") {
        if (!parseNumber(parts[1], 2048, &a) || a < 1)
            return {};
        return EmblemPainter::paintLogo(int(a));
    }
    if (parts.size() == 4 && parts[0] == u"app") {
        if (!parseNumber(parts[3], 2048, &a) || a < 1)
            return {};
        QList<QColor> colors;
        // An icon without colours has an empty third part, which gives an empty list; one bad
        // colour refuses the whole id.
        for (const QString &hex : parts[2].split(u',', Qt::SkipEmptyParts)) {
            const QColor c = QColor::fromString(QLatin1Char('#') + hex);
            if (!c.isValid())
                return {};
            colors << c;
        }
        return EmblemPainter::paintAppIcon(QUrl::fromPercentEncoding(parts[1].toLatin1()), colors, int(a));
    }
    return {};
}

} // namespace GlassImages

// The requested size is ignored because the id already fixes the size in pixels.
QImage GlassImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const QImage image = GlassImages::imageFor(id);
    if (size)
        *size = image.size();
    return image;
}
