#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (three repetitions, medians).
# The repaint benchmark draws in software, so the drawing library is built too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="${AA_BUILD_DIR:-$root/build}/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAA_BUILD_TESTS=OFF \
  -DAA_BUILD_APP=ON -DAA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target game_bench -j "${AA_JOBS:-$(nproc)}"
exec "$build/game_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
