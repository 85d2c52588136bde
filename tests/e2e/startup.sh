#!/usr/bin/env bash
# The real binary starts under Xvfb, its window is titled "Kelo OS", covers the screen and draws a
# desktop that is not black.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin"
sleep 2
geometry="$(xdotool getwindowgeometry "$win")"
echo "$geometry"
echo "$geometry" | grep -q "Geometry: 1280x800" || fail "window does not cover the 1280x800 screen"
import -window root "$work/shot.png"
colours="$(convert "$work/shot.png" -resize 64x40! -format %k info:)"
[ "$colours" -gt 4 ] || fail "the screen is uniform ($colours colours)"
mean="$(convert "$work/shot.png" -colorspace Gray -format '%[fx:mean]' info:)"
awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the screen is black (mean $mean)"
echo "startup: window up, $colours colours, mean $mean"
