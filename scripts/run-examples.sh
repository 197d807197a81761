#!/bin/bash
# Builds oxerr and runs it on the bundled example headers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

oxerr=build/release/tools/oxerr/oxerr
echo
echo "== oxerr check examples/*.h"
"$oxerr" check examples/*.h
