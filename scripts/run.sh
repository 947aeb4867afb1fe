#!/usr/bin/env bash
# Builds the game and opens its window. Player files are kept in
# $XDG_DATA_HOME/agent-arithmetic (else ~/.local/share/agent-arithmetic).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="${AA_BUILD_DIR:-$root/build}/app"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAA_BUILD_APP=ON \
  -DAA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target agent-arithmetic
exec "$build/agent-arithmetic" "$@"
