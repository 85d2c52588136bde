#include "SystemMonitor.h"

#include <QJSEngine>

SystemMonitor::SystemMonitor(QObject *parent) : QObject(parent) {}

SystemMonitor &SystemMonitor::shared()
{
    static auto *instance = new SystemMonitor;
    return *instance;
}

SystemMonitor *SystemMonitor::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}
