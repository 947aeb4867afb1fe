#!/usr/bin/env bash
# Makes the application icon's PNG from its drawing, with the same SVG
# rasterizer the game uses (SDL2_image), so that the picture on the desktop is
# the one the game would draw. The PNG is committed: building and playing do not
# need this script.
#
#   scripts/make-icon.sh        writes assets/art/app-icon.png (256x256)
#
# Needs: g++, pkg-config and libsdl2-image-dev (scripts/deps.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
drawing="$root/assets/art/app-icon.svg"
picture="$root/assets/art/app-icon.png"
size=256

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/rasterize.cpp" <<'EOF'
// rasterize SVG PNG SIZE: draws the SVG at SIZE x SIZE pixels into a PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  int size = std::atoi(argv[3]);
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* drawn = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!drawn || drawn->w != size || drawn->h != size) {
    std::fprintf(stderr, "cannot draw %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  int status = IMG_SavePNG(drawn, argv[2]) == 0 ? 0 : 1;
  if (status) std::fprintf(stderr, "cannot write %s: %s\n", argv[2], SDL_GetError());
  SDL_FreeSurface(drawn);
  return status;
}
EOF
# shellcheck disable=SC2046
g++ -std=c++20 -O1 "$work/rasterize.cpp" -o "$work/rasterize" $(pkg-config --cflags --libs SDL2_image)
"$work/rasterize" "$drawing" "$picture" "$size"
echo "wrote $picture"
