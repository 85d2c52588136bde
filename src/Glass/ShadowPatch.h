#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QSGTextureProvider;

// A shadow's nine-patch picture (taken from an Image item, which loads it from `source`) stretched
// over the item's area grown by the shadow's margin on every side, drawn only within `pieces` (in
// the item's coordinates). The patch works out its picture, borders and pieces from its radius,
// strength and size itself, so that a surface resized at every frame (the dock's slab as it
// swells, a window's spring) runs no binding for its shadow and makes no new picture name. It
// draws what a clip of the whole patch to each piece would, as plain textured
// quads of one picture: no clip, so that the renderer draws every shadow of a scene in one batch
// and a surface that comes, goes or changes size never makes it sort its draw lists again, and
// nothing beyond the pieces is shaded.
class ShadowPatch : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *picture READ picture WRITE setPicture NOTIFY pictureChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qreal strength READ strength WRITE setStrength NOTIFY strengthChanged)
    // Off draws the whole nine-patch, inside included.
    Q_PROPERTY(bool inPieces READ inPieces WRITE setInPieces NOTIFY inPiecesChanged)
    // The picture's name, for the Image that loads it; empty at no strength or no size.
    Q_PROPERTY(QString source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QList<QRectF> pieces READ pieces NOTIFY piecesChanged)
public:
    explicit ShadowPatch(QQuickItem *parent = nullptr);

    QQuickItem *picture() const { return m_picture; }
    void setPicture(QQuickItem *picture);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal strength() const { return m_strength; }
    void setStrength(qreal strength);
    bool inPieces() const { return m_inPieces; }
    void setInPieces(bool inPieces);
    QString source() const { return m_source; }
    QList<QRectF> pieces() const { return m_pieces; }

Q_SIGNALS:
    void pictureChanged();
    void radiusChanged();
    void strengthChanged();
    void inPiecesChanged();
    void sourceChanged();
    void piecesChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Sets the field and tells of it; false when it held the value already.
    template <typename T, typename V>
    bool take(T &field, const V &value, void (ShadowPatch::*changed)());
    // The picture, borders and pieces for the radius, strength and size as they are now.
    void relayout();

    QPointer<QQuickItem> m_picture;
    // Render thread only: the picture's provider, watched for a new texture.
    QSGTextureProvider *m_provider = nullptr;
    QMetaObject::Connection m_providerChange;
    qreal m_radius = 0;
    qreal m_strength = 1;
    bool m_inPieces = true;
    QString m_source;
    // What the source was made from: a new name only when one of them changes.
    struct Named
    {
        qreal radius = -1, strength = -1;
        int innerW = 0, innerH = 0;
        bool operator==(const Named &) const = default;
    } m_named;
    int m_margin = 0;
    int m_borderX = 0;
    int m_borderY = 0;
    QList<QRectF> m_pieces;
};
