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
else
  cmake -S . -B build-web -DLANEWAY_UNITY=ON > build-web.log 2>&1 || { cat build-web.log; exit 1; }
fi
if ! ninja -C build-web -j "$jobs" laneway > build-web.log 2>&1; then
  # A batch of files that does not compile together (a helper name used twice): file by file instead.
  grep -q "^FAILED: .*Unity/unity_" build-web.log || { tail -60 build-web.log; exit 1; }
  grep -E "error: (redefinition|conflicting declaration|.*redeclared)" build-web.log | head -5 || true
  echo "A batch of files did not compile together: building build-web file by file"
  cmake -S . -B build-web -DLANEWAY_UNITY=OFF >> build-web.log 2>&1 || { tail -60 build-web.log; exit 1; }
  ninja -C build-web -j "$jobs" laneway > build-web.log 2>&1 || { tail -60 build-web.log; exit 1; }
fi
