#!/usr/bin/env bash
# Configures and builds the program, its tools and its tests in build/; arguments go to the
# build step (--target NAME... builds only those).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" "$@"
