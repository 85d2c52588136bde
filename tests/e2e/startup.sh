#!/usr/bin/env bash
# The real binary starts under Xvfb, its window is titled "Kelo OS", covers the screen and draws a
# desktop that is not black.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin"

covers_screen() { xdotool getwindowgeometry "$win" | grep -q "Geometry: 1280x800"; }
wait_for "window covering the 1280x800 screen" covers_screen
xdotool getwindowgeometry "$win"

# The first frames take a while on a software renderer: wait until the desktop is drawn.
drawn() {
    shot "$work/shot.png"
    [ "$(colours "$work/shot.png")" -gt 4 ] || return 1
    mean="$(convert "$work/shot.png" -colorspace Gray -format '%[fx:mean]' info:)"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }'
}
wait_for "desktop drawn (a screen that is neither uniform nor black)" drawn
echo "startup: window up, $(colours "$work/shot.png") colours, mean $mean"
