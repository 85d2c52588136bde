#pragma once

#include "Theme.h"
#include "Tiling.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The geometry rules of the desktop's windows, as pure functions of their inputs. All rectangles are
// in desktop coordinates (origin top-left, y downwards).
namespace WindowGeometry {
Q_NAMESPACE
QML_ELEMENT

// The edges a resize handle moves.
enum Edge { NoEdge = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Edges, Edge)
Q_FLAG_NS(Edges)

// The band at the top that belongs to the menu bar: no window's top edge goes above it and no press
// in it raises a window.
inline constexpr double kMenuBand = 44;
// How far beyond a window's frame a press still raises it (the resize handles reach 5 beyond).
inline constexpr double kHitMargin = 6;
// The smallest frame an interactive resize leaves.
inline constexpr double kMinWidth = 420;
inline constexpr double kMinHeight = 280;
// Where the title bar sits under the pointer when a tiled window is dragged out of its slot.
inline constexpr double kDragOutPointerDepth = 18;

// The rectangle in which windows are placed, cascaded and tiled, from the desktop size and the dock's
// icon size. Its floors (400 by 300) may make it larger than a tiny desktop.
QRectF workArea(const QSizeF &desktop, double dockIconSize);
// The size a new window of the kind asks for.
QSizeF defaultSize(KeloAppKind::Value kind);
// Where a new window goes when n windows already exist: near the centre of the area, stepping
// down-right by 28 per window and starting over every 7, always inside the area.
QRectF newWindowFrame(KeloAppKind::Value kind, qsizetype existing, const QRectF &area);
// The i-th frame of a cascade (i from 0, backmost first); deliberately not clamped.
QRectF cascadeFrame(KeloAppKind::Value kind, qsizetype index, const QRectF &area);
// The frame of a tiling slot; None gives the whole area, like Maximized.
QRectF tileFrame(Tiling::Value slot, const QRectF &area);
// The slot previewed for a pointer at p while a title bar is dragged, on a desktop of that width.
Tiling::Value snapSlot(const QPointF &p, double desktopWidth);
// The frame a resize by the given edges makes from the frame at its start and the whole translation.
QRectF resize(const QRectF &start, Edges edges, const QSizeF &translation);
// Holds a frame's top edge out of the menu band; x, the right and the bottom stay free.
QRectF clampTop(const QRectF &r);
// The free frame of a tiled window dragged out of its slot: centred on the pointer horizontally,
// with the title bar under it.
QRectF dragOutFrame(const QPointF &pointer, const QSizeF &freeSize);
// Half-open containment, as the pointer hit-test needs it: min edges in, max edges out, and an
// empty rectangle contains nothing.
bool containsHalfOpen(const QRectF &r, const QPointF &p);
// Whether a press at p lands on a window of that frame or on its resize margin.
bool hitsWindow(const QRectF &frame, const QPointF &p);
} // namespace WindowGeometry

Q_DECLARE_OPERATORS_FOR_FLAGS(WindowGeometry::Edges)
