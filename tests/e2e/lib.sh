# Shared by the end-to-end scripts: a temporary home, the real binary started in it, its window, and
# waits on what the screen shows. start_keloos BIN [SETTINGS_JSON] sets $work, $pid and $win; the
# binary is stopped on exit.
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that ends a script through `set -e` names itself and its line, in the script or in a
# function of this file, instead of ending it without a word.
set -E
trap 'kelo_status=$?; echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: \"$BASH_COMMAND\" exited with $kelo_status" >&2' ERR

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds, failing after $wait_seconds or as soon
# as the binary has exited. A poll that takes screenshots lasts seconds on a loaded machine with
# software rendering (waits of 10 s were seen with nothing wrong), so the bound is generous.
wait_seconds="${KELO_E2E_WAIT_SECONDS:-60}"
wait_for() {
    local what="$1"
    shift
    local start=$SECONDS
    until "$@"; do
        if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then fail "keloos exited while waiting for $what"; fi
        [ $((SECONDS - start)) -lt "$wait_seconds" ] || fail "no $what after ${wait_seconds} s"
        sleep 0.1 # between two polls
    done
    echo "waited $((SECONDS - start)) s for $what"
}

# shot FILE: the whole screen.
shot() { import -window root "$1"; }

# same_picture A B [AREA]: no pixel differs between two pictures, or within AREA of both (a
# geometry such as 680x600+380+250).
same_picture() {
    local area="${3:+[$3]}"
    compare -metric AE "$1$area" "$2$area" null: >/dev/null 2>&1
}

# settled FILE [AREA]: takes a screenshot into FILE; true when it is the same picture (within
# AREA) as the one the previous call left there, so that each poll costs one screenshot.
settled() {
    local same=1
    shot "$work/next.png"
    if [ -f "$1" ] && same_picture "$1" "$work/next.png" "${2:-}"; then same=0; fi
    mv "$work/next.png" "$1"
    return "$same"
}

# at_rest FILE [AREA]: settled twice running (three pictures alike), so that a frame held up in the
# middle of an animation on a loaded machine is not taken for its end. With AREA, only what lies
# there has to rest (a text cursor may blink elsewhere).
at_rest() {
    local key="rest_${1//[^a-zA-Z0-9]/_}"
    if settled "$1" "${2:-}"; then
        [ "${!key:-0}" = 1 ] && return 0
        printf -v "$key" 1
    else
        printf -v "$key" 0
    fi
    return 1
}

# box_of_change REF FILE [AREA]: the bounding box "w h x y" of what differs between two pictures,
# faint shadows ignored. AREA "below-bar" leaves out the menu bar (y < 50), whose active title
# follows the focused window, and the island's notices below it at the top centre (the welcome
# notice leaves a few seconds after the start); "between-bars" also leaves out the dock below
# y = 780, which changes when a window opens (its running dot).
box_of_change() {
    local area=()
    local shell=(-fill black -draw 'rectangle 0,0 10000,49' -draw 'rectangle 500,0 940,89')
    case "${3:-}" in
    below-bar) area=("${shell[@]}") ;;
    between-bars) area=("${shell[@]}" -crop 1440x780+0+0 +repage) ;;
    esac
    convert "$1" "$2" -compose difference -composite "${area[@]}" -colorspace Gray -threshold 12% \
        -format '%@' info: | tr 'x+' '  '
}

# bare_desktop: the desktop drawn and at rest in $work/bare.png, the reference of later changes.
bare_desktop() { at_rest "$work/bare.png" && [ "$(colours "$work/bare.png")" -gt 4 ]; }

# take_focus: there is no window manager to hand out the keyboard, so the script takes it.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]; }
take_focus() {
    xdotool windowfocus "$win"
    wait_for "keyboard focus on the window" has_focus
}

# host_menu: true while a host menu (a window of its own) is shown; sets X, Y, WIDTH, HEIGHT.
host_menu() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" -gt 40 ] && [ "$HEIGHT" -gt 20 ] && return 0
    done
    return 1
}
no_host_menu() { ! host_menu; }
# host_menu_takes_keys: a host menu is shown and holds the keyboard, so that keys reach it rather
# than the window beneath (the menu takes the grab a moment after it appears).
host_menu_takes_keys() { host_menu && "$(dirname "$bin")/kelo-keyboard-grabbed"; }

# colours FILE: how many colours the screen shows at 64x40.
colours() { convert "$1" -resize 64x40! -format %k info:; }

start_keloos() {
    local bin="$1" settings="${2:-}"
    work="$(mktemp -d)"
    export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    if [ -n "$settings" ]; then
        mkdir -p "$XDG_CONFIG_HOME/keloos"
        echo "$settings" > "$XDG_CONFIG_HOME/keloos/defaults.json"
    fi
    "$bin" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
    win=""
    find_window() {
        win="$(xdotool search --name '^Kelo OS$' 2>/dev/null | head -1 || true)"
        [ -n "$win" ]
    }
    wait_for "window titled 'Kelo OS'" find_window
}

# changed_by REF OUT MIN_W MIN_H [AREA]: the screen at rest in OUT, with a change against REF (as
# box_of_change measures it within AREA) at least MIN_W wide and MIN_H high.
changed_by() {
    at_rest "$2" || return 1
    local w h x y
    read -r w h x y <<<"$(box_of_change "$1" "$2" ${5:+"$5"} 2>/dev/null)"
    [ "$w" -ge "$3" ] && [ "$h" -ge "$4" ]
}
