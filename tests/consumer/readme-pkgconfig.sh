#!/bin/bash
# Runs the README's example without CMake as a reader would: main.cpp and
# errors/conveyor_errors.h as the README shows them, then the lines of its sh
# block that builds with pkg-config, as written, against the Debian packages
# unpacked into ROOT (ROOT/usr/bin, ROOT/usr/lib/...). The program must answer
# "Belt stalled".
#   readme-pkgconfig.sh README ROOT WORK_DIR
set -euo pipefail
readme=$1
root=$(cd "$2" && pwd)
work=$3

# The fenced block whose first line is $1 (a file's name in a comment, or the
# line that names the build), without its fences.
block() {
    awk -v first="$1" '
        /^```/ { if (inside) exit; fence = 1; next }
        fence { fence = 0; if (index($0, first) == 1) inside = 1 }
        inside { print }' "$readme"
}

rm -rf "$work"
mkdir -p "$work/errors"
work=$(cd "$work" && pwd)
block "// main.cpp" >"$work/main.cpp"
block "// errors/conveyor_errors.h" >"$work/errors/conveyor_errors.h"
block 'c++ -std=c++17 -fPIC -o conveyor main.cpp $(pkg-config --cflags --libs oxerr)' >"$work/build.sh"
for f in main.cpp errors/conveyor_errors.h build.sh; do
    if [ ! -s "$work/$f" ]; then
        echo "$readme: no block for $f" >&2
        exit 1
    fi
done
echo "-- the README's lines:"
cat "$work/build.sh"

# The packaged file names the packages' own prefix (/usr); unpacked into ROOT,
# its copy here names that prefix below ROOT.
pc=$(find "$root" -name oxerr.pc -print -quit)
mkdir -p "$work/pkgconfig"
sed "s|^prefix=/|prefix=$root/|" "$pc" >"$work/pkgconfig/oxerr.pc"
libdir=$(dirname "$(find "$root" -name 'liboxerr.so.*' -print -quit)")
output=$(cd "$work" &&
    PATH="$root/usr/bin:$PATH" PKG_CONFIG_PATH="$work/pkgconfig" LD_LIBRARY_PATH="$libdir" \
        bash -euo pipefail build.sh)
echo "$output"
if [ "$output" != "Belt stalled" ]; then
    echo "the README's program answered '$output', not 'Belt stalled'" >&2
    exit 1
fi
