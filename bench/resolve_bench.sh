#!/usr/bin/env bash
# A click on 解析 until the box is filled, against curl making the same request.
# Usage: bench/resolve_bench.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target resolve_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/resolve_bench" "${2:-31}"
