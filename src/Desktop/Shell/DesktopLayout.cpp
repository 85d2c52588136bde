#include "DesktopLayout.h"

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

} // namespace DesktopLayout
