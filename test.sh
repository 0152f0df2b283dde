#!/usr/bin/env bash
# Builds TAVRO with its tests and benchmarks and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake -S . -B build-test -DTAVRO_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test && ctest --output-on-failure -j"$(nproc)"
cd ..
# The same tests under the address and undefined-behaviour sanitizers, every fuzz target
# for 30 s, and the soak of the whole program (each can be run alone: see the README).
scripts/sanitize.sh
scripts/fuzz.sh all 30
scripts/soak.sh
