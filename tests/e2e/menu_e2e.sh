#!/usr/bin/env bash
# End to end: the real binary in a virtual X display with a fresh data folder.
# Waits for the file-selection menu, presses the first player button with a real
# pointer event, and checks the trace on standard error, the new player store on
# disk and screenshots of the menu and of the dossier.
#
#   menu_e2e.sh BINARY [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$(realpath "$1")"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
scenes="${AA_SCENES:-$here/../../assets/scenes}"
stage_w=1280
stage_h=720
# Not the window's first size, and not its aspect ratio either: the stage must
# stretch to fill it and presses must find their controls all the same.
win_w=1040
win_h=620

for tool in Xvfb xdotool xwd xwininfo convert jq; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d)"
[ -n "$shots" ] || shots="$work/shots"
mkdir -p "$shots"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -f "$work/stderr" ]; then
    echo "--- standard error of the game (last lines) ---"
    tail -n 40 "$work/stderr"
  fi
  exit 1
}

# Polls `command...` every 0.2 s until it succeeds; false after `seconds`.
wait_for() {
  local seconds="$1"
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

# ---- the display ----
# -displayfd picks a free display number, so that parallel runs do not collide.
Xvfb -displayfd 3 -screen 0 1400x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# ---- the game ----
export XDG_DATA_HOME="$work/data"
# No sound card here: SDL's disk driver takes the mixed sound at real speed into a file.
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/audio.raw"
data="$XDG_DATA_HOME/agent-arithmetic"
"$bin" 2>"$work/stderr" &
app_pid=$!

find_window() { wid="$(xdotool search --name '^Agent Arithmetic$' 2>/dev/null | head -n1)"; [ -n "$wid" ]; }
wait_for 30 find_window || fail "no game window"
window_has_size() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]
}
wait_for 10 window_has_size "$stage_w" "$stage_h" || fail "the window did not open at ${stage_w}x${stage_h}"
xdotool windowsize "$wid" "$win_w" "$win_h"
wait_for 10 window_has_size "$win_w" "$win_h" || fail "the window was not resized to ${win_w}x${win_h}"

# ---- where controls stand ----
source "$here/stage_rect.sh"

# The window's contents as a PNG.
screenshot() {
  xwd -id "$wid" -silent | convert xwd:- "$1" 2>/dev/null
}

# Something is drawn in the control's place: its window area (a little inside
# the box) holds more than one colour.
drawn_at() {
  local shot="$1" path="$2"
  shift 2
  local rect
  rect="$(stage_rect "$path" "$@")"
  [ -n "$rect" ] || { echo "no authored box for $path"; return 1; }
  read -r x y w h < <(to_window $rect)
  local cw=$((w - 4)) ch=$((h - 4))
  [ "$cw" -gt 0 ] && [ "$ch" -gt 0 ] || { echo "box of $path too small"; return 1; }
  local colours
  colours="$(convert "$shot" -crop "${cw}x${ch}+$((x + 2))+$((y + 2))" +repage -format %k info:)"
  if [ "$colours" -lt 2 ]; then
    echo "nothing drawn at $path (window area ${cw}x${ch}+$((x + 2))+$((y + 2)))"
    return 1
  fi
}

# A picture, not a bare box, is drawn in the clip's place: some of its window area
# has the given colour of the drawing (within a small tolerance for scaling).
shows_colour() {
  local shot="$1" path="$2" colour="$3" least="$4"
  shift 4
  local rect
  rect="$(stage_rect "$path" "$@")"
  [ -n "$rect" ] || { echo "no authored box for $path"; return 1; }
  read -r x y w h < <(to_window $rect)
  local share
  share="$(convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -fuzz 6% -fill '#ff00ff' -opaque "$colour" \
    -fill black +opaque '#ff00ff' -format '%[fx:mean.r]' info:)"
  if ! awk -v s="$share" -v l="$least" 'BEGIN { exit !(s >= l) }'; then
    echo "$colour covers $share of $path, less than $least"
    return 1
  fi
}

# ---- the file-selection menu ----
# Frame 4 writes the name store of a first launch just before the menu's entrance starts.
wait_for 60 test -f "$data/FileNames2.json" || fail "the name store was never written"
# The entrance takes one second; presses count only after it.
sleep 2
menu_shot="$shots/menu.png"
menu_drawn() {
  screenshot "$menu_shot" &&
    drawn_at "$menu_shot" MainBackground.Player1Button Player1Button=498,442 >/dev/null &&
    drawn_at "$menu_shot" MainBackground.Player2Button Player2Button=498,523 >/dev/null &&
    drawn_at "$menu_shot" MainBackground.Player3Button Player3Button=498,602 >/dev/null &&
    shows_colour "$menu_shot" MainBackground '#ffe28a' 0.0005 >/dev/null
}
if ! wait_for 30 menu_drawn; then
  drawn_at "$menu_shot" MainBackground.Player1Button Player1Button=498,442 || true
  shows_colour "$menu_shot" MainBackground '#ffe28a' 0.0005 || true
  fail "the menu's player buttons or its night sky are not drawn"
