#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The one web profile of every tab of every browser window: one cookie jar and one site storage,
// in memory for as long as the process runs, with the engine's own user agent.
//
// The profile is the web engine's own QML type, made through a QML engine of this object's, so that
// nothing of the desktop links the web engine's libraries: they are loaded with its QML module,
// which the app views import after the desktop's first frame, not as the program starts.
class BrowserProfile : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A WebEngineProfile (QQuickWebEngineProfile), made at the first read; null if the web engine
    // is missing.
    Q_PROPERTY(QObject *profile READ profile CONSTANT)
public:
    // Before the application is made, in every program that may show a web view: the engine draws
    // into textures of a GL context shared with the windows' (what the engine's own initialize()
    // sets up when its libraries are linked; here they are loaded later, with its QML module).
    static void prepareApplication();

    static BrowserProfile *create(QQmlEngine *, QJSEngine *);
    static BrowserProfile &shared();
    ~BrowserProfile() override;

    QObject *profile();
    // Where the profile keeps its storage: a folder of the XDG data home.
    static QString storagePath();
    static QString cachePath();

private:
    BrowserProfile();
    std::unique_ptr<QQmlEngine> m_engine;
    QObject *m_profile = nullptr;
};
