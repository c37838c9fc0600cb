# Helpers for scripts that start the game on a display of their own. Such a script runs
# itself again on a private display of the end-to-end harness when it is not on one yet:
#   [[ -n ${AIMCLICK_X_SESSION:-} ]] ||
#     exec /usr/bin/python3 "$root/tests/e2e/x_session.py" --no-window-manager -- "$0" "$@"

# Ends process $1, when one is named and still running, and reaps it.
stop_pid() {
  [[ -n ${1:-} ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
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
