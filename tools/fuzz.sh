#!/usr/bin/env bash
# Runs one libFuzzer harness (tests/fuzz/fuzz_NAME.cpp) for SECONDS, building it first when needed:
#   tools/fuzz.sh NAME SECONDS [libFuzzer flags...]
# The corpus grows in build-sanitize/fuzz/NAME/ and is kept between runs; the harness writes its
# seeds there first. Inputs that crash land in build-sanitize/fuzz/NAME-crashes/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
names=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    name="${source##*/fuzz_}"
    [ "$name" = support.cpp ] || names+=("${name%.cpp}")
done

if [ $# -lt 2 ] || [[ ! " ${names[*]} " == *" $1 "* ]]; then
    echo "usage: tools/fuzz.sh NAME SECONDS [libFuzzer flags...]" >&2
    echo "names: ${names[*]}" >&2
    exit 2
fi
name=$1
seconds=$2
shift 2

"$root/tools/build-sanitize.sh" "fuzz_$name"
source "$root/tools/sanitizer-env.sh"
corpus="$root/build-sanitize/fuzz/$name"
crashes="$root/build-sanitize/fuzz/$name-crashes"
mkdir -p "$corpus" "$crashes"
# Working in a scratch folder keeps whatever a harness may write out of the tree.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
"$root/build-sanitize/tests/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=3072 -artifact_prefix="$crashes/" -print_final_stats=1 "$@"
