#!/bin/sh
# Golden pictures: key screens and popups rendered headless at the three
# reference device sizes, kept shrunk under tests/golden/<W>x<H>/<screen>.png
# to about 160 to 190 pixels across (by 4, 6 and 8: 160x284, 180x390, 192x256),
# enough to see a screen's layout and colours at a small size in the repository.
#   golden.sh refresh QUILLIMAR GOLDEN_PICTURE OUT_DIR   renders and rewrites the references
#   golden.sh check   QUILLIMAR GOLDEN_PICTURE OUT_DIR   renders and compares; a diff picture
#                                                       per mismatch in OUT_DIR/diff/
set -eu
if [ $# -ne 4 ]; then
    echo "usage: $0 refresh|check QUILLIMAR GOLDEN_PICTURE OUT_DIR" >&2
    exit 2
fi
mode=$1 exe=$2 tool=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
golden=$here/../tests/golden
sizes="640x1136 1080x2340 1536x2048"
# The screens kept: one of each kind a player meets.
screens="splash home daily_panel help_page_1 puzzle_first completion words_list_after help_chooser
shop shop_demo_video puzzle_list quests quest_detail loading package_easy settings video_offer
package_complete package_normal_lock_view daily_puzzle daily_gift"

rm -rf "$out/render" "$out/diff"
mkdir -p "$out/render" "$out/diff"
python3 "$here/assets/screen_tour.py" "$exe" "$here/../assets/LevelInfo.plist" "$out/render" $sizes >/dev/null

# The rendered picture of screen $2 at size $1 (the tour numbers its pictures).
rendered() {
    for f in "$out/render/$1"/?_[0-9][0-9]_"$2".png; do
        [ -f "$f" ] && { echo "$f"; return 0; }
    done
    return 1
}

failed=0
for size in $sizes; do
    mkdir -p "$golden/$size"
    [ "$mode" = refresh ] && rm -f "$golden/$size"/*.png
    for s in $screens; do
        if ! pic=$(rendered "$size" "$s"); then
            echo "golden: the tour rendered no $s at $size" >&2
            failed=1
            continue
        fi
        ref=$golden/$size/$s.png
        if [ "$mode" = refresh ]; then
            case $size in 640x*) f=4 ;; 1080x*) f=6 ;; *) f=8 ;; esac
            "$tool" shrink "$pic" "$ref" $f
        elif [ ! -f "$ref" ]; then
            echo "golden: no reference $ref (make golden)" >&2
            failed=1
        elif ! "$tool" compare "$pic" "$ref" "$out/diff/${size}_$s.png"; then
            failed=1
        fi
    done
done
if [ "$mode" = refresh ]; then
    echo "golden: references rewritten under tests/golden/ ($(du -sh "$golden" | cut -f1)); look at them before committing"
elif [ $failed -eq 0 ]; then
    echo "golden: every screen matches its reference"
fi
exit $failed
