#!/usr/bin/env bash
# Copies the assets into the folder the web build packs into its data file,
# with every PNG recompressed losslessly by optipng: the pictures' pixels
# stay as they are, the download gets smaller. Without optipng the copy is
# packed as it is.
#
# usage: host/web/pack_assets.sh FROM TO [JOBS]
set -euo pipefail
from=${1:?usage: pack_assets.sh FROM TO [JOBS]}
to=${2:?usage: pack_assets.sh FROM TO [JOBS]}
jobs=${3:-4}

rm -rf "$to.new"
cp -r "$from" "$to.new"
if command -v optipng >/dev/null; then
  find "$to.new" -name '*.png' -print0 | xargs -0 -P "$jobs" -n 16 optipng -quiet -o2 -strip all
else
  echo "pack_assets: optipng is not installed; the web build's pictures are packed as they are" >&2
fi
rm -rf "$to"
mv "$to.new" "$to"
