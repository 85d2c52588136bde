#!/usr/bin/env bash
# The real binary under Xvfb: Ctrl+N opens a Files window on the home's Desktop folder, and a right
# click on a file's tile and "Placer dans la corbeille" in the host menu move that file into the
# home's trash.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_file() { mkdir -p "$HOME/Desktop" && echo "to the trash" > "$HOME/Desktop/trashme.txt"; }
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
desktop_file
take_focus
xdotool mousemove --sync 5 895

changed() { box_of_change "$work/bare.png" "$1" between-bars; }
wait_for "desktop drawn and at rest" bare_desktop

xdotool key ctrl+n
window_open() {
    at_rest "$work/open.png" || return 1
    read -r w h x y <<<"$(changed "$work/open.png")"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ]
}
wait_for "Files window opened by Ctrl+N" window_open
echo "window drawn at ${x},${y} size ${w}x${h}"

# The first tile of the grid: right of the 190-point sidebar, below the title bar and the toolbar.
tx=$((x + 262)); ty=$((y + 130))
xdotool mousemove --sync "$tx" "$ty"
xdotool click 3
wait_for "the host menu, taking the keys" host_menu_takes_keys
# The last row of the menu is "Placer dans la corbeille": Up from no row picks it.
xdotool key Up Return
trashed() { [ -f "$XDG_DATA_HOME/Trash/files/trashme.txt" ] && [ ! -e "$HOME/Desktop/trashme.txt" ]; }
wait_for "trashme.txt in the home's trash" trashed
echo "files: the desktop file went to the trash"
