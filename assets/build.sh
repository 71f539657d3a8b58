#!/usr/bin/env bash
# Rebuilds res/ from the sources in assets/. Outputs are byte-for-byte the same on every run
# with the same tool versions, so a rebuild without source changes leaves git clean.
#
#   assets/**/*.svg              -> res/<same path>.png        (pictures)
#   assets/sheets/<dir>/<Name>/  -> res/<dir>/<Name>.png+.plist (sprite sheets, one frame per SVG)
#   assets/scenes/**/*.json      -> res/<same path>.csb        (scene files, checked first)
#   assets/sounds.sh recipes     -> res/<path>.mp3             (sounds)
#
# SVGs whose name starts with "_" are parts drawn into other SVGs and are not rendered alone.
# Files that disappear from assets/ are not removed from res/; delete those by hand.
set -euo pipefail

ASSETS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RES=$(cd "$ASSETS/.." && pwd)/res
SHEET_PADDING=2
SHEET_MAX_WIDTH=1024
export LC_ALL=C

fail() { echo "build.sh: $*" >&2; exit 1; }

for tool in rsvg-convert sox lame convert identify jq; do
  command -v "$tool" >/dev/null || fail "needs '$tool' (apt-get install -y librsvg2-bin sox libsox-fmt-mp3 lame imagemagick jq)"
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# PNG writes without time stamps or other varying chunks. The "sub" row
# filter makes flat art both smaller and about twice as fast to decode as
# the encoders' adaptive choice, which matters for a screen's first frame.
PNG_FAST=(-strip -define png:exclude-chunks=date,time -define png:compression-filter=1 -define png:compression-level=9)
im_png() { # convert-args... out.png
  local out=${*: -1}
  convert "${@:1:$#-1}" "${PNG_FAST[@]}" "PNG32:$out"
}

render_svg() { # src.svg out.png
  mkdir -p "$(dirname "$2")"
  local raw="$2.raw.png" kind=PNG32
  rsvg-convert --format=png "$1" -o "$raw" || fail "$1: could not be rendered"
  [ "$(identify -format '%[opaque]' "$raw")" = "true" ] && kind=PNG24
  convert "$raw" "${PNG_FAST[@]}" "$kind:$2" || fail "$1: could not be re-encoded"
  rm -f "$raw"
}

