#!/usr/bin/env bash
# Peak memory and wall time of velmora-cli downloading 1 GiB from loopback,
# against curl -o (medians of alternating runs), and its peak against its own
# 1 MiB download; prints the figures and the ratios.
# Usage: bench/download_bench.sh [build-dir] [scratch-dir]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target download_bench velmora_cli_loopback >/dev/null
"$build/bench/download_bench" "${2:-${TMPDIR:-/tmp}}"
