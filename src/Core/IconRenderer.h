#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QPainterPath;
class QFont;
class QColor;
class QPointF;

// Draws the application's own icon and writes it as an icon set. Sizes are fractions of the icon's
// width, so every size is drawn afresh, never scaled from another.
namespace IconRenderer {

struct IconsetRow
{
    int pixels;
    QString name; // "16x16@2x" gives icon_16x16@2x.png
};

// The ten rows of an icon set, 16 to 1024 pixels.
QList<IconsetRow> iconsetRows();
QString fileName(const IconsetRow &row);

// Stroke widths of the inner tile and of the rim for an icon of the given width.
double tileStrokeWidth(double width);
double rimStrokeWidth(double width);

void draw(QPainter &painter, const QRectF &rect);

// Shared with the glass emblems, which draw the same monogram and the same soft shadows: the
// monogram's font, and a shape's shadow (Gaussian of sigma = blur / 2) painted under what follows.
QFont monogramFont(double pixelSize);
void drawShadow(QPainter &painter, const QPainterPath &shape, const QColor &color, double blur, QPointF offset);
QImage render(int pixels);

// Creates the folder (with its parents) and writes the ten files, replacing existing ones. Returns
// the paths of the files that could not be written; empty when all ten were written.
QStringList writeIconset(const QString &folder);

} // namespace IconRenderer
