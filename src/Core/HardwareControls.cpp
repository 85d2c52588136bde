#include "HardwareControls.h"

#include <QJSEngine>

HardwareControls::HardwareControls(QObject *parent) : QObject(parent) {}

HardwareControls &HardwareControls::shared()
{
    static auto *instance = new HardwareControls;
    return *instance;
}

HardwareControls *HardwareControls::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}
