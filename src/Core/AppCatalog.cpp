#include "AppCatalog.h"

#include <QJSEngine>

AppCatalog::AppCatalog(QObject *parent) : QObject(parent) {}

AppCatalog &AppCatalog::shared()
{
    static auto *instance = new AppCatalog;
    return *instance;
}

AppCatalog *AppCatalog::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}
