#!/usr/bin/env bash
# Times kivota against open-source peers on real RAW files, one hyperfine run per job and file:
#   preview  kivota -q -i F -o OUT                               dcraw -e -c F | djpeg -bmp
#   24       kivota --raw-load-as=24                             dcraw_emu -Z - F
#   48hs     kivota --raw-load-as=48hs --raw-tone-mapping=linear dcraw_emu -h -Z - F
#   48       kivota --raw-load-as=48 --raw-tone-mapping=none     dcraw_emu -4 -Z - F
# The preview job only runs for files whose embedded preview is a JPEG.
# Usage: bench/compare.sh [DIR]   (default: ../shared/fixtures/raw, examples/sample.dng and a
#                                  24-megapixel DNG made on the fly)
# Prints a table of medians and ratios (kivota / peer), then "worst-ratio JOB X".
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

"$here/tools/install-deps.sh"
"$here/tools/build.sh" kivota kivota_make_sample
kivota="$here/build/kivota"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/run"
export XDG_RUNTIME_DIR="$work/run"

files=()
if [ $# -gt 0 ]; then
    for f in "$1"/*; do [ -f "$f" ] && files+=("$f"); done
else
    for f in "$here/../shared/fixtures/raw"/*; do
        case "$f" in *.md) ;; *) [ -f "$f" ] && files+=("$f") ;; esac
    done
    files+=("$here/examples/sample.dng")
    "$here/build/tests/kivota_make_sample" "$work/DNG_24MP.dng" 6000 4000
    files+=("$work/DNG_24MP.dng")
fi

# Median seconds of a command, from hyperfine's JSON export.
median() {
    hyperfine --style none --warmup 1 --min-runs 5 --export-json "$work/h.json" "$1" >/dev/null 2>&1
    jq '.results[0].median' "$work/h.json"
}

# Median seconds of two commands timed in turns over three rounds, so that a change in the
# machine's load between them weighs on both alike: "OURS THEIRS".
medians() {
    : >"$work/first.txt"
    : >"$work/second.txt"
    for _ in 1 2 3; do
        hyperfine --style none --warmup 1 --min-runs 5 --export-json "$work/h.json" "$1" "$2" >/dev/null 2>&1
        jq '.results[0].times[]' "$work/h.json" >>"$work/first.txt"
        jq '.results[1].times[]' "$work/h.json" >>"$work/second.txt"
    done
    echo "$(sort -g "$work/first.txt" | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }')" \
         "$(sort -g "$work/second.txt" | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }')"
}

jobs=(preview 24 48hs 48)
kivota_args() {
    case "$1" in
        preview) echo "" ;;
        24) echo "--raw-load-as=24" ;;
        48hs) echo "--raw-load-as=48hs --raw-tone-mapping=linear" ;;
        48) echo "--raw-load-as=48 --raw-tone-mapping=none" ;;
    esac
}
peer_command() {
    case "$1" in
        preview) echo "dcraw -e -c '$2' | djpeg -bmp > /dev/null" ;;
        24) echo "dcraw_emu -Z - '$2' > /dev/null" ;;
        48hs) echo "dcraw_emu -h -Z - '$2' > /dev/null" ;;
        48) echo "dcraw_emu -4 -Z - '$2' > /dev/null" ;;
    esac
}

printf '%-32s %-8s %12s %12s %8s\n' file job kivota_ms peer_ms ratio
worst_job=""
worst_ratio=0
for f in "${files[@]}"; do
    for job in "${jobs[@]}"; do
        if [ "$job" = preview ] && [ "$(dcraw -e -c "$f" 2>/dev/null | head -c 2 | od -An -tx1 | tr -d ' ')" != "ffd8" ]; then
            continue
        fi
        read -r ours theirs < <(medians "'$kivota' -q -i '$f' -o '$work/out' $(kivota_args "$job")" \
                                        "$(peer_command "$job" "$f")")
        ratio=$(echo "$ours $theirs" | awk '{ printf "%.2f", $1 / $2 }')
        printf '%-32s %-8s %12.1f %12.1f %8s\n' "$(basename "$f")" "$job" \
            "$(echo "$ours" | awk '{ print $1 * 1000 }')" "$(echo "$theirs" | awk '{ print $1 * 1000 }')" "$ratio"
        if awk -v r="$ratio" -v w="$worst_ratio" 'BEGIN { exit !(r > w) }'; then
            worst_ratio=$ratio
            worst_job="$job $(basename "$f")"
        fi
    done
done
version_ms=$(median "'$kivota' -v" | awk '{ printf "%.1f", $1 * 1000 }')
printf '%-32s %-8s %12s\n' "kivota -v" "" "$version_ms"
echo "worst-ratio ${worst_job%% *} $worst_ratio"
