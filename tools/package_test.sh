#!/usr/bin/env bash
# Builds the Debian package from build/ and tries it as installed, without installing it: unpacks
# it into a scratch root, runs the unpacked program from a scratch working folder (its libraries
# come through its RPATH, its output goes to that folder's out/), and checks the package with
# lintian, its desktop entry with desktop-file-validate, its AppStream metainfo with appstreamcli,
# its man page with man and its bash completion with bash.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "package test: $*" >&2
    exit 1
}

# Runs a check quietly; shows what it said when it fails.
check() {
    local what="$1"
    shift
    if ! "$@" >"$scratch/check.log" 2>&1; then
        cat "$scratch/check.log" >&2
        fail "$what"
    fi
}

check "cpack failed" bash -c "cd '$build' && cpack -G DEB"
deb="$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$scratch/check.log")"
[ -f "$deb" ] || fail "no package named in the output of cpack"
version="$(dpkg-deb -f "$deb" Version)"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/kivota"

# The program runs from the unpacked tree with its own libraries, every one the build made.
for library in "$build"/*.so; do
    [ -f "$root/usr/lib/kivota/${library##*/}" ] || fail "${library##*/} is not in the package"
done
# ldd's whole output first: grep -q leaving the pipe early would fail the pipe under pipefail.
libraries="$(env -u LD_LIBRARY_PATH ldd "$program")"
grep -q "=> $root/usr/bin/../lib/kivota/libkivota_core.so" <<<"$libraries" ||
    fail "the program does not find its core library beside it"
export XDG_RUNTIME_DIR="$scratch"
[ "$("$program" -v)" = "${version%-*}" ] || fail "kivota -v does not print ${version%-*}"

# A relative output folder is taken from the working folder.
work="$scratch/work"
mkdir -p "$work/out"
cp "$here/examples/sample.dng" "$work/"
(cd "$work" && "$program" -q -i sample.dng -o out)
[ -s "$work/out/sample.bmp" ] || fail "kivota -i sample.dng -o out wrote no out/sample.bmp"

# The icon the desktop entry names is in the icon theme, at the sizes menus and task bars use.
for pixels in 16 32 48 256; do
    icon="$root/usr/share/icons/hicolor/${pixels}x${pixels}/apps/kivota.png"
    [ "$(file -b "$icon" 2>/dev/null | cut -d, -f2)" = " $pixels x $pixels" ] ||
        fail "no ${pixels}x${pixels} kivota.png in the icon theme"
done

check "lintian reports errors" lintian --fail-on error "$deb"
check "the desktop entry is not valid" desktop-file-validate "$root/usr/share/applications/kivota.desktop"
check "the AppStream metainfo is not valid" appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
page="$root/usr/share/man/man1/kivota.1.gz"
LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>"$scratch/man.log" >/dev/null
[ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log" >&2; fail "man warns about the man page"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q -- "--raw-load-as=NAME" ||
    fail "man -l does not render the switches"
[ "$(bash --norc -c "source '$root/usr/share/bash-completion/completions/kivota' && complete -p kivota")" = \
    "complete -o bashdefault -o default -F _kivota kivota" ] || fail "the bash completion does not register"
echo "package test: ${deb##*/} passed"
