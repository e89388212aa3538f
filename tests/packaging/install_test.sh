#!/usr/bin/env bash
# Installs the build into a throw-away staging folder, as a package build
# does, and checks what a machine then has: the program, its fonts with their
# licence, its icons, the desktop entry (valid, naming the installed program
# and icon) and the launcher icon at every usual size of the icon theme.
#   install_test.sh <cmake> <build folder> <source folder> <devserver installed: ON/OFF>
set -euo pipefail
cmake=$1 build=$2 source=$3 devserver=$4

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >/dev/null
root=$stage/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [ -f "$root/$1" ] || fail "not installed: /usr/$1"; }

[ -x "$root/bin/kaveron-pos" ] || fail "the program is not installed as /usr/bin/kaveron-pos"
case "$devserver" in
  ON) [ -x "$root/bin/kaveron-devserver" ] || fail "KAVERON_INSTALL_DEVSERVER is on but the stand-in is not installed" ;;
  *) [ ! -e "$root/bin/kaveron-devserver" ] || fail "the stand-in is installed although KAVERON_INSTALL_DEVSERVER is off" ;;
esac
[ ! -e "$root/bin/kaveron-pos-e2e" ] || fail "the end-to-end build of the program is installed"

for font in "$source"/assets/fonts/*; do expect_file "share/kaveron-pos/fonts/$(basename "$font")"; done
expect_file share/kaveron-pos/fonts/OFL.txt
for icon in "$source"/assets/icons/*; do expect_file "share/kaveron-pos/icons/$(basename "$icon")"; done

entry=$root/share/applications/kaveron-pos.desktop
if [ -f "$entry" ]; then
  value() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(value Categories)" = "Office;Finance;" ] || fail "desktop entry: Categories=$(value Categories)"
  [ "$(value Type)" = "Application" ] || fail "desktop entry: Type=$(value Type)"
  [ -x "$root/bin/$(value Exec)" ] || fail "desktop entry: Exec=$(value Exec) names no installed program"
  [ "$(value Icon)" = "kaveron-pos" ] || fail "desktop entry: Icon=$(value Icon)"
  if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
  else
    echo "desktop-file-validate is not installed: the entry's syntax is not checked"
  fi
else
  fail "not installed: /usr/share/applications/kaveron-pos.desktop"
fi

# The width and height a PNG's header gives, as "WxH".
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG"; return; }
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  echo "${w}x${h}"
}
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/kaveron-pos.png
  if [ -f "$icon" ]; then
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
  else
    fail "not installed: /usr/share/icons/hicolor/${size}x${size}/apps/kaveron-pos.png"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "installed files:" >&2
  (cd "$stage" && find . -type f | sort) >&2
  exit 1
fi
echo "install: everything in place under a staged /usr"
