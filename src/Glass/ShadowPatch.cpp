#include "ShadowPatch.h"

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
void ShadowPatch::setAndRedraw(T &field, const V &value, void (ShadowPatch::*changed)())
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT(this->*changed)();
}

void ShadowPatch::setPicture(QQuickItem *picture)
{
    setAndRedraw(m_picture, picture, &ShadowPatch::pictureChanged);
}

void ShadowPatch::setMargin(int margin)
{
    setAndRedraw(m_margin, margin, &ShadowPatch::marginChanged);
}

void ShadowPatch::setBorderX(int border)
{
    setAndRedraw(m_borderX, border, &ShadowPatch::borderXChanged);
}

void ShadowPatch::setBorderY(int border)
{
    setAndRedraw(m_borderY, border, &ShadowPatch::borderYChanged);
}

void ShadowPatch::setPieces(const QList<QRectF> &pieces)
{
    setAndRedraw(m_pieces, pieces, &ShadowPatch::piecesChanged);
}

void ShadowPatch::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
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
