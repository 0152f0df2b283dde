#!/usr/bin/env bash
# Installs the Debian packages TAVRO needs to build, when they are missing.
# Usage: scripts/deps.sh run|test|web
set -euo pipefail

packages=(g++ make cmake pkg-config libsdl2-dev libpng-dev)
# tavro-report reads the records' JSON with nlohmann-json (header-only).
packages+=(nlohmann-json3-dev)
# The problem files are TOML, read with toml++ (header-only; the page's build uses it too).
packages+=(libtomlplusplus-dev)
apt_options=()
if [ "${1:-run}" = test ]; then
  # clang and its runtimes: the sanitizer build, the fuzz targets and the soak
  packages+=(libgtest-dev libbenchmark-dev libmuparser-dev clang libclang-rt-14-dev)
elif [ "${1:-run}" = web ]; then
  # The browser build and its test; the browser without what a desktop would add to it.
  packages=(cmake make emscripten nodejs chromium libtomlplusplus-dev)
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
[ ${#missing[@]} -eq 0 ] && exit 0

echo "TAVRO needs these Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${apt_options[@]}" "${missing[@]}"
else
  echo "Install them as root, then run this command again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${apt_options[*]} ${missing[*]}" >&2
  exit 1
fi
