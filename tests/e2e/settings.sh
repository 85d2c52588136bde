#!/usr/bin/env bash
# The real binary under Xvfb: Ctrl+, opens a settings window; a click on the "Verre Clair" card,
# placed from the window's frame, writes the theme to defaults.json at once; the section
# "Cet ordinateur" shows the host's system name (PRETTY_NAME of os-release) as a value that can be
# selected and copied.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false, "theme": "dark"}'
take_focus
xdotool mousemove --sync 5 895

changed() { box_of_change "$work/bare.png" "$1" between-bars; }
wait_for "desktop drawn and at rest" bare_desktop

xdotool key ctrl+comma
window_open() {
    at_rest "$work/open.png" || return 1
    read -r w h x y <<<"$(changed "$work/open.png")"
    [ "$w" -gt 600 ] && [ "$h" -gt 400 ]
}
wait_for "settings window opened by Ctrl+, (at rest)" window_open
echo "settings window at ${x},${y} size ${w}x${h}"

# The first theme card: under the 38 high title bar, past the 220 wide sidebar, the pane's padding
# of 24, the section title, the group's title and the card's padding of 14; the first of three.
cards=$((w - 220 - 48 - 28))
cx=$((x + 220 + 24 + 14 + (cards - 24) / 6))
cy=$((y + 38 + 24 + 30 + 18 + 24 + 14 + 43))
xdotool mousemove --sync "$cx" "$cy"
xdotool click 1
stored_clear() { grep -q '"theme": *"clear"' "$XDG_CONFIG_HOME/keloos/defaults.json"; }
wait_for "\"theme\": \"clear\" in defaults.json" stored_clear
echo "settings: the clear glass card wrote its theme"

# The host's system name, as os-release gives it.
pretty="$( (. /etc/os-release 2>/dev/null || . /usr/lib/os-release; echo "${PRETTY_NAME:-}") )"
[ -n "$pretty" ] || fail "no PRETTY_NAME in os-release"

# The fifth sidebar row, "Cet ordinateur": under the title bar, the sidebar's padding of 12, the
# header (34 high, 12 below), then rows 32 high, 3 apart.
xdotool mousemove --sync "$((x + 12 + 100))" "$((y + 38 + 12 + 34 + 12 + 3 + 4 * 35 + 16))"
xdotool click 1
section_shown() { at_rest "$work/system.png"; }
wait_for "the section \"Cet ordinateur\" at rest" section_shown

# The values column: past the sidebar, the pane's and the card's padding and the 160 wide label.
# Its lines of text are found in the picture (rows where neighbouring pixels differ), so no row
# has to be placed by hand: the hardware's values may wrap.
vx=$((x + 220 + 24 + 14 + 160 + 8))
top=$((y + 38))
lines_of_values() {
    convert "$work/system.png" -crop "200x$((h - 38))+$vx+$top" +repage -colorspace Gray \
        -statistic StandardDeviation 3x3 -threshold 12% -scale "1x$((h - 38))!" -depth 8 txt:- |
        awk -F'[,: ]+' -v top="$top" 'NR > 1 {
            if ($0 ~ /#000000/) { if (start != "") print top + int((start + $2) / 2); start = ""; next }
            if (start == "") start = $2
        }'
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
# copy_line Y: the value on that line selected whole and copied; prints what the clipboard holds
# once it has changed, or nothing when that line is no value (its click copies nothing).
copy_line() {
    local before start=$SECONDS now
    before="$(clipboard)"
    xdotool mousemove --sync "$((vx + 20))" "$1" click 1 key ctrl+a ctrl+c
    while [ $((SECONDS - start)) -lt 3 ]; do
        now="$(clipboard)"
        if [ "$now" != "$before" ]; then printf '%s' "$now"; return 0; fi
        sleep 0.1 # between two reads of the clipboard
    done
}
# Any value of the section may be the system's name; the first copied that matches ends the search.
found=""
for line in $(lines_of_values); do
    [ "$(copy_line "$line")" = "$pretty" ] && { found=1; break; }
done
[ -n "$found" ] || fail "no value of \"Cet ordinateur\" reads \"$pretty\""
echo "settings: \"Cet ordinateur\" shows $pretty"
