#!/usr/bin/env bash
# Builds the game's C libraries as static WebAssembly libraries from Debian's
# own source packages: SDL2, SDL2_image (its bundled PNG decoder and encoder),
# SDL2_mixer (its bundled MP3 and Vorbis decoders), SQLite and pugixml.
# nlohmann-json is header-only and comes from the system's include folder.
#
# Emscripten's "ports" would download these sources from elsewhere; Debian's
# are fetched with apt-get through a private source list under build/, so the
# system's apt configuration is never touched.
#
# usage: host/web/libraries.sh PREFIX
# Installs into PREFIX and writes PREFIX/stamp; a PREFIX whose stamp matches
# this script is left as it is, so the slow build runs once.
set -euo pipefail

prefix=$(readlink -f "${1:?usage: libraries.sh PREFIX}")
work=$(dirname "$prefix")/work
jobs=${JOBS:-4}
stamp="$(sha256sum "$0" | cut -d' ' -f1) $(emcc --version | head -n1)"

if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
  exit 0
fi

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
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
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
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$prefix/include/"
}

rm -rf "$prefix" "$work/build" "$work/unpacked"
mkdir -p "$prefix"
fetch_sources
for step in sdl2 sdl2_image sdl2_mixer pugixml sqlite; do
  echo "web libraries: building $step"
  "build_$step"
done
echo "$stamp" >"$prefix/stamp"
echo "web libraries: installed in $prefix"
