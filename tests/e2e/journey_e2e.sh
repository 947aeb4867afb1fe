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
# a player could see (screenshots) or the trace says: the keyboard and the name by
# the letters on screen, the win by the trace.
#
#   journey_e2e.sh BINARY POINTS_HELPER [SCREENSHOT_FOLDER]
set -euo pipefail

bin="$(realpath "$1")"
helper="$(realpath "$2")"
shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
scenes="$here/../../assets/scenes"
seed=20261229
stage_w=1280
stage_h=720
# Not the stage's size nor its aspect ratio: the stage stretches to fill the window.
win_w=1100
win_h=660
# Real clicks come a little after the headless ones; this much more is waited.
slack=0.3

source "$here/window_common.sh"
need_tools Xvfb xdotool xwd convert compare jq
[ -n "$shots" ] || shots="$work/shots"
mkdir -p "$shots" "$work/headless"

traced() { grep -qxF "$1" "$work/stderr"; }

# ---- the journey, worked out headless ----
"$helper" "$work/headless" "$seed" >"$work/points" 2>"$work/helper.err" ||
  fail "the headless journey failed: $(cat "$work/helper.err")"

# ---- where what is looked at stands ----
source "$here/stage_rect.sh"
# Entrances bring the keyboard in, and the menu up with the edited player's button
# just above the keyboard.
keyboard_in="MyKeyboard=0,294"
name_up=("MainBackground=0,-474" "Player1Button=524,585")
edit_rect="$(stage_rect MainBackground.Player1Edit)"
# The letters of the keys, inside their outlines and below their shine.
declare -A key_letter_rect
for letter in {A..Z}; do
  key_letter_rect[$letter]="$(stage_rect "MyKeyboard.Key$letter" "$keyboard_in" |
    awk '{ print $1 + 0.1 * $3, $2 + 0.2 * $4, 0.8 * $3, 0.7 * $4 }')"
done
# A patch of the green ENTER key, left of its word.
enter_patch="$(stage_rect MyKeyboard.KeyEnter "$keyboard_in" | awk '{ print $1 + 6, $2 + 30, 12, 20 }')"
# The whole row of the edited player's letters.
name_row="$( (stage_rect MainBackground.Player1Button.Letter1 "${name_up[@]}"
  stage_rect MainBackground.Player1Button.Letter10 "${name_up[@]}") |
  awk 'NR == 1 { x = $1; y = $2; h = $4 } NR == 2 { print x, y, $1 + $3 - x, h }')"
plate_letter_rects=()
for slot in {1..10}; do plate_letter_rects+=("$(stage_rect "DossierMyFile.Letter$slot")"); done
for rect in "$edit_rect" "${key_letter_rect[@]}" "$enter_patch" "$name_row" "${plate_letter_rects[@]}"; do
  [ "$(wc -w <<<"$rect")" -eq 4 ] || fail "the scenes in $scenes do not place the keyboard, the menu or the dossier"
done

# ---- the display and the game ----
start_xvfb
export XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/audio.raw"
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

capture() { xwd -id "$wid" -silent | convert xwd:- "$1" 2>/dev/null; }

