#!/usr/bin/env bash
# Remakes docs/screenshot-windows.png: the Windows program (build-win64) under
# Wine on a private Xvfb and a private Wine prefix. Without a window manager
# the picture holds the client area, which is all Xvfb shows of the window.
# With DPI (Wine's LogPixels, such as 144) docs/screenshot-windows-150.png
# at that scale.
set -euo pipefail
cd "$(dirname "$0")/.."

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
exe=build-win64/src/win32/velmora.exe
[ -f "$exe" ] || { echo "screenshot-windows: build $exe first (scripts/test-windows.sh)" >&2; exit 1; }

export WINEPREFIX=$(mktemp -d /tmp/velmora-shot-XXXXXX)
export WINEDEBUG=-all LANG=C.UTF-8 WINEDLLOVERRIDES="mscoree=;mshtml="
display=":$(shuf -i 100-900 -n 1)"
Xvfb "$display" -screen 0 1024x768x24 -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
trap '"$wineserver" -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

"$wine" wineboot -i >/dev/null 2>&1
"$wine" regedit /S "Z:$(realpath tests/data/wine-fonts.reg | tr / '\\')"
dpi=${DPI:-96}
out=docs/screenshot-windows.png
if [[ $dpi != 96 ]]; then
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  out="docs/screenshot-windows-$((dpi * 100 / 96)).png"
fi
"$wine" "$exe" >/dev/null 2>&1 &
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot-windows: the window did not appear" >&2; exit 1; }
xdotool mousemove 0 0  # the pointer would hide part of the window
sleep 3  # the first timer tick writes the time read-out
eval "$(xdotool getwindowgeometry --shell "$window")"
gst-launch-1.0 -q ximagesrc num-buffers=1 startx="$X" starty="$Y" \
  endx=$((X + WIDTH - 1)) endy=$((Y + HEIGHT - 1)) ! videoconvert ! pngenc ! \
  filesink location="$out"
echo "screenshot-windows: $out (${WIDTH}x${HEIGHT})"
