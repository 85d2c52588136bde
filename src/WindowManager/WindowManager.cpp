#include "WindowManager.h"

#include <QJSEngine>

WindowManager::WindowManager(QObject *parent) : QObject(parent) {}

WindowManager &WindowManager::shared()
{
    static auto *instance = new WindowManager;
    return *instance;
}

WindowManager *WindowManager::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

QUuid WindowManager::open(KeloAppKind::Value, const QUrl &, bool)
{
    return {};
}

std::optional<KeloAppKind::Value> WindowManager::focusedKind() const
{
    return std::nullopt;
}

void WindowManager::closeFocused() {}
void WindowManager::minimizeFocused() {}
void WindowManager::cycle() {}
