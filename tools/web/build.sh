#!/usr/bin/env bash
# Builds the browser game into OUT (index.html, quillimar.js, quillimar.wasm,
# quillimar.data): the libraries from the cache (tools/web/build-libs.sh, built
# on the first run), then the game with emcc in OUT's sibling folder OUT-build.
#   usage: tools/web/build.sh OUT [--test-hooks]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1
hooks=OFF
[ "${2:-}" = "--test-hooks" ] && hooks=ON
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
tools/setup.sh tools/debian-packages.txt tools/web/packages.txt
libs=$(tools/web/build-libs.sh | tail -1)
mkdir -p "$out"
out=$(cd "$out" && pwd)
bdir="$out-build"
if [ ! -f "$bdir/build.ninja" ] || ! grep -q "QUILLIMAR_WEB_LIBS:PATH=$libs\$" "$bdir/CMakeCache.txt"; then
  emcmake cmake -S . -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLIMAR_WEB_LIBS="$libs" -DQUILLIMAR_WEB_OUT="$out" -DQUILLIMAR_WEB_TEST_HOOKS=$hooks >/dev/null
fi
cmake --build "$bdir" --target quillimar -j "${JOBS:-$(nproc)}"
echo "web: built $out"
