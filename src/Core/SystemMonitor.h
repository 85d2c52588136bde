#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Battery, power source, network path and Wi-Fi of the host.
class SystemMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit SystemMonitor(QObject *parent = nullptr);
    static SystemMonitor &shared();
    static SystemMonitor *create(QQmlEngine *, QJSEngine *);
};
