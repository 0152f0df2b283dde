#!/usr/bin/env bash
# Builds TAVRO for the browser. The site, and nothing else, goes to build-web/site/: the page
# tavro.html (also as index.html), tavro.js and tavro.wasm, the manifest tavro.webmanifest
# (and its English tavro-en.webmanifest), the service worker tavro_sw.js and the icons in
# icons/, a static site to put on any web server. Beside it, build-web/tavro-web-VERSION.tar.gz
# packs the site for a web server, and with --scorm build-web/tavro-scorm-VERSION.zip is the
# SCORM 1.2 package of the site (with its imsmanifest.xml) for a learning management system.
# With --problems DIR the site also carries the teachers' problem files of DIR (its .toml
# files) in problems/, with their index problems/index.json; without it the site has none.
# Usage: scripts/web.sh [--scorm] [--problems DIR]
set -euo pipefail
usage() { echo "usage: scripts/web.sh [--scorm] [--problems DIR]" >&2; exit 2; }
scorm=OFF
problems=
while [ $# -gt 0 ]; do
  case "$1" in
    --scorm) scorm=ON ;;
    --problems)
      [ $# -ge 2 ] || usage
      [ -d "$2" ] || { echo "scripts/web.sh: no folder $2" >&2; exit 2; }
      problems=$(cd "$2" && pwd)
      shift ;;
    *) usage ;;
  esac
  shift
done
cd "$(dirname "$0")/.."
scripts/deps.sh web
# The emscripten package's own node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTAVRO_WEB_SCORM=$scorm \
  "-DTAVRO_WEB_PROBLEMS=$problems" >/dev/null
cmake --build build-web -j"${TAVRO_JOBS:-$(nproc)}"
