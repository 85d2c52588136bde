#!/usr/bin/env bash
# The real binary under Xvfb: a right click on the wallpaper, "Nouveau terminal" in the desktop's
# menu, a command typed into the new terminal window; the command really runs, in the home folder.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
take_focus

wait_for "desktop drawn and at rest" bare_desktop

# The desktop's menu is the host's own: its rows are reached with the keyboard. "Nouveau terminal"
# is the fifth row that takes a choice (the separator is skipped).
xdotool mousemove --sync 700 450 click 3
wait_for "the desktop's menu, taking the keys" host_menu_takes_keys
xdotool key --delay 50 Down Down Down Down Down Return
xdotool windowfocus "$win"

# The window is open once a window-sized area differs from the bare desktop. Its cursor blinks, so
# the screen never comes to rest: one picture suffices.
window_open() {
    shot "$work/open.png"
    read -r w h x y <<<"$(box_of_change "$work/bare.png" "$work/open.png" between-bars)"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ]
}
wait_for "a terminal window" window_open

# Its input line takes the keyboard by itself.
xdotool type --delay 20 'echo ok > made.txt'
xdotool key Return
made() { [ -f "$work/made.txt" ] && [ "$(cat "$work/made.txt")" = "ok" ]; }
wait_for "made.txt holding ok in the home folder" made
shot "$work/terminal.png"
[ -z "${KELO_E2E_SHOT:-}" ] || cp "$work/terminal.png" "$KELO_E2E_SHOT"
echo "terminal: the typed command ran in the home folder"
