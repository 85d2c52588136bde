/*
 * Turns desktop size, window kind, pointer position and drag distance into window rectangles,
 * keeping no state between calls. The rectangle from workArea is meant as the area argument of the
 * placement, cascade and tiling functions. During a title bar drag, snapSlot picks a slot from the
 * pointer and tileFrame gives that slot's rectangle.
 */
#include "WindowGeometry.h"

#include <algorithm>

namespace WindowGeometry {

namespace {
// The strip above the area: the menu bar's band and a gap.
constexpr double kAreaTop = 52;
constexpr double kAreaSide = 8;
// Below the area: the dock's icon size plus its padding, and a gap.
constexpr double kDockPadding = 30;
constexpr double kDockGap = 10;
constexpr double kAreaMinWidth = 400;
constexpr double kAreaMinHeight = 300;

constexpr double kCascadeStep = 28;
constexpr int kCascadeWrap = 7;
constexpr double kNewWindowShiftX = -60;
constexpr double kNewWindowShiftY = -40;

// A pointer this close to the top previews the whole area; this close to a side, a half.
constexpr double kSnapTop = 42;
constexpr double kSnapSide = 6;
constexpr double kTileGap = 4;
} // namespace

QRectF workArea(const QSizeF &desktop, double dockIconSize)
{
    const double w = std::max(desktop.width() - 2 * kAreaSide, kAreaMinWidth);
    // A 1440 by 900 desktop with 50-pixel dock icons gives 900 - 52 - 80 - 10 = 758 high and 1424
    // wide.
    const double h = std::max(desktop.height() - kAreaTop - (dockIconSize + kDockPadding) - kDockGap, kAreaMinHeight);
    return { kAreaSide, kAreaTop, w, h };
}

QSizeF defaultSize(KeloAppKind::Value kind)
{
    switch (kind) {
    case KeloAppKind::Files: return { 960, 600 };
    case KeloAppKind::Terminal: return { 780, 480 };
    case KeloAppKind::Browser: return { 1120, 720 };
    case KeloAppKind::Notes: return { 860, 580 };
    case KeloAppKind::Settings: return { 880, 620 };
    }
    return { 960, 600 };
}

QRectF newWindowFrame(KeloAppKind::Value kind, qsizetype existing, const QRectF &area)
{
    const QSizeF size = defaultSize(kind);
    const double w = std::min(size.width(), area.width());
    const double h = std::min(size.height(), area.height());
    // With 9 windows open, 9 % 7 = 2, so the new one is shifted by 56 both ways.
    const double off = double(existing % kCascadeWrap) * kCascadeStep;
    const double bx = area.center().x() - w / 2;
    const double by = area.top() + std::max((area.height() - h) / 2, 0.0);
    // In an area at (8, 52) of 1424 by 758, the first Files window is centred at (240, 131), and
    // the fixed shift moves it to (180, 91).
    const double x0 = bx + off + kNewWindowShiftX;
    const double y0 = by + off + kNewWindowShiftY;
    // w and h never exceed the area, so the window lies wholly inside it.
    const double x = std::min(area.x() + area.width() - w, std::max(area.x(), x0));
    const double y = std::min(area.y() + area.height() - h, std::max(area.y(), y0));
    return { x, y, w, h };
}

QRectF cascadeFrame(KeloAppKind::Value kind, qsizetype index, const QRectF &area)
{
    const QSizeF size = defaultSize(kind);
    const double i = double(index);
    // Index 2 lands 104 right of and 84 below the area's corner; the 0.8 factor shrinks windows
    // that would nearly fill a small area.
    return { area.x() + 40 + 32 * i, area.y() + 20 + 32 * i, std::min(0.8 * area.width(), size.width()),
        std::min(0.8 * area.height(), size.height()) };
}

QRectF tileFrame(Tiling::Value slot, const QRectF &area)
{
    // Each half gives up 4 at the middle, leaving a gap of 8: an area from 8 to 1432 splits into 8
    // to 716 and 724 to 1432.
    const double half = area.width() * 0.5 - kTileGap;
    switch (slot) {
    case Tiling::Left: return { area.x(), area.y(), half, area.height() };
    case Tiling::Right: return { area.center().x() + kTileGap, area.y(), half, area.height() };
    case Tiling::Maximized:
    case Tiling::None: return area;
    }
    return area;
}

Tiling::Value snapSlot(const QPointF &p, double desktopWidth)
{
    // The top is tested before the sides, so a pointer in an upper corner gives Maximized, not a
    // half.
    if (p.y() <= kSnapTop)
        return Tiling::Maximized;
    if (p.x() <= kSnapSide)
        return Tiling::Left;
    if (p.x() >= desktopWidth - kSnapSide)
        return Tiling::Right;
    return Tiling::None;
}

QRectF resize(const QRectF &start, Edges edges, const QSizeF &translation)
{
    double x = start.x();
    double y = start.y();
    double w = start.width();
    double h = start.height();
    const double dx = translation.width();
    const double dy = translation.height();
    const double maxX = start.x() + start.width();
    const double maxY = start.y() + start.height();
    if (edges & Right)
        w = std::max(start.width() + dx, kMinWidth);
    if (edges & Bottom)
        h = std::max(start.height() + dy, kMinHeight);
    // The opposite edge stays where it was.
    if (edges & Left) {
        // Width is limited first and x derived from it, so the frame stops at its minimum instead
        // of sliding. From x 100 and width 500, dragging the left edge 200 right gives width 420
        // and x 180; the right edge stays at 600.
        w = std::max(start.width() - dx, kMinWidth);
        x = maxX - w;
    }
    if (edges & Top) {
        h = std::max(start.height() - dy, kMinHeight);
        y = maxY - h;
    }
    return { x, y, w, h };
}

QRectF clampTop(const QRectF &r)
{
    // The frame is moved down, not shortened, so its height survives.
    return { r.x(), std::max(r.y(), kMenuBand), r.width(), r.height() };
}

QRectF dragOutFrame(const QPointF &pointer, const QSizeF &freeSize)
{
    return { pointer.x() - freeSize.width() * 0.5, pointer.y() - kDragOutPointerDepth, freeSize.width(),
        freeSize.height() };
}

bool containsHalfOpen(const QRectF &r, const QPointF &p)
{
    // A rectangle with negative width or height is flipped first, so it is tested by the space it
    // covers.
    const QRectF n = r.normalized();
    if (n.isEmpty())
        return false;
    return p.x() >= n.left() && p.x() < n.left() + n.width() && p.y() >= n.top() && p.y() < n.top() + n.height();
}

bool hitsWindow(const QRectF &frame, const QPointF &p)
{
    return containsHalfOpen(frame.adjusted(-kHitMargin, -kHitMargin, kHitMargin, kHitMargin), p);
}

} // namespace WindowGeometry
