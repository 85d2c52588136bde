#pragma once

#include "AppCatalog.h"
#include "Theme.h"
#include "WinState.h"

#include <QString>

// One slot of the dock: a built-in app, a host application, a minimised window, a divider before a
// section, or the launcher. Its id is stable across rebuilds: the model keys its rows by it.
struct DockItem
{
    enum class Kind { Kelo, Host, Minimized, Separator, Launchpad };

    Kind kind = Kind::Launchpad;
    KeloAppKind::Value app = KeloAppKind::Files; // Kelo; the window's kind for Minimized
    HostApp host; // Host
    WinState window; // Minimized
    QString tag; // Separator: "host" or "min"

    static DockItem kelo(KeloAppKind::Value k) { return { Kind::Kelo, k, {}, {}, {} }; }
    static DockItem hostApp(const HostApp &a) { return { Kind::Host, KeloAppKind::Files, a, {}, {} }; }
    static DockItem minimized(const WinState &w) { return { Kind::Minimized, w.kind, {}, w, {} }; }
    static DockItem separator(const QString &t) { return { Kind::Separator, KeloAppKind::Files, {}, {}, t }; }
    static DockItem launchpad() { return {}; }

    QString id() const;
    QString label() const;
    // "kelo", "host", "minimized", "separator" or "launchpad", for the views.
    QString kindName() const;

    friend bool operator==(const DockItem &, const DockItem &) = default;
};
