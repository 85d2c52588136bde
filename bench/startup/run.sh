#!/usr/bin/env bash
# Time from process start to the first frame on screen, KeloOS against a bare Qt Quick window,
# alternating runs on the same display; and for KeloOS, to the first frame that shows the whole
# desktop (the wallpaper comes first, the menu bar, island and dock at a later frame). Each program
# takes the time on its render thread as the frame is swapped. Run from the build folder:
# bench/startup.sh [runs] (it starts its own Xvfb when there is no display).
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${BENCH_IN_XVFB:-}" ]; then
    BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1440x900x24" "$0" "$@"
fi
build="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-7}"
home="$(mktemp -d)"; trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb KELO_BENCH_FIRST_FRAME=1

mono_now() { python3 -c 'import time; print(time.monotonic_ns())'; }

kelo=(); whole=(); bare=()
for _ in $(seq 1 "$runs"); do
    s="$(mono_now)"; out="$("$build/bin/keloos" 2>/dev/null)"
    e="$(awk '/^first-frame/ { print $2; exit }' <<<"$out")"; w="$(awk '/^desktop-shown/ { print $2; exit }' <<<"$out")"
    kelo+=("$(( (e - s) / 1000000 ))"); whole+=("$(( (w - s) / 1000000 ))")
    s="$(mono_now)"; e="$("$build/bench/bench_bare_quick" 2>/dev/null | awk '/^first-frame/ { print $2; exit }')"
    bare+=("$(( (e - s) / 1000000 ))")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
k="$(median "${kelo[@]}")"; w="$(median "${whole[@]}")"; b="$(median "${bare[@]}")"
echo "keloos first frame:        ${k} ms (median of $runs: ${kelo[*]})"
echo "keloos whole desktop:      ${w} ms (median of $runs: ${whole[*]})"
echo "bare Qt Quick first frame: ${b} ms (median of $runs: ${bare[*]})"
awk -v k="$k" -v w="$w" -v b="$b" 'BEGIN { printf "ratio keloos / bare: %.2f (first frame), %.2f (whole desktop)\n", (b > 0 ? k / b : 0), (b > 0 ? w / b : 0) }'
