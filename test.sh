#!/usr/bin/env bash
# Builds TAVRO with its tests and benchmarks and runs every test: the stages below, each
# as soon as the stages it needs are done, side by side with the others. Each stage writes
# its output to build-logs/STAGE.log; the end lists every stage with its time, and prints
# the log of any stage that failed.
#
#   web        the browser build for the page test (scripts/web.sh --scorm), when its packages
#              can be had (else the page test is reported as skipped)
#   build      build-test/: the program first, then the tests and benchmarks
#   san-build  build-san/ (scripts/sanitize.sh --build): the sanitized program and the
#              soak's runner first, then the tests and the fuzz targets
#   tests      ctest in build-test/ but the page test                after build
#   san-tests  the tests under the sanitizers (scripts/sanitize.sh --test)  after san-build
#   fuzz       every fuzz target for 30 s (scripts/fuzz.sh all 30)         after san-build
#   soak       the soak (scripts/soak.sh), started as soon as both programs are built
#   page       the page test in headless Chromium (ctest -R web_page), alone at the end:
#              it measures the idle page's processor time
#
# A new stage: a line `stage NAME "COMMAND" NEEDS...` below (a stage named in NEEDS as
# NAME:program is the moment that stage's program is built).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs="$(nproc)"
web_test=OFF
if scripts/deps.sh web >/dev/null 2>&1; then
  web_test=ON
else
  echo "test.sh: without the browser build's packages the page test is reported as skipped"
fi
logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"
began=$(date +%s)

# Marks: $logs/NAME.done holds a stage's exit status once it has ended.
mark() { echo "$2" >"$logs/$1.done"; }
# Waits for the marks named, and fails when one of them is not 0.
await() {
  local m
  for m in "$@"; do
    while [ ! -f "$logs/$m.done" ]; do sleep 1; done
    [ "$(cat "$logs/$m.done")" = 0 ] || return 1
  done
}

# stage NAME COMMAND NEEDS...: runs COMMAND (a shell command line) in the background once
# every mark in NEEDS is there and 0; its start and end times go to $logs/NAME.time.
stage() {
  local name="$1" command="$2"
  shift 2
  (
    set +e
    if ! await "$@"; then
      echo "skipped: a stage it needs failed" >"$logs/$name.log"
      echo "- - skipped" >"$logs/$name.time"
      mark "$name:program" skipped
      mark "$name" skipped
      exit 0
    fi
    local start
    start=$(date +%s)
    echo "test.sh: $name started"
    bash -c "set -euo pipefail; $command" >"$logs/$name.log" 2>&1
    local status=$?
    echo "$((start - began)) $(($(date +%s) - start)) $status" >"$logs/$name.time"
    # A stage that ended before its program was built leaves that mark with its status.
    [ -f "$logs/$name:program.done" ] || mark "$name:program" "$status"
    mark "$name" "$status"
    echo "test.sh: $name ended ($([ $status = 0 ] && echo passed || echo "FAILED, status $status"))"
  ) &
}

if [ "$web_test" = ON ]; then
  stage web "TAVRO_JOBS=$jobs scripts/web.sh --scorm"
else
  mark web 0
fi
# Each build marks NAME:program when the program is built, then builds the rest.
stage build "cmake -S . -B build-test -DTAVRO_TESTS=ON -DTAVRO_WEB_TEST=$web_test >/dev/null
  cmake --build build-test -j$jobs --target tavro
  echo 0 >$logs/build:program.done
  cmake --build build-test -j$jobs"
stage san-build "TAVRO_SAN_TARGETS='tavro tavro_soak' scripts/sanitize.sh --build
  echo 0 >$logs/san-build:program.done
  scripts/sanitize.sh --build"
stage tests "cd build-test && ctest --output-on-failure -j$jobs -E '^web_page\$'" build
stage san-tests "scripts/sanitize.sh --test" san-build
stage fuzz "scripts/fuzz.sh all 30" san-build
stage soak "scripts/soak.sh --built" build:program san-build:program
stage page "cd build-test && ctest --output-on-failure -R '^web_page\$'" build web tests san-tests \
  fuzz soak
wait

status=0
echo
printf '%-10s %8s %8s  %s\n' stage "start s" "time s" result
for t in "$logs"/*.time; do
  name=$(basename "$t" .time)
  read -r start took result <"$t"
  case "$result" in
    0) result=passed ;;
    skipped) status=1 ;;
    *) result="FAILED ($result)"; status=1 ;;
  esac
  printf '%-10s %8s %8s  %s\n' "$name" "$start" "$took" "$result"
done
echo "all stages: $(($(date +%s) - began)) s on $jobs cores"
# The test runs' own closing lines, and their sum in one line.
passed=0
failed=0
for name in tests san-tests page; do
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/$name.log" \
    2>/dev/null | tail -n 1 || true)
  [ -n "$line" ] || continue
  echo "$name: $line"
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed.*/\1/')
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done
[ "$status" = 0 ] || failed=$((failed > 0 ? failed : 1))
echo "test.sh: $passed passed, $failed failed"
for t in "$logs"/*.time; do
  name=$(basename "$t" .time)
  read -r _ _ result <"$t"
  if [ "$result" != 0 ] && [ "$result" != skipped ]; then
    echo
    echo "==== $name ($logs/$name.log, its end) ===="
    tail -n 80 "$logs/$name.log"
  fi
done
exit $status
