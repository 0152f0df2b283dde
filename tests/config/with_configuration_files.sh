#!/usr/bin/env bash
# Runs the configuration-sensitive tests as on a lab machine set up as the README says: a
# colour file and a settings file of the lab, and settings files of the user (under
# XDG_CONFIG_HOME and under ~/.config), every one of them asking for what would change a
# run: other colours, hints, the student's name box, a record, a results folder, the
# students' folder. The tests give the program their own configuration roots, so they pass
# all the same, and nothing is written where these files point.
# Usage: with_configuration_files.sh TESTS_BINARY GTEST_FILTER
set -euo pipefail
binary=$1
filter=$2
machine=$(mktemp -d "${TMPDIR:-/tmp}/tavro_lab_machine.XXXXXX")
trap 'rm -rf "$machine"' EXIT

mkdir -p "$machine/etc/tavro" "$machine/xdg/tavro" "$machine/home/.config/tavro"
# Blue panels (01) and a light red accent (12).
cat > "$machine/etc/tavro/tavro.cfg" <<'CFG'
11 6 1111114
11 2 1 01 1111
11 6 1111111
1111111 12 1
CFG
settings() {
  cat <<CONF
record = "$machine/leaked-$1.jsonl"
results_dir = "$machine/leaked-$1-results"
hints = true
documents = true
student = "$1"
ask_student = true
CONF
}
settings lab > "$machine/etc/tavro/tavro.conf"
settings user > "$machine/xdg/tavro/tavro.conf"
settings home > "$machine/home/.config/tavro/tavro.conf"

export TAVRO_SYSTEM_CONFIG_DIR="$machine/etc/tavro"
export XDG_CONFIG_HOME="$machine/xdg"
export HOME="$machine/home"
"$binary" --gtest_filter="$filter" --gtest_brief=1

leaked=$(find "$machine" -name 'leaked-*' | head -n 5)
if [ -n "$leaked" ]; then
  echo "The machine's settings reached a test: $leaked" >&2
  exit 1
fi
