#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those that are missing (--web: those of the
# browser build instead).
# apt-get update runs once, and only when something has to be installed.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config ccache libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev
          libssl-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth
          libgl1-mesa-dri libfreetype-dev libsimdjson-dev clang libclang-rt-14-dev clang-format)
# --web adds what the browser build and its tests need: emscripten (with node), and Chromium to play
# the build in a real browser.
if [ "${1:-}" = "--web" ]; then
  packages=(emscripten nodejs chromium python3 cmake ninja-build ccache libglm-dev nlohmann-json3-dev libstb-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
