#!/usr/bin/env bash
# The real binary under Xvfb: the menu bar's titles open their drop-downs under real pointer clicks,
# and a chosen row opens its window with no menu left behind. The wallpaper is paused so that only
# the menus and the windows change the picture. Positions follow the bar's layout: the bar stands at
# (8, 8) and is 34 high, its titles start 8 in, each 9 wider than its label on either side, and a
# drop-down stands 10 below its title and 4 to the left, its rows 26 high behind an inset of 6.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
xdotool windowfocus "$win"
xdotool mousemove --sync 700 600

changed() { box_of_change "$1" "$2"; }
wait_for "desktop drawn and at rest" bare_desktop

# The strip x = 14 to 90, y = 60 to 190 lies inside every drop-down drawn here and left of every
# window: it shows the bare desktop again once no menu is left.
no_menu_left() {
    local differing
    convert "$work/bare.png" -crop 76x130+14+60 +repage "$work/strip-bare.png"
    convert "$1" -crop 76x130+14+60 +repage "$work/strip-now.png"
    differing="$(compare -metric AE -fuzz 10% "$work/strip-bare.png" "$work/strip-now.png" null: 2>&1 || true)"
    echo "pixels that differ where the menu was: ${differing}"
    [ "${differing%%.*}" -lt 100 ]
}
menu_shown() {
    ! no_menu_left "$1" >/dev/null
}

# The second title reads "Kelo OS" while nothing is focused; it starts at x = 54.
xdotool mousemove --sync 70 25 click 1
file_menu() { changed_by "$work/bare.png" "$work/file.png" 200 150; }
wait_for "the file menu under its title" file_menu
read -r w h x y <<<"$(changed "$work/bare.png" "$work/file.png")"
echo "file menu drawn at ${x},${y} size ${w}x${h}"
[ "$x" -ge 40 ] && [ "$x" -le 60 ] || fail "the file menu starts at x=${x}, not under its title"

# Its second row, "Nouveau terminal", lies at y = 48 + 6 + 26 + 1 + 13.
xdotool mousemove --sync 150 94 click 1
xdotool mousemove --sync 700 600
# The terminal's cursor blinks, so the screen never rests while the terminal has the keyboard: the
# window is there once one picture shows it, and has ended its opening once everything down to the
# foot of its title bar (the menu bar and the menu's place too) rests.
terminal_open() {
    shot "$work/terminal.png"
    read -r w h x y <<<"$(changed "$work/bare.png" "$work/terminal.png")"
    [ "$w" -ge 300 ] && [ "$h" -ge 200 ]
}
wait_for "a terminal window" terminal_open
above_its_content() { at_rest "$work/terminal.png" "1440x$((y + 30))+0+0"; }
wait_for "the terminal window opened and the menu gone" above_its_content
no_menu_left "$work/terminal.png" || fail "a menu is still drawn after the terminal opened"
read -r w h x y <<<"$(changed "$work/bare.png" "$work/terminal.png")"
echo "terminal window drawn at ${x},${y} size ${w}x${h}"

# The logo (x = 16 to 52) opens the logo menu; its third row, "Paramètres Kelo…", lies below the
# first row and a separator: y = 48 + 6 + 26 + 1 + 8.5 + 1 + 13.
xdotool mousemove --sync 34 25 click 1
# The terminal keeps the keyboard, so its cursor goes on blinking: only the strip left of every window
# has to rest, and show the menu there.
logo_menu() { at_rest "$work/logo.png" 76x130+14+60 && menu_shown "$work/logo.png"; }
wait_for "the logo menu" logo_menu
menu_shown "$work/logo.png" || fail "the logo menu is not drawn where the check looks"
xdotool mousemove --sync 120 103 click 1
xdotool mousemove --sync 700 600
settings_open() {
    at_rest "$work/settings.png" || return 1
    read -r w h x y <<<"$(changed "$work/terminal.png" "$work/settings.png")"
    [ "$w" -ge 300 ] && [ "$h" -ge 200 ]
}
wait_for "a settings window" settings_open
no_menu_left "$work/settings.png" || fail "a menu is still drawn after the settings opened"
echo "menubar: file menu → terminal, logo menu → settings, no menu left"
