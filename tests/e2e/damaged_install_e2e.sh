#!/usr/bin/env bash
# End to end: the installed game with its own files damaged or replaced, as a
# broken install or a disk error may leave them. With a picture bomb as the window
# icon, a link to /dev/zero as a drawing on the menu, a pipe as the menu's
# background picture, as a sound played at start and as an extra scene file, a
# truncated drawing, and a sound whose header claims a rate of 1 Hz, the game
# reaches its menu, says once of each file why it was left out, draws the rest and
# keeps its memory small. With every button a picture slow to draw, the screen
# shows at once and the game still ends within a second when asked to. With scene
# files that hold nothing, or with no scenes at all, it says what is missing and
# exits non-zero without a window.
#
#   damaged_install_e2e.sh CMAKE BUILD_FOLDER BIN_DIR ASSET_DIR
set -euo pipefail

cmake="$1"
build="$2"
bin_dir="$3"
asset_dir="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_common.sh"
need_tools Xvfb xdotool xwd convert python3

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
installed_bin="$prefix/$bin_dir/agent-arithmetic"
assets="$prefix/$asset_dir"

# ---- the damage ----
# A PNG header claiming 16000 x 16000 pixels, and a little data.
python3 - "$assets/art/app-icon.png" <<'PY'
import struct, sys, zlib
header = struct.pack(">IIBBBBB", 16000, 16000, 8, 6, 0, 0, 0)
chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 4096)))
PY
zero_svg="$assets/art/button-90x40-35507a-normal.svg"
rm "$zero_svg" && ln -s /dev/zero "$zero_svg"
pipe_png="$assets/art/file-menu.png"
rm "$pipe_png" && mkfifo "$pipe_png"
pipe_wav="$assets/sounds/Twinkle.wav"
rm "$pipe_wav" && mkfifo "$pipe_wav"
# Just under the sound cap, at 1 Hz: read as it claims, 8 MB of samples would become
# gigabytes at the mixer's rate.
slow_wav="$assets/sounds/Chirp.wav"
python3 - "$slow_wav" <<'PY'
import struct, sys
data = 8_000_000
fmt = struct.pack("<HHIIHH", 1, 1, 1, 2, 2, 16)
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " + struct.pack("<I", 16) + fmt +
                              b"data" + struct.pack("<I", data) + bytes(data))
PY
pipe_scene="$assets/scenes/zz-extra.json"
mkfifo "$pipe_scene"
cut_svg="$assets/art/button-160x44-35507a-normal.svg"
head -c 200 "$cut_svg" >"$work/cut.svg" && mv "$work/cut.svg" "$cut_svg"

start_xvfb
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/audio.raw"
export XDG_DATA_HOME="$work/data"
"$installed_bin" 2>"$work/stderr" &
app_pid=$!
find_window() { wid="$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Agent Arithmetic$' 2>/dev/null | head -n1)"; [ -n "$wid" ]; }
wait_for 30 find_window || fail "no game window"
wait_for 30 test -f "$XDG_DATA_HOME/agent-arithmetic/FileNames2.json" || fail "the game never reached its menu"
sleep 2
said_once() {
  [ "$(grep -cF "$1" "$work/stderr")" -eq 1 ] || fail "not said once: $1"
}
said_once "No window icon: $assets/art/app-icon.png (too large)"
said_once "Image not readable: $zero_svg (not a plain file)"
said_once "Image not readable: $pipe_png (not a plain file)"
said_once "Image not readable: $cut_svg (truncated)"
said_once "Sound not readable: $pipe_wav (not a plain file)"
said_once "Sound not readable: $slow_wav (sample rate 1 Hz)"
said_once "Scene data: $pipe_scene: not a plain file"
xwd -id "$wid" -silent | convert xwd:- "$work/menu.png" 2>/dev/null
[ "$(convert "$work/menu.png" -format %k info:)" -ge 8 ] || fail "the menu is not drawn"
rss_kb="$(awk '/VmHWM/ { print $2 }' "/proc/$app_pid/status")"
[ "$rss_kb" -lt 300000 ] || fail "peak memory $rss_kb KB"
end_game

