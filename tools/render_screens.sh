#!/bin/sh
# Renders every screen and popup of the game headless, at the three reference
# device sizes, into OUT_DIR/<W>x<H>/ with one contact sheet per size
# (OUT_DIR/contact_<W>x<H>.png): render_screens.sh QUILLIMAR OUT_DIR [WxH ...]
# The walk through the game is written by tools/assets/screen_tour.py.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 QUILLIMAR OUT_DIR [WxH ...]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
out=$2
shift 2
mkdir -p "$out"
python3 "$here/assets/screen_tour.py" "$exe" "$here/../assets/LevelInfo.plist" "$out" "$@"
