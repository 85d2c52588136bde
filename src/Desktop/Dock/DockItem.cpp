/*
 * Derives a dock slot's identity, label and view name from its kind, reading just the fields that
 * kind fills in. The switches have no default, and `Launchpad` breaks out to the final return,
 * which also gives every path a value.
 */
#include "DockItem.h"

QString DockItem::id() const
{
    switch (kind) {
    case Kind::Kelo: return QStringLiteral("kelo.") + KeloAppKind::rawValue(app);
    case Kind::Host: return QStringLiteral("host.") + host.url.path();
    // The prefix keeps the kinds' ids apart, and the window's own id tells two minimised windows
    // of one app apart.
    case Kind::Minimized: return QStringLiteral("min.") + window.id.toString(QUuid::WithoutBraces).toUpper();
    case Kind::Separator: return QStringLiteral("sep.") + tag;
    case Kind::Launchpad: break;
    }
    return QStringLiteral("launchpad");
}

QString DockItem::label() const
{
    switch (kind) {
    case Kind::Kelo: return KeloAppKind::title(app);
    case Kind::Host: return host.name;
    case Kind::Minimized: return KeloAppKind::title(window.kind) + QStringLiteral(" (réduite)");
    case Kind::Separator: return {};
    case Kind::Launchpad: break;
    }
    return QStringLiteral("Applications");
}

QString DockItem::kindName() const
{
    switch (kind) {
    case Kind::Kelo: return QStringLiteral("kelo");
    case Kind::Host: return QStringLiteral("host");
    case Kind::Minimized: return QStringLiteral("minimized");
    case Kind::Separator: return QStringLiteral("separator");
    case Kind::Launchpad: break;
    }
    return QStringLiteral("launchpad");
}
