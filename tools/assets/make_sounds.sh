#!/bin/sh
# Makes the game's music and sound effects: make_sounds.sh OUT_DIR WORK_DIR.
# synth.py writes plain tones; sox adds a small room and lame encodes MP3.
# sox runs with -R (fixed dither seed) so the files come out the same every time.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$1
work=$2
mkdir -p "$out" "$work"
python3 "$here/synth.py" "$work"

# The music is written twice in a row; after the room is added the second copy
# is kept, so the reverb tail of its end is already at its start and the loop
# is seamless: no fade and no silence at either end. The game's mixer drops
# the encoder delay and padding that lame declares in the file's header, so
# the decoded loop is exactly the kept copy.
samples=$(cat "$work/bg_music.samples")
sox -R "$work/bg_music.wav" "$work/bg_music_twice.wav" reverb 40 50 70 100 8
sox -R "$work/bg_music_twice.wav" "$work/bg_music_room.wav" \
    trim "${samples}s" "${samples}s" gain -n -3
lame --quiet --noreplaygain -m m -b 112 "$work/bg_music_room.wav" "$out/bg_music.mp3"

for name in "particle_sparkle" "Star_Sound" "tap button" "Button_Click"; do
    sox -R "$work/$name.wav" "$work/$name room.wav" reverb 20 50 40 100 0 gain -n -1
    lame --quiet --noreplaygain -m m -b 96 "$work/$name room.wav" "$out/$name.mp3"
done
