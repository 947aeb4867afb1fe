# What the window tests share (sourced): a scratch folder that goes with the test,
# the game and the virtual display stopped on the way out, failing with the game's
# last words, polling, and a virtual X display of its own.

# need_tools TOOL...: fails at once, saying which, when a tool is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
  done
}

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The game's standard error is kept in $work/stderr.
fail() {
  echo "FAIL: $*"
  if [ -f "$work/stderr" ]; then
    echo "--- standard error of the game (last lines) ---"
    tail -n 40 "$work/stderr"
  fi
  exit 1
}

# wait_for SECONDS COMMAND...: polls the command until it succeeds; false after SECONDS.
wait_for() {
  local seconds="$1"
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# A virtual display for this test alone, of the given size (1400x800 when none is
# given); -displayfd picks a free display number, so that parallel runs do not collide.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1400x800}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# The game must still be running, and a termination request must close it cleanly,
# as closing its window does.
end_game() {
  kill -0 "$app_pid" 2>/dev/null || fail "the game ended by itself"
  kill -TERM "$app_pid"
  ended() { ! kill -0 "$app_pid" 2>/dev/null; }
  wait_for 10 ended || fail "the game did not end when asked to"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
