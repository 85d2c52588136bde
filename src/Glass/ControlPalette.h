#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Qt Quick Controls' styles keep palettes of their own and never read the application's, so a
// standard check box, slider or tool tip would stay light on a dark desktop. `follow(target)` lends
// the application's palette, the one the theme sets (KeloSystem::applyAppearance), to an item or a
// popup and everything inside it, now and each time the appearance is applied again, for as long
// as the target lives; asked again for the same target, it only lends the palette anew. Every role
// but the highlight, in each colour group: the highlight is left to the target's parents, and the
// desktop makes it the palette's accent.
class ControlPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ControlPalette(QObject *parent = nullptr)
        : QObject(parent)
    { }

    Q_INVOKABLE void follow(QObject *target) const;
};
