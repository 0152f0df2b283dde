#!/usr/bin/env bash
# Runs one fuzz target (fuzz/TARGET_fuzzer.cpp), or every one with "all", for SECONDS
# each, over its seed corpus fuzz/corpus/TARGET (the inputs it finds are kept in
# build-san/corpus/TARGET) with its dictionary fuzz/TARGET_fuzzer.dict when there is one.
# A finding is saved as build-san/findings/TARGET-crash-… and ends the script with an
# error; replay it with build-san/TARGET_fuzzer FILE.
# Usage: scripts/fuzz.sh TARGET|all SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS   (targets: $(ls fuzz/*_fuzzer.cpp |
    sed 's|fuzz/||; s|_fuzzer.cpp||' | tr '\n' ' '))" >&2
  exit 2
fi
target="$1" seconds="$2"
if [ "$target" = all ]; then
  targets=$(ls fuzz/*_fuzzer.cpp | sed 's|fuzz/||; s|_fuzzer.cpp||')
else
  [ -f "fuzz/${target}_fuzzer.cpp" ] || { echo "fuzz.sh: no target fuzz/${target}_fuzzer.cpp" >&2; exit 2; }
  targets="$target"
fi

scripts/sanitize.sh --build >/dev/null
source scripts/sanitizer_options.sh
mkdir -p build-san/findings

# The longest input a target is given: the texts the program reads are short (the editor's
# inputs reach its full buffer by repeating their initial text: see fuzz/editor_fuzzer.cpp).
max_len() {
  case "$1" in
    editor) echo 128 ;;
    parse) echo 500 ;;
    *) echo 4096 ;;
  esac
}

# One target; its line is printed when it ends.
fuzz_one() {
  local t="$1"
  mkdir -p "build-san/corpus/$t"
  local args=(-max_total_time="$seconds" -max_len="$(max_len "$t")" -print_final_stats=1
              -artifact_prefix="build-san/findings/$t-" -timeout=10 -rss_limit_mb=2048)
  [ -f "fuzz/${t}_fuzzer.dict" ] && args+=(-dict="fuzz/${t}_fuzzer.dict")
  local seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds+=("fuzz/corpus/$t")
  local log="build-san/fuzz-$t.log"
  if "build-san/${t}_fuzzer" "${args[@]}" "build-san/corpus/$t" "${seeds[@]}" >"$log" 2>&1; then
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: $runs executions in ${seconds} s, nothing found"
  else
    echo "fuzz $t: FOUND a fault; the input is in build-san/findings/, the report in $log" >&2
    grep -E 'ERROR|_fuzzer:|SUMMARY|runtime error' "$log" | head -5 >&2 || true
    return 1
  fi
}

# The targets run side by side, one a core (each fuzzer is one process on one core).
status=0
running=0
for t in $targets; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
