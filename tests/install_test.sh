#!/bin/sh
# Installs the game into a temporary prefix and runs the installed binary headless: it must find the
# installed content by itself, take another folder from --content or HIGHTRACK_CONTENT_DIR, and refuse a
# folder without levels with a clear message.
set -eu
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/hightrack share/applications/hightrack.desktop share/icons/hicolor/scalable/apps/hightrack.svg \
         share/hightrack/content/levels/stunt/level_01.json share/hightrack/content/resources/NameCar.txt; do
    [ -e "$prefix/$f" ] || fail "missing $f"
done
grep -q '^Exec=hightrack' "$prefix/share/applications/hightrack.desktop" || fail "the menu entry does not start hightrack"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/hightrack.desktop"; fi

run() { env -u HIGHTRACK_CONTENT_DIR "$@" --headless --memory-profile --seconds 1 --scene Game --level 1 2>&1; }

out=$(run "$prefix/bin/hightrack") || fail "the installed game did not run: $out"
echo "$out" | grep -q "Content: $prefix/share/hightrack/content" || fail "not the installed content: $out"
echo "$out" | grep -q '"scene"' || fail "no state printed: $out"

# Moved elsewhere: the flag and the variable point at it.
mv "$prefix/share/hightrack/content" "$prefix/moved"
out=$(run "$prefix/bin/hightrack" --content "$prefix/moved") || fail "--content: $out"
echo "$out" | grep -q "Content: $prefix/moved" || fail "--content not used: $out"
out=$(HIGHTRACK_CONTENT_DIR="$prefix/moved" "$prefix/bin/hightrack" --headless --memory-profile --seconds 1 \
      --scene Game --level 1 2>&1) || fail "HIGHTRACK_CONTENT_DIR: $out"
echo "$out" | grep -q "Content: $prefix/moved" || fail "HIGHTRACK_CONTENT_DIR not used: $out"

# A folder without the game's levels: a clear message and status 3.
set +e
out=$(run "$prefix/bin/hightrack" --content "$prefix/bin")
rc=$?
set -e
[ "$rc" -eq 3 ] || fail "a wrong content folder gave status $rc: $out"
echo "$out" | grep -q "no game content in" || fail "no clear message for a wrong folder: $out"
echo "install test: ok"
