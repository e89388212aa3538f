#!/usr/bin/env bash
# Runs a command as on a cashier's desktop, kept apart from this machine's
# own: a private X display (Xvfb), a D-Bus session with an unlocked
# throw-away keyring, and empty home, configuration and data folders.
# The start-up and memory benchmark runs itself through this.
#   bench/desktop_session.sh <command> [args...]
set -euo pipefail

for tool in Xvfb dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "desktop_session: $tool is not installed" >&2; exit 1; }
done

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/support/private_desktop.sh
. "$here/../tests/support/private_desktop.sh"
private_desktop_start desktop_session
export QT_QPA_PLATFORM=xcb KAVERON_BENCH_DESKTOP=1

dbus-run-session -- bash -c '
  set -euo pipefail
  # The keyring needs a non-empty password for its login collection.
  eval "$(printf "throwaway-bench-keyring\n" | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  "$@"
' desktop-session "$@"
