#!/usr/bin/env bash
# The soak: the sanitized program (build-san/, scripts/sanitize.sh) on random key scripts,
# every script run a second time by the plain build (build-test/, ./test.sh builds it),
# which must give the same trace. Arguments go to tavro_soak (soak/soak.cpp): the default
# is 20 seeds x 20,000 keys; for example scripts/soak.sh --seeds 4 --keys 2000, or
# scripts/soak.sh --first-seed 7 --seeds 1 --keep to repeat the run of seed 7.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/sanitize.sh --build >/dev/null
if [ ! -x build-test/tavro ]; then
  cmake -S . -B build-test -DTAVRO_TESTS=ON >/dev/null
  cmake --build build-test -j"$(nproc)" --target tavro
fi
source scripts/sanitizer_options.sh
exec build-san/tavro_soak build-san/tavro --second build-test/tavro --jobs "$(nproc)" "$@"
