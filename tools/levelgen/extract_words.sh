#!/usr/bin/env bash
# Re-extracts tools/levelgen/data/words.txt and data/variants.txt from Debian's
# scowl package (/usr/share/dict/scowl). Each line is "<word> <size>": a
# lower-case a-z word of at least 2 letters, size 10 (most common) to 70,
# without possessives, accented words, any lower-case entry of the
# abbreviation lists or any of our clipped forms (data/clipped-forms.txt).
#   words.txt     english-words and american-words (the spelling the game lists)
#   variants.txt  the other spellings of the same words (british, british_z,
#                 canadian, australian, variant_1, variant_2: COLOUR, GREY, AXE,
#                 TSAR), accepted when traced and usable in the daily themes
# The level generator reads only the committed extracts, so `make levels`
# needs no word list installed.
set -euo pipefail
scowl=${SCOWL_DIR:-/usr/share/dict/scowl}
here="$(dirname "$0")"
words=${1:-"$here/data/words.txt"}
variants=${2:-"$here/data/variants.txt"}
sizes="10 20 35 40 50 55 60 70"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
LC_ALL=C grep -hx '[a-z][a-z]*' "$scowl"/english-abbreviations.* "$here/data/clipped-forms.txt" |
  LC_ALL=C sort -u >"$tmp/abbreviations"

# extract OUT LIST...: the words of the lists, each with its smallest size.
extract() {
  local out=$1
  shift
  for s in $sizes; do
    for list in "$@"; do
      [ -f "$scowl/$list.$s" ] || continue
      LC_ALL=C grep -x '[a-z][a-z]*' "$scowl/$list.$s" | awk -v s="$s" 'length($0) >= 2 { print $0 " " s }'
    done
  done | LC_ALL=C sort -k1,1 -k2,2n | awk '!seen[$1]++' >"$tmp/raw"
  LC_ALL=C join -v1 "$tmp/raw" "$tmp/abbreviations" >"$out"
}
extract "$tmp/words" english-words american-words
extract "$tmp/all-variants" british-words british_z-words canadian-words australian-words \
  variant_1-words variant_2-words
cp "$tmp/words" "$words"
LC_ALL=C join -v1 "$tmp/all-variants" "$tmp/words" >"$variants"
echo "$(wc -l <"$words") words -> $words; $(wc -l <"$variants") variants -> $variants"
