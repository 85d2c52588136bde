#include "BrowserProfile.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {
Q_LOGGING_CATEGORY(lcProfile, "kelo.browser.profile")
}

BrowserProfile::BrowserProfile() = default;

void BrowserProfile::prepareApplication()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

BrowserProfile::~BrowserProfile()
{
    // The profile goes before the engine that made it.
    delete m_profile;
}

BrowserProfile &BrowserProfile::shared()
{
    static BrowserProfile *profile = new BrowserProfile;
    return *profile;
}

BrowserProfile *BrowserProfile::create(QQmlEngine *, QJSEngine *)
{
    BrowserProfile *profile = &shared();
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
    return profile;
}

QObject *BrowserProfile::profile()
{
    if (m_profile || m_engine)
        return m_profile;
    // An engine of its own: the profile outlives any one view's engine, as long as the process.
    m_engine = std::make_unique<QQmlEngine>();
    QQmlComponent component(m_engine.get());
    component.setData(QByteArrayLiteral("import QtWebEngine\nWebEngineProfile {}\n"),
        QUrl(QStringLiteral("kelo-browser-profile.qml")));
    m_profile = component.create();
    if (!m_profile) {
        qCWarning(lcProfile) << "no web profile:" << component.errorString();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(m_profile, QQmlEngine::CppOwnership);
    // A profile made without a name stays in memory, and naming it does not put it on disk: its
    // cookies and site storage last as long as the process.
    const std::pair<const char *, QVariant> settings[] = {
        { "storageName", QStringLiteral("KeloBrowser") },
        { "persistentStoragePath", storagePath() },
        { "cachePath", cachePath() },
        { "persistentCookiesPolicy", int(QQuickWebEngineProfile::AllowPersistentCookies) },
    };
    for (const auto &[name, value] : settings) {
        if (!m_profile->setProperty(name, value))
            qCWarning(lcProfile) << "the web profile did not take" << name;
    }
    // A download is never accepted, so the engine cancels it and writes nothing.
    return m_profile;
}

QString BrowserProfile::storagePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/keloos/browser");
}

QString BrowserProfile::cachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/keloos/browser");
}
