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

# shellcheck source=../support/private_desktop.sh
. "$here/../support/private_desktop.sh"
private_desktop_start run_e2e
export PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}" bus_launcher python test_script
export PYTHONDONTWRITEBYTECODE=1 NO_AT_BRIDGE=0 QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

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
