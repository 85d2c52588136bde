#include "BrowserProfile.h"

#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QStandardPaths>

BrowserProfile::BrowserProfile()
    : m_profile(new QQuickWebEngineProfile(this))
{
    m_profile->setStorageName(QStringLiteral("KeloBrowser"));
    m_profile->setPersistentStoragePath(storagePath());
    m_profile->setCachePath(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/keloos/browser"));
    m_profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::AllowPersistentCookies);
    // A download is never accepted, so the engine cancels it and writes nothing.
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

QString BrowserProfile::storagePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/keloos/browser");
}
