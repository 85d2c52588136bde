#pragma once

#include <QString>
#include <functional>

// One row of a drop-down menu, as a plain value. A row that says nothing else is enabled, unmarked,
// has no glyph and no shortcut, and does nothing when chosen.
struct MenuEntry
{
    QString title;
    QString symbol; // a glyph name of the Glyphs table; empty for none
    QString shortcut; // display text only; empty for none
    bool checked = false;
    bool enabled = true;
    bool destructive = false;
    bool isSeparator = false;
    std::function<void()> action = [] {};

    static MenuEntry separator()
    {
        MenuEntry e;
        e.isSeparator = true;
        return e;
    }
};
