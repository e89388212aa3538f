# Sourced by the scripts that run the real program as on a cashier's desktop
# (the end-to-end tests and the start-up benchmark), kept apart from this
# machine's own: a private X display and empty home, configuration and data
# folders under one throw-away work folder.
#
#   private_desktop_start <tool-name>
#
# Sets `work` (removed at exit, with the display stopped), DISPLAY and the
# XDG folders. Exits 1 with the display's own log when it does not start.

private_desktop_start() {
  local name=$1
  work=$(mktemp -d)
  xvfb_pid=""
  trap private_desktop_stop EXIT

  # Xvfb picks a free display itself and writes its number to fd 3. Without
  # -noreset it starts afresh whenever its last client leaves (the AT-SPI
  # launcher sets a property and goes), and a program connecting just then is
  # cut off and aborts ("could not connect to display").
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "$name: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  [ -s "$work/display" ] || { echo "$name: Xvfb did not report its display" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"

  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

private_desktop_stop() {
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
