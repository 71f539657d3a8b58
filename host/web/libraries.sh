#!/usr/bin/env bash
# Builds the game's C libraries as static WebAssembly libraries from Debian's
# own source packages: SDL2, SDL2_image (its bundled PNG decoder and encoder),
# SDL2_mixer (its bundled MP3 and Vorbis decoders), SQLite and pugixml.
# nlohmann-json is header-only and comes from the system's include folder.
#
# Emscripten's "ports" would download these sources from elsewhere; Debian's
# are fetched with apt-get through a private source list, so the system's
# apt configuration is never touched.
#
# The libraries are kept in a per-user cache outside any checkout, in a
# folder named after this script, the compiler's version and the versions
# of the system's -dev packages: a fresh clone (CI) reuses them, and a
# change of any of those builds them anew.
#
# usage: host/web/libraries.sh where   prints the folder the libraries go in
#        host/web/libraries.sh ready   succeeds when they are built there
#        host/web/libraries.sh build   builds them unless they are; prints the folder
# ZEVRALI_WEB_CACHE overrides the cache folder
# (default ${XDG_CACHE_HOME:-~/.cache}/zevrali/web-libs).
set -euo pipefail
trap 'echo "web libraries: failed (line $LINENO: $BASH_COMMAND)" >&2' ERR

script=$(readlink -f "$0")
cache=${ZEVRALI_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zevrali/web-libs}
jobs=${JOBS:-4}

# The recipe the libraries are built from. The compiler's first line is cut
# from a captured string: a pipe into head may break emcc's output midway.
recipe() {
  local compiler
  compiler=$(emcc --version 2>/dev/null) || { echo "web libraries: emcc does not run" >&2; return 1; }
  sha256sum "$script" | cut -d' ' -f1
  echo "${compiler%%$'\n'*}"
  dpkg-query -W -f='${Package} ${Version}\n' libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsqlite3-dev \
    libpugixml-dev 2>/dev/null || true
}

key=$(recipe | sha256sum | cut -c1-16)
prefix=$cache/$key

case "${1:-build}" in
  where) echo "$prefix"; exit 0 ;;
  ready) if [ -f "$prefix/stamp" ]; then exit 0; else exit 1; fi ;;
  build) ;;
  *) echo "usage: libraries.sh where|ready|build" >&2; exit 2 ;;
esac
[ -f "$prefix/stamp" ] && { echo "$prefix"; exit 0; }

mkdir -p "$cache"
# One build at a time per recipe (two checkouts, or CI beside a developer).
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/stamp" ] && { echo "$prefix"; exit 0; }
# Built into a folder of its own and moved in place when complete, so an
# interrupted build is never taken for a finished one.
building=$prefix.partial
work=$prefix.work
# Debian's emscripten runs its JS optimiser with the system's node, which
# finds Debian's node modules (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The source packages, in the versions of the system's own -dev packages.
SOURCES=(libsdl2 libsdl2-image libsdl2-mixer sqlite3 pugixml)

# The system's own apt sources (one-line .list files and deb822 .sources
# files) turned into deb-src entries for the same archives, in a private
# folder: the system's configuration is only read.
write_source_entries() {
  local parts=$1 file
  mkdir -p "$parts"
  rm -f "$parts"/*
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -nE 's/^deb[[:space:]]+/deb-src /p' "$file" >"$parts/$(basename "$file" .list).list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$parts/$(basename "$file")"
  done
  return 0
}

fetch_sources() {
  local apt=$work/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$work/src"
  local options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/sources"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  if ! ls "$work"/src/*.dsc >/dev/null 2>&1; then
    echo "web libraries: fetching Debian source packages: ${SOURCES[*]}"
    write_source_entries "$apt/sources"
    apt-get "${options[@]}" update -qq
    (cd "$work/src" && apt-get "${options[@]}" source --download-only -qq "${SOURCES[@]}")
  fi
}

# Unpacks a source package with Debian's patches applied; prints its folder.
unpack() {
  local name=$1 dsc
  dsc=$(ls "$work"/src/"${name}"_*.dsc | head -n1)
  local dir=$work/unpacked/$name
  if [ ! -d "$dir" ]; then
    mkdir -p "$work/unpacked"
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
  fi
  echo "$dir"
}

cmake_build() {
  local name=$1 source=$2
  shift 2
  local build=$work/build/$name
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$building" -DCMAKE_PREFIX_PATH="$building" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -n 30 "$work/$name.configure.log"; return 1; }
  cmake --build "$build" -j "$jobs" >"$work/$name.build.log" 2>&1 || { tail -n 30 "$work/$name.build.log"; return 1; }
  cmake --install "$build" >/dev/null
}

build_sdl2() {
  cmake_build sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_sdl2_image() {
  local formats=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do formats+=("-DSDL2IMAGE_$f=OFF"); done
  cmake_build sdl2_image "$(unpack libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF "${formats[@]}"
}

build_sdl2_mixer() {
  cmake_build sdl2_mixer "$(unpack libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}

build_pugixml() {
  cmake_build pugixml "$(unpack pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}

# SQLite's source tree makes its one-file amalgamation with host tools
# (tclsh and a C compiler); only that file is compiled for WebAssembly.
build_sqlite() {
  local source build=$work/build/sqlite
  source=$(unpack sqlite3)
  mkdir -p "$build"
  if [ ! -f "$build/sqlite3.c" ]; then
    (cd "$build" && "$source/configure" >configure.log 2>&1 && make -j "$jobs" sqlite3.c >make.log 2>&1) ||
      { tail -n 30 "$build"/*.log; return 1; }
  fi
  emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0
  mkdir -p "$building/lib" "$building/include"
  rm -f "$building/lib/libsqlite3.a"
  emar rcs "$building/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$building/include/"
}

# Everything the steps print goes to stderr: stdout names the folder.
{
  rm -rf "$building" "$work/build" "$work/unpacked"
  mkdir -p "$building"
  fetch_sources
  for step in sdl2 sdl2_image sdl2_mixer pugixml sqlite; do
    echo "web libraries: building $step"
    "build_$step"
  done
} >&2
recipe >"$building/stamp"
rm -rf "$prefix"
mv "$building" "$prefix"
rm -rf "$work"
echo "web libraries: installed in $prefix" >&2
echo "$prefix"
