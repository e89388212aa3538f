#!/usr/bin/env bash
# Runs a command in a private mount namespace (unshare -m, as root) where one
# end of a socat pty pair is a serial port libserialport lists and opens:
# /dev/ttyPOS0 with an entry under /sys/class/tty. The command finds the port
# in KAVERON_PTY_PORT and the other end in KAVERON_PTY_FAR. Used by the serial
# pty test and the serial print benchmark; both preload the modem-control shim
# because a pty refuses those calls.
# Usage: serial_pty_namespace.sh <work folder> <command> [args...]
set -eu
work="$1"; shift
mount -t tmpfs kaveron-tty /sys/class/tty
ln -s ../../devices/platform/kaveron-serial/tty/ttyPOS0 /sys/class/tty/ttyPOS0
socat pty,raw,echo=0,link="$work/near" pty,raw,echo=0,link="$work/far" &
socat_pid=$!
trap 'kill $socat_pid 2>/dev/null || true' EXIT
for _ in $(seq 200); do [ -e "$work/near" ] && [ -e "$work/far" ] && break; sleep 0.01; done
near=$(readlink -f "$work/near"); far=$(readlink -f "$work/far")
# /dev is shared with the host: the new name goes on a private tmpfs that
# links back to the host devices a test process uses.
mkdir "$work/hostdev"
mount --rbind /dev "$work/hostdev"
mount -t tmpfs kaveron-dev /dev
for name in null zero full random urandom tty ptmx pts shm fd stdin stdout stderr; do
  if [ -e "$work/hostdev/$name" ] || [ -L "$work/hostdev/$name" ]; then ln -s "$work/hostdev/$name" "/dev/$name"; fi
done
ln -s "$near" /dev/ttyPOS0
export KAVERON_PTY_PORT=/dev/ttyPOS0 KAVERON_PTY_FAR="$far"
"$@"
