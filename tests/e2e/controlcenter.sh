#!/usr/bin/env bash
# The real binary under Xvfb: the control-center button of the menu bar opens the panel at the right
# edge; its "Ne pas déranger" tile writes "dnd": true and the island announces it in purple; Escape
# closes the panel.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false, "theme": "dark"}'
take_focus
xdotool mousemove --sync 700 600

# The panel's corner: 8 from the right edge, 50 from the top, 350 wide. Its glass over a paused
# wallpaper (whose phase follows the clock) can have the mean grey of what lies beneath, so the
# pixels that changed are counted instead: the tiles and their texts change most of them.
panel_area=350x300+1082+50
changed_in_panel() { compare -metric AE -fuzz 10% "$1[$panel_area]" "$work/bare.png[$panel_area]" null: 2>&1 >/dev/null | cut -d' ' -f1; }
# The welcome notice has gone and nothing moves.
idle_island() {
    at_rest "$work/bare.png" || return 1
    [ "$(colours "$work/bare.png")" -gt 4 ] || return 1
    # The idle capsule is 126 wide: 180 left of the centre is wallpaper again, not the notice's black.
    local px
    px="$(convert "$work/bare.png" -format '%[fx:int(255*p{540,45}.r+255*p{540,45}.g+255*p{540,45}.b)]' info:)"
    [ "$px" -gt 40 ]
}
wait_for "desktop at rest with the idle island" idle_island

# The control-center button, the rightmost status button before the clock. The clock's width
# follows the date, so the button is found in the bar: light columns in runs, glyphs apart by
# more than 15 columns, the words of the clock closer; the last run is the clock.
control_button_x() {
    convert "$work/bare.png" -crop 340x20+1100+14 +repage -colorspace Gray -threshold 60% -scale 340x1! -depth 8 txt:- |
        awk -F'[,: ]+' 'NR > 1 {
            if ($0 ~ /#000000/) { gap++; next }
            if (start == "" || gap > 15) { prev_start = start; prev_end = end; start = $1 }
            end = $1; gap = 0
        } END { if (prev_start == "") exit 1; print 1100 + int((prev_start + prev_end) / 2) }'
}
button_x="$(control_button_x)" || fail "no status button found before the clock"
xdotool mousemove --sync "$button_x" 24
xdotool click 1
panel_open() {
    at_rest "$work/open.png" || return 1
    [ "$(changed_in_panel "$work/open.png")" -gt 50000 ]
}
wait_for "control center drawn at the right edge" panel_open
echo "control center: opened at the right edge"

# The do-not-disturb tile: left column, second row (12 margin, 56 high tiles, 10 apart).
xdotool mousemove --sync 1170 155
xdotool click 1
stored_dnd() { grep -q '"dnd": *true' "$XDG_CONFIG_HOME/keloos/defaults.json"; }
wait_for "\"dnd\": true in defaults.json" stored_dnd
# The notice's disc, left in the 400 wide island: the moon's purple at a quarter over black.
# The notice is shown for 3.8 s: each poll grabs only a small square around that point, so that on
# a loaded machine a few polls still fall within it.
purple_disc() {
    import -window root -crop 9x9+536+41 +repage "$work/notice.png"
    local r g b
    read -r r g b <<<"$(convert "$work/notice.png" -format '%[fx:int(255*p{4,4}.r)] %[fx:int(255*p{4,4}.g)] %[fx:int(255*p{4,4}.b)]' info:)"
    [ "$r" -gt $((g + 10)) ] && [ "$b" -gt $((g + 15)) ]
}
wait_for "the island's purple notice disc" purple_disc
echo "control center: do-not-disturb stored and announced"

xdotool key Escape
panel_closed() {
    at_rest "$work/closed.png" || return 1
    [ "$(changed_in_panel "$work/closed.png")" -lt 1000 ]
}
wait_for "control center closed by Escape" panel_closed
echo "control center: Escape closed it"
