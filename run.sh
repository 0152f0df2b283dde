#!/usr/bin/env bash
# Builds TAVRO beside this script and starts it in a window, in the folder it is called
# from (where tavro.cfg and the students' .dat files are looked for). Options are passed
# on (see --help).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" run
cmake -S "$here" -B "$here/build" -DTAVRO_TESTS=OFF -DTAVRO_BENCH=OFF >/dev/null
cmake --build "$here/build" --target tavro -j"$(nproc)"
exec "$here/build/tavro" "$@"
