#include "MediaMonitor.h"

#include <QJSEngine>

MediaMonitor::MediaMonitor(QObject *parent) : QObject(parent) {}

MediaMonitor &MediaMonitor::shared()
{
    static auto *instance = new MediaMonitor;
    return *instance;
}

MediaMonitor *MediaMonitor::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}
