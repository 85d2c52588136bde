#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Where the desktop root places its overlays, in desktop coordinates.
namespace DesktopLayout {
// The top-left corner of a drop-down under a menu-bar title: 4 to the left of the title, never
// closer than 8 to the desktop's edge, 10 below it.
QPointF dropdownOrigin(const QRectF &titleAnchor);
// The control center's top-right corner: 8 from the right edge, 50 from the top.
QPointF controlCenterTopRight(const QSizeF &desktop);
// The search panel's top edge: a fifth of the way down.
double spotlightTop(const QSizeF &desktop);
// The top-left corner of an item of the given size whose origin (a QQuickItem::TransformOrigin:
// a corner, the middle of an edge or the centre) lies at the point at.
QPointF topLeftFor(int origin, const QPointF &at, const QSizeF &size);
// How many cells wide and high a grid over a smooth full-screen picture is, for `cells` cells along
// the longer side (square cells, the last row or column cut by the edge); at least 1 × 1.
QSize smoothGrid(const QSizeF &size, int cells);
} // namespace DesktopLayout

class DesktopLayoutRules : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopLayout)
    QML_SINGLETON
public:
    explicit DesktopLayoutRules(QObject *parent = nullptr)
        : QObject(parent)
    { }
    Q_INVOKABLE QPointF dropdownOrigin(const QRectF &a) const { return DesktopLayout::dropdownOrigin(a); }
    Q_INVOKABLE QPointF controlCenterTopRight(const QSizeF &d) const { return DesktopLayout::controlCenterTopRight(d); }
    Q_INVOKABLE double spotlightTop(const QSizeF &d) const { return DesktopLayout::spotlightTop(d); }
    Q_INVOKABLE QSize smoothGrid(const QSizeF &size, int cells) const { return DesktopLayout::smoothGrid(size, cells); }
    Q_INVOKABLE QPointF topLeftFor(int origin, const QPointF &at, const QSizeF &size) const
    {
        return DesktopLayout::topLeftFor(origin, at, size);
    }
};
