#!/usr/bin/env bash
# Builds TAVRO for the browser. The site, and nothing else, goes to build-web/site/: the page
# tavro.html (also as index.html), tavro.js and tavro.wasm, the manifest tavro.webmanifest,
# the service worker tavro_sw.js and the icons in icons/, a static site to put on any web
# server. Beside it, build-web/tavro-web-VERSION.tar.gz packs the site for a web server, and
# with --scorm build-web/tavro-scorm-VERSION.zip is the SCORM 1.2 package of the site (with
# its imsmanifest.xml) for a learning management system.
# Usage: scripts/web.sh [--scorm]
set -euo pipefail
cd "$(dirname "$0")/.."
scorm=OFF
for arg in "$@"; do
  case "$arg" in
    --scorm) scorm=ON ;;
    *) echo "usage: scripts/web.sh [--scorm]" >&2; exit 2 ;;
  esac
done
scripts/deps.sh web
# The emscripten package's own node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTAVRO_WEB_SCORM=$scorm >/dev/null
cmake --build build-web -j"${TAVRO_JOBS:-$(nproc)}"
