#!/usr/bin/env bash
# The checkout end to end: a private X display, session bus, accessibility
# bus and keyring; the stand-in on a free port; a loopback printer listener
# whose bytes go to a file; the program pointed at both; then the scenario.
# Usage: run_checkout_e2e.sh BUILD_DIR API_PORT
# The server address is a build setting: BUILD_DIR must be configured with
# -DKAVERON_API_OVERRIDE_URL=http://127.0.0.1:API_PORT/api/v1.
set -euo pipefail
build_dir=$(cd "${1:?build dir}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'; }

display=$(( 100 + RANDOM % 400 ))
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
pids+=($!)
export DISPLAY=":$display" HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Kaveron" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

api_port=${2:?api port}
"$build_dir/tools/devserver/kaveron-devserver" --port "$api_port" > "$work/devserver.log" 2>&1 &
pids+=($!)

# The printer: whatever arrives on the socket is the receipt.
printer_port=$(free_port)
python3 - "$printer_port" "$work/receipt.bin" <<'PY' &
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(4)
with open(sys.argv[2], "ab") as out:
    while True:
        conn, _ = server.accept()
        while True:
            chunk = conn.recv(65536)
            if not chunk:
                break
            out.write(chunk)
            out.flush()
        conn.close()
PY
pids+=($!)

cat > "$XDG_CONFIG_HOME/Kaveron/KaveronPOS.ini" <<INI
[General]
printer_type=network
printer_ip=127.0.0.1
printer_port=$printer_port
printer_paper_size=58
INI

export KAVERON_API_BASE_URL="http://127.0.0.1:$api_port/api/v1"
python3 - "$api_port" <<'PY'
import socket, sys, time
end = time.monotonic() + 20
while time.monotonic() < end:
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=1).close()
        break
    except OSError:
        time.sleep(0.1)
PY

dbus-run-session -- bash -c '
  set -euo pipefail
  launcher=$(dpkg -L at-spi2-core | grep "at-spi-bus-launcher$" | head -1)
  "$launcher" --launch-immediately &
  eval "$(printf "throwaway-e2e-keyring\n" | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  /usr/bin/python3 "'"$here"'/checkout_e2e.py" "'"$build_dir"'/src/kaveron-pos" "$KAVERON_API_BASE_URL" "'"$work"'/receipt.bin"
'
