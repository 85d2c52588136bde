#include "DesktopLayout.h"

#include <cmath>

#include <QQuickItem>
#include <algorithm>

namespace DesktopLayout {

QPointF dropdownOrigin(const QRectF &a)
{
    return { std::max(a.left() - 4, 8.0), a.bottom() + 10 };
}

QPointF controlCenterTopRight(const QSizeF &desktop)
{
    return { desktop.width() - 8, 50 };
}

double spotlightTop(const QSizeF &desktop)
{
    return 0.2 * desktop.height();
}

QSize smoothGrid(const QSizeF &size, int cells)
{
    const double longer = std::max(size.width(), size.height());
    if (!(longer > 0) || cells < 1)
        return QSize(1, 1);
    const double cell = longer / cells;
    // The longer side is a whole number of cells; a rounding error must not add a sliver.
    const auto across = [&](double side) { return std::max(1, int(std::ceil(side / cell - 1e-9))); };
    return QSize(across(size.width()), across(size.height()));
}

QPointF topLeftFor(int origin, const QPointF &at, const QSizeF &size)
{
    // How far along each side the origin lies: 0 at the left or top, 1/2 in the middle, 1 at the
    // right or bottom.
    double fx = 0.5, fy = 0.5;
    switch (QQuickItem::TransformOrigin(origin)) {
    case QQuickItem::TopLeft: fx = 0, fy = 0; break;
    case QQuickItem::Top: fy = 0; break;
    case QQuickItem::TopRight: fx = 1, fy = 0; break;
    case QQuickItem::Left: fx = 0; break;
    case QQuickItem::Center: break;
    case QQuickItem::Right: fx = 1; break;
    case QQuickItem::BottomLeft: fx = 0, fy = 1; break;
    case QQuickItem::Bottom: fy = 1; break;
    case QQuickItem::BottomRight: fx = 1, fy = 1; break;
    }
    return { at.x() - fx * size.width(), at.y() - fy * size.height() };
}

} // namespace DesktopLayout
