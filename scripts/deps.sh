#!/usr/bin/env bash
# Installs the Debian packages TAVRO needs to build, when they are missing.
# Usage: scripts/deps.sh run|test|web
set -euo pipefail

# The settings and the problem files are TOML, read with toml++ (header-only; the page's
# build uses it too).
packages=(g++ make cmake pkg-config libsdl2-dev libpng-dev libtomlplusplus-dev)
# tavro-report reads the records' JSON with nlohmann-json (header-only).
packages+=(nlohmann-json3-dev)
apt_options=()
if [ "${1:-run}" = test ]; then
  # clang and its runtimes: the sanitizer build, the fuzz targets and the soak
  packages+=(libgtest-dev libbenchmark-dev libmuparser-dev clang libclang-rt-14-dev)
elif [ "${1:-run}" = web ]; then
  # The browser build and its test; the browser without what a desktop would add to it.
  # toml++ (header-only) reads the settings in the browser build too.
  packages=(cmake make emscripten nodejs chromium libtomlplusplus-dev)
  # npm brings the page test's own tools (tests/web/package.json); a node that has its own
  # npm needs no package for it.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  apt_options=(--no-install-recommends)
fi

# Wanted by some tests, which skip without them: a virtual X display and a key sender for the
# window, the checker of desktop entries for the installation, and for the Debian package
# dpkg-dev (dpkg-shlibdeps), lintian and appstream (appstreamcli). Installed when possible.
optional=()
if [ "${1:-run}" = test ]; then
  optional+=(xvfb xdotool desktop-file-utils dpkg-dev lintian appstream)
fi
want=()
for p in "${optional[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || want+=("$p")
done
if [ ${#want[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${want[@]}" >/dev/null 2>&1 ||
    { apt-get update -qq >/dev/null 2>&1 &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${want[@]}" >/dev/null 2>&1; } ||
    echo "Could not install ${want[*]}: the tests that need them are skipped." >&2
elif [ ${#want[@]} -gt 0 ]; then
  echo "Without ${want[*]} some tests are skipped (sudo apt-get install -y ${want[*]})." >&2
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# The page test's tools from the npm registry, as tests/web/package-lock.json pins them.
npm_tools() {
  [ "${1:-run}" = web ] || return 0
  local dir
  dir="$(dirname "$0")/../tests/web"
  if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
    [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error >/dev/null
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  npm_tools "${1:-run}"
  exit 0
fi

echo "TAVRO needs these Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${apt_options[@]}" "${missing[@]}"
  npm_tools "${1:-run}"
else
  echo "Install them as root, then run this command again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${apt_options[*]} ${missing[*]}" >&2
  exit 1
fi
