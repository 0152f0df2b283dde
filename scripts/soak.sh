#!/usr/bin/env bash
# The soak: the sanitized program (build-san/, scripts/sanitize.sh) on random key scripts,
# every script run a second time by the plain build (build-test/, ./test.sh builds it),
# which must give the same trace. The seeds are soaked one a core. Arguments go to
# tavro_soak (soak/soak.cpp): the default is 20 seeds x 20,000 keys; for example
# scripts/soak.sh --seeds 4 --keys 2000, or scripts/soak.sh --first-seed 7 --seeds 1 --keep
# to repeat the run of seed 7. --built (first) uses the programs as they are built (./test.sh
# starts the soak while the rest of both builds goes on).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --built ]; then
  shift
else
  TAVRO_SAN_TARGETS='tavro tavro_soak' scripts/sanitize.sh --build >/dev/null
  if [ ! -x build-test/tavro ]; then
    cmake -S . -B build-test -DTAVRO_TESTS=ON >/dev/null
    cmake --build build-test -j"$(nproc)" --target tavro
  fi
fi
source scripts/sanitizer_options.sh
exec build-san/tavro_soak build-san/tavro --second build-test/tavro --jobs "$(nproc)" "$@"
