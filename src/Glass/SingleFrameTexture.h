#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A live texture provider (a ShaderEffectSource, or an item with a layer) asks for a frame of its
// own whenever its source changes, although it is already re-rendered in the frame that the change
// causes: every item that samples it brings it up to date before it draws. That request turns every
// change of the source into two frames. This cuts it, on the render thread where the texture lives,
// once for each texture the provider makes. The source must itself be in the scene (drawn, or hidden
// by the provider), so that its changes still cause the frame that refreshes the texture.
//
// The request is a connection the provider makes from its texture's updateRequested() to its own
// update() (for a layer, the effect source inside it). The same signal also reaches the provider's
// textureChanged(), which marks every item that samples the texture as changed; that one is kept,
// so that a texture drawn from this one follows it too. `cut` tells whether it was found and cut for the provider's
// current texture, so a Qt that connects them differently shows at once (the glass tests check it).
class SingleFrameTexture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool cut READ cut NOTIFY cutChanged)
public:
    explicit SingleFrameTexture(QObject *parent = nullptr);
    ~SingleFrameTexture() override;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *item);
    bool cut() const { return m_cut; }

Q_SIGNALS:
    void targetChanged();
    void cutChanged();

private:
    void watchWindow();
    void setCut(bool cut);

    QPointer<QQuickItem> m_target;
    struct RenderState;
    QMetaObject::Connection m_rendering, m_frame, m_windowChange;
    bool m_cut = false;
};
