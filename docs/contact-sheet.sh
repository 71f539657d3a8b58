#!/usr/bin/env bash
# Builds the dress-up contact sheets from the screenshots docs/accessories.script
# wrote into the current folder: the girl's head cut from each, one row a
# hairstyle (the starting hair, then items 0 to 5), one column an accessory
# (0 to 3); one sheet without the glasses, one with them.
set -euo pipefail
for glasses in plain glasses; do
  tiles=()
  for hair in h h0 h1 h2 h3 h4 h5; do
    for accessory in 0 1 2 3; do
      shot="acc-$glasses-$hair-f$accessory.png"
      [ -f "$shot" ] || { echo "contact-sheet.sh: $shot is missing (run docs/accessories.script here)" >&2; exit 1; }
      tiles+=("$shot[250x210+443+85]")
    done
  done
  montage "${tiles[@]}" -tile 4x7 -geometry +4+4 -background '#2E3A5C' -strip "dress-accessories-$glasses.png"
done
