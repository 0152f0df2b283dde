#!/usr/bin/env bash
# Installs the Debian packages TAVRO needs to build, when they are missing.
# Usage: scripts/deps.sh run|test
set -euo pipefail

packages=(g++ make cmake pkg-config libsdl2-dev libpng-dev)
if [ "${1:-run}" = test ]; then
  # clang and its runtimes: the sanitizer build, the fuzz targets and the soak
  packages+=(libgtest-dev libbenchmark-dev libmuparser-dev clang libclang-rt-14-dev)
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
  apt-get install -y -qq "${missing[@]}"
else
  echo "Install them as root, then run this command again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
