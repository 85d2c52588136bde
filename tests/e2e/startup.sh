#!/usr/bin/env bash
# The real binary starts under Xvfb, its window is titled "Kelo OS", covers the screen and draws a
# desktop that is not black.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
export XDG_RUNTIME_DIR="$work/run"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
"$bin" &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

win=""
for _ in $(seq 1 100); do
    win="$(xdotool search --name '^Kelo OS$' 2>/dev/null | head -1 || true)"
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "keloos exited early"
    sleep 0.2
done
[ -n "$win" ] || fail "no window titled 'Kelo OS'"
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
