#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The product logo and the built-in apps' icons, painted once per size and handed to the scene
// graph as one texture each. Every measure is a fraction of the size, computed in emblemMetrics.
namespace EmblemPainter {

enum class Emblem { Logo, AppIcon };

struct Metrics
{
    double radius; // corner radius of the tile
    double glyphSize; // monogram or symbol size
    double rim; // rim width, stroked inside the edge
    double shadowBlur; // logo: the monogram's shadow; app icon: the outer shadow
    double shadowDy;
    int padding; // transparent margin around the tile for the outer shadow (app icon only)
};

Metrics emblemMetrics(Emblem emblem, double size);

// Images of size + 2·padding pixels square, the tile centred.
QImage paintLogo(int size);
QImage paintAppIcon(const QString &symbol, const QList<QColor> &colors, int size);

} // namespace EmblemPainter
