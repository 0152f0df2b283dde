#!/usr/bin/env bash
# Builds TAVRO with its tests and benchmarks and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
# The browser build for the page test, when its packages can be had (else the test is skipped).
web_test=OFF
if scripts/deps.sh web; then
  scripts/web.sh
  web_test=ON
else
  echo "test.sh: without those packages the page test is reported as skipped"
fi
cmake -S . -B build-test -DTAVRO_TESTS=ON -DTAVRO_WEB_TEST=$web_test >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test && ctest --output-on-failure -j"$(nproc)"
cd ..
# The same tests under the address and undefined-behaviour sanitizers, every fuzz target
# for 30 s, and the soak of the whole program (each can be run alone: see the README).
scripts/sanitize.sh
scripts/fuzz.sh all 30
scripts/soak.sh
