#!/usr/bin/env bash
# Draws the application icon, a purple target with an aqua centre, at every size the
# program carries. The PNGs are committed; run this again only to change the artwork.
set -euo pipefail
cd "$(dirname "$0")"
master=$(mktemp --suffix=.png)
trap 'rm -f "$master"' EXIT
convert -size 1024x1024 xc:none \
  -fill '#800080' -draw 'circle 512,512 512,40' \
  -fill white -draw 'circle 512,512 512,170' \
  -fill '#800080' -draw 'circle 512,512 512,290' \
  -fill '#00FFFF' -draw 'circle 512,512 512,400' \
  -stroke '#202020' -strokewidth 56 -draw 'line 512,0 512,300' -draw 'line 512,724 512,1024' \
  -draw 'line 0,512 300,512' -draw 'line 724,512 1024,512' \
  "$master"
for size in 16 32 48 64 128 256; do
  convert "$master" -filter Lanczos -resize "${size}x${size}" -strip PNG32:"aimclick-${size}.png"
done
