#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Installed and running host applications, their icons, launching and quitting.
class AppCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AppCatalog(QObject *parent = nullptr);
    static AppCatalog &shared();
    static AppCatalog *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE void scan() {}
};
