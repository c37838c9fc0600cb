# A private X server for scripts that start the game. Source it, call start_xvfb, and call
# stop_xvfb from the script's EXIT trap so the server ends on every way out.

# Starts Xvfb on a free display and points DISPLAY at it once it accepts clients.
start_xvfb() {
  xvfb_dir=$(mktemp -d)
  # Xvfb writes the display number to this descriptor only when it is ready.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x800x24 \
    3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
  xvfb_pid=$!
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    [[ -s $xvfb_dir/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $xvfb_dir/display ]]; then
    echo "Xvfb did not start:" >&2
    cat "$xvfb_dir/log" >&2
    return 1
  fi
  export DISPLAY=":$(<"$xvfb_dir/display")"
  # Qt must use this server, and must not try to start a session bus.
  export QT_QPA_PLATFORM=xcb
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  export XDG_RUNTIME_DIR=$xvfb_dir/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# Ends process $1, when one is named and still running, and reaps it.
stop_pid() {
  [[ -n ${1:-} ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

stop_xvfb() {
  stop_pid "${xvfb_pid:-}"
  xvfb_pid=
  [[ -n ${xvfb_dir:-} ]] && rm -rf "$xvfb_dir"
  return 0
}

# Prints the id of the top-level window whose WM_CLASS class is $1, waiting up to ten
# seconds for it to appear; fails when it does not, or when process $2 ends first.
wait_for_window() {
  local class=$1 pid=$2 tries id
  for ((tries = 0; tries < 100; tries++)); do
    id=$(xwininfo -root -children 2>/dev/null |
      awk -v class="\"$class\")" '$0 ~ /\(".*" ".*"\)/ && index($0, class) {print $1; exit}')
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no window of class $class appeared" >&2
  return 1
}
