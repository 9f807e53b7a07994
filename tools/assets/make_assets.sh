#!/bin/sh
# Regenerates the game's font, pictures and sounds under assets/ from the
# sources in this folder. Needs Debian's fonts-league-spartan, librsvg2-bin,
# python3, sox (with libsox-fmt-mp3) and lame (tools/debian-packages.txt).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
assets="$root/assets"
work="$root/build/assets"
spartan=/usr/share/fonts/opentype/league-spartan

mkdir -p "$work" "$assets/fonts" "$assets/pictures" "$assets/sounds"

# Font: League Spartan Bold stands in for the design's display face; the
# game's font name is mapped to it in app/Assets.cpp.
cp "$spartan/LeagueSpartan-Bold.otf" "$assets/fonts/LeagueSpartan-Bold.otf"
sed -n '/^License: OFL-1.1/,/^Files:/p' /usr/share/doc/fonts-league-spartan/copyright \
    | sed -e '1d' -e '$d' -e 's/^ //' -e 's/^\.$//' > "$work/ofl.txt"
{
    echo "League Spartan"
    echo "Copyright 2011-2020 Micah Rich, Caroline Hadilaksono, Tyler Finck"
    echo "(the League of Moveable Type), from Debian's fonts-league-spartan."
    echo
    cat "$work/ofl.txt"
} > "$assets/fonts/LeagueSpartan-OFL.txt"

# Pictures: rsvg-convert finds the text faces through this fontconfig set only,
# so the result does not depend on the fonts installed on the machine.
cat > "$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$assets/fonts</dir>
  <dir>$spartan</dir>
  <cachedir>$work/fontcache</cachedir>
</fontconfig>
CONF
FONTCONFIG_FILE="$work/fonts.conf" QUILLIMAR_TITLE_FONT="$spartan/LeagueSpartan-Black.otf" \
    python3 "$here/draw_pictures.py" "$assets/pictures" "$work/svg" "$@"

# Sounds (skipped when only some pictures were asked for).
if [ $# -eq 0 ]; then
    "$here/make_sounds.sh" "$assets/sounds" "$work/sounds"
fi
