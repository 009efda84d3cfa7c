#!/usr/bin/env bash
# download_bench.sh's figures, plus velmora-cli.exe's peak memory and wall
# time on the same 1 GiB and 1 MiB downloads under Wine (x86_64). Wine runs
# in a prefix of its own under the scratch folder unless WINEPREFIX names one.
# Usage: bench/download_bench_wine.sh [build-dir] [windows-build-dir] [scratch-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
winbuild=${2:-build-win64}
scratch=${3:-${TMPDIR:-/tmp}}
wine=/usr/lib/wine/wine64
cmake --build "$build" --target download_bench velmora_cli_loopback >/dev/null
cmake --build "$winbuild" --target velmora_cli_loopback >/dev/null
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
if [[ -z ${WINEPREFIX:-} ]]; then
  export WINEPREFIX="$scratch/velmora_download_bench_wine"
  [[ -d $WINEPREFIX ]] || "$wine" wineboot -i >/dev/null 2>&1
fi
# Measured stripped, as the zip ships it: under Wine the debug information
# of a RelWithDebInfo image adds to the working set, by up to 10 MiB as its
# layout shifts from one build to the next.
stripped=$(mktemp -d "$scratch/velmora_download_bench_exe.XXXXXX")
trap 'rm -rf "$stripped"' EXIT
x86_64-w64-mingw32-strip -o "$stripped/velmora_cli_loopback.exe" \
  "$winbuild/tests/cli/velmora_cli_loopback.exe"
"$build/bench/download_bench" "$scratch" "$wine" "$stripped/velmora_cli_loopback.exe"
