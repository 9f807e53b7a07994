#!/bin/sh
# Runs a replay script through the real program from a fresh data folder, then
# starts the program again on that folder with --dump-store and checks that
# every line of the expected file is among the saved keys.
#
# usage: run_replay.sh QUILLIMAR SCRIPT EXPECTED [program options...]
set -u
program=$1
script=$2
expected=$3
shift 3

data=$(mktemp -d "${TMPDIR:-/tmp}/quillimar-e2e.XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT

if ! "$program" --headless --data-dir "$data" --script "$script" "$@"; then
    echo "FAIL: the replay $script did not run to its end" >&2
    exit 1
fi
if ! "$program" --headless --data-dir "$data" --dump-store "$@" > "$data/store.txt"; then
    echo "FAIL: --dump-store failed" >&2
    exit 1
fi

missing=0
tab=$(printf '\t')
while IFS= read -r line; do
    case $line in '' | '#'*) continue ;; esac
    if ! grep -qxF -- "$line" "$data/store.txt"; then
        key=${line%%"$tab"*}
        found=$(grep -F -- "$key$tab" "$data/store.txt" | head -n 1)
        echo "FAIL: expected \"$line\", found \"${found:-nothing}\"" >&2
        missing=1
    fi
done < "$expected"
[ "$missing" -eq 0 ] && echo "ok: $(basename "$script")"
exit "$missing"
