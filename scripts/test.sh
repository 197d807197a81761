#!/bin/bash
# Builds oxerr twice (warnings as errors; AddressSanitizer + UndefinedBehavior-
# Sanitizer) and runs the whole test suite in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
run_build() {
    local dir=$1
    shift
    echo "== build $dir"
    cmake -S . -B "$dir" -DOXERR_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    echo "== test $dir"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_build build/ci-normal -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_build build/ci-sanitize -DCMAKE_BUILD_TYPE=Debug -DOXERR_SANITIZE=ON
