#include "ShadowPatch.h"

#include "GlassImages.h"
#include "GlassStyle.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSGTextureProvider>

ShadowPatch::ShadowPatch(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

template <typename T, typename V>
bool ShadowPatch::take(T &field, const V &value, void (ShadowPatch::*changed)())
{
    if (field == value)
        return false;
    field = value;
    Q_EMIT(this->*changed)();
    return true;
}

void ShadowPatch::setPicture(QQuickItem *picture)
{
    if (take(m_picture, picture, &ShadowPatch::pictureChanged))
        update();
}

void ShadowPatch::setRadius(qreal radius)
{
    if (take(m_radius, radius, &ShadowPatch::radiusChanged))
        relayout();
}

void ShadowPatch::setStrength(qreal strength)
{
    if (take(m_strength, strength, &ShadowPatch::strengthChanged))
        relayout();
}

void ShadowPatch::setInPieces(bool inPieces)
{
    if (take(m_inPieces, inPieces, &ShadowPatch::inPiecesChanged))
        relayout();
}

void ShadowPatch::relayout()
{
    const double w = width(), h = height();
    const GlassImages::ShadowGeometry g = GlassImages::shadowGeometry(m_radius, m_strength, w, h);
    m_margin = g.margin;
    m_borderX = g.borderX;
    m_borderY = g.borderY;
    // An item made at no size and sized a moment later (by a loader, by anchors) names its
    // picture once it has a size: each size asks for a picture of its own.
    const bool shows = m_strength > 0 && w > 0 && h > 0;
    const Named named { m_radius, shows ? m_strength : 0, g.innerW, g.innerH };
    if (named != m_named) {
        m_named = named;
        const QString source = shows ? GlassImages::shadowUrl(m_radius, m_strength, w, h) : QString();
        if (source != m_source) {
            m_source = source;
            Q_EMIT sourceChanged();
        }
    }
    const QList<QRectF> pieces = m_inPieces
        ? GlassStyle::shadowClips(w, h, m_radius, GlassImages::shadowReach(m_strength))
        : QList<QRectF> { QRectF(-m_margin, -m_margin, w + 2 * m_margin, h + 2 * m_margin) };
    if (pieces != m_pieces) {
        m_pieces = pieces;
        Q_EMIT piecesChanged();
    }
    update();
}

void ShadowPatch::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

QSGNode *ShadowPatch::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_picture && m_picture->isTextureProvider() ? m_picture->textureProvider() : nullptr;
    // The picture loads after it is named, and again when its source changes: its provider then
    // tells, on this thread, and the item asks for the frame that draws it.
    if (provider != m_provider) {
        QObject::disconnect(m_providerChange);
        m_provider = provider;
        if (provider)
            m_providerChange = connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update, Qt::QueuedConnection);
    }
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    const QRectF target(-m_margin, -m_margin, width() + 2 * m_margin, height() + 2 * m_margin);
    const QList<GlassStyle::PatchQuad> quads = texture
        ? GlassStyle::ninePatchQuads(target, texture->textureSize(), m_borderX, m_borderY, m_pieces)
        : QList<GlassStyle::PatchQuad>();
    if (quads.isEmpty()) {
        delete old;
        return nullptr;
    }
    // A plain node holding one image node a quad; the renderer merges them, as they share a
    // picture and a material.
    QSGNode *root = old ? old : new QSGNode;
    while (root->childCount() > quads.size())
        delete root->lastChild();
    QSGNode *child = root->firstChild();
    for (const GlassStyle::PatchQuad &quad : quads) {
        // A node joins the tree only once it has its picture: a renderer looks at it as it is
        // added (the software one reads its texture then).
        auto *node = child ? static_cast<QSGImageNode *>(child) : window()->createImageNode();
        if (!child) {
            node->setOwnsTexture(false);
            node->setFiltering(QSGTexture::Linear);
        }
        // Set again only when it changed: setting a texture marks the node's material changed,
        // which can make the renderer batch the draws anew, at every step of a resize.
        if (node->texture() != texture)
            node->setTexture(texture);
        node->setRect(quad.target);
        node->setSourceRect(quad.source);
        if (child)
            child = child->nextSibling();
        else
            root->appendChildNode(node);
    }
    return root;
}
