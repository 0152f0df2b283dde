#!/usr/bin/env bash
# Builds TAVRO with its tests and benchmarks and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake -S . -B build-test -DTAVRO_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test && ctest --output-on-failure -j"$(nproc)"
