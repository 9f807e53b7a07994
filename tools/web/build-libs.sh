#!/usr/bin/env bash
# Builds the browser build's third-party libraries (tools/web/libraries.txt)
# with emcc from Debian's source packages, once. The result is cached outside
# the clone, keyed by the library list, the compiler's version and this
# script, so later builds and CI on the same machine reuse it:
#   ${QUILLIMAR_WEB_CACHE:-~/.cache/quillimar/web}/libs-<key>/{include,lib}
# Prints that folder on the last line of standard output.
#
# The sources come through a private apt configuration (its own sources list
# with a deb-src entry and its own state folder) so the machine's apt set-up
# is left as it is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${QUILLIMAR_WEB_CACHE:-$HOME/.cache/quillimar/web}
jobs=${JOBS:-$(nproc)}
# emcc's JavaScript passes need Debian's node modules (acorn), which a
# node from outside Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

command -v emcc >/dev/null || { echo "build-libs: emcc not found (run tools/setup.sh tools/web/packages.txt)" >&2; exit 1; }
emver=$(emcc --version | sed -n 1p)  # sed reads it all: no broken pipe
key=$( (cat "$here/libraries.txt" "$0"; echo "$emver") | sha256sum | cut -c1-12)
prefix="$cache/libs-$key"
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9  # another build of the same cache finishes first
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
log="$work/build.log"
echo "build-libs: building the web libraries into $prefix (log: $log)" >&2
trap 'echo "build-libs: failed; the last lines of $log:" >&2; tail -20 "$log" >&2' ERR

# --- Sources, through a private apt configuration --------------------------
apt="$cache/apt"
mkdir -p "$apt/lists/partial" "$apt/archives/partial"
cat >"$apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
aptopts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State=$apt" -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt"
  -o "Dir::Cache::archives=$apt/archives" -o "Dir::State::status=/var/lib/dpkg/status"
  -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
apt-get "${aptopts[@]}" -q update >>"$log" 2>&1

declare -A srcdir
while read -r pkg version; do
  (cd "$work/src" && apt-get "${aptopts[@]}" -q source --only-source "$pkg" >>"$log" 2>&1)
  dir=$(find "$work/src" -maxdepth 1 -type d -name "$pkg-*" | sed -n 1p)
  got=${dir##*/$pkg-}
  got=${got%%+*}
  if [ "$got" != "$version" ]; then
    echo "build-libs: Debian's $pkg is now $got, not $version; update tools/web/libraries.txt" >&2
    exit 1
  fi
  srcdir[$pkg]=$dir
done < <(sed -e 's/#.*//' "$here/libraries.txt" | awk 'NF == 2')

# --- Builds ------------------------------------------------------------------
flags="-O2"
cmake_lib() {  # name source-dir cmake-options...
  local name=$1 src=$2
  shift 2
  echo "build-libs: $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
}

# SDL without threads: a threaded wasm module needs cross-origin isolation,
# which a plain static file server does not give.
cmake_lib sdl2 "${srcdir[libsdl2]}" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF
cmake_lib freetype "${srcdir[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf "${srcdir[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Pictures: PNG through stb_image, saved through miniz; nothing else.
cmake_lib sdl2_image "${srcdir[libsdl2-image]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF
# Sounds: MP3 through dr_mp3 and WAVE; nothing else.
cmake_lib sdl2_mixer "${srcdir[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
cmake_lib pugixml "${srcdir[pugixml]}" -DPUGIXML_BUILD_TESTS=OFF

# libdeflate (the PNG decoder's inflate): its library sources, compiled
# as they stand (its own build is a Makefile for the host's compiler).
echo "build-libs: libdeflate" >&2
ld="$work/build-libdeflate"
mkdir -p "$ld"
for c in "${srcdir[libdeflate]}"/lib/*.c "${srcdir[libdeflate]}"/lib/*/*.c; do
  emcc $flags -I"${srcdir[libdeflate]}" -c "$c" -o "$ld/$(basename "$(dirname "$c")")_$(basename "$c" .c).o" >>"$log" 2>&1
done
emar rcs "$prefix/lib/libdeflate.a" "$ld"/*.o
mkdir -p "$prefix/include"
cp "${srcdir[libdeflate]}/libdeflate.h" "$prefix/include/"

# SQLite: Debian ships the full source tree; the one-file amalgamation is
# generated on the host (it needs tclsh), then compiled with emcc.
echo "build-libs: sqlite3" >&2
sq="$work/build-sqlite3"
mkdir -p "$sq"
(cd "$sq" && "${srcdir[sqlite3]}/configure" --disable-tcl >>"$log" 2>&1 && make -j "$jobs" sqlite3.c >>"$log" 2>&1)
emcc $flags -c "$sq/sqlite3.c" -o "$sq/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$log" 2>&1
emar rcs "$prefix/lib/libsqlite3.a" "$sq/sqlite3.o"
cp "$sq/sqlite3.h" "$prefix/include/"

# RapidJSON is headers only: Debian's copy serves both builds.
mkdir -p "$prefix/include"
ln -sfn /usr/include/rapidjson "$prefix/include/rapidjson"

(cat "$here/libraries.txt"; echo "$emver") >"$prefix/complete"
trap - ERR
rm -rf "$work"
echo "build-libs: done" >&2
echo "$prefix"
