#!/usr/bin/env bash
# Remakes docs/screenshot.png from the real window, offscreen; with SCALE
# (a Qt scale factor, such as 1.5) docs/screenshot-150.png at that scale.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build --target screenshot
scale=${SCALE:-1}
out=docs/screenshot.png
[[ $scale == 1 ]] || out="docs/screenshot-$(awk "BEGIN { print $scale * 100 }").png"
QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=offscreen ./build/tools/screenshot "$out"
echo "screenshot: $out"
