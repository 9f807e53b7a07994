#!/usr/bin/env bash
# Re-extracts tools/levelgen/data/words.txt from Debian's scowl package
# (/usr/share/dict/scowl). Each line is "<word> <size>": a lower-case a-z word
# of at least 2 letters from english-words.<size>, size 10 (most common) to 70,
# without possessives, accented words or any lower-case entry of the abbreviation lists.
# The level generator reads only the committed extract, so `make levels`
# needs no word list installed.
set -euo pipefail
scowl=${SCOWL_DIR:-/usr/share/dict/scowl}
out=${1:-"$(dirname "$0")/data/words.txt"}
sizes="10 20 35 40 50 55 60 70"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
LC_ALL=C grep -hx '[a-z][a-z]*' "$scowl"/english-abbreviations.* | LC_ALL=C sort -u >"$tmp/abbreviations"
for s in $sizes; do
  LC_ALL=C grep -x '[a-z][a-z]*' "$scowl/english-words.$s" | awk -v s="$s" 'length($0) >= 2 { print $0 " " s }'
done | LC_ALL=C sort -k1,1 -k2,2n | awk '!seen[$1]++' >"$tmp/words"
LC_ALL=C join -v1 "$tmp/words" "$tmp/abbreviations" >"$out"
echo "$(wc -l <"$out") words -> $out"
