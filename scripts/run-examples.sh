#!/bin/bash
# Builds oxerr and walks the whole road on the bundled example headers: check
# and compile them into a fresh location, list the modules installed there,
# look up a few codes, and turn one catalogue back into a header.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

oxerr=build/release/tools/oxerr/oxerr
demo=build/release/demo
rm -rf "$demo"
base=$demo/base

step() {
    echo
    echo "== oxerr $*"
}

step check examples/*.h
"$oxerr" check examples/*.h && echo "(no findings)"

step compile -o "$base" examples/*.h
"$oxerr" compile -o "$base" examples/*.h

step list --base "$base"
"$oxerr" list --base "$base"

# 0x00300401: a drive fault; 0x00300801: the limit-switch sub-module has no
# entry 1, so the module's global sub-module answers; 0x85000021: a PLC
# protocol fault keyed by its whole code; -2143288319: 0x80400401 in decimal.
step lookup --base "$base" 0x00300401 0x00300801 0x85000021 -2143288319
"$oxerr" lookup --base "$base" 0x00300401 0x00300801 0x85000021 -2143288319

# A code that no catalogue knows: the tool says so and exits with status 1.
step lookup --base "$base" 0x00300403
status=0
"$oxerr" lookup --base "$base" 0x00300403 || status=$?
if [ "$status" -ne 1 ]; then
    echo "unexpected exit status $status" >&2
    exit 1
fi
echo "(exit status 1: unknown code, as expected)"

step decompile -o "$demo/headers" "$base/0x00300000.err"
"$oxerr" decompile -o "$demo/headers" "$base/0x00300000.err"

# A log line through the filter: each known code gets its symbol and text.
step annotate --base "$base"
echo "12:00:01 axis 2 stopped: 0x00300401, retry failed with 0x80400401" |
    "$oxerr" annotate --base "$base"

# The reference page for people who read codes: one self-contained file.
step doc -o "$demo/catalogue.html" --base "$base"
"$oxerr" doc -o "$demo/catalogue.html" --base "$base"
echo "(open $demo/catalogue.html in a browser)"
