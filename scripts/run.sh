#!/usr/bin/env bash
# Builds the game and opens its window. Player files are kept in
# $XDG_DATA_HOME/agent-arithmetic (else ~/.local/share/agent-arithmetic). The game's
# own exit status and messages (no display, no home) come through unchanged.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="${AA_BUILD_DIR:-$root/build}/app"
# A shared machine keeps its other cores: at most four build jobs unless AA_JOBS says.
cores="$(nproc)"
jobs="${AA_JOBS:-$((cores < 4 ? cores : 4))}"
# Configured once; after that the build re-runs CMake itself when a CMakeLists.txt changes.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAA_BUILD_APP=ON \
    -DAA_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target agent-arithmetic -j "$jobs"
exec "$build/agent-arithmetic" "$@"
