#!/usr/bin/env bash
# The real binary under Xvfb: Ctrl+, opens a settings window; a click on the "Verre Clair" card,
# placed from the window's frame, writes the theme to defaults.json at once; the section
# "Cet ordinateur" shows the host's system name (PRETTY_NAME of os-release) as a value that can be
# selected and copied.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false, "theme": "dark"}'
xdotool windowfocus "$win"
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]; }
wait_for "keyboard focus on the window" focused
xdotool mousemove --sync 5 895

# Between the menu bar (y < 50), whose active title follows the focused window, and the dock below
# y = 780, which changes too when a window opens (its running dot).
changed() {
    convert "$work/bare.png" "$1" -compose difference -composite -fill black -draw 'rectangle 0,0 10000,49' \
        -crop 1440x780+0+0 +repage -colorspace Gray -threshold 12% -format '%@' info: | tr 'x+' '  '
}
bare_desktop() { at_rest "$work/bare.png" && [ "$(colours "$work/bare.png")" -gt 4 ]; }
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

# What the clipboard holds now, read as any other X client would.
clipboard() {
    /usr/bin/python3 - <<'PY'
import ctypes, ctypes.util, sys, time
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
    ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(2)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
clip, utf8, prop = (x.XInternAtom(d, n, 0) for n in (b"CLIPBOARD", b"UTF8_STRING", b"KELO_CLIP"))
x.XConvertSelection(d, clip, utf8, prop, w, 0)
event = (ctypes.c_long * 24)()
deadline = time.monotonic() + 5
while time.monotonic() < deadline:
    if not x.XPending(d):
        time.sleep(0.01)
        continue
    x.XNextEvent(d, event)
    if event[0] != 31:  # SelectionNotify
        continue
    # XSelectionEvent: type, serial, send_event, display, requestor, selection, target, property, time
    if event[7] == 0:
        sys.exit(1)
    t, f, n, rest, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    x.XGetWindowProperty(d, w, prop, 0, 1 << 20, 1, 0, ctypes.byref(t), ctypes.byref(f), ctypes.byref(n),
        ctypes.byref(rest), ctypes.byref(data))
    sys.stdout.write(ctypes.string_at(data, n.value).decode("utf-8", "replace") if data else "")
    sys.exit(0)
sys.exit(1)
PY
}

# The values column of the rows: past the sidebar, the pane's and the card's padding and the
# 160 wide label. Each row's value is tried in turn, selected whole, then copied: first from where
# the "Système" card begins (about 440 below the title bar), then the rows above it.
vx=$((x + 220 + 24 + 14 + 160 + 8 + 20))
copied=""
version_copied() {
    local vy
    for vy in $(seq $((y + 440)) 10 $((y + h - 10))) $(seq $((y + 260)) 10 $((y + 440))); do
        xdotool mousemove --sync "$vx" "$vy"
        xdotool click 1 key ctrl+a ctrl+c
        copied="$(clipboard 2>/dev/null || true)"
        [ "$copied" = "$pretty" ] && return 0
    done
    return 1
}
wait_for "a value reading \"$pretty\" in \"Cet ordinateur\"" version_copied
echo "settings: \"Cet ordinateur\" shows $pretty"
