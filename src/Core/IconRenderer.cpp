/*
 * Paints a rounded glass icon bearing the letter K and writes it as a set of PNG files. The set is
 * written row by row: each row gets its own transparent image, which the drawing code fills from
 * back to front, so the order of the layers matters. The soft shadows are made in device pixels,
 * by blurring a mask as large as the painter's viewport and laying it down in one colour. No state
 * is kept between calls.
 */
#include "IconRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QtMath>
#include <vector>

namespace IconRenderer {
namespace {

QColor rgbF(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

QColor white(double alpha)
{
    return rgbF(1, 1, 1, alpha);
}

// A gradient line at an angle in degrees, measured counter-clockwise from the x axis with y up, as
// the icon's design gives it. The line runs through the centre of the rectangle and reaches its
// outermost corners, so the corners take the end colours. Qt's y axis points down, hence -sin.
QLinearGradient angledGradient(const QRectF &r, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    const QPointF dir(std::cos(a), -std::sin(a));
    // For a square of 100 at 45 degrees this is (70.7 + 70.7) / 2 = 70.7, half the diagonal.
    const double half = (std::abs(r.width() * std::cos(a)) + std::abs(r.height() * std::sin(a))) / 2.0;
    const QPointF c = r.center();
    return QLinearGradient(c - dir * half, c + dir * half);
}

// A soft shadow: the shape's alpha blurred with an approximate Gaussian of sigma = blur / 2 (three
// box passes each way, which costs the same whatever the radius).
void boxPass(const uchar *src, int stride, uchar *dst, int count, int radius)
{
    // The stride lets one routine serve rows (1) and columns (the bytes of a line). Samples beyond
    // either end repeat the edge pixel. The destination must be another buffer, because source
    // pixels already passed are still subtracted from the running sum.
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += src[qBound(0, i, count - 1) * stride];
    for (int i = 0; i < count; ++i) {
        // Adding half the window rounds to the nearest value: with radius 1 a sum of 5 gives (5 +
        // 1) / 3 = 2.
        dst[i] = uchar((sum + window / 2) / window);
        sum += src[qMin(i + radius + 1, count - 1) * stride] - src[qMax(i - radius, 0) * stride];
    }
}

// The image must hold one byte per pixel, since x serves as a byte offset. A sigma of 4 gives
// radius 4: the square root of 65 is 8.06, and (8.06 - 1) / 2 = 3.53 rounds up.
void separableBlur(QImage &alpha, double sigma)
{
    // Without this test the minimum radius of 1 would blur even a shadow meant to be sharp.
    if (sigma <= 0.1)
        return;
    // Box width for three passes matching the Gaussian's variance.
    const int radius = qMax(1, int(std::lround((std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) - 1.0) / 2.0)));
    const int w = alpha.width(), h = alpha.height();
    std::vector<uchar> line(size_t(qMax(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar *row = alpha.scanLine(y);
            boxPass(row, 1, line.data(), w, radius);
            std::copy(line.begin(), line.begin() + w, row);
        }
        // Image lines are padded to four bytes, so a mask 30 pixels wide advances by 32 for each
        // row.
        const qsizetype stride = alpha.bytesPerLine();
        for (int x = 0; x < w; ++x) {
            uchar *column = alpha.bits() + x;
            boxPass(column, int(stride), line.data(), h, radius);
            for (int y = 0; y < h; ++y)
                column[y * stride] = line[size_t(y)];
        }
    }
}

} // namespace

void drawShadow(QPainter &p, const QPainterPath &shape, const QColor &color, double blur, QPointF offset)
{
    const QRect device = p.viewport();
    QImage mask(device.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The braces end this painter before the mask's bytes are changed directly.
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        // The mask takes the painter's transform so that the shape lands on the same device
        // pixels. The offset is scaled with it, while the blur stays in device pixels.
        m.setTransform(p.transform());
        m.fillPath(shape.translated(offset), Qt::black);
    }
    separableBlur(mask, blur / 2.0);
    QImage tinted(device.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color);
    {
        QPainter t(&tinted);
        // Keeps the flat colour only where the mask has alpha: a colour at 0.4 under a mask at 0.5
        // ends at 0.2.
        t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        t.drawImage(0, 0, mask);
    }
    p.save();
    // The tinted image is already in device pixels, so the transform must not be applied twice. A
    // clip set by the caller still holds.
    p.resetTransform();
    p.drawImage(0, 0, tinted);
    p.restore();
}

QFont monogramFont(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // A font's pixel size must be above zero, hence the minimum for very small icons.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

QList<IconsetRow> iconsetRows()
{
    // An "@2x" row holds twice the pixels its name says, so some sizes occur twice under different
    // names.
    return { { 16, QStringLiteral("16x16") }, { 32, QStringLiteral("16x16@2x") }, { 32, QStringLiteral("32x32") },
        { 64, QStringLiteral("32x32@2x") }, { 128, QStringLiteral("128x128") }, { 256, QStringLiteral("128x128@2x") },
        { 256, QStringLiteral("256x256") }, { 512, QStringLiteral("256x256@2x") }, { 512, QStringLiteral("512x512") },
        { 1024, QStringLiteral("512x512@2x") } };
}

QString fileName(const IconsetRow &row)
{
    return QStringLiteral("icon_%1.png").arg(row.name);
}

double tileStrokeWidth(double width)
{
    // The minimum keeps the line visible: a width of 16 would give 0.064, while 1024 gives about
    // 4.1.
    return qMax(0.004 * width, 1.0);
}

double rimStrokeWidth(double width)
{
    return qMax(0.006 * width, 1.0);
}

void draw(QPainter &p, const QRectF &rect)
{
    // Margins and radii follow from the width, so the rectangle is expected to be square.
    const double W = rect.width();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Body and its drop shadow (the design's offset points down).
    const QRectF B = rect.adjusted(0.098 * W, 0.098 * W, -0.098 * W, -0.098 * W);
    QPainterPath P;
    P.addRoundedRect(B, 0.225 * B.width(), 0.225 * B.width());
    // Drawn before the clip is set, or the part outside the body would be cut off; the body then
    // covers the middle.
    drawShadow(p, P, rgbF(0, 0, 0, 0.4), 0.03 * W, QPointF(0, 0.012 * W));
    p.fillPath(P, rgbF(0.03, 0.05, 0.16));

    p.save();
    // Holds until the last restore and keeps the layers that follow inside the rounded body.
    p.setClipPath(P);

    // At 60 degrees the line climbs to the right, so the darkest colour lies at the bottom left.
    QLinearGradient background = angledGradient(B, 60);
    background.setColorAt(0.0, rgbF(0.02, 0.04, 0.14));
    background.setColorAt(0.5, rgbF(0.16, 0.17, 0.55));
    background.setColorAt(1.0, rgbF(0.05, 0.55, 0.75));
    p.fillRect(B, background);

    // Glows are placed from the body's bottom-left corner in the design, with y up.
    auto glow = [&](QColor color, double alpha, double radius, double fx, double fyUp) {
        const QPointF centre(B.left() + fx * B.width(), B.bottom() - fyUp * B.height());
        QRadialGradient g(centre, radius);
        QColor inner = color, outer = color;
        inner.setAlphaF(float(alpha));
        // The outer colour is the same one at zero alpha, so the glow fades without changing hue.
        outer.setAlphaF(0);
        g.setColorAt(0, inner);
        g.setColorAt(1, outer);
        QPainterPath circle;
        circle.addEllipse(centre, radius, radius);
        p.fillPath(circle, g);
    };
    glow(rgbF(0.35, 0.85, 1.0), 0.75, 0.55 * B.width(), 0.78, 0.25);
    glow(rgbF(0.45, 0.30, 1.0), 0.60, 0.6 * B.width(), 0.2, 0.8);

    // The frosted inner tile.
    const QRectF T = B.adjusted(0.17 * B.width(), 0.17 * B.height(), -0.17 * B.width(), -0.17 * B.height());
    QPainterPath Q;
    Q.addRoundedRect(T, 0.28 * T.width(), 0.28 * T.width());
    p.fillPath(Q, white(0.12));
    // A negative angle runs down to the right, which puts the bright end at the top left.
    QLinearGradient sheen = angledGradient(T, -45);
    sheen.setColorAt(0, white(0.55));
    sheen.setColorAt(1, white(0.04));
    p.save();
    // Intersecting keeps the body's clip in force as well; the restore below removes only the
    // tile's.
    p.setClipPath(Q, Qt::IntersectClip);
    p.fillRect(T, sheen);
    p.restore();
    p.strokePath(Q, QPen(white(0.5), tileStrokeWidth(W)));

    // The monogram, centred on the tile by its line box (ascent + descent), with its shadow below.
    const QFont font = monogramFont(0.36 * W);
    const QFontMetricsF metrics(font);
    const QString letter = QStringLiteral("K");
    const double textWidth = metrics.horizontalAdvance(letter);
    // Text is placed by its baseline, so the ascent is added to this top edge below.
    const double top = T.center().y() - metrics.height() / 2.0;
    QPainterPath glyph;
    glyph.addText(QPointF(T.center().x() - textWidth / 2.0, top + metrics.ascent()), font, letter);
    drawShadow(p, glyph, rgbF(0.05, 0.10, 0.40, 0.6), 0.02 * W, QPointF(0, 0.008 * W));
    p.fillPath(glyph, Qt::white);

    // Gloss over the upper half of the body, clear at the middle, brightest at the top.
    const QRectF upper(B.left(), B.top(), B.width(), B.height() / 2.0);
    QLinearGradient gloss(QPointF(upper.center().x(), upper.bottom()), QPointF(upper.center().x(), upper.top()));
    gloss.setColorAt(0, white(0));
    gloss.setColorAt(1, white(0.22));
    p.fillRect(upper, gloss);

    p.restore();

    // Stroked after the restore, since the body's clip would hide the outer half of the line.
    p.strokePath(P, QPen(white(0.35), rimStrokeWidth(W)));
}

QImage render(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // The image is null when the size is not positive or the memory cannot be had, and nothing can
    // be painted on it.
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return image;
}

QStringList writeIconset(const QString &folder)
{
    // If the folder cannot be made, the files in it fail to open and their paths are returned.
    QDir().mkpath(folder);
    const QDir dir(folder);
    QStringList failed;
    for (const IconsetRow &row : iconsetRows()) {
        const QString path = dir.filePath(fileName(row));
        const QImage image = render(row.pixels);
        QSaveFile file(path);
        bool ok = !image.isNull() && file.open(QIODevice::WriteOnly);
        if (ok) {
            QImageWriter writer(&file, "png");
            // The target is replaced only on commit, so a failed write leaves an earlier file as
            // it was. The loop then goes on with the next row.
            ok = writer.write(image) && file.commit();
        }
        if (!ok)
            failed << path;
    }
    return failed;
}

} // namespace IconRenderer
