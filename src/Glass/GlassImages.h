#pragma once

#include "GlassStyle.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickImageProvider>
#include <QString>

class QQmlEngine;

// The glass kit's pre-rendered images, served as image://kelo-glass/…: shadow nine-patches (one per
// radius and strength, never per frame) and the emblems. Painting happens off the GUI thread in the
// image loader; results are cached by their URL.
namespace GlassImages {

inline constexpr auto providerId = "kelo-glass";

void install(QQmlEngine *engine);

QString shadowUrl(double radius, double strength, double width, double height);
QString logoUrl(double pixels);
QString appIconUrl(const QString &symbol, const QList<QColor> &colors, double pixels);

// The nine-patch of a surface's shadow: both shadows of the rounded rectangle, the rectangle's own
// inside cut out, nothing beyond the reach. The surface sits `margin` pixels in from every edge;
// `border` is the nine-patch border on every side.
// The patch's rounded rectangle is just large enough that its middle rows and columns are uniform,
// so stretching them gives the shadow of any larger surface; a surface smaller than that in one
// direction gets a patch of its own size there, which is never stretched.
struct ShadowGeometry
{
    int margin; // the surface's distance from the patch's edge
    int borderX; // nine-patch borders, left and right
    int borderY; // top and bottom
    int innerW; // the rounded rectangle inside the patch
    int innerH;
};
ShadowGeometry shadowGeometry(double radius, double strength, double width, double height);

struct ShadowPatch
{
    QImage image;
    ShadowGeometry geometry;
};
ShadowPatch paintShadow(double radius, double strength, double width, double height);
// How far the shadow of a given strength shows beyond each edge of its surface, measured once on
// its painted picture (the blur's tail falls below one level of alpha well before the margin).
GlassStyle::ShadowReach shadowReach(double strength);

// Interprets an image id ("shadow/14/1/400/300", "logo/36", "app/folder.fill/3b82f6,1d4ed8/104").
// An id that does not parse gives a null image.
QImage imageFor(const QString &id);

} // namespace GlassImages

class GlassImageProvider : public QQuickImageProvider
{
public:
    GlassImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    { }
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
