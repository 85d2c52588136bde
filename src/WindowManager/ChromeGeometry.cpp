/*
 * Works out where a window's resize handles, minimised position and thin lines go, and which
 * window is lifted. The free functions are pure arithmetic; ChromeRules passes them on to QML,
 * converting lists where needed. CursorGuard and CircleMask are separate objects with their own
 * state: one holds an entry on the application's cursor stack, the other tests points against a
 * circle.
 */
#include "ChromeGeometry.h"

#include "WindowGeometry.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>

namespace ChromeGeometry {

QList<Handle> handleRects(double w, double h)
{
    using namespace WindowGeometry;
    // For a window 100 by 80, the left strip spans x -5 to 3 and y 11 to 69, and the top-left
    // corner spans -5 to 13 both ways, overlapping the strip by 2. Strips have a positive length
    // only for sides above 22.
    const double o = kHandleOutset;
    // Edge strips stop 16 short of the grown rectangle's corners; corners are 18 squares.
    return {
        { Left, QRectF(-o, -o + 16, 8, h + 2 * o - 32), Qt::SizeHorCursor },
        { Right, QRectF(w + o - 8, -o + 16, 8, h + 2 * o - 32), Qt::SizeHorCursor },
        { Top, QRectF(-o + 16, -o, w + 2 * o - 32, 6), Qt::SizeVerCursor },
        { Bottom, QRectF(-o + 16, h + o - 8, w + 2 * o - 32, 8), Qt::SizeVerCursor },
        { Left | Top, QRectF(-o, -o, 18, 18), Qt::CrossCursor },
        { Right | Top, QRectF(w + o - 18, -o, 18, 18), Qt::CrossCursor },
        { Left | Bottom, QRectF(-o, h + o - 18, 18, 18), Qt::CrossCursor },
        { Right | Bottom, QRectF(w + o - 18, h + o - 18, 18, 18), Qt::CrossCursor },
    };
}

QPointF minimizedOrigin(const QSizeF &frame, const QSizeF &desktop)
{
    // The result is the frame's top-left corner: 200 by 100 on a 1000 by 800 desktop stands at
    // (400, 700).
    return { desktop.width() * 0.5 - frame.width() * 0.5, desktop.height() - frame.height() };
}

int liftedWindow(const QList<QRectF> &frames, const QList<double> &stacking)
{
    // Surplus items in the longer list are ignored. With equal stacking values the earlier window
    // wins.
    const qsizetype n = std::min(frames.size(), stacking.size());
    int top = -1;
    for (qsizetype i = 0; i < n; ++i)
        if (top < 0 || stacking[i] > stacking[top])
            top = int(i);
    for (qsizetype i = 0; top >= 0 && i < n; ++i)
        if (i != top && frames[i].intersects(frames[top]))
            return top;
    return -1;
}

Hairline hairline(double points, double opacity, double devicePixelRatio)
{
    const double pixel = 1.0 / std::max(1.0, devicePixelRatio);
    // Written as a negation so that NaN is caught as well as zero and negatives.
    if (!(points > 0))
        return { 0, 0 };
    const double thickness = std::max(points, pixel);
    // At ratio 1, 0.5 points becomes 1 thick at half the opacity; at ratio 2 it stays 0.5 at full
    // opacity.
    return { thickness, opacity * points / thickness };
}

} // namespace ChromeGeometry

QVariantList ChromeRules::handles(double w, double h) const
{
    QVariantList out;
    for (const auto &hd : ChromeGeometry::handleRects(w, h)) {
        out << QVariantMap { { QStringLiteral("edges"), hd.edges }, { QStringLiteral("x"), hd.rect.x() },
            { QStringLiteral("y"), hd.rect.y() }, { QStringLiteral("width"), hd.rect.width() },
            { QStringLiteral("height"), hd.rect.height() }, { QStringLiteral("cursor"), int(hd.cursor) } };
    }
    return out;
}

QUrl ChromeRules::desktopFolder() const
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QUrl ChromeRules::homeFolder() const
{
    return QUrl::fromLocalFile(QDir::homePath());
}

CursorGuard::~CursorGuard()
{
    setActive(false);
}

void CursorGuard::setActive(bool on)
{
    // Qt keeps override cursors on a stack, so each push needs exactly one restore. This check
    // stops repeated calls from unbalancing it.
    if (on == m_pushed)
        return;
    m_pushed = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(m_shape));
    else
        QGuiApplication::restoreOverrideCursor();
    Q_EMIT activeChanged();
}

void CursorGuard::setShape(Qt::CursorShape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    // Replaces the pushed cursor in place. While inactive the new shape only waits for the next
    // setActive(true).
    if (m_pushed)
        QGuiApplication::changeOverrideCursor(QCursor(m_shape));
    Q_EMIT shapeChanged();
}

void CircleMask::setDiameter(double d)
{
    if (d == m_diameter)
        return;
    m_diameter = d;
    Q_EMIT diameterChanged();
}

bool CircleMask::contains(const QPointF &p) const
{
    const double r = m_diameter / 2;
    const double dx = p.x() - r, dy = p.y() - r;
    // Comparing squares avoids a root, and the rim counts as inside. For diameter 10, (2, 2) gives
    // 18 <= 25 and hits, while (1, 1) gives 32 and misses.
    return dx * dx + dy * dy <= r * r;
}

int ChromeRules::liftedWindow(const QVariantList &frames, const QVariantList &stacking) const
{
    QList<QRectF> rects;
    QList<double> z;
    // A value that is no rectangle becomes an empty one, which overlaps nothing but keeps the
    // indexes aligned with stacking.
    for (const QVariant &f : frames)
        rects << f.toRectF();
    for (const QVariant &v : stacking)
        z << v.toDouble();
    return ChromeGeometry::liftedWindow(rects, z);
}
