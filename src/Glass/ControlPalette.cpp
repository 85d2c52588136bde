/*
 * Copies the application's palette into the palette object that a QML item exposes. The two tables
 * pair property names with Qt's roles and groups, and lend() walks them to set one colour at a
 * time. follow() lends at once, then leaves a single child object on the target whose connection
 * lends again whenever KeloSystem applies an appearance.
 */
#include "ControlPalette.h"

#include "KeloSystem.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The names the QML palette gives the roles.
struct Role
{
    const char *name;
    QPalette::ColorRole role;
};
// The names must match the QML properties exactly: setProperty() with an undeclared name only adds
// a dynamic property and colours nothing.
constexpr Role kRoles[] = {
    { "window", QPalette::Window },
    { "windowText", QPalette::WindowText },
    { "base", QPalette::Base },
    { "alternateBase", QPalette::AlternateBase },
    { "toolTipBase", QPalette::ToolTipBase },
    { "toolTipText", QPalette::ToolTipText },
    { "placeholderText", QPalette::PlaceholderText },
    { "text", QPalette::Text },
    { "button", QPalette::Button },
    { "buttonText", QPalette::ButtonText },
    { "brightText", QPalette::BrightText },
    { "light", QPalette::Light },
    { "midlight", QPalette::Midlight },
    { "dark", QPalette::Dark },
    { "mid", QPalette::Mid },
    { "shadow", QPalette::Shadow },
    { "highlightedText", QPalette::HighlightedText },
    { "link", QPalette::Link },
    { "linkVisited", QPalette::LinkVisited },
};

struct Group
{
    const char *name;
    QPalette::ColorGroup group;
};
constexpr Group kGroups[] = {
    { "active", QPalette::Active },
    { "inactive", QPalette::Inactive },
    { "disabled", QPalette::Disabled },
};

// The name of the object, a child of the target, that holds the target's one connection.
const QString kFollower = QStringLiteral("controlPaletteFollower");

void lend(QObject *target, const QPalette &palette)
{
    // A target without a palette property gives null here and is left alone.
    QObject *own = target->property("palette").value<QObject *>();
    if (!own)
        return;
    for (const Group &g : kGroups) {
        QObject *group = own->property(g.name).value<QObject *>();
        if (!group)
            continue;
        for (const Role &r : kRoles)
            group->setProperty(r.name, palette.color(g.group, r.role));
    }
}

} // namespace

void ControlPalette::follow(QObject *target) const
{
    if (!target)
        return;
    lend(target, QGuiApplication::palette());
    // Only direct children are searched, so the follower of a nested target is not mistaken for
    // this one's.
    if (target->findChild<QObject *>(kFollower, Qt::FindDirectChildrenOnly))
        return;
    // As a child of the target, the follower is deleted with it, which ends the connection whose
    // lambda holds the raw pointer.
    auto *follower = new QObject(target);
    follower->setObjectName(kFollower);
    connect(&KeloSystem::shared(), &KeloSystem::appearanceApplied, follower,
        [target] { lend(target, QGuiApplication::palette()); });
}
