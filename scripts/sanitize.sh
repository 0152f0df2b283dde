#!/usr/bin/env bash
# Builds TAVRO with clang under the address and undefined-behaviour sanitizers (every
# report fatal, leak checking on) in build-san/, with the tests and the fuzz targets, and
# runs the whole test suite there; the whole-program tests run the sanitized program.
# Usage: scripts/sanitize.sh            build and test
#        scripts/sanitize.sh --build    build only (scripts/fuzz.sh and scripts/soak.sh use it)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs="$(nproc)"
CC=clang CXX=clang++ cmake -S . -B build-san -DTAVRO_FUZZ=ON -DTAVRO_TESTS=ON \
  -DTAVRO_BENCH=OFF >/dev/null
cmake --build build-san -j"$jobs"
[ "${1:-}" = --build ] && exit 0
source scripts/sanitizer_options.sh
# The window on a virtual X display is left to the plain suite: there the sound and display
# libraries that SDL loads (D-Bus among them) keep blocks to the end, which the leak checker
# reports as theirs, not ours. So is the package, which is made of the plain build.
cd build-san && ctest --output-on-failure -j"$jobs" -E '^(WindowOnDisplay|WindowSignals|package)[.]'
