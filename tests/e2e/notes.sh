#!/usr/bin/env bash
# The real binary under Xvfb: "Nouvelle note" of the wallpaper's menu opens a notes window; a line
# typed into its editor with real keys is in the note's file in the documents folder once the
# autosave has run.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
take_focus
xdotool mousemove --sync 5 895

changed() { box_of_change "$work/bare.png" "$1" between-bars; }
wait_for "desktop drawn and at rest" bare_desktop

# The host's menu on the wallpaper; its fourth button (after the settings and the two submenus)
# is "Nouvelle note".
xdotool mousemove --sync 700 450 click 3
wait_for "the wallpaper's menu, taking the keys" host_menu_takes_keys
xdotool key Down Down Down Down Return

window_open() {
    at_rest "$work/open.png" || return 1
    read -r w h x y <<<"$(changed "$work/open.png")"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ]
}
wait_for "notes window opened from the menu" window_open
echo "notes window at ${x},${y} size ${w}x${h}"

# Below the welcome text, right of the sidebar: the cursor goes to the end of the note.
xdotool mousemove --sync $((x + 240 + (w - 240) / 2)) $((y + h * 4 / 5)) click 1
xdotool type --delay 20 "Ligne tapee au clavier"
xdotool mousemove --sync 5 895

folder="$HOME/Documents/Kelo Notes"
saved() { grep -qs "Ligne tapee au clavier" "$folder"/*.md; }
wait_for "the typed line in a note file of $folder" saved
echo "notes: typed line saved in $(grep -ls "Ligne tapee au clavier" "$folder"/*.md)"
