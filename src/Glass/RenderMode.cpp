#include "RenderMode.h"

#include "MotionPace.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace RenderModeRules {

bool isSoftwareRenderer(const QString &glRenderer)
{
    return glRenderer.contains(QLatin1String("llvmpipe"), Qt::CaseInsensitive)
        || glRenderer.contains(QLatin1String("softpipe"), Qt::CaseInsensitive);
}

bool reducedFor(const QString &glRenderer, const QByteArray &environment)
{
    const QByteArray forced = environment.trimmed();
    if (forced == "1")
        return true;
    if (forced == "0")
        return false;
    return isSoftwareRenderer(glRenderer);
}

void keepFreedHeapForReuse()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, int(keptHeapBytes));
#endif
}

} // namespace RenderModeRules

RenderMode::RenderMode(QObject *parent)
    : QObject(parent)
{
    m_reduced = RenderModeRules::reducedFor(QString(), qgetenv("KELO_REDUCED_EFFECTS"));
    MotionPace::setReduced(m_reduced);
}

RenderMode *RenderMode::shared()
{
    static RenderMode *instance = new RenderMode;
    return instance;
}

RenderMode *RenderMode::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(shared(), QJSEngine::CppOwnership);
    return shared();
}

void RenderMode::watch(QQuickWindow *window)
{
    if (!window)
        return;
    // Its frames follow the mode: in reduced effects at most one per tick of the shared pace.
    MotionPace::attach(window);
    // Runs on the render thread with the GL context current; the answer is posted back.
    connect(
        window, &QQuickWindow::sceneGraphInitialized, window,
        [this] {
            QString renderer;
            if (QOpenGLContext *gl = QOpenGLContext::currentContext())
                renderer
                    = QString::fromLatin1(reinterpret_cast<const char *>(gl->functions()->glGetString(GL_RENDERER)));
            QMetaObject::invokeMethod(
                this, [this, renderer] { decide(renderer); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void RenderMode::decide(const QString &renderer)
{
    m_renderer = renderer;
    // Without it, on llvmpipe at 1440 × 900, the render thread met a few hundred page faults a frame:
    // a fifth of an idle desktop's CPU.
    if (RenderModeRules::isSoftwareRenderer(renderer))
        RenderModeRules::keepFreedHeapForReuse();
    const bool reduced = RenderModeRules::reducedFor(renderer, qgetenv("KELO_REDUCED_EFFECTS"));
    m_reduced = reduced;
    MotionPace::setReduced(reduced);
    Q_EMIT reducedChanged();
}

void RenderMode::setReduced(bool reduced)
{
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    MotionPace::setReduced(reduced);
    Q_EMIT reducedChanged();
}
