#pragma once

#include <QObject>
#include <QPalette>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Qt Quick Controls' styles keep palettes of their own and never read the application's, so a
// standard check box or slider would stay light on a dark desktop. `follow(item)` lends the
// application's palette, the one the theme sets (KeloSystem::applyAppearance), to an item and
// everything inside it, now and each time the appearance is applied again, for as long as the
// item lives. The highlight is left to the item's parents: the desktop makes it the palette's
// accent.
class ControlPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ControlPalette(QObject *parent = nullptr)
        : QObject(parent)
    { }

    Q_INVOKABLE void follow(QQuickItem *item) const;

    // Writes every role but the highlight of `palette`, in each colour group, onto the item's own.
    static void lend(QQuickItem *item, const QPalette &palette);
};
