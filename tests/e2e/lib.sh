# Shared by the end-to-end scripts: a temporary home, the real binary started in it, and its window.
# start_keloos BIN [SETTINGS_JSON] sets $work, $pid and $win; the binary is stopped on exit.
fail() { echo "FAIL: $*" >&2; exit 1; }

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
    for _ in $(seq 1 100); do
        win="$(xdotool search --name '^Kelo OS$' 2>/dev/null | head -1 || true)"
        [ -n "$win" ] && break
        kill -0 "$pid" 2>/dev/null || fail "keloos exited early"
        sleep 0.2
    done
    [ -n "$win" ] || fail "no window titled 'Kelo OS'"
}
