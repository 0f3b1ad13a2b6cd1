#!/usr/bin/env bash
# Sets Lumiro up (scripts/setup.sh), runs every test registered with CTest,
# then builds the fuzz targets with clang and runs each for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"

jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$top/build" --output-on-failure -j "$jobs" "$@"

"$top/scripts/fuzz.sh"
