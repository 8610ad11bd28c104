#!/usr/bin/env bash
# Byte sweep of the loaders, beside the fuzzers: the decoders in the system libraries are not
# instrumented, so coverage-guided fuzzing is blind inside them.
#
#   tools/sweep.sh [--strict] FILE [BYTES]
#
# Sets each of the first BYTES bytes (default 4096) of a copy of FILE to 0x00, 0x01, 0x7F, 0xFF
# and the byte plus one (skipping values the byte already has), and converts every copy on the
# console in every RAW load mode, as many runs at a time as there are cores. FILE needs a RAW
# extension the program accepts: to sweep a JPEG, name it .nef, for example.
#
# Counts how the runs ended:
#   outputs    the run wrote its BMP file
#   failed     the run ended normally without an output
#   crashes    the program was killed by a signal; listed by signal and byte changed
#   hangs      the run was stopped after SWEEP_TIMEOUT seconds
#   leftovers  files a run left in its output folder besides its BMP file
#   bad        exit codes other than 0, outputs that are no BMP file, runs that converted nothing
#              because another copy of the program held the lock
#
# Exit status 1 when there are leftovers or bad runs: the program itself rules them out. Crashes
# and hangs, which the decoders in the system libraries still cause, fail the sweep only with
# --strict.
#
# Environment: KIVOTA (the program; build/kivota), SWEEP_MODES (load modes; "AUTO 8 16 24 48HS 48"),
# SWEEP_JOBS (runs at a time; the number of cores), SWEEP_TIMEOUT (seconds per run; 60),
# SWEEP_KEEP (a folder that receives the copies that crashed or hung, named OFFSET-VALUE.EXT),
# SWEEP_BACKTRACE=1 (runs each crash again under gdb and groups the crashes by signal and the
# first frames of the backtrace).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# One copy: changes the byte at $2 to $3 and runs every mode; prints one line per run:
# OUTCOME OFFSET VALUE MODE [DETAIL].
sweep_one() {
    local offset=$1 value=$2 dir mode status names name outcome detail
    dir="$(mktemp -d "$SWEEP_SCRATCH/run.XXXXXX")"
    mkdir "$dir/out" "$dir/runtime"
    chmod 700 "$dir/runtime"
    local input="$dir/input.$SWEEP_EXT"
    cp "$SWEEP_FILE" "$input"
    printf "\\$(printf '%03o' "$value")" | dd of="$input" bs=1 seek="$offset" conv=notrunc status=none
    local command=(env XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=offscreen "$KIVOTA" -q -i "$input"
        -o "$dir/out/")
    for mode in $SWEEP_MODES; do
        rm -rf "$dir/out"
        mkdir "$dir/out"
        status=0
        # The subshell takes the shell's own word on a crash ("Segmentation fault") out of the way.
        (
            timeout -k 5 "$SWEEP_TIMEOUT" "${command[@]}" --raw-load-as="$mode" >/dev/null 2>"$dir/err"
            exit $?
        ) 2>/dev/null || status=$?
        detail=""
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            outcome=hang
        elif [ "$status" -gt 128 ]; then
            outcome=crash
            detail="$(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
            if [ "${SWEEP_BACKTRACE:-}" = 1 ]; then
                detail="$detail $(crash_frames "$dir" "${command[@]}" --raw-load-as="$mode")"
            fi
        elif [ "$status" -ne 0 ] || grep -q 'nothing was converted' "$dir/err"; then
            outcome=bad
            detail="exit $status: $(head -c 200 "$dir/err" | tr '\n' ' ')"
        elif [ -e "$dir/out/input.bmp" ]; then
            outcome=output
            [ "$(head -c 2 "$dir/out/input.bmp")" = BM ] || { outcome=bad; detail="output is no BMP file"; }
        else
            outcome=failed
        fi
        printf '%s %s %s %s %s\n' "$outcome" "$offset" "$value" "$mode" "$detail"
        names="$(ls -A "$dir/out")"
        for name in $names; do
            [ "$name" = input.bmp ] || printf 'leftover %s %s %s %s\n' "$offset" "$value" "$mode" "$name"
        done
        if [ -n "${SWEEP_KEEP:-}" ] && { [ "$outcome" = crash ] || [ "$outcome" = hang ]; }; then
            cp "$input" "$SWEEP_KEEP/$offset-$value.$SWEEP_EXT"
        fi
    done
    rm -rf "$dir"
}

