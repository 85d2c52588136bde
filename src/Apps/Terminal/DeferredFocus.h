#pragma once

#include "Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Gives an item the keyboard focus a while after start(), on the program's one clock. A window's
// input line takes the focus once the window has appeared, not while it is still being made.
class DeferredFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged)
public:
    explicit DeferredFocus(QObject *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    int delay() const { return m_delay; }
    void setDelay(int ms);

    // Starts over: the focus is given once, delay ms from now, to the target it then has.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void targetChanged();
    void delayChanged();

private:
    QPointer<QQuickItem> m_target;
    int m_delay = 0;
    // Only the last start() gives the focus.
    quint64 m_started = 0;
};
