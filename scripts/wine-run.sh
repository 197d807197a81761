#!/bin/bash
# Runs a program built for 32-bit Windows under Wine: the emulator of the
# MinGW build (CMAKE_CROSSCOMPILING_EMULATOR "scripts/wine-run.sh;DIRS").
# DIRS: the folders of the DLLs the program needs, separated by ':' (the
# build's own, Qt's bin); the MinGW run-time's are added here.
# Usage: scripts/wine-run.sh DIRS PROGRAM [ARGUMENT...]
set -euo pipefail
dirs=$1
shift

runtime=$(dirname "$(i686-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(i686-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
# WINEPATH holds Windows paths; Wine's drive Z: is the machine's root.
winepath=""
IFS=: read -ra list <<<"$dirs:$runtime:$pthread"
for dir in "${list[@]}"; do
    [ -n "$dir" ] || continue
    dir=$(realpath -m "$dir")
    winepath+="${winepath:+;}Z:${dir//\//\\}"
done
export WINEPATH=$winepath
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer on the first start of a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine passes no QT_ variable to the program; this one arrives as
# QT_FORCE_STDERR_LOGGING, without which Qt logs to the debugger only.
export WINEQT_FORCE_STDERR_LOGGING=1
exec wine "$@"
