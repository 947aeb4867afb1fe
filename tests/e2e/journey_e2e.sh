#!/usr/bin/env bash
# End to end: a whole first visit in the real window, by real pointer clicks in a
# virtual X display. From a first start the player opens the name keyboard, spells
# ZOE, loads the file, goes on addition mission 1 and wins it by typing every answer
# on the keypad watch, takes the win screen's way back to the map, where mission 2
# is now open, starts it and presses Enter on an empty entry.
#
# The seed is fixed through AGENT_ARITHMETIC_SEED, and POINTS_HELPER plays the same
# journey headless on the same code and seed: it prints, press by press, the stage
# point and the wait before it, answers included. The window is judged only by what
# a player could see or the trace says, and by the files it saves.
#
#   journey_e2e.sh BINARY POINTS_HELPER [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$(realpath "$1")"
helper="$(realpath "$2")"
shots="${3:-}"
seed=20261229
stage_w=1280
stage_h=720
# Not the stage's size nor its aspect ratio: the stage stretches to fill the window.
win_w=1100
win_h=660
# Real clicks come a little after the headless ones; this much more is waited.
slack=0.3

for tool in Xvfb xdotool xwd convert jq; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d)"
[ -n "$shots" ] || shots="$work/shots"
mkdir -p "$shots" "$work/headless"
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

wait_for() {
  local seconds="$1"
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

traced() { grep -qxF "$1" "$work/stderr"; }

# ---- the journey, worked out headless ----
"$helper" "$work/headless" "$seed" >"$work/points" 2>"$work/helper.err" ||
  fail "the headless journey failed: $(cat "$work/helper.err")"

# ---- the display and the game ----
Xvfb -displayfd 3 -screen 0 1400x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/audio.raw"
data="$XDG_DATA_HOME/agent-arithmetic"
AGENT_ARITHMETIC_SEED="$seed" "$bin" 2>"$work/stderr" &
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
! grep -q "AGENT_ARITHMETIC_SEED ignored" "$work/stderr" || fail "the seed was not taken"

screenshot() {
  xwd -id "$wid" -silent | convert xwd:- "$shots/$1.png" 2>/dev/null
  local colours
  colours="$(convert "$shots/$1.png" -format %k info:)"
  [ "$colours" -gt 3 ] || fail "the $1 screen is blank ($colours colours)"
}

click() {
  local x y
  x="$(awk -v v="$1" -v w="$win_w" -v s="$stage_w" 'BEGIN { printf "%d", v * w / s }')"
  y="$(awk -v v="$2" -v h="$win_h" -v s="$stage_h" 'BEGIN { printf "%d", v * h / s }')"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}

# ---- the first start ----
# Frame 4 writes the name store; the menu's entrance follows.
wait_for 30 test -f "$data/FileNames2.json" || fail "the name store was never written"
# A focus change in the last moments of start-up begins it again, so the menu may
# come later than its name store: the first press (the edit button) is made again
# until the keyboard's CLEAR, the press after it, has emptied the name.
read -r _ edit_x edit_y _ < <(sed -n 1p "$work/points")
read -r clear_pause clear_x clear_y _ < <(sed -n 2p "$work/points")
name_cleared() { [ "$(jq -r '.values.Player1Letter1' "$data/FileNames2.json")" = "LetterBLANK" ]; }
opened=0
for attempt in 1 2 3 4 5; do
  sleep 1.5
  click "$edit_x" "$edit_y"
  sleep "$(awk -v p="$clear_pause" -v s="$slack" 'BEGIN { print p + s }')"
  screenshot keyboard
  click "$clear_x" "$clear_y"
  if wait_for 2 name_cleared; then
    opened=1
    break
  fi
done
[ "$opened" -eq 1 ] || fail "the edit button never opened the name keyboard"

while read -r pause x y what; do
  sleep "$(awk -v p="$pause" -v s="$slack" 'BEGIN { print (p > 0 ? p + s : 0.05) }')"
  # The screen a press is made on, seen just before it.
  case "$what" in
    DossierRightColumn.PrimaryNewMissionButton) screenshot dossier ;;
    WinNewMissionButton) screenshot win ;;
  esac
  click "$x" "$y"
  case "$what" in
    MyKeyboard.KeyEnter)
      name_saved() {
        [ "$(jq -r '[.values.Player1Letter1, .values.Player1Letter2, .values.Player1Letter3,
                     .values.Player1Letter4] | join(",")' "$data/FileNames2.json")" = \
          "LetterZ,LetterO,LetterE,LetterBLANK" ]
      }
      wait_for 5 name_saved || fail "the name ZOE was not saved: $(jq -c .values "$data/FileNames2.json")"
      ;;
    MainBackground.Player1Button)
      wait_for 5 traced "Created Player 1 Data" || fail "no \"Created Player 1 Data\" after the player button"
      ;;
    DossierRightColumn.PrimaryNewMissionButton) sleep 1.5; screenshot operation-choice ;;
  esac
done < <(tail -n +3 "$work/points")

# ---- what the journey must have left ----
wait_for 5 traced "MISSION SUCCESSFUL" || fail "mission 1 was not won"
traced "Player1Addition1 increased " || fail "the win was not counted"
[ "$(jq '.values.Player1Addition1' "$data/Player1Data6.json")" -eq 1 ] || fail "the saved win count is not 1"
wait_for 5 traced "wrong" || fail "no \"wrong\" for the empty entry in mission 2"
[ "$(grep -cx "wrong" "$work/stderr")" -eq 1 ] || fail "a typed answer of mission 1 was judged wrong"
screenshot mission-two

kill -0 "$app_pid" 2>/dev/null || fail "the game ended by itself"
kill -TERM "$app_pid"
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 10 ended || fail "the game did not end when asked to"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "PASS: named ZOE, won addition mission 1 by the keypad, back on the map into mission 2"
[ -z "${3:-}" ] || echo "Screenshots in $shots"
