#!/usr/bin/env bash
# scripts/run.sh on a stand-in tree: configures only on the first launch, builds with
# a bounded job count on a machine of many cores, and passes on the game's exit
# status and its message. CMake, nproc and the game are stand-ins that log their calls.
#
#   run_script_e2e.sh
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- calls ---"
  cat "$work/calls" 2>/dev/null || true
  exit 1
}

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$here/../../scripts/run.sh" "$work/tree/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/deps.sh"
printf '#!/bin/sh\necho 64\n' >"$work/bin/nproc"
# CMake: a configure writes build.ninja; a build writes a game that has no display.
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >>"$CALLS"
if [ "$1" = --build ]; then
  printf '#!/bin/sh\necho "No display to open a window on: set DISPLAY" >&2\nexit 3\n' >"$2/agent-arithmetic"
  chmod +x "$2/agent-arithmetic"
else
  while [ "$1" != -B ]; do shift; done
  mkdir -p "$2" && touch "$2/build.ninja"
fi
STUB
chmod +x "$work/tree/scripts/"*.sh "$work/bin/"*

launch() {
  local status=0
  # A job count set around the test (the test script sets one) must not leak in.
  env -u AA_JOBS PATH="$work/bin:$PATH" CALLS="$work/calls" AA_BUILD_DIR="$work/build" "$@" \
    bash "$work/tree/scripts/run.sh" 2>"$work/stderr" || status=$?
  [ "$status" -eq 3 ] || fail "run.sh ended with $status, not the game's 3"
  grep -qx "No display to open a window on: set DISPLAY" "$work/stderr" ||
    fail "the game's message did not come through"
}

launch
launch
launch AA_JOBS=2
[ "$(grep -c -- " -S " "$work/calls")" -eq 1 ] || fail "not configured exactly once in three launches"
[ "$(grep -c -- "--build .* -j 4$" "$work/calls")" -eq 2 ] || fail "64 cores: not built with 4 jobs"
[ "$(grep -c -- "--build .* -j 2$" "$work/calls")" -eq 1 ] || fail "AA_JOBS=2: not built with 2 jobs"
echo "PASS"
