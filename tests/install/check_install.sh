#!/bin/sh
# An install into a fresh prefix holds what a Linux desktop expects and starts headless with the
# assets it installed (none are beside the installed binary, so they come from share/).
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install: $*" >&2; exit 1; }
for f in bin/reefshot share/applications/reefshot.desktop share/metainfo/reefshot.metainfo.xml \
         share/icons/hicolor/scalable/apps/reefshot.svg share/reefshot/assets/sprites/fish_0_swim_0.png \
         share/reefshot/assets/Data; do
    [ -e "$prefix/$f" ] || fail "missing $f"
done
for size in 16 24 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/reefshot.png" ] || fail "missing the ${size}px icon"
done
[ ! -e "$prefix/bin/assets" ] || fail "assets beside the installed binary"
grep -q '^Exec=reefshot' "$prefix/share/applications/reefshot.desktop" || fail "the menu entry does not start reefshot"
grep -q '<launchable type="desktop-id">reefshot.desktop</launchable>' "$prefix/share/metainfo/reefshot.metainfo.xml" ||
    fail "the metainfo does not name the menu entry"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/reefshot.desktop"; fi

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/reefshot" --headless --mute --scene Scenes/MainGame \
    --seconds 2 --data-dir "$prefix/data" --shot "$prefix/shot.png" >/dev/null 2>"$prefix/err.txt" ||
    { cat "$prefix/err.txt" >&2; fail "the installed game did not run"; }
[ -s "$prefix/shot.png" ] || fail "the installed game drew nothing"
echo "install: ok"
