#!/usr/bin/env bash
# The real binary under Xvfb: Ctrl+, opens a settings window; a click on the "Verre Clair" card,
# placed from the window's frame, writes the theme to defaults.json at once.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false, "theme": "dark"}'
xdotool windowfocus "$win"
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]; }
wait_for "keyboard focus on the window" focused
xdotool mousemove --sync 5 895

# Between the menu bar (y < 50), whose active title follows the focused window, and the dock below
# y = 780, which changes too when a window opens (its running dot).
changed() {
    convert "$work/bare.png" "$1" -compose difference -composite -fill black -draw 'rectangle 0,0 10000,49' \
        -crop 1440x780+0+0 +repage -colorspace Gray -threshold 12% -format '%@' info: | tr 'x+' '  '
}
bare_desktop() { at_rest "$work/bare.png" && [ "$(colours "$work/bare.png")" -gt 4 ]; }
wait_for "desktop drawn and at rest" bare_desktop

xdotool key ctrl+comma
window_open() {
    at_rest "$work/open.png" || return 1
    read -r w h x y <<<"$(changed "$work/open.png")"
    [ "$w" -gt 600 ] && [ "$h" -gt 400 ]
}
wait_for "settings window opened by Ctrl+, (at rest)" window_open
echo "settings window at ${x},${y} size ${w}x${h}"

# The first theme card: under the 38 high title bar, past the 220 wide sidebar, the pane's padding
# of 24, the section title, the group's title and the card's padding of 14; the first of three.
cards=$((w - 220 - 48 - 28))
cx=$((x + 220 + 24 + 14 + (cards - 24) / 6))
cy=$((y + 38 + 24 + 30 + 18 + 24 + 14 + 43))
xdotool mousemove --sync "$cx" "$cy"
xdotool click 1
stored_clear() { grep -q '"theme": *"clear"' "$XDG_CONFIG_HOME/keloos/defaults.json"; }
wait_for "\"theme\": \"clear\" in defaults.json" stored_clear
echo "settings: the clear glass card wrote its theme"
