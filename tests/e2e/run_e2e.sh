#!/usr/bin/env bash
# Runs one end-to-end test script against the real program on a private X
# display, with its own D-Bus session, AT-SPI bus and throw-away keyring,
# preferences and error log.
#
#   tests/e2e/run_e2e.sh <test.py> <kaveron-devserver> <program>
#
# Exit 77 (ctest's "skipped") with one line saying why, only when something the
# session needs is not installed; every other problem fails.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 <test.py> <kaveron-devserver> <program>" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
test_script=$1
case "$test_script" in /*) ;; *) test_script="$here/$test_script" ;; esac
export KAVERON_E2E_DEVSERVER=$2 KAVERON_E2E_PROGRAM=$3

skip() {
  echo "SKIP: end-to-end test not run: $*"
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (package dbus)"
command -v gnome-keyring-daemon >/dev/null || skip "gnome-keyring-daemon is not installed (package gnome-keyring)"
bus_launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher \
  /usr/lib/x86_64-linux-gnu/at-spi-bus-launcher /usr/lib/at-spi-bus-launcher; do
  if [ -x "$candidate" ]; then bus_launcher=$candidate; break; fi
done
[ -n "$bus_launcher" ] || skip "the AT-SPI bus launcher is not installed (package at-spi2-core)"
python=/usr/bin/python3
[ -x "$python" ] || skip "$python is missing"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (package python3-pyatspi)"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not report its display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}" bus_launcher python test_script
export NO_AT_BRIDGE=0 QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dbus-run-session -- bash -c '
  set -euo pipefail
  "$bus_launcher" --launch-immediately &
  launcher_pid=$!
  trap "kill $launcher_pid 2>/dev/null || true" EXIT
  # The keyring needs a non-empty password for its login collection.
  eval "$(printf "throwaway-e2e-keyring\n" | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  "$python" "$test_script"
'
