#pragma once

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The window views' own arithmetic, so that QML only binds.
namespace ChromeGeometry {

// How far the resize handles reach beyond the window on every side.
inline constexpr double kHandleOutset = 5;

struct Handle
{
    int edges; // WindowGeometry::Edge flags
    QRectF rect; // in the window's own coordinates
    Qt::CursorShape cursor;
};
// The eight handles in stacking order (the corners last, so they win where they overlap).
QList<Handle> handleRects(double w, double h);

// Where a minimised window stands: centred on the desktop's bottom edge.
QPointF minimizedOrigin(const QSizeF &frame, const QSizeF &desktop);

// A line thinner than a device pixel covers no pixel centre, and the rasteriser then drops it
// altogether. It is drawn one device pixel thick instead, fainter by the same factor, so that it
// shows the same amount of light as the thin line would.
struct Hairline
{
    double thickness; // item units
    double opacity;
};
Hairline hairline(double points, double opacity, double devicePixelRatio);

// Which of the windows drawn (their frames as drawn and stacking values) the window layer lifts
// above the others so that its glass can blur them: the highest, while it overlaps another;
// else none (-1). Frames that only touch do not overlap.
int liftedWindow(const QList<QRectF> &frames, const QList<double> &stacking);

} // namespace ChromeGeometry

class ChromeRules : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChromeGeometry)
    QML_SINGLETON
public:
    explicit ChromeRules(QObject *parent = nullptr)
        : QObject(parent)
    { }
    // A list of {edges, x, y, width, height, cursor} for the handles of a w × h window.
    Q_INVOKABLE QVariantList handles(double w, double h) const;
    Q_INVOKABLE QPointF minimizedOrigin(const QSizeF &frame, const QSizeF &desktop) const
    {
        return ChromeGeometry::minimizedOrigin(frame, desktop);
    }
    Q_INVOKABLE double hairlineThickness(double points, double devicePixelRatio) const
    {
        return ChromeGeometry::hairline(points, 1, devicePixelRatio).thickness;
    }
    Q_INVOKABLE double hairlineOpacity(double points, double opacity, double devicePixelRatio) const
    {
        return ChromeGeometry::hairline(points, opacity, devicePixelRatio).opacity;
    }
    // frames: rects; stacking: numbers, one per frame.
    Q_INVOKABLE int liftedWindow(const QVariantList &frames, const QVariantList &stacking) const;
    // The folders the placeholder app views start in when a window has no payload.
    Q_INVOKABLE QUrl desktopFolder() const;
    Q_INVOKABLE QUrl homeFolder() const;
};

// Keeps the resize cursor while a resize runs, even once the pointer has left the thin handle, and
// always gives it back: on the resize's end, and when the handle goes away mid-resize.
class CursorGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(Qt::CursorShape shape READ shape WRITE setShape NOTIFY shapeChanged)
public:
    explicit CursorGuard(QObject *parent = nullptr)
        : QObject(parent)
    { }
    ~CursorGuard() override;
    bool active() const { return m_pushed; }
    void setActive(bool on);
    Qt::CursorShape shape() const { return m_shape; }
    void setShape(Qt::CursorShape shape);

Q_SIGNALS:
    void activeChanged();
    void shapeChanged();

private:
    bool m_pushed = false;
    Qt::CursorShape m_shape = Qt::ArrowCursor;
};

// A round hit area for an item of the given diameter: presses in the square's corners miss.
class CircleMask : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY diameterChanged)
public:
    explicit CircleMask(QObject *parent = nullptr)
        : QObject(parent)
    { }
    double diameter() const { return m_diameter; }
    void setDiameter(double d);
    Q_INVOKABLE bool contains(const QPointF &point) const;

Q_SIGNALS:
    void diameterChanged();

private:
    double m_diameter = 0;
};
