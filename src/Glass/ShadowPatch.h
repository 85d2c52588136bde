#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QSGTextureProvider;

// A shadow's nine-patch picture (taken from an Image item, which loads it) stretched over the
// item's area grown by `margin` on every side, drawn only within `pieces` (in the item's
// coordinates). It draws what a clip of the whole patch to each piece would, as plain textured
// quads of one picture: no clip, so that the renderer draws every shadow of a scene in one batch
// and a surface that comes, goes or changes size never makes it sort its draw lists again, and
// nothing beyond the pieces is shaded.
class ShadowPatch : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *picture READ picture WRITE setPicture NOTIFY pictureChanged)
    Q_PROPERTY(int margin READ margin WRITE setMargin NOTIFY marginChanged)
    Q_PROPERTY(int borderX READ borderX WRITE setBorderX NOTIFY borderXChanged)
    Q_PROPERTY(int borderY READ borderY WRITE setBorderY NOTIFY borderYChanged)
    Q_PROPERTY(QList<QRectF> pieces READ pieces WRITE setPieces NOTIFY piecesChanged)
public:
    explicit ShadowPatch(QQuickItem *parent = nullptr);

    QQuickItem *picture() const { return m_picture; }
    void setPicture(QQuickItem *picture);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    int borderX() const { return m_borderX; }
    void setBorderX(int border);
    int borderY() const { return m_borderY; }
    void setBorderY(int border);
    QList<QRectF> pieces() const { return m_pieces; }
    void setPieces(const QList<QRectF> &pieces);

Q_SIGNALS:
    void pictureChanged();
    void marginChanged();
    void borderXChanged();
    void borderYChanged();
    void piecesChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    template <typename T, typename V>
    void setAndRedraw(T &field, const V &value, void (ShadowPatch::*changed)());

    QPointer<QQuickItem> m_picture;
    // Render thread only: the picture's provider, watched for a new texture.
    QSGTextureProvider *m_provider = nullptr;
    QMetaObject::Connection m_providerChange;
    int m_margin = 0;
    int m_borderX = 0;
    int m_borderY = 0;
    QList<QRectF> m_pieces;
};
