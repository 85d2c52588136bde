#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps pointer input with what the user sees under the pointer. An opaque surface (a window, a bar,
// the dock, the overlays' backdrop) takes every press, release, double click and wheel in its shape
// that its children leave. Every surface, opaque or not, holds its children to the part of its shape that no opaque
// surface drawn above it covers: Qt Quick hands a press that an item above has accepted on to the
// pointer handlers of the items beneath (their passive grabs), and only an item that clips and does
// not contain the point keeps it from its children (presses, wheels and hovers alike). So a
// surface's children see nothing of a press, wheel or hover over a window, a bar or an overlay that
// lies over it, whatever items or handlers they use.
class PointerSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // False for a surface that only holds its children to their uncovered part and lets the input
    // in its shape through to what lies beneath (a full-screen place of a smaller bar).
    Q_PROPERTY(bool opaque READ isOpaque WRITE setOpaque NOTIFY opaqueChanged)

public:
    explicit PointerSurface(QQuickItem *parent = nullptr);
    ~PointerSurface() override;

    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque);

    // In its own shape and under no opaque surface drawn above it.
    bool contains(const QPointF &point) const override;

Q_SIGNALS:
    void opaqueChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool takesInput() const;

    bool m_opaque = true;
};

namespace PointerOrder {
// Whether a is drawn over b in one scene: at the first parent they share, a's branch stands higher
// (by z, then by its place among the children). False when one holds the other, or they share no
// parent.
bool drawnAbove(const QQuickItem *a, const QQuickItem *b);
}
