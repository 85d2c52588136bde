#pragma once

#include "Theme.h"

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QJSEngine;
class QQmlEngine;

// The model of the desktop's windows.
class WindowManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit WindowManager(QObject *parent = nullptr);
    static WindowManager &shared();
    static WindowManager *create(QQmlEngine *, QJSEngine *);

    // Opens a window of the kind, or brings back the app's frontmost one unless forceNew.
    Q_INVOKABLE QUuid open(KeloAppKind::Value kind, const QUrl &payload = {}, bool forceNew = false);
    // The kind of the focused window, if any.
    std::optional<KeloAppKind::Value> focusedKind() const;
    Q_INVOKABLE void closeFocused();
    Q_INVOKABLE void minimizeFocused();
    Q_INVOKABLE void cycle();
};