fi

# ---- the sound ----
# By now the start-up twinkle and the menu's welcome voice have been mixed: the
# mono 32-bit float samples are far from silence somewhere.
loudest() {
  od -An -v -f "$SDL_DISKAUDIOFILE" |
    awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { print m + 0 }'
}
heard() { [ -s "$SDL_DISKAUDIOFILE" ] && awk -v m="$(loudest)" 'BEGIN { exit !(m > 0.05) }'; }
wait_for 20 heard || fail "nothing was heard (loudest sample $(loudest))"

# ---- the press ----
rect="$(stage_rect MainBackground.Player1Button Player1Button=498,442)"
read -r bx by bw bh < <(to_window $rect)
press_x=$((bx + bw / 2))
press_y=$((by + bh / 2))
created() { grep -qx "Created Player 1 Data" "$work/stderr"; }
pressed=0
# A press before the menu is armed does nothing, so pressing again is safe until it takes.
for attempt in 1 2 3 4 5; do
  xdotool mousemove --window "$wid" "$press_x" "$press_y" click 1
  if wait_for 5 created; then
    pressed=1
    break
  fi
done
[ "$pressed" -eq 1 ] || fail "no \"Created Player 1 Data\" after pressing the first player button"

store="$data/Player1Data6.json"
wait_for 10 test -f "$store" || fail "no player store file $store"
keys="$(jq '.values | length' "$store")"
[ "$keys" -eq 128 ] || fail "the player store holds $keys keys, not 128"
[ "$(jq '[.values | keys[] | select(startswith("Player1") | not)] | length' "$store")" -eq 0 ] ||
  fail "the player store holds keys of another player"

# ---- the dossier ----
# Its entrance lasts 0.4 seconds; the screenshot shows it at rest.
sleep 1
dossier_shot="$shots/dossier.png"
dossier_drawn() {
  screenshot "$dossier_shot" &&
    drawn_at "$dossier_shot" DossierMyFile >/dev/null &&
    drawn_at "$dossier_shot" DossierRightColumn.PrimaryNewMissionButton >/dev/null &&
    drawn_at "$dossier_shot" DossierTypeofGear.MyUniforms DossierTypeofGear=467,153 >/dev/null &&
    drawn_at "$dossier_shot" DossierUniformSheet DossierUniformSheet=460,486 >/dev/null &&
    shows_colour "$dossier_shot" DossierUniformSheet.UniformNumber1 '#f1c7a0' 0.004 DossierUniformSheet=460,486 \
      >/dev/null
}
if ! wait_for 30 dossier_drawn; then
  for p in DossierMyFile DossierRightColumn.PrimaryNewMissionButton; do drawn_at "$dossier_shot" "$p" || true; done
  drawn_at "$dossier_shot" DossierTypeofGear.MyUniforms DossierTypeofGear=467,153 || true
  drawn_at "$dossier_shot" DossierUniformSheet DossierUniformSheet=460,486 || true
  shows_colour "$dossier_shot" DossierUniformSheet.UniformNumber1 '#f1c7a0' 0.004 DossierUniformSheet=460,486 || true
  fail "the dossier or its drawn agent is not drawn"
fi

# ---- focus ----
# Moving the keyboard focus away from the window and back is a deactivation and an activation.
root_window="$(xwininfo -root | awk '/Window id:/ { print $4 }')"
xdotool windowfocus "$root_window"
deactivated() { grep -qx "Deactivation" "$work/stderr"; }
wait_for 10 deactivated || fail "no \"Deactivation\" when the window lost focus"
xdotool windowfocus "$wid"
activated() { grep -A1000 -x "Deactivation" "$work/stderr" | grep -qx "Activation"; }
wait_for 10 activated || fail "no \"Activation\" when the window got focus back"
[ "$(grep -cx "Deactivation" "$work/stderr")" -eq 1 ] || fail "more than one \"Deactivation\""

kill -0 "$app_pid" 2>/dev/null || fail "the game ended by itself"
# A termination request closes the game like closing its window: it ends cleanly.
kill -TERM "$app_pid"
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 10 ended || fail "the game did not end when asked to"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "PASS: menu and dossier drawn, player 1 created with 128 keys, focus changes delivered"
[ -z "${2:-}" ] || echo "Screenshots: $shots/menu.png $shots/dossier.png"