screenshot() {
  capture "$shots/$1.png"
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

# ---- what is read off the screen ----
crop_of() {
  local x y w h
  read -r x y w h < <(to_window "$@")
  echo "${w}x${h}+${x}+${y}"
}
at_least() { awk -v v="$1" -v least="$2" 'BEGIN { exit !(v >= least) }'; }
# The share of a stage rectangle brighter than mid grey: the game's letters are
# white, its buttons dark.
bright_share() {
  local shot="$1"
  shift
  convert "$shot" -crop "$(crop_of "$@")" +repage -colorspace Gray -threshold 50% -format '%[fx:mean]' info:
}
# A letter drawn in a stage rectangle, cut to its outline and brought to one size,
# so that a letter drawn at another size compares close to it.
letter_shape() {
  local shot="$1" out="$2"
  shift 2
  convert "$shot" -crop "$(crop_of "$@")" +repage -colorspace Gray -level 50%,95% \
    -bordercolor black -border 1 -trim +repage -resize '24x30!' "$out"
}
# The keyboard's own letters, from a screenshot of it, are what names are read against.
mkdir -p "$work/keys"
learn_keys() {
  local letter
  for letter in {A..Z}; do letter_shape "$1" "$work/keys/$letter.png" ${key_letter_rect[$letter]}; done
}
# The letter in a stage rectangle: the key whose letter looks closest, _ when empty.
letter_at() {
  local shot="$1"
  shift
  if ! at_least "$(bright_share "$shot" "$@")" 0.001; then
    echo _
    return
  fi
  letter_shape "$shot" "$work/letter.png" "$@"
  local key
  for key in "$work"/keys/*.png; do
    echo "$(compare -metric RMSE "$work/letter.png" "$key" null: 2>&1 | awk '{ print $1 }') $(basename "$key" .png)"
  done | sort -g | awk 'NR == 1 { print $2 }'
}
# The name on the dossier's plate, without its empty end.
shopt -s extglob
name_shown() {
  capture "$work/plate.png"
  local rect name=""
  for rect in "${plate_letter_rects[@]}"; do name+="$(letter_at "$work/plate.png" $rect)"; done
  echo "${name%%+(_)}"
}
name_is() { [ "$(name_shown)" = "$1" ]; }

# ---- the first start ----
menu_up() {
  capture "$work/menu.png"
  at_least "$(bright_share "$work/menu.png" $edit_rect)" 0.1
}
wait_for 60 menu_up || fail "the menu's edit button never showed"
# The keyboard is in and its CLEAR took: the edited player's name is empty, and
# the keyboard's green ENTER key stands where the keyboard slides in.
name_cleared() {
  capture "$work/cleared.png"
  ! at_least "$(bright_share "$work/cleared.png" $name_row)" 0.001 &&
    at_least "$(convert "$work/cleared.png" -crop "$(crop_of $enter_patch)" +repage \
      -format '%[fx:mean.g - max(mean.r, mean.b)]' info:)" 0.1
}
# A focus change in the last moments of start-up begins it again, so the menu may
# come back after it was seen: the first press (the edit button) is made again
# until the keyboard's CLEAR, the press after it, has emptied the name.
read -r _ edit_x edit_y _ < <(sed -n 1p "$work/points")
read -r clear_pause clear_x clear_y _ < <(sed -n 2p "$work/points")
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
learn_keys "$work/cleared.png"

while read -r pause x y what; do
  sleep "$(awk -v p="$pause" -v s="$slack" 'BEGIN { print (p > 0 ? p + s : 0.05) }')"
  # The screen a press is made on, seen just before it.
  case "$what" in
    DossierRightColumn.PrimaryNewMissionButton)
      # The dossier's name plate is spelt from the saved name.
      wait_for 10 name_is "ZOE" || fail "the dossier shows the name \"$(name_shown)\", not ZOE"
      screenshot dossier
      ;;
    WinNewMissionButton) screenshot win ;;
  esac
  click "$x" "$y"
  case "$what" in
    MainBackground.Player1Button)
      wait_for 5 traced "Created Player 1 Data" || fail "no \"Created Player 1 Data\" after the player button"
      ;;
    DossierRightColumn.PrimaryNewMissionButton) sleep 1.5; screenshot operation-choice ;;
  esac
done < <(tail -n +3 "$work/points")

# ---- what the journey must have left ----
wait_for 5 traced "MISSION SUCCESSFUL" || fail "mission 1 was not won"
# The player's store was made new with no wins, so one increase is a count of 1.
[ "$(grep -cxF "Player1Addition1 increased " "$work/stderr")" -eq 1 ] || fail "the win was not counted once"
! grep -q "^Player1Addition1 set to " "$work/stderr" || fail "the win count was set, not counted"
wait_for 5 traced "wrong" || fail "no \"wrong\" for the empty entry in mission 2"
[ "$(grep -cx "wrong" "$work/stderr")" -eq 1 ] || fail "a typed answer of mission 1 was judged wrong"
screenshot mission-two

end_game
echo "PASS: named ZOE, won addition mission 1 by the keypad, back on the map into mission 2"
[ -z "${3:-}" ] || echo "Screenshots in $shots"
