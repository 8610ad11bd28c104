#!/usr/bin/env bash
# Checks that the source folders include each other one way only: platform/ at the bottom, then
# app/, engine/, and cli/, gui/, themes/ and update/ on top; the start-up files (app/main.cpp and
# the window-program launcher) stand above them all and are the only ones to include cli/ or gui/.
# Reads the #include "folder/..." lines and fails on a cycle between folders.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(app cli engine gui platform themes update)
startup_files=" app/main.cpp app/window_program.cpp app/window_program.h "

node_of() {
    if [[ "$startup_files" == *" $1 "* ]]; then
        echo start-up
    else
        echo "${1%%/*}"
    fi
}

edges=()
failed=0
while IFS= read -r file; do
    from=$(node_of "$file")
    while IFS= read -r included; do
        to="${included%%/*}"
        [[ " ${folders[*]} " == *" $to "* ]] || continue
        if [[ "$to" != "$from" ]]; then
            edges+=("$from $to")
        fi
        if [[ ("$to" == cli || "$to" == gui) && "$from" != "$to" && "$from" != start-up ]]; then
            echo "$file includes $included: only start-up includes cli/ and gui/" >&2
            failed=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)

loops=$(mktemp)
if ! printf '%s\n' "${edges[@]}" | sort -u | tsort >/dev/null 2>"$loops"; then
    echo "The folders include each other in a cycle:" >&2
    cat "$loops" >&2
    echo "Folder includes:" >&2
    printf '%s\n' "${edges[@]}" | sort -u | sed 's/ / -> /' >&2
    failed=1
fi
rm -f "$loops"
exit $failed
