#!/usr/bin/env bash
# Draws every class of every scene file on every frame into contact sheets, one
# PNG per scene file, headless (SDL's software renderer on a surface: no display).
#
#   scripts/gallery.sh OUT_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/gallery.sh OUT_DIR"; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="${AA_BUILD_DIR:-$root/build}/gallery"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAA_BUILD_TESTS=OFF \
  >/dev/null
cmake --build "$build" --target aa-gallery -j "${AA_JOBS:-$(nproc)}" >/dev/null
exec "$build/aa-gallery" "$1" "$root/assets"
