#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Output volume and mute, display brightness.
class HardwareControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool gammaTouched READ gammaTouched NOTIFY gammaTouchedChanged)
public:
    explicit HardwareControls(QObject *parent = nullptr);
    static HardwareControls &shared();
    static HardwareControls *create(QQmlEngine *, QJSEngine *);

    bool gammaTouched() const { return m_gammaTouched; }
    Q_INVOKABLE void refresh() {}
    // Puts the display colours back when brightness fell back to the gamma ramps.
    void restoreDisplayColors() {}

Q_SIGNALS:
    void gammaTouchedChanged();

private:
    bool m_gammaTouched = false;
};
