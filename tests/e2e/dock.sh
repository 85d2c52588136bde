#!/usr/bin/env bash
# The real binary under Xvfb, host applications off: a click on Files in the dock opens a window,
# Ctrl+M puts its tile in the dock, a click on the tile brings the window back, and the Terminal
# icon's menu opens a new terminal window. The wallpaper is paused so that only the shell changes
# the picture.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false, "dockHostApps": false}'
take_focus
away() { xdotool mousemove --sync 700 300; }
away

# The dock at 1440x900 with the icon size 52: a row of 20 + n x 52 + (n - 1) x 8 (+ 17 for a
# separator) centred on the screen, icons centred 9 + 26 above the bottom edge less 4.
icon_y=861
files_x=630
terminal_x=690

changed() { box_of_change "$1" "$2" below-bar; }
wait_for "desktop drawn and at rest" bare_desktop

click_at() {
    xdotool mousemove --sync "$1" "$2"
    xdotool click "${3:-1}"
}

# A window over the desktop: a changed area over 300x200 above the dock.
window_over() {
    at_rest "$2" || return 1
    read -r w h x y <<<"$(changed "$1" "$2")"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ] && [ "$y" -lt 700 ]
}

click_at "$files_x" "$icon_y"
away
wait_for "a Files window after the dock click" window_over "$work/bare.png" "$work/files.png"

xdotool key ctrl+m
# Gone from the desktop; what changed now is only the dock along the bottom.
minimised() {
    at_rest "$work/min.png" || return 1
    read -r w h x y <<<"$(changed "$work/bare.png" "$work/min.png")"
    [ "$y" -gt 780 ] && [ "$w" -gt 60 ]
}
wait_for "the window minimised and its tile in the dock" minimised

# With the tile the row holds a separator and one more icon: the tile is the last slot.
row=$((20 + 7 * 52 + 7 * 8 + 9))
tile_x=$(((1440 - row) / 2 + row - 10 - 26))
click_at "$tile_x" "$icon_y"
away
wait_for "the window back after a click on its tile" window_over "$work/bare.png" "$work/back.png"

click_at "$terminal_x" "$icon_y" 3
# The host's menu, a window of its own above the pointer (which stays below its rows); its last
# row is "Nouvelle fenêtre", which Up picks from no row once the menu holds the keyboard.
wait_for "the Terminal icon's menu, taking the keys" host_menu_takes_keys
xdotool key Up Return
wait_for "the menu closed by the pick" no_host_menu
away
# The terminal's cursor blinks, so its window is never at rest: one picture suffices.
terminal_over() {
    shot "$work/terminal.png"
    read -r w h x y <<<"$(changed "$work/back.png" "$work/terminal.png")"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ] && [ "$y" -lt 700 ]
}
wait_for "a terminal window from the dock's menu" terminal_over
echo "dock: opened, minimised, restored, and a terminal from its menu"
