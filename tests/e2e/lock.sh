#!/usr/bin/env bash
# The real binary under Xvfb, unlocked through a real PAM stack (pam_wrapper preloaded, a "keloos"
# service on pam_matrix with a password file written here): Ctrl+L over two windows shows the same
# lock screen as over none (the lock draws its own wallpaper, and nothing of a window), Return asks
# for the password in the host's dialog and the right one brings the windows back; Ctrl+Q from the
# lock screen quits with status 0. The wallpaper is paused and the wall clock held (below) so that
# only the shell changes the picture.
set -euo pipefail
bin="$1"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

pam_wrapper="${KELO_PAM_WRAPPER:-/usr/lib/x86_64-linux-gnu/libpam_wrapper.so}"
pam_matrix="${KELO_PAM_MATRIX:-/usr/lib/x86_64-linux-gnu/pam_wrapper/pam_matrix.so}"
[ -f "$pam_wrapper" ] && [ -f "$pam_matrix" ] || fail "pam_wrapper not found (Debian: libpam-wrapper)"
password="lock-e2e-password"
pam="$(mktemp -d)"
printf '%s:%s:keloos\n' "$(id -un)" "$password" > "$pam/passdb"
printf 'auth required %s passdb=%s\naccount required %s passdb=%s\n' \
    "$pam_matrix" "$pam/passdb" "$pam_matrix" "$pam/passdb" > "$pam/keloos"

# A paused wallpaper keeps the phase of the moment it was made, and each lock screen makes its own:
# two locks made at different times would differ. The wall clock is held at the moment the binary
# first reads it (the steady clock, which every timer runs on, goes on), so that every wallpaper and
# the lock's clock show the same picture.
command -v cc >/dev/null || fail "no C compiler to build the wall-clock holder"
cc -shared -fPIC -o "$pam/still-wall-clock.so" -x c - -ldl <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>
int clock_gettime(clockid_t id, struct timespec *tp)
{
    static int (*real)(clockid_t, struct timespec *);
    static struct timespec held;
    if (!real)
        real = (int (*)(clockid_t, struct timespec *))dlsym(RTLD_NEXT, "clock_gettime");
    if (id != CLOCK_REALTIME && id != CLOCK_REALTIME_COARSE)
        return real(id, tp);
    if (!held.tv_sec && real(CLOCK_REALTIME, &held) != 0)
        return -1;
    *tp = held;
    return 0;
}
int gettimeofday(struct timeval *tv, void *tz)
{
    struct timespec now;
    (void)tz;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1;
    tv->tv_sec = now.tv_sec;
    tv->tv_usec = now.tv_nsec / 1000;
    return 0;
}
EOF

# Only the binary runs with the wrapper and the held clock.
LD_PRELOAD="$pam_wrapper:$pam/still-wall-clock.so" PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$pam" \
    start_keloos "$bin" '{"wallpaperSpeed": 0, "wallpaperMouse": false}'
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work" "$pam"' EXIT
take_focus
xdotool mousemove --sync 5 895

wait_for "desktop drawn and at rest" bare_desktop

# Away from the clock block at the top and the user block at the bottom, in the middle: the left
# and right thirds of the whole height, and the band between the two blocks.
lock_areas=(480x900+0+0 480x900+960+0 1440x280+0+300)
# locked FILE: the lock screen is up and at rest in FILE: it covers the whole desktop.
locked() {
    at_rest "$1" || return 1
    read -r w h x y <<<"$(box_of_change "$work/bare.png" "$1" "" 2>/dev/null)"
    [ "$w" -gt 1200 ] && [ "$h" -gt 800 ]
}
# The host's password dialog, a window of its own: sets $dialog.
dialog_shown() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if [ "$WIDTH" -gt 200 ] && [ "$HEIGHT" -gt 60 ]; then
            dialog="$id"
            return 0
        fi
    done
    return 1
}
dialog_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]; }
no_dialog() { ! dialog_shown; }
# unlock: Return on the lock screen, the password typed into the host's dialog.
unlock() {
    xdotool key Return
    wait_for "the password dialog" dialog_shown
    xdotool windowfocus "$dialog"
    wait_for "keyboard focus on the password dialog" dialog_has_focus
    xdotool type --delay 30 "$password"
    xdotool key Return
    wait_for "the password dialog to close" no_dialog
    take_focus
}

# The reference: the lock screen over no window.
xdotool key ctrl+l
wait_for "lock screen over no window, at rest" locked "$work/lock-bare.png"
unlock
# Unlocked: the desktop as it was, below the menu bar (whose clock may have turned).
unlocked_bare() {
    at_rest "$work/unlocked.png" || return 1
    read -r w h x y <<<"$(box_of_change "$work/bare.png" "$work/unlocked.png" below-bar 2>/dev/null)"
    [ "$w" = 0 ]
}
wait_for "the bare desktop back after the unlock" unlocked_bare

# Two windows.
xdotool key ctrl+n
one_open() { changed_by "$work/bare.png" "$work/one.png" 301 201 between-bars; }
wait_for "a first window" one_open
xdotool key ctrl+n
two_open() { changed_by "$work/one.png" "$work/two.png" 101 101 between-bars; }
wait_for "a second window" two_open

xdotool key ctrl+l
wait_for "lock screen over two windows, at rest" locked "$work/lock-windows.png"
# The software rasteriser may round a blended pixel one unit apart between two frames of the same
# picture: a fuzz of 1 % (2.5 units) allows that, and nothing a window would add.
for area in "${lock_areas[@]}"; do
    compare -metric AE -fuzz 1% "$work/lock-bare.png[$area]" "$work/lock-windows.png[$area]" null: >/dev/null 2>&1 \
        || fail "the lock screen over two windows differs from the one over none in $area"
done
echo "lock: the same lock screen over two windows as over none"

unlock
windows_back() {
    at_rest "$work/back.png" || return 1
    read -r w h x y <<<"$(box_of_change "$work/two.png" "$work/back.png" below-bar 2>/dev/null)"
    [ "$w" = 0 ]
}
wait_for "both windows back after the unlock" windows_back
echo "lock: unlocked with the password, windows back"

# Ctrl+Q quits from the lock screen.
xdotool key ctrl+l
wait_for "lock screen before Ctrl+Q" locked "$work/lock-quit.png"
xdotool key ctrl+q
quit_pid="$pid"
pid=""
exited() { [ ! -e "/proc/$quit_pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$quit_pid/stat"; }
wait_for "keloos to quit after Ctrl+Q" exited
status=0
wait "$quit_pid" || status=$?
[ "$status" = 0 ] || fail "keloos quit from the lock screen with status $status"
echo "lock: Ctrl+Q from the lock screen quit with status 0"
