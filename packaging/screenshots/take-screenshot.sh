#!/usr/bin/env bash
# Takes the screenshot the AppStream metadata shows: the window widened to the whole play
# area, ten hits into a game and just after the first miss, so the score box, the start
# button, the interval label and the purple play area are all in view. Needs Xvfb, xdotool
# and ImageMagick. The PNG is committed; run this again only to renew it.
#   usage: take-screenshot.sh path/to/aimclick
set -euo pipefail
game=$(realpath "${1:?usage: take-screenshot.sh path/to/aimclick}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb-session.sh"

game_pid=
cleanup() {
  stop_pid "$game_pid"
  stop_xvfb
}
trap cleanup EXIT

# Polls `$@` for up to ten seconds.
eventually() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    "$@" && return 0
    sleep 0.1
  done
  echo "gave up waiting for: $*" >&2
  return 1
}

target_position() {  # the 24 x 23 target's place in the client area, as +x+y
  xwininfo -id "$window" -children | awk '$0 ~ / 24x23\+/ {split($0, g, " 24x23"); print g[2]}' |
    awk '{print $1}'
}
target_moved_from() { [[ $(target_position) != "$1" ]]; }
client_is() { xwininfo -id "$window" | grep -q "geometry $1"; }
pixel_at() { import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
play_area_is_purple() { [[ $(pixel_at 10 300) == "#800080" ]]; }

start_xvfb
"$game" &
game_pid=$!
window=$(wait_for_window aimclick "$game_pid")

# The play area ends at x 658 and y 544; the start button at x 659.
xdotool windowsize "$window" 660 544
eventually client_is 660x544

for ((hit = 0; hit < 10; hit++)); do
  place=$(target_position)
  read -r x y < <(tr '+' ' ' <<<"$place")
  xdotool mousemove --window "$window" $((x + 12)) $((y + 11)) click 1
  eventually target_moved_from "$place"
done
eventually play_area_is_purple

import -window "$window" -strip "PNG24:$here/aimclick.png"
echo "wrote $here/aimclick.png"