# The first frames of a crash's backtrace, as function names joined by "<".
crash_frames() {
    local dir=$1
    shift
    rm -rf "$dir/out"
    mkdir "$dir/out"
    timeout -k 5 $((SWEEP_TIMEOUT * 4)) gdb -q -batch -ex run -ex bt --args "$@" 2>/dev/null </dev/null |
        sed -n 's/^#[0-9]*  *\(0x[0-9a-f]* in \)\{0,1\}\([^ ]*\) .*/\2/p' | head -4 | paste -sd '<' - ||
        true
}

if [ "${1:-}" = --one ]; then
    sweep_one "$2" "$3"
    exit 0
fi

strict=0
if [ "${1:-}" = --strict ]; then
    strict=1
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1" ]; then
    echo "usage: tools/sweep.sh [--strict] FILE [BYTES]" >&2
    exit 2
fi
file="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
bytes="${2:-4096}"
export KIVOTA="${KIVOTA:-$here/../build/kivota}"
if [ ! -x "$KIVOTA" ]; then
    echo "sweep: no program at $KIVOTA (build it first, or set KIVOTA)" >&2
    exit 2
fi
export SWEEP_FILE="$file" SWEEP_EXT="${file##*.}"
export SWEEP_MODES="${SWEEP_MODES:-AUTO 8 16 24 48HS 48}" SWEEP_TIMEOUT="${SWEEP_TIMEOUT:-60}"
SWEEP_SCRATCH="$(mktemp -d)"
export SWEEP_SCRATCH
trap 'rm -rf "$SWEEP_SCRATCH"' EXIT
# Crashing runs would otherwise fill the disk with core files.
ulimit -c 0

# The changes to make: offset and new value, one pair a line.
changes() {
    local offset=0 byte value seen
    for byte in $(od -An -v -tu1 -N "$bytes" "$file"); do
        seen=" $byte "
        for value in 0 1 127 255 $(((byte + 1) % 256)); do
            case "$seen" in *" $value "*) continue ;; esac
            seen="$seen$value "
            echo "$offset $value"
        done
        offset=$((offset + 1))
    done
}

results="$SWEEP_SCRATCH/results"
started=$SECONDS
if ! changes | xargs -P "${SWEEP_JOBS:-$(nproc)}" -n 2 "$here/sweep.sh" --one >"$results"; then
    echo "sweep: some copies could not be made or run" >&2
    exit 1
fi

count() { grep -c "^$1 " "$results" || true; }
runs=$(($(count output) + $(count failed) + $(count crash) + $(count hang) + $(count bad)))
echo "sweep of the first $bytes bytes of $file: $runs runs in $((SECONDS - started)) s"
echo "  outputs $(count output), failed $(count failed), crashes $(count crash), hangs $(count hang)," \
    "leftovers $(count leftover), bad $(count bad)"
if grep -q '^crash ' "$results"; then
    echo "  crashes by signal and place (count, first byte changed: offset value mode):"
    awk '$1 == "crash" { key = $5; for (i = 6; i <= NF; i++) key = key " " $i
                         if (!(key in n)) first[key] = $2 " " $3 " " $4; n[key]++ }
         END { for (k in n) printf "    %5d  %s  (%s)\n", n[k], k, first[k] }' "$results" | sort -rn
fi
grep -E '^(hang|leftover|bad) ' "$results" | head -20 | sed 's/^/  /' || true

if [ "$(count leftover)" -gt 0 ] || [ "$(count bad)" -gt 0 ]; then
    exit 1
fi
if [ "$strict" = 1 ] && { [ "$(count crash)" -gt 0 ] || [ "$(count hang)" -gt 0 ]; }; then
    exit 1
fi
