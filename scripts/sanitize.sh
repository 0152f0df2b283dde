#!/usr/bin/env bash
# Builds TAVRO with clang under the address and undefined-behaviour sanitizers (every
# report fatal, leak checking on) in build-san/, with the tests and the fuzz targets, and
# runs the whole test suite there; the whole-program tests run the sanitized program.
# Usage: scripts/sanitize.sh            build and test
#        scripts/sanitize.sh --build    build only (scripts/fuzz.sh and scripts/soak.sh use it;
#                                       TAVRO_SAN_TARGETS='a b' builds those targets only)
#        scripts/sanitize.sh --test     test only, what was built
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
if [ "${1:-}" != --test ]; then
  scripts/deps.sh test
  # No benchmarks and no browser test: nothing here that the sanitizers do not check; and
  # line tables only, all that the sanitizers' reports read.
  CC=clang CXX=clang++ cmake -S . -B build-san -DTAVRO_FUZZ=ON -DTAVRO_TESTS=ON \
    -DTAVRO_BENCH=OFF -DTAVRO_WEB_TEST=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" >/dev/null
  targets=()
  for t in ${TAVRO_SAN_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build build-san -j"$jobs" "${targets[@]}"
  [ "${1:-}" = --build ] && exit 0
fi
source scripts/sanitizer_options.sh
# The window on a virtual X display is left to the plain suite: there the sound and display
# libraries that SDL loads (D-Bus among them) keep blocks to the end, which the leak checker
# reports as theirs, not ours. So is the package, which is made of the plain build, and the
# page test.
cd build-san && ctest --output-on-failure -j"$jobs" -E '^(WindowOnDisplay|WindowSignals|package)[.]|^web_page$'
