#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>

class QQmlEngine;
class QJSEngine;

class QQuickWindow;

// Whether the desktop draws its reduced effects: on a software GL renderer every per-pixel effect
// is paid on every frame, so there the wallpaper is capped at 30 frames per second and windows
// get no layers of their own. Chosen once at start; the shared blur stays in both modes.
namespace RenderModeRules {
// A renderer string naming a software rasteriser.
bool isSoftwareRenderer(const QString &glRenderer);
// KELO_REDUCED_EFFECTS: "1" forces reduced, "0" forces full; anything else leaves the renderer's
// choice.
bool reducedFor(const QString &glRenderer, const QByteArray &environment);
// Memory freed at the top of the heap stays there for reuse, up to keptHeapBytes. A software
// rasteriser takes its draw lists from the heap and frees them at every frame; by default the C
// library hands that memory back to the kernel each time, and takes it again at the next frame a
// page fault at a time. Process-wide; on a C library without the setting it does nothing.
constexpr std::size_t keptHeapBytes = 16u << 20;
void keepFreedHeapForReuse();
} // namespace RenderModeRules

class RenderMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged)
    Q_PROPERTY(QString renderer READ renderer NOTIFY reducedChanged)
    Q_PROPERTY(int wallpaperFrameInterval READ wallpaperFrameInterval NOTIFY reducedChanged)
public:
    static RenderMode *shared();
    static RenderMode *create(QQmlEngine *, QJSEngine *);

    bool reduced() const { return m_reduced; }
    QString renderer() const { return m_renderer; }
    // Milliseconds between wallpaper ticks: 30 per second when reduced, else one per frame (16).
    int wallpaperFrameInterval() const { return m_reduced ? 33 : 16; }

    // Reads the renderer string once the window's scene graph is up; the environment decides
    // before that, so the first frame is already drawn in the right mode when it is forced.
    void watch(QQuickWindow *window);
    // For tests and the bench, which compare both modes in one run.
    void setReduced(bool reduced);

Q_SIGNALS:
    void reducedChanged();

private:
    explicit RenderMode(QObject *parent = nullptr);
    void decide(const QString &renderer);

    bool m_reduced = false;
    QString m_renderer;
};
