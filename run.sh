#!/usr/bin/env bash
# Builds TAVRO and starts it in a window. Options are passed on (see --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
cmake -S . -B build -DTAVRO_TESTS=OFF -DTAVRO_BENCH=OFF >/dev/null
cmake --build build --target tavro -j"$(nproc)"
exec build/tavro "$@"
