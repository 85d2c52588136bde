#!/usr/bin/env bash
# The real binary under Xvfb: Ctrl+N opens a window over a desktop that is not uniform, and a drag of
# its title bar with real pointer events moves it. The wallpaper is paused so that only the window
# changes the picture.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
# There is no window manager to hand out the keyboard: take it.
xdotool windowfocus "$win"
xdotool mousemove 5 895
sleep 2
import -window root "$work/bare.png"

# The bounding box (w h x y) of what differs from the bare desktop, ignoring faint shadows.
changed() {
    convert "$work/bare.png" "$1" -compose difference -composite -colorspace Gray -threshold 12% \
        -format '%@' info: | tr 'x+' '  '
}

xdotool key ctrl+n
sleep 1.5
import -window root "$work/open.png"
colours="$(convert "$work/open.png" -resize 64x40! -format %k info:)"
[ "$colours" -gt 4 ] || fail "the desktop is uniform ($colours colours)"
read -r w h x y <<<"$(changed "$work/open.png")"
echo "window drawn at ${x},${y} size ${w}x${h}"
[ "$w" -gt 300 ] && [ "$h" -gt 200 ] || fail "no window appeared (changed area ${w}x${h})"

# Grab the title bar a third of the way along, 20 below the window's top edge.
gx=$((x + w / 3)); gy=$((y + 20))
xdotool mousemove "$gx" "$gy"; sleep 0.2
xdotool mousedown 1; sleep 0.1
for i in $(seq 1 12); do
    xdotool mousemove $((gx + i * 15)) $((gy + i * 10)); sleep 0.03
done
xdotool mouseup 1
xdotool mousemove 5 895
sleep 1.5
import -window root "$work/moved.png"
read -r w2 h2 x2 y2 <<<"$(changed "$work/moved.png")"
echo "window moved to ${x2},${y2} size ${w2}x${h2}"
dx=$((x2 - x)); dy=$((y2 - y))
[ "$dx" -ge 170 ] && [ "$dx" -le 190 ] && [ "$dy" -ge 110 ] && [ "$dy" -le 130 ] \
    || fail "the window moved by ${dx},${dy} instead of 180,120"
echo "windows: opened and dragged by ${dx},${dy}"