build_pictures() {
  local src rel count=0
  while IFS= read -r src; do
    rel=${src#"$ASSETS"/}
    render_svg "$src" "$RES/${rel%.svg}.png"
    count=$((count + 1))
  done < <(find "$ASSETS" -name '*.svg' ! -name '_*' ! -path "$ASSETS/sheets/*" | sort)
  echo "pictures: $count"
}

# Packs the frames of one sheet into rows (shelf packing, in name order) and writes the
# picture and an XML property list with each frame's exact rectangle.
build_sheet() { # assets/sheets/<dir>/<Name>
  local dir=$1 rel name out_png out_plist src frame w h x=0 y=0 row_h=0 width=0
  rel=${dir#"$ASSETS/sheets/"}
  name=$(basename "$rel")
  out_png="$RES/$rel.png"
  out_plist="$RES/$rel.plist"
  mkdir -p "$(dirname "$out_png")" "$TMP/sheet"
  rm -f "$TMP/sheet/"*

  local -a composite=() entries=()
  while IFS= read -r src; do
    frame=$(basename "${src%.svg}").png
    render_svg "$src" "$TMP/sheet/$frame"
    read -r w h < <(identify -format '%w %h\n' "$TMP/sheet/$frame")
    if (( x > 0 && x + w > SHEET_MAX_WIDTH )); then
      x=0; y=$((y + row_h + SHEET_PADDING)); row_h=0
    fi
    composite+=("$TMP/sheet/$frame" -geometry "+$x+$y" -composite)
    entries+=("$frame {{$x,$y},{$w,$h}}")
    (( x + w > width )) && width=$((x + w))
    (( h > row_h )) && row_h=$h
    x=$((x + w + SHEET_PADDING))
  done < <(find "$dir" -maxdepth 1 -name '*.svg' | sort)
  [ ${#entries[@]} -gt 0 ] || fail "$dir: sheet has no frames"

  im_png -size "${width}x$((y + row_h))" xc:none "${composite[@]}" "$out_png"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">'
    echo '<plist version="1.0">'
    echo '<dict>'
    echo '    <key>frames</key>'
    echo '    <dict>'
    local e
    for e in "${entries[@]}"; do
      echo "        <key>${e%% *}</key>"
      echo '        <dict>'
      echo '            <key>frame</key>'
      echo "            <string>${e#* }</string>"
      echo '        </dict>'
    done
    echo '    </dict>'
    echo '    <key>metadata</key>'
    echo '    <dict>'
    echo '        <key>textureFileName</key>'
    echo "        <string>$name.png</string>"
    echo '    </dict>'
    echo '</dict>'
    echo '</plist>'
  } > "$out_plist"
  echo "sheet: $rel (${#entries[@]} frames)"
}

build_sheets() {
  local dir
  [ -d "$ASSETS/sheets" ] || return 0
  while IFS= read -r dir; do
    build_sheet "$dir"
  done < <(find "$ASSETS/sheets" -mindepth 1 -type d -exec sh -c 'ls "$1"/*.svg >/dev/null 2>&1' _ {} \; -print | sort)
}

build_sounds() {
  # shellcheck source=sounds.sh
  source "$ASSETS/sounds.sh"
  local entry path recipe
  for entry in "${SOUNDS[@]}"; do
    path=${entry%%:*}
    recipe=${entry##*:}
    mkdir -p "$(dirname "$RES/$path")"
    "$recipe" "$TMP/sound.wav" || fail "$path: recipe $recipe failed"
    sox -R -q "$TMP/sound.wav" -b 16 -r 44100 -c 1 "$TMP/sound16.wav" || fail "$path: recipe $recipe made no usable WAV"
    lame --quiet -m m -b 96 "$TMP/sound16.wav" "$RES/$path" || fail "$path: mp3 encoding failed"
  done
  echo "sounds: ${#SOUNDS[@]}"
}

# Every file a scene names must exist in res/ and every sheet frame it names must be in
# one of the sheets it lists, and every timeline track must name a node of the tree;
# a scene that breaks any of these is not copied.
check_scene() { # src.json
  local src=$1 ref sheet frames=""
  jq -e '.format == "zevrali-scene" and .version == 1 and (.root | type == "object")' "$src" >/dev/null \
    || fail "$src: not a zevrali-scene version 1 document with a root node"
  while IFS= read -r ref; do
    [ -f "$RES/$ref" ] || [ -f "$ASSETS/scenes/${ref%.csb}.json" ] || fail "$src: names missing file '$ref'"
  done < <(jq -r '[.. | objects | (.image?, .normal?, .pressed?, .disabled?, .file?, .charMap?) | strings] | unique[]' "$src")
  while IFS= read -r ref; do
    fail "$src: timeline track names node '$ref' that is not in the tree"
  done < <(jq -r 'def child($n): if . == null then null else ((.children // []) | map(select(.name == $n)) | first) end;
                  . as $doc | (.timeline.tracks // [])[] | .node | select(. != "" and . != ".")
                  | select(. as $p | ($doc.root | reduce ($p | split("/"))[] as $n (.; child($n))) == null)' "$src")
  while IFS= read -r sheet; do
    [ -f "$RES/$sheet" ] || fail "$src: names missing sprite sheet '$sheet'"
    frames+=$(grep -o '<key>[^<]*\.png</key>' "$RES/$sheet" | sed 's/<key>\(.*\)<\/key>/\1/')$'\n'
  done < <(jq -r '(.spriteSheets // [])[]' "$src")
  while IFS= read -r ref; do
    grep -qxF "$ref" <<<"$frames" || fail "$src: names frame '$ref' that none of its sprite sheets has"
  done < <(jq -r '[.. | objects | select(.frame? | type == "string") | .frame] | unique[]' "$src")
}

build_scenes() {
  local src rel count=0
  while IFS= read -r src; do
    rel=${src#"$ASSETS/scenes/"}
    check_scene "$src"
    mkdir -p "$(dirname "$RES/$rel")"
    cp "$src" "$RES/${rel%.json}.csb"
    count=$((count + 1))
  done < <(find "$ASSETS/scenes" -name '*.json' | sort)
  echo "scenes: $count"
}

mkdir -p "$RES"
build_pictures
build_sheets
build_sounds
build_scenes
