#!/usr/bin/env bash
# Takes the screenshot the AppStream metadata shows: the window widened to the whole play
# area, ten hits into a game and just after the first miss, so the score box, the start
# button, the interval label and the purple play area are all in view. Needs Xvfb, xdotool
# and ImageMagick. The PNG is committed; run this again only to renew it.
#   usage: take-screenshot.sh path/to/aimclick [OUT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ -n ${AIMCLICK_X_SESSION:-} ]] ||
  exec /usr/bin/python3 "$here/../../tests/e2e/x_session.py" --no-window-manager -- "$0" "$@"
game=$(realpath "${1:?usage: take-screenshot.sh path/to/aimclick [OUT.png]}")
out=${2:-$here/aimclick.png}
source "$here/../x-clients.sh"

game_pid=
trap 'stop_pid "$game_pid"' EXIT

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

# Places and sizes, as the stored layout gives them.
layout() { /usr/bin/python3 -B "$here/../../tests/e2e/stored_layout.py" "$@"; }
read -r target_width target_height < <(layout Button1 Width Height)
read -r picture_top picture_height < <(layout Image1 Top Height)
read -r start_left start_width < <(layout Button2 Left Width)
target_size=${target_width}x${target_height}
target_position() {  # the target's place in the client area, as +x+y
  xwininfo -id "$window" -children |
    awk -v size=" $target_size" 'index($0, size "+") {split($0, g, size); print g[2]}' |
    awk '{print $1}'
}
target_moved_from() { [[ $(target_position) != "$1" ]]; }
client_is() { xwininfo -id "$window" | grep -q "geometry $1"; }
pixel_at() { import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
play_area_is_purple() { [[ $(pixel_at 10 300) == "#800080" ]]; }

"$game" &
game_pid=$!
window=$(wait_for_window aimclick "$game_pid")

# One column past the start button, which reaches past the play area, and as tall as
# the play area.
client_width=$((start_left + start_width + 1))
client_height=$((picture_top + picture_height))
xdotool windowsize "$window" "$client_width" "$client_height"
eventually client_is "${client_width}x${client_height}"

for ((hit = 0; hit < 10; hit++)); do
  place=$(target_position)
  read -r x y < <(tr '+' ' ' <<<"$place")
  xdotool mousemove --window "$window" $((x + target_width / 2)) $((y + target_height / 2)) click 1
  eventually target_moved_from "$place"
done
eventually play_area_is_purple

import -window "$window" -strip "PNG24:$out"
echo "wrote $out"
