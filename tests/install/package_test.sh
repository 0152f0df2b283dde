#!/usr/bin/env bash
# Makes the Debian package of a build and checks it as a lab machine would get it.
#   package_test.sh build BUILD     cpack -G DEB into BUILD/package-test/ (77: no dpkg-dev)
#   package_test.sh contents BUILD  unpacked into a scratch root (dpkg -x): the files, the
#                                   control fields, the programs stripped, their --version
#   package_test.sh lintian BUILD   lintian finds no error and no warning (77: no lintian)
#   package_test.sh appstream BUILD the metainfo validates (77: no appstreamcli)
# The parts after build skip (77) when build could not make the package.
set -euo pipefail
part=$1
build=$2
out="$build/package-test"
skip() {
  echo "$*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ "$part" = build ]; then
  rm -rf "$out"
  mkdir -p "$out"
  for tool in dpkg-deb dpkg-shlibdeps cpack; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (dpkg-dev)"
  done
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack"; }
  exit 0
fi

arch=$(dpkg --print-architecture 2>/dev/null) || skip "dpkg is not installed"
version=$(sed -n 's/^project(tavro VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
deb="$out/tavro_${version}_${arch}.deb"
[ -f "$deb" ] || skip "no package was made (see the test package.build)"

case "$part" in
contents)
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg -x "$deb" "$root"
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = tavro ] || fail "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
  [ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
  [ "$(field Section)" = education ] || fail "Section: $(field Section)"
  depends=$(field Depends)
  for library in libsdl2-2.0-0 libpng16-16 libc6 libstdc++6; do
    [[ "$depends" == *"$library"* ]] || fail "Depends has no $library: $depends"
  done
  for file in usr/bin/tavro usr/bin/tavro-report usr/share/applications/tavro.desktop \
    usr/share/man/man1/tavro.1.gz usr/share/man/man1/tavro-report.1.gz \
    usr/share/metainfo/org.example.tavro.metainfo.xml \
    usr/share/doc/tavro/copyright usr/share/doc/tavro/changelog.gz \
    usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/tavro.png; do
    [ -f "$root/$file" ] || fail "no $file"
  done
  # Stripped: no symbol table and no debugging sections left.
  for program in tavro tavro-report; do
    sections=$(LC_ALL=C readelf -S -W "$root/usr/bin/$program")
    [[ "$sections" != *.symtab* && "$sections" != *.debug_* ]] ||
      fail "usr/bin/$program is not stripped"
  done
  [ "$(stat -c %s "$root/usr/bin/tavro")" -lt 4000000 ] || fail "usr/bin/tavro is large"
  grep -q "Copyright: .* The TAVRO developers" "$root/usr/share/doc/tavro/copyright" ||
    fail "the copyright file names no holder"
  grep -qx 'Exec=tavro --documents' "$root/usr/share/applications/tavro.desktop" ||
    fail "the desktop entry does not start the program in the students' folder"
  [ "$("$root/usr/bin/tavro" --version)" = "tavro $version" ] ||
    fail "the package's program says $("$root/usr/bin/tavro" --version), not tavro $version"
  [ "$("$root/usr/bin/tavro-report" --version)" = "tavro-report $version" ] ||
    fail "the package's tavro-report says $("$root/usr/bin/tavro-report" --version)"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/tavro.desktop"
  fi
  ;;
lintian)
  command -v lintian >/dev/null || skip "lintian is not installed"
  # Errors and warnings fail; the notes lintian calls information are shown.
  report=$(lintian --display-info --fail-on error,warning "$deb" 2>/dev/null) ||
    fail "lintian: $report"
  [ -z "$report" ] || echo "$report"
  ;;
appstream)
  command -v appstreamcli >/dev/null || skip "appstreamcli is not installed (appstream)"
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg -x "$deb" "$root"
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.tavro.metainfo.xml"
  ;;
*)
  fail "unknown part $part"
  ;;
esac
