#pragma once

#include <QObject>
#include <QQuickWebEngineProfile>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The one web profile of every tab of every browser window: one cookie jar and one site storage,
// kept under the user's data folder, with the engine's own user agent.
class BrowserProfile : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickWebEngineProfile *profile READ profile CONSTANT)
public:
    static BrowserProfile *create(QQmlEngine *, QJSEngine *);
    static BrowserProfile &shared();

    QQuickWebEngineProfile *profile() const { return m_profile; }
    // Where the profile keeps its storage: a folder of the XDG data home.
    static QString storagePath();

private:
    BrowserProfile();
    QQuickWebEngineProfile *m_profile;
};
