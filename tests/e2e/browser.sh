#!/usr/bin/env bash
# The real binary under Xvfb: a click on Kelo Browser in the dock opens a browser window; a local
# server's address typed into its address field and Return reach the server, and the page area
# shows its page.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false, "dockHostApps": false}'

# The local page: one colour over the whole page area, so that its arrival shows on the screen.
site="$work/site"
mkdir -p "$site"
echo '<html><head><title>E2E</title></head><body style="margin:0;background:#d01010"></body></html>' \
    > "$site/page.html"
/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" > "$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
serving() { grep -q "port [0-9]*" "$work/server.log"; }
wait_for "the local web server" serving
port="$(grep -o 'port [0-9]*' "$work/server.log" | head -1 | cut -d' ' -f2)"

take_focus
away() { xdotool mousemove --sync 700 300; }
away

# The dock at 1440x900 with the icon size 52: the built-in apps in order, the browser third.
icon_y=861
browser_x=750

# The bounding box (w h x y) of what differs from a reference picture, the menu bar left out.
changed() {
    convert "$1" "$2" -compose difference -composite -fill black -draw 'rectangle 0,0 10000,49' \
        -colorspace Gray -threshold 12% -format '%@' info: | tr 'x+' '  '
}
bare_desktop() { at_rest "$work/bare.png" && [ "$(colours "$work/bare.png")" -gt 4 ]; }
wait_for "desktop drawn and at rest" bare_desktop

xdotool mousemove --sync "$browser_x" "$icon_y" click 1
away
window_over() {
    at_rest "$2" || return 1
    read -r w h x y <<<"$(changed "$1" "$2")"
    [ "$w" -gt 300 ] && [ "$h" -gt 200 ] && [ "$y" -lt 700 ]
}
wait_for "a browser window after the dock click" window_over "$work/bare.png" "$work/window.png"
echo "browser window at ${x},${y} size ${w}x${h}"

# The address field: below the title bar (38) and the tab strip (34), in the toolbar (42).
xdotool mousemove --sync $((x + w / 2)) $((y + 38 + 34 + 21)) click 1
xdotool type --delay 20 "http://127.0.0.1:${port}/page.html"
xdotool key Return
away

requested() { grep -q '"GET /page.html' "$work/server.log"; }
wait_for "the request at the local server" requested
# The page's colour over most of the page area.
page_shown() {
    at_rest "$work/page.png" || return 1
    read -r pw ph px py <<<"$(changed "$work/window.png" "$work/page.png")"
    [ "$pw" -gt 300 ] && [ "$ph" -gt 200 ]
}
wait_for "the page drawn in the page area" page_shown
echo "browser: page requested and drawn over ${pw}x${ph}"