# ---- pictures slow to draw ----
# Every button drawn with a picture small on disk but slow to rasterize (see
# slow_pictures.py). The menu shows at once with those pictures left out, and a
# termination request ends the game within a second: sent as the window opens,
# as the menu is reached and its first screen drawn, and with the menu at rest.
slow_prefix="$work/slow-prefix"
"$cmake" --install "$build" --prefix "$slow_prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
python3 "$here/slow_pictures.py" "$slow_prefix/$asset_dir"/art/button-*.svg
slow_bin="$slow_prefix/$bin_dir/agent-arithmetic"
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
# A fresh game on the planted files, with a data folder of its own.
start_slow_game() {
  rm -rf "$work/slow-data"
  launched="$(date +%s%N)"
  XDG_DATA_HOME="$work/slow-data" "$slow_bin" 2>"$work/stderr" &
  app_pid=$!
  wait_for 30 find_window || fail "no game window"
}
menu_reached() { test -f "$work/slow-data/agent-arithmetic/FileNames2.json"; }
refused_both() { grep -qF "(too many elements)" "$work/stderr" && grep -qF "(out of range)" "$work/stderr"; }
# Ends the game with a termination request, within a second and cleanly.
stop_within_a_second() {
  local asked
  asked="$(date +%s%N)"
  kill -TERM "$app_pid"
  wait_for 60 ended || fail "the game did not end when asked to $1"
  stop_ms="$(ms_since "$asked")"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$stop_ms" -le 1000 ] || fail "the game took $stop_ms ms to end when asked to $1"
  [ "$status" -eq 0 ] || fail "the game ended with status $status when asked to $1"
}

start_slow_game
stop_within_a_second "as its window opened"
opened_stop_ms="$stop_ms"

start_slow_game
wait_for 30 menu_reached || fail "the game never reached its menu"
stop_within_a_second "as it reached its menu"
menu_stop_ms="$stop_ms"

start_slow_game
wait_for 30 menu_reached || fail "the game never reached its menu"
wait_for 60 refused_both || fail "the slow pictures were not refused"
shown_ms="$(ms_since "$launched")"
[ "$shown_ms" -le 8000 ] || fail "the menu took $shown_ms ms to show"
sleep 1
xwd -id "$wid" -silent | convert xwd:- "$work/slow-menu.png" 2>/dev/null
[ "$(convert "$work/slow-menu.png" -format %k info:)" -ge 8 ] || fail "the menu is not drawn"
stop_within_a_second "at rest"
echo "slow pictures: the menu shown $shown_ms ms after launch; ended $opened_stop_ms ms after asked as the window opened, $menu_stop_ms ms as the menu was reached, $stop_ms ms at rest"

# ---- scene files that parse but hold nothing ----
for file in "$assets"/scenes/*.json; do [ -p "$file" ] || echo '{}' >"$file"; done
status=0
started=$SECONDS
timeout 20 "$installed_bin" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "with empty scenes the game ended with status $status (124: still running after 20 s)"
[ $((SECONDS - started)) -le 5 ] || fail "with empty scenes the game took $((SECONDS - started)) s to end"
grep -qF "The game's files are damaged: the class GameRoot missing from $assets/scenes (reinstall Agent Arithmetic)" "$work/stderr" ||
  fail "with empty scenes the game said: $(cat "$work/stderr")"

# ---- no scenes at all ----
rm -rf "$assets/scenes"
status=0
timeout 20 "$installed_bin" 2>"$work/stderr" || status=$?
[ "$status" -ne 124 ] || fail "with no scenes the game was still running after 20 s"
[ "$status" -ne 0 ] || fail "with no scenes the game ended with status 0"
grep -qF "The game's files are missing: no scenes in $assets/scenes (reinstall Agent Arithmetic)" "$work/stderr" ||
  fail "with no scenes the game said: $(cat "$work/stderr")"
echo "PASS: damaged files left out and said once, the menu drawn (peak memory $((rss_kb / 1024)) MB); with empty or no scenes, said and exited $status"
