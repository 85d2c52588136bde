#!/usr/bin/env bash
# "--make-iconset DIR" writes ten PNG files of the right sizes and exits 0 without a display; an
# unwritable folder gives a non-zero exit and names the file.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
"$bin" --make-iconset out/nested || fail "exit status $? for a writable folder"
expected="16x16:16 16x16@2x:32 32x32:32 32x32@2x:64 128x128:128 128x128@2x:256 256x256:256 256x256@2x:512 512x512:512 512x512@2x:1024"
count=0
for row in $expected; do
    name="${row%%:*}"; px="${row##*:}"
    file="out/nested/icon_$name.png"
    [ -f "$file" ] || fail "missing $file"
    size="$(identify -format '%wx%h' "$file")"
    [ "$size" = "${px}x${px}" ] || fail "$file is $size, expected ${px}x${px}"
    count=$((count + 1))
done
[ "$(ls out/nested | wc -l)" -eq 10 ] || fail "expected exactly ten files"

# Only the folder after the first option is written.
"$bin" --make-iconset a --make-iconset b
[ -d a ] && [ ! -e b ] || fail "the second --make-iconset was used"

# A path below a regular file cannot be created, even by root.
touch plainfile
if "$bin" --make-iconset plainfile/sub 2>err.txt; then fail "unwritable folder reported success"; fi
grep -q "plainfile/sub/icon_16x16.png" err.txt || fail "stderr does not name the file: $(cat err.txt)"
echo "iconset: $count files checked"
