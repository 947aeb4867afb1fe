#!/usr/bin/env bash
# Builds everything and runs every test: a warnings-as-errors build, then the
# same tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
# AA_JOBS bounds the build and test parallelism on a shared machine.
jobs="${AA_JOBS:-$(nproc)}"
build="${AA_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DAA_WERROR=ON -DAA_BUILD_BENCH=ON >/dev/null
cmake --build "$build/release" -j "$jobs"
ctest --test-dir "$build/release" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DAA_WERROR=ON -DAA_SANITIZE=ON -DAA_BUILD_APP=OFF >/dev/null
cmake --build "$build/sanitize" -j "$jobs"
ctest --test-dir "$build/sanitize" --output-on-failure -j "$jobs"

# A short benchmark run, so that the benchmarks keep building and running.
[ -x "$build/release/game_bench" ] && "$build/release/game_bench" --benchmark_min_time=0.01 >/dev/null
echo "All tests passed."
