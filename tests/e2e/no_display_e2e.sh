#!/usr/bin/env bash
# End to end: the real binary started where it cannot show a window, or has no home.
# With no display (DISPLAY unset, empty, or naming no server) it must end at once,
# non-zero, with one line that says what to set, rather than run unseen; an
# off-screen driver asked for by name is still obeyed. With no home in the
# environment or the password database, and its working folder writable or gone,
# it says so, plays on and saves nothing anywhere.
#
#   no_display_e2e.sh BINARY
set -euo pipefail

bin="$(realpath "$1")"
source "$(cd "$(dirname "$0")" && pwd)/window_common.sh"

# A display number no server listens on.
no_server=60000
while [ -e "/tmp/.X11-unix/X$no_server" ]; do no_server=$((no_server + 1)); done

# A clean display environment, to which each case adds its own.
mkdir -p "$work/runtime" "$work/data"
chmod 700 "$work/runtime"
clean_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime"
           XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy)

# ---- no display: one line and a non-zero exit ----
for case in "unset" "empty" "no server"; do
  case "$case" in
    unset) assignment=() ;;
    empty) assignment=(DISPLAY=) ;;
    "no server") assignment=(DISPLAY=":$no_server") ;;
  esac
  status=0
  "${clean_env[@]}" "${assignment[@]}" timeout 20 "$bin" 2>"$work/stderr" || status=$?
  [ "$status" -ne 124 ] || fail "DISPLAY $case: still running after 20 s"
  [ "$status" -ne 0 ] || fail "DISPLAY $case: exit status 0"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "DISPLAY $case: not exactly one line"
  grep -q "^No display to open a window on: set DISPLAY" "$work/stderr" ||
    fail "DISPLAY $case: the line does not say what to set"
  [ -z "$(ls -A "$work/data")" ] || fail "DISPLAY $case: files written: $(ls -A "$work/data")"
done

# ---- an off-screen driver asked for by name runs the game ----
"${clean_env[@]}" SDL_VIDEODRIVER=offscreen "$bin" 2>"$work/stderr" &
app_pid=$!
wait_for 30 test -f "$work/data/agent-arithmetic/FileNames2.json" ||
  fail "with SDL_VIDEODRIVER=offscreen the game never saved its name store"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# ---- no home anywhere: said once, played, nothing saved, not in the working folder ----
# A user the password database does not know needs root to become.
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "no_display_e2e: the case of no home skipped (needs root and setpriv)"
  echo "PASS"
  exit 0
fi
unknown_uid=54321
while getent passwd "$unknown_uid" >/dev/null; do unknown_uid=$((unknown_uid + 1)); done
for folder in writable gone; do
  cwd="$work/cwd-$folder"
  mkdir -p "$cwd"
  chmod 777 "$cwd" "$work"
  rm -f "$work/stderr"
  (
    cd "$cwd"
    [ "$folder" = gone ] && rmdir "$cwd"
    exec env -u HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
      SDL_AUDIODRIVER=dummy setpriv --reuid="$unknown_uid" --regid="$unknown_uid" --clear-groups \
      "$bin" 2>"$work/stderr"
  ) &
  app_pid=$!
  wait_for 30 grep -q "^Store FileNames2 could not be saved: no data folder" "$work/stderr" ||
    fail "working folder $folder, no home: the first save did not say it failed"
  kill -0 "$app_pid" 2>/dev/null || fail "working folder $folder, no home: the game ended"
  [ "$(grep -c "^No folder to save players in" "$work/stderr")" -eq 1 ] ||
    fail "working folder $folder, no home: not said once that nothing is saved"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  [ "$folder" = gone ] || [ -z "$(ls -A "$cwd")" ] ||
    fail "working folder $folder, no home: files written there: $(ls -A "$cwd")"
done
echo "PASS"
