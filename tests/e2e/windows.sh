#!/usr/bin/env bash
# The real binary under Xvfb: Ctrl+N opens a window over a desktop that is not uniform, and a drag of
# its title bar with real pointer events moves it. The wallpaper is paused so that only the window
# changes the picture.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
take_focus
xdotool mousemove --sync 5 895

changed() { box_of_change "$work/bare.png" "$1" between-bars; }

wait_for "desktop drawn and at rest" bare_desktop

xdotool key ctrl+n
# Open once it is drawn and has stopped moving.
window_open() {
    at_rest "$work/open.png" || return 1
    read -r w h x y <<<"$(changed "$work/open.png")"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ]
}
wait_for "window opened by Ctrl+N (a changed area over 300x200, at rest)" window_open
colours="$(colours "$work/open.png")"
[ "$colours" -gt 4 ] || fail "the desktop is uniform ($colours colours)"
echo "window drawn at ${x},${y} size ${w}x${h}"

# Grab the title bar a third of the way along, 20 below the window's top edge; each pointer move
# is waited for until the pointer is there.
gx=$((x + w / 3)); gy=$((y + 20))
xdotool mousemove --sync "$gx" "$gy"
xdotool mousedown 1
for i in $(seq 1 12); do
    xdotool mousemove --sync $((gx + i * 15)) $((gy + i * 10))
done
xdotool mouseup 1
xdotool mousemove --sync 5 895
moved() {
    at_rest "$work/moved.png" || return 1
    ! compare -metric AE "$work/open.png" "$work/moved.png" null: >/dev/null 2>&1
}
wait_for "window at rest after the drag, elsewhere than before" moved
read -r w2 h2 x2 y2 <<<"$(changed "$work/moved.png")"
echo "window moved to ${x2},${y2} size ${w2}x${h2}"
dx=$((x2 - x)); dy=$((y2 - y))
[ "$dx" -ge 170 ] && [ "$dx" -le 190 ] && [ "$dy" -ge 110 ] && [ "$dy" -le 130 ] \
    || fail "the window moved by ${dx},${dy} instead of 180,120"
echo "windows: opened and dragged by ${dx},${dy}"
