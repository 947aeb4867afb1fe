#!/usr/bin/env bash
# End to end: installs the built game into a fresh prefix, checks what lands
# where, and starts the installed binary in a virtual X display, from a working
# folder of its own, to the file-selection menu. The installed copy's sound
# folder gets one unreadable file, so that the game's complaint about it shows
# that the assets came from the prefix and not from the source tree.
#
#   install_e2e.sh CMAKE BUILD_FOLDER BIN_DIR ASSET_DIR
#
# BIN_DIR and ASSET_DIR are the binary's and the assets' folders relative to the prefix.
set -euo pipefail

cmake="$1"
build="$2"
bin_dir="$3"
asset_dir="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source_assets="$here/../../assets"
stage_w=1280
stage_h=720
icon_size=256

source "$here/window_common.sh"
need_tools Xvfb xdotool xprop xwd convert identify

# ---- the installation ----
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
installed_bin="$prefix/$bin_dir/agent-arithmetic"
assets="$prefix/$asset_dir"
[ -x "$installed_bin" ] || fail "no installed binary at $installed_bin"
for part in scenes sounds sounds.json art/app-icon.png; do
  diff -r "$source_assets/$part" "$assets/$part" >/dev/null || fail "installed $part differs from the source tree's"
done
[ ! -e "$assets/asset-list" ] || fail "the test-only asset list was installed"

entry="$prefix/share/applications/agent-arithmetic.desktop"
[ -f "$entry" ] || fail "no menu entry at $entry"
entry_key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(head -n1 "$entry")" = "[Desktop Entry]" ] || fail "the menu entry does not begin with [Desktop Entry]"
[ "$(entry_key Type)" = "Application" ] || fail "the menu entry is not an application"
[ -x "$prefix/$bin_dir/$(entry_key Exec)" ] || fail "the menu entry starts \"$(entry_key Exec)\", not the installed binary"
icon_name="$(entry_key Icon)"
[ -n "$icon_name" ] || fail "the menu entry names no icon"
icons="$prefix/share/icons/hicolor"
[ "$(identify -format '%m %wx%h' "$icons/${icon_size}x${icon_size}/apps/$icon_name.png")" = \
  "PNG ${icon_size}x${icon_size}" ] || fail "no ${icon_size} px PNG icon named $icon_name"
grep -q '<svg' "$icons/scalable/apps/$icon_name.svg" 2>/dev/null || fail "no scalable icon named $icon_name"

probe="$assets/sounds/InstallProbe.wav"
echo "not a sound" >"$probe"

# ---- the display ----
start_xvfb

# ---- the installed game ----
export XDG_DATA_HOME="$work/data"
# No sound card here: SDL's disk driver takes the mixed sound into a file.
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/audio.raw"
data="$XDG_DATA_HOME/agent-arithmetic"
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && exec "$installed_bin") 2>"$work/stderr" &
app_pid=$!

find_window() { wid="$(xdotool search --name '^Agent Arithmetic$' 2>/dev/null | head -n1)"; [ -n "$wid" ]; }
wait_for 30 find_window || fail "no game window"

from_prefix() { grep -q "Sound not readable: $probe" "$work/stderr"; }
wait_for 10 from_prefix || fail "the installed game did not read its sounds from $assets/sounds"

# The window's icon is the installed picture, pixel for pixel: the property holds
# width, height, then one ARGB word per pixel, row by row.
argb_words() {
  convert "$1" -depth 8 rgba:- | od -An -v -tx1 -w4 |
    awk '{ v = $4 $1 $2 $3; sub(/^0+/, "", v); print "0x" (v == "" ? "0" : v) }'
}
printf '0x%x\n0x%x\n' "$icon_size" "$icon_size" >"$work/icon-expected"
argb_words "$assets/art/app-icon.png" >>"$work/icon-expected"
icon_shown() {
  xprop -len 10000000 -id "$wid" -notype 32x _NET_WM_ICON 2>/dev/null |
    sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n' >"$work/icon-shown"
  cmp -s "$work/icon-shown" "$work/icon-expected"
}
wait_for 10 icon_shown || fail "the window does not show the installed icon (first words: $(head -c 60 "$work/icon-shown" | tr '\n' ' '))"

# ---- the file-selection menu ----
# Frame 4 writes the name store of a first launch just before the menu's entrance starts.
wait_for 30 test -f "$data/FileNames2.json" || fail "the name store was never written"
# The entrance takes one second; after it the menu stands still.
sleep 1.5
menu_shot="$work/menu.png"
menu_drawn() {
  xwd -id "$wid" -silent | convert xwd:- "$menu_shot" 2>/dev/null &&
    [ "$(identify -format '%wx%h' "$menu_shot")" = "${stage_w}x${stage_h}" ] &&
    [ "$(convert "$menu_shot" -format %k info:)" -ge 8 ]
}
wait_for 20 menu_drawn || fail "the menu is not drawn"

end_game
echo "PASS: installed into a fresh prefix, started from it to the menu with its icon"
