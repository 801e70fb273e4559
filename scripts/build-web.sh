#!/usr/bin/env bash
# Builds the browser build into build-web/ (laneway.js, laneway.wasm, laneway.data, index.html),
# installing emscripten first when it is missing. The compiler cache is shared with the other
# builds, so a rebuild after a small change is quick.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
export NODE_PATH=/usr/share/nodejs
jobs=${LANEWAY_JOBS:-$(nproc)}
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release > build-web.log 2>&1 || { cat build-web.log; exit 1; }
fi
ninja -C build-web -j "$jobs" laneway > build-web.log 2>&1 || { tail -60 build-web.log; exit 1; }
