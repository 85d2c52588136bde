#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where glass finds what lies beneath it. The desktop registers its wallpaper item as `source`;
// one BackdropLayer at the root turns it into the shared, down-sampled, blurred texture that every
// glass surface samples in its own shader. Until a source is registered, the layer shows a static
// gradient of the current palette and blurs that.
class GlassBackdrop : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    // The blurred texture provider and the item whose area it covers; set by the BackdropLayer.
    Q_PROPERTY(QQuickItem *texture READ texture WRITE setTexture NOTIFY textureChanged)
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
    // One texel of the shared texture in texture coordinates, for the surfaces' blur kernel.
    Q_PROPERTY(QSizeF texel READ texel WRITE setTexel NOTIFY texelChanged)
public:
    static GlassBackdrop *shared();
    static GlassBackdrop *create(QQmlEngine *, QJSEngine *);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *item);
    QQuickItem *texture() const { return m_texture; }
    void setTexture(QQuickItem *item);
    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *item);
    QSizeF texel() const { return m_texel; }
    void setTexel(QSizeF texel);

signals:
    void texelChanged();
    void sourceChanged();
    void textureChanged();
    void areaChanged();

private:
    explicit GlassBackdrop(QObject *parent = nullptr)
        : QObject(parent)
    { }
    QPointer<QQuickItem> m_source, m_texture, m_area;
    QSizeF m_texel { 1.0 / 180, 1.0 / 112 };
};

// The part of the backdrop under an item, as fractions of the backdrop's area (x, y, w, h), kept
// current while the item or any of its ancestors moves: it is measured just before each frame is
// synchronised, which costs one mapping per surface per frame and never lags a frame behind.
class BackdropRect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)
public:
    explicit BackdropRect(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *item);
    QRectF rect() const { return m_rect; }

    // Also callable directly (tests, or a caller that has just moved the item).
    Q_INVOKABLE void measure();

    // The item's bounds within `area`, divided by the area's size; the area's own bounds when
    // either is missing or the area is empty.
    static QRectF normalised(const QRectF &inArea, const QSizeF &areaSize);

signals:
    void targetChanged();
    void rectChanged();

private:
    void attachWindow();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frame;
    QRectF m_rect { 0, 0, 1, 1 };
};
