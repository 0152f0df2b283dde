#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop needs of it.
#   install_test.sh files BUILD          the six kinds of file are where desktops look, and
#                                        tavro-report with its manual page
#   install_test.sh desktop_entry BUILD  the desktop entry validates (77: no validator)
set -euo pipefail
part=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

entry="$prefix/share/applications/tavro.desktop"
case "$part" in
files)
  [ -x "$prefix/bin/tavro" ] || fail "no program at bin/tavro"
  [ "$("$prefix/bin/tavro" --version)" = "tavro 1.4" ] || fail "bin/tavro --version"
  [ -f "$entry" ] || fail "no desktop entry"
  # The desktop starts the program in the students' folder.
  grep -qx 'Exec=tavro --documents' "$entry" || fail "the entry does not start tavro --documents"
  grep -qx 'Categories=Education;Physics;' "$entry" || fail "the entry's categories"
  # Cyrillic letters in UTF-8 begin with the byte D0 or D1.
  LC_ALL=C grep -q $'^Name=.*[\xD0\xD1]' "$entry" || fail "the entry's Name is not Russian"
  LC_ALL=C grep -q $'^Comment=.*[\xD0\xD1]' "$entry" || fail "the entry's Comment is not Russian"
  for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tavro.png"
    [ -f "$icon" ] || fail "no icon $size"
    # The PNG header: signature, then width and height in the IHDR chunk.
    header=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
    [ "$header" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "icon $size is $header"
  done
  page="$prefix/share/man/man1/tavro.1.gz"
  [ -f "$page" ] || fail "no manual page"
  for topic in OPTIONS KEYS FILES 'EXIT STATUS'; do
    zcat "$page" | grep -q "^\.SH $topic" || fail "the manual page has no $topic"
  done
  # The class's summary of the records, with a manual page of its own.
  [ -x "$prefix/bin/tavro-report" ] || fail "no program at bin/tavro-report"
  [ "$("$prefix/bin/tavro-report" --version)" = "tavro-report 1.4" ] ||
    fail "bin/tavro-report --version"
  report_page="$prefix/share/man/man1/tavro-report.1.gz"
  [ -f "$report_page" ] || fail "no manual page of tavro-report"
  for topic in OPTIONS 'EXIT STATUS' 'SEE ALSO'; do
    zcat "$report_page" | grep -q "^\.SH $topic" || fail "tavro-report's manual page has no $topic"
  done
  if command -v groff >/dev/null; then
    for p in "$page" "$report_page"; do
      warnings=$(zcat "$p" | groff -man -ww -z 2>&1)
      [ -z "$warnings" ] || fail "the manual page $(basename "$p"): $warnings"
    done
  fi
  metainfo="$prefix/share/metainfo/org.example.tavro.metainfo.xml"
  [ -f "$metainfo" ] || fail "no metainfo"
  grep -q '<launchable type="desktop-id">tavro.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the desktop entry"
  grep -q "Copyright: .* The TAVRO developers" "$prefix/share/doc/tavro/copyright" ||
    fail "no copyright file"
  ;;
desktop_entry)
  command -v desktop-file-validate >/dev/null || {
    echo "desktop-file-validate is not installed (desktop-file-utils)"
    exit 77
  }
  desktop-file-validate "$entry"
  ;;
*)
  fail "unknown part $part"
  ;;
esac
