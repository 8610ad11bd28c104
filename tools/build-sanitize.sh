#!/usr/bin/env bash
# Configures build-sanitize/ once (clang, AddressSanitizer, UndefinedBehaviorSanitizer and the
# libFuzzer harnesses) and builds the given targets. Compiler output is kept in
# build-sanitize/build.log and shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-sanitize
# A folder configured by another compiler is configured anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^KIVOTA_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKIVOTA_SANITIZE=ON -DKIVOTA_FUZZ=ON >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
if ! cmake --build "$build" "${targets[@]}" >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    exit 1
fi
