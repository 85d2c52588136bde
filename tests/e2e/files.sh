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
# A second file, after the first in the grid: the first tile once that one has gone.
echo "stays" > "$HOME/Desktop/zkeep.txt"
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

# The other file is now the first tile, and a right click on it opens the files menu.
xdotool key Escape
wait_for "no host menu" no_host_menu
xdotool mousemove --sync "$tx" "$ty" click 3
wait_for "the files menu on the remaining tile" host_menu_takes_keys
files_menu_height=$HEIGHT
xdotool key Escape
wait_for "the files menu closed" no_host_menu

# A notes window from the wallpaper's menu opens over the files window, its note row right over
# that tile. A right click on the row opens the notes menu (two rows, far shorter than the files
# menu), never the menu of the tile the user cannot see.
xdotool mousemove --sync 40 450 click 3
wait_for "the wallpaper's menu, taking the keys" host_menu_takes_keys
xdotool key Down Down Down Down Return
notes_open() {
    at_rest "$work/notes.png" || return 1
    read -r nw nh nx ny <<<"$(box_of_change "$work/open.png" "$work/notes.png" between-bars)"
    [ "$nw" -gt 300 ] && [ "$nh" -gt 200 ] && [ "$nx" -gt "$x" ]
}
wait_for "the notes window over the files window" notes_open
echo "notes window drawn at ${nx},${ny} size ${nw}x${nh}"
xdotool mousemove --sync "$tx" "$ty" click 3
wait_for "a host menu on the note row" host_menu_takes_keys
echo "files menu ${files_menu_height} high, menu on the note row ${HEIGHT} high"
[ "$HEIGHT" -lt $((files_menu_height / 2)) ] || fail "the right click on the note row opened the hidden tile's menu"
xdotool key Escape
wait_for "the notes menu closed" no_host_menu
[ -f "$HOME/Desktop/zkeep.txt" ] || fail "the file under the note row was touched"
echo "files: a right click on a note row over a file tile opened the notes menu"
