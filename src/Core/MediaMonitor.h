#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The music playing in the host's players, and its transport commands.
class MediaMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit MediaMonitor(QObject *parent = nullptr);
    static MediaMonitor &shared();
    static MediaMonitor *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE void start() {}
};
