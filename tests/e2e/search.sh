#!/usr/bin/env bash
# The real binary under Xvfb: a file created in the home is found by the search panel. Ctrl+Space
# opens the panel, its name typed shows it as a row, Return opens a Files window on its folder and
# hands the file to the host's opener (a recording xdg-open, first on PATH). Alt+Space opens the
# panel as well.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The host's opener, recording what it is handed instead of opening it.
opener="$(mktemp -d)"
cat > "$opener/xdg-open" <<'SH'
#!/bin/sh
printf '%s\n' "$@" >> "$KELO_OPENED"
SH
chmod +x "$opener/xdg-open"
export PATH="$opener:$PATH"
export KELO_OPENED="$opener/opened"
# Qt asks xdg-open only when it knows of no desktop of its own.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID || true

start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work" "$opener"' EXIT
mkdir -p "$HOME/Documents"
echo "found by its name" > "$HOME/Documents/rapportzephyr.txt"

take_focus
xdotool mousemove --sync 5 895
wait_for "desktop drawn and at rest" bare_desktop

# The panel is 680 wide, centred, its top at 0.2 of the height (180 of 900): its rows start at
# 252, the first selected, with the return glyph at its right end. The field's cursor blinks above
# them, so rest is judged below the field only.
rows_at_rest() { at_rest "$1" 680x600+380+250; }
first_row() { convert "$1" -crop 200x30+860+259 +repage "$2"; }
same_band() {
    first_row "$1" "$work/a.png"
    first_row "$2" "$work/b.png"
    # The glass beneath the highlight shows the backdrop, which shifts a little as the panel's height
    # changes: a few pixels may differ, where a band without the highlight differs everywhere.
    local differing
    differing="$(compare -metric AE -fuzz 6% "$work/a.png" "$work/b.png" null: 2>&1 || true)"
    [ "${differing%%.*}" -lt 200 ]
}

xdotool key ctrl+space
panel_shown() { rows_at_rest "$work/panel.png" && ! same_band "$work/bare.png" "$work/panel.png"; }
wait_for "the search panel with its five apps" panel_shown

# No app or command is named so: the only row can be the file's, selected like the first app was.
xdotool type --delay 60 "rapportzephyr"
file_row() { rows_at_rest "$work/typed.png" && same_band "$work/panel.png" "$work/typed.png"; }
wait_for "the file's row" file_row
xdotool key Return

handed() { grep -qx "file://$HOME/Documents/rapportzephyr.txt" "$KELO_OPENED" 2>/dev/null; }
wait_for "the file handed to xdg-open" handed
# The Files window on its folder: a window where the panel was, the desktop behind undarkened.
changed() { box_of_change "$work/bare.png" "$1" between-bars; }
window_open() {
    at_rest "$work/open.png" || return 1
    read -r w h x y <<<"$(changed "$work/open.png")"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ]
}
wait_for "a Files window" window_open
echo "search: the file opened, its folder in a window at ${x},${y} size ${w}x${h}"

# Alt+Space opens the panel as well, and Escape closes it.
xdotool key alt+space
again() { rows_at_rest "$work/again.png" && ! compare -metric AE -fuzz 6% "$work/open.png" "$work/again.png" null: >/dev/null 2>&1; }
wait_for "the search panel from Alt+Space" again
xdotool key Escape
# Below the menu bar only: its clock may have turned a minute since the window opened.
closed() {
    at_rest "$work/closed.png" || return 1
    compare -metric AE -fuzz 6% "$work/open.png[1440x850+0+50]" "$work/closed.png[1440x850+0+50]" null: >/dev/null 2>&1
}
wait_for "the panel closed by Escape" closed
echo "search: Alt+Space and Escape"
