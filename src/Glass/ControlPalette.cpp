#include "ControlPalette.h"

#include "KeloSystem.h"

#include <QGuiApplication>

namespace {

// The names the QML palette gives the roles.
struct Role
{
    const char *name;
    QPalette::ColorRole role;
};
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

} // namespace

void ControlPalette::lend(QObject *target, const QPalette &palette)
{
    QObject *own = target ? target->property("palette").value<QObject *>() : nullptr;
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

void ControlPalette::follow(QObject *target) const
{
    if (!target)
        return;
    lend(target, QGuiApplication::palette());
    connect(&KeloSystem::shared(), &KeloSystem::appearanceApplied, target,
        [target] { lend(target, QGuiApplication::palette()); });
}
