#include "SingleFrameTexture.h"

#include <QQuickWindow>
#include <QSGTexture>
#include <QSGTextureProvider>

#include <atomic>
#include <memory>

namespace {
enum Result { Unknown, Cut, Missed };
}

struct SingleFrameTexture::RenderState
{
    // Render thread only: the texture whose request has been dealt with (compared, never used).
    const QSGTexture *handled = nullptr;
    std::atomic<int> result { Unknown };
};

SingleFrameTexture::SingleFrameTexture(QObject *parent)
    : QObject(parent)
{ }

SingleFrameTexture::~SingleFrameTexture()
{
    disconnect(m_rendering);
    disconnect(m_frame);
    disconnect(m_windowChange);
}

void SingleFrameTexture::setTarget(QQuickItem *item)
{
    if (m_target == item)
        return;
    disconnect(m_windowChange);
    m_target = item;
    if (m_target)
        m_windowChange = connect(m_target, &QQuickItem::windowChanged, this, &SingleFrameTexture::watchWindow);
    watchWindow();
    setCut(false);
    Q_EMIT targetChanged();
}

void SingleFrameTexture::setCut(bool cut)
{
    if (m_cut == cut)
        return;
    m_cut = cut;
    Q_EMIT cutChanged();
}

void SingleFrameTexture::watchWindow()
{
    disconnect(m_rendering);
    disconnect(m_frame);
    QQuickItem *item = m_target;
    if (!item || !item->window())
        return;
    // A fresh state per window: a render thread still holding the old one writes where nobody reads.
    const auto state = std::make_shared<RenderState>();
    QPointer<QQuickItem> guard(item);
    // Direct: the texture is made and used on the render thread, before each frame is drawn.
    m_rendering = connect(
        item->window(), &QQuickWindow::beforeRendering, item,
        [state, guard] {
            if (!guard)
                return;
            QSGTextureProvider *provider = guard->textureProvider();
            QSGTexture *texture = provider ? provider->texture() : nullptr;
            if (!texture || texture == state->handled)
                return;
            state->handled = texture;
            // Two listen: whoever made the texture (the provider itself, or the effect source
            // inside an item's layer), which asks for the frame, and the provider's own
            // textureChanged(), which tells the items that sample the texture that it changed.
            // Both go; the second comes back. Without it an item that samples the texture inside
            // another texture (a blur of the wallpaper's picture, a window's layer over the blur)
            // is never marked changed, and that other texture keeps its first picture.
            const bool cut = QObject::disconnect(texture, SIGNAL(updateRequested()), nullptr, nullptr);
            QObject::connect(
                texture, SIGNAL(updateRequested()), provider, SIGNAL(textureChanged()), Qt::DirectConnection);
            state->result.store(cut ? Cut : Missed);
        },
        Qt::DirectConnection);
    // Read back on the GUI thread at the start of each later frame.
    m_frame = connect(item->window(), &QQuickWindow::afterAnimating, this, [this, state] {
        const int result = state->result.load();
        if (result != Unknown)
            setCut(result == Cut);
    });
}
