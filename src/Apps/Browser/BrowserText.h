/*
 * Makes the monogram and tile column rules callable from QML, through a singleton that keeps no
 * state.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The browser's rules for its views.
class BrowserText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static QString monogram(const QString &title);
    Q_INVOKABLE static int tileColumns(qreal width, qreal minWidth, qreal spacing);
};
