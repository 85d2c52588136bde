/*
 * Paints the logo and the app icons into transparent images, layer by layer. Both painters take
 * their measures from emblemMetrics(), then lay down the tile's gradient, a sheen, the glyph's
 * shadow, the glyph and last the rim, so each layer covers the ones before it. The app icon starts
 * with an outer shadow as well, for which its canvas is larger than the tile. A size of zero or
 * less yields a null image.
 */
#include "EmblemPainter.h"

#include "Glyphs.h"
#include "IconRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace EmblemPainter {
namespace {

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QPainterPath tile(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A rim stroked inside the edge: the pen runs along the outline inset by half its width.
void strokeInside(QPainter &p, const QRectF &r, double radius, double width, double from, double to)
{
    // A pen is centred on its path, so a 4-pixel rim needs an inset of 2. The corner radius
    // shrinks by the same 2, which keeps the rim's outer edge on the tile's corner.
    const QRectF inner = r.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, white(from));
    g.setColorAt(1, white(to));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(g), width));
    p.drawPath(tile(inner, qMax(0.0, radius - width / 2)));
}

void sheen(QPainter &p, const QPainterPath &shape, const QRectF &r, double alpha, double endY)
{
    // Below endY the gradient keeps its last stop, which is fully transparent, so the whole shape
    // can be filled.
    QLinearGradient g(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + endY * r.height()));
    g.setColorAt(0, white(alpha));
    g.setColorAt(1, white(0));
    p.fillPath(shape, g);
}

// Centres text by its line box and returns its outline, so the shadow and the fill share it.
QPainterPath centredText(const QString &text, const QFont &font, const QRectF &r)
{
    const QFontMetricsF m(font);
    // The ink rectangle is relative to the baseline origin. Subtracting its centre from the tile's
    // centre gives the baseline point that puts the visible ink in the middle.
    const QRectF ink = m.tightBoundingRect(text);
    QPainterPath path;
    path.addText(QPointF(r.center().x() - ink.center().x(), r.center().y() - ink.center().y()), font, text);
    return path;
}

QImage canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show around the rounded corners.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

Metrics emblemMetrics(Emblem emblem, double s)
{
    if (emblem == Emblem::Logo)
        return { 0.3 * s, 0.62 * s, qMax(0.03 * s, 0.6), 0.04 * s, 0.02 * s, 0 };
    const double blur = 0.08 * s, dy = 0.05 * s;
    // At size 64 the blur is 5.12 and dy 3.2, so the padding is 10.88 rounded up to 11 and the
    // image 86 pixels wide. The 0.6 minimum for the rim takes over below about 33 pixels.
    return { 0.235 * s, 0.46 * s, qMax(0.018 * s, 0.6), blur, dy, int(std::ceil(1.5 * blur + dy)) };
}

QImage paintLogo(int size)
{
    if (size <= 0)
        return {};
    const Metrics m = emblemMetrics(Emblem::Logo, size);
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    const QPainterPath shape = tile(r, m.radius);

    QLinearGradient body(r.bottomLeft(), r.topRight());
    body.setColorAt(0, QColor(0x1B, 0x1F, 0x6E));
    body.setColorAt(0.5, QColor(0x3B, 0x3F, 0xD0));
    body.setColorAt(1, QColor(0x19, 0xA7, 0xD8));
    p.fillPath(shape, body);
    sheen(p, shape, r, 0.35, 0.5);

    const QPainterPath k = centredText(QStringLiteral("K"), IconRenderer::monogramFont(m.glyphSize), r);
    IconRenderer::drawShadow(p, k, QColor::fromRgbF(0, 0, 0, 0.3f), m.shadowBlur, QPointF(0, m.shadowDy));
    p.fillPath(k, Qt::white);

    strokeInside(p, r, m.radius, m.rim, 0.6, 0.08);
    return image;
}

QImage paintAppIcon(const QString &symbol, const QList<QColor> &colors, int size)
{
    if (size <= 0)
        return {};
    const Metrics m = emblemMetrics(Emblem::AppIcon, size);
    QImage image = canvas(size + 2 * m.padding);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(m.padding, m.padding, size, size);
    const QPainterPath shape = tile(r, m.radius);

    IconRenderer::drawShadow(p, shape, QColor::fromRgbF(0, 0, 0, 0.3f), m.shadowBlur, QPointF(0, m.shadowDy));

    QLinearGradient body(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    const QList<QColor> stops = colors.isEmpty() ? QList<QColor> { QColor(Qt::gray) } : colors;
    // A lone colour sits at 0, avoiding a division by zero; three colours land at 0, 0.5 and 1.
    for (int i = 0; i < stops.size(); ++i)
        body.setColorAt(stops.size() == 1 ? 0 : double(i) / (stops.size() - 1), stops[i]);
    p.fillPath(shape, body);
    sheen(p, shape, r, 0.38, 0.55);

    QFont font(Glyphs::fontFamily());
    // A pixel size must be above zero: at size 1 the glyph's 0.46 would round to 0.
    font.setPixelSize(qMax(1, qRound(m.glyphSize)));
    const QPainterPath glyph = centredText(Glyphs::ligature(symbol), font, r);
    IconRenderer::drawShadow(p, glyph, QColor::fromRgbF(0, 0, 0, 0.25f), 0.03 * size, QPointF(0, 0.02 * size));
    p.fillPath(glyph, Qt::white);

    strokeInside(p, r, m.radius, m.rim, 0.55, 0.05);
    return image;
}

} // namespace EmblemPainter
