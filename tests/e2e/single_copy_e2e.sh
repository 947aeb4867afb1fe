#!/usr/bin/env bash
# End to end: one game per data folder. A first copy runs on a data folder and a
# second game on another folder stands in front of it. A copy started again on the
# first folder says the game is already running, ends at once without a window,
# leaves every file of the folder as it was and brings the first copy's window to
# the front. Neither removing the knock's file nor removing or moving the whole
# folder lets a copy in beside the first. After the first copy is killed with
# kill -9, a new copy starts there.
#
#   single_copy_e2e.sh BINARY
set -euo pipefail

bin="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_common.sh"
need_tools Xvfb xdotool xwininfo md5sum
start_xvfb
export SDL_AUDIODRIVER=dummy
data="$work/data/agent-arithmetic"
other_pid=""
trap '[ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; cleanup' EXIT

game_windows() { xdotool search --onlyvisible --name '^Agent Arithmetic$' 2>/dev/null | wc -l; }
# The game window in front of all others, as a decimal id.
front_window() {
  local id
  id="$(xwininfo -root -children | awk '/"Agent Arithmetic"/ { print $1; exit }')"
  [ -n "$id" ] && printf '%d' "$id"
}
# Every file of the data folder with its size, change time and contents.
folder_state() {
  (cd "$data" && find . -type f -printf '%p %s %C@\n' | sort && find . -type f -exec md5sum {} + | sort)
}

# ---- the first copy, and another game in front of it ----
XDG_DATA_HOME="$work/data" "$bin" 2>"$work/stderr" &
app_pid=$!
wait_for 30 test -f "$data/FileNames2.json" || fail "the first copy never saved its name store"
first_window="$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Agent Arithmetic$' | head -n1)"
[ -n "$first_window" ] || fail "the first copy shows no window"
XDG_DATA_HOME="$work/other" "$bin" 2>"$work/other.stderr" &
other_pid=$!
wait_for 30 eval '[ "$(game_windows)" -eq 2 ]' || fail "the game on another folder shows no window"
wait_for 10 eval '[ "$(front_window)" != "$first_window" ]' || fail "the other game's window is not in front"
sleep 1

# ---- a second copy on the first folder ----
before="$(folder_state)"
for attempt in 1 2; do
  status=0
  started=$SECONDS
  XDG_DATA_HOME="$work/data" timeout 20 "$bin" 2>"$work/second.stderr" || status=$?
  [ "$status" -ne 124 ] || fail "the second copy was still running after 20 s"
  [ "$status" -eq 0 ] || fail "the second copy ended with status $status"
  [ $((SECONDS - started)) -le 5 ] || fail "the second copy took $((SECONDS - started)) s to end"
  [ "$(cat "$work/second.stderr")" = "Agent Arithmetic is already running" ] ||
    fail "the second copy said: $(cat "$work/second.stderr")"
  [ "$(folder_state)" = "$before" ] || fail "the second copy changed the data folder"
  [ "$(game_windows)" -eq 2 ] || fail "the second copy left a window"
  wait_for 5 eval '[ "$(front_window)" = "$first_window" ]' ||
    fail "the first copy's window did not come to the front"
  # Then the other game in front again, for the second attempt.
  xdotool windowraise "$(xdotool search --all --onlyvisible --pid "$other_pid" --name '^Agent Arithmetic$' | head -n1)"
  wait_for 5 eval '[ "$(front_window)" != "$first_window" ]' || fail "the other game's window could not be raised"
done
kill -0 "$app_pid" 2>/dev/null || fail "the first copy ended"

# ---- what is removed or moved under the first copy does not let a copy in ----
refused_copy() {
  local status=0
  XDG_DATA_HOME="$work/data" timeout 20 "$bin" 2>"$work/second.stderr" || status=$?
  [ "$status" -eq 0 ] && [ "$(cat "$work/second.stderr")" = "Agent Arithmetic is already running" ] ||
    fail "$1: a copy started (status $status) saying: $(cat "$work/second.stderr")"
  [ "$(game_windows)" -eq 2 ] || fail "$1: the copy left a window"
}
rm "$data/game.lock"
refused_copy "the knock's file removed"
rm -rf "$data"
wait_for 5 test -d "$data" || fail "the first copy did not make its removed folder again"
refused_copy "the folder removed"
mv "$data" "$work/data/moved"
wait_for 5 test -d "$data" || fail "the first copy did not make its moved folder again"
refused_copy "the folder moved away"
kill -0 "$app_pid" 2>/dev/null || fail "the first copy ended"

# ---- the first copy killed: no lock stays behind ----
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
XDG_DATA_HOME="$work/data" "$bin" 2>"$work/stderr" &
app_pid=$!
wait_for 30 eval 'xdotool search --all --onlyvisible --pid "$app_pid" --name "^Agent Arithmetic$" >/dev/null' ||
  fail "no new copy could start after the first was killed"
! grep -q "already running" "$work/stderr" || fail "the killed copy's lock stayed behind"
end_game
echo "PASS: a second copy ends, writes nothing and brings the first forward, also after the lock file or the folder was removed or moved; a killed copy leaves no lock"
