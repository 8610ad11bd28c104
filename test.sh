#!/usr/bin/env bash
# Installs what is missing, checks that the source folders include each other one way only, builds
# everything, runs the whole test suite and a short byte sweep of the loaders. Then builds the
# settings, engine, platform and command-line tests and the fuzzers once more with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, runs those tests (the command-line ones drive the
# sanitized program) and gives each fuzzer a short run from its own seeds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh"
"$here/tools/check_layers.sh"
"$here/tools/build.sh"
(cd "$here/build" && ctest --output-on-failure -j"$(nproc)")
# The Debian package, built and tried unpacked.
"$here/tools/package_test.sh"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# A short byte sweep of the sample and of a small JPEG: it fails on files left behind and on runs
# that do not end as the program promises; crashes inside the system decoders are only counted.
"$here/build/tests/kivota_make_jpeg" "$scratch/small.nef"
"$here/tools/sweep.sh" "$here/examples/sample.dng" 2
"$here/tools/sweep.sh" "$scratch/small.nef" 6

sanitized_tests=(kivota_app_tests kivota_engine_tests kivota_platform_tests kivota_cli_tests)
fuzzers=()
for source in "$here"/tests/fuzz/fuzz_*.cpp; do
    name="${source##*/fuzz_}"
    [ "$name" = support.cpp ] || fuzzers+=("${name%.cpp}")
done
"$here/tools/build-sanitize.sh" kivota kivota_gui "${sanitized_tests[@]}" kivota_fuzzers
source "$here/tools/sanitizer-env.sh"
for t in "${sanitized_tests[@]}"; do
    "$here/build-sanitize/tests/$t" --gtest_brief=1
done

for name in "${fuzzers[@]}"; do
    mkdir "$scratch/$name"
    if ! (cd "$scratch" && "$here/build-sanitize/tests/fuzz/fuzz_$name" "$name" -runs=2000 -seed=1 \
            -timeout=20 -rss_limit_mb=3072 -artifact_prefix="$scratch/" >"$scratch/$name.log" 2>&1); then
        cat "$scratch/$name.log" >&2
        echo "fuzzer $name failed; the input is in the log above" >&2
        exit 1
    fi
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$scratch/$name.log")"
done
