#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-
# behaviour sanitizers) and runs each for LUMIRO_FUZZ_SECONDS (default 30).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ not found: fuzz targets skipped." >&2
    exit 0
fi
cmake -S "$top/fuzz" -B "$top/build-fuzz" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build-fuzz"
ctest --test-dir "$top/build-fuzz" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
