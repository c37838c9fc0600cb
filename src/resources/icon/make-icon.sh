#!/usr/bin/env bash
# Draws the application icon, a purple target with an aqua centre, at every size the
# program carries, and the web site's icons for phones: plain ones, maskable ones (the target
# inside the safe circle on an opaque background the phone may cut to any shape) and the
# apple-touch-icon (opaque, as iOS fills transparency with black). The PNGs are committed; run
# this again only to change the artwork.
set -euo pipefail
cd "$(dirname "$0")"
web=../../../packaging/web/icons
master=$(mktemp --suffix=.png)
masked=$(mktemp --suffix=.png)
trap 'rm -f "$master" "$masked"' EXIT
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
# The safe circle of a maskable icon has 80 % of its width: the target fits in it.
convert -size 1024x1024 xc:'#3a6ea5' \( "$master" -resize 800x800 \) -gravity center \
  -composite "$masked"
mkdir -p "$web"
for size in 192 512; do
  convert "$master" -filter Lanczos -resize "${size}x${size}" -strip PNG32:"$web/aimclick-${size}.png"
  convert "$masked" -filter Lanczos -resize "${size}x${size}" -strip PNG24:"$web/aimclick-maskable-${size}.png"
done
convert "$masked" -filter Lanczos -resize 180x180 -strip PNG24:"$web/apple-touch-icon.png"
