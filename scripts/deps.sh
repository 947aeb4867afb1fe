#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its benchmarks need.
# As root it installs what is missing; otherwise it prints the one line to run.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
          nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          # the end-to-end test: a virtual display, real pointer events, screenshots
          xvfb xauth xdotool x11-apps x11-utils imagemagick jq inotify-tools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
