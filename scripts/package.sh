#!/usr/bin/env bash
# Builds the Debian package build-package/tavro_VERSION_ARCH.deb (the program stripped, its
# desktop entry, icons, manual page, metainfo, copyright and change log; the dependencies
# from the shared libraries). Install it with `sudo apt install ./build-package/tavro_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
# dpkg-shlibdeps (dpkg-dev) finds the package's dependencies.
if ! command -v dpkg-shlibdeps >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev >/dev/null ||
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev; }
  else
    echo "The package needs dpkg-dev: sudo apt-get install -y dpkg-dev" >&2
    exit 1
  fi
fi
# Debian's hardening: the C library's checked functions and an immediately bound,
# read-only table of the shared libraries' functions.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTAVRO_TESTS=OFF -DTAVRO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/tavro_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/tavro_*.deb
