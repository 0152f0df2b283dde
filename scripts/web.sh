#!/usr/bin/env bash
# Builds TAVRO for the browser into build-web/: tavro.html, tavro.js and tavro.wasm, with the
# manifest tavro.webmanifest, the service worker tavro_sw.js and the icons in icons/, a static
# page to open through any web server (python3 -m http.server in build-web/ is enough); the
# icon maker in build-web/tools/ is not among them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
# The emscripten package's own node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"${TAVRO_JOBS:-$(nproc)}"
