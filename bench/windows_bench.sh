#!/usr/bin/env bash
# The Windows build's figures under Wine (x86_64), each a ratio against a
# baseline measured in the same run: start-up to the shown window and peak
# working set against a bare Win32 window with the same controls (runs
# in pairs, the median of their ratios), a click on 解析 against WinHTTP alone on the same
# loopback answer, and the sizes of velmora.exe and velmora-cli.exe. Wine runs
# in a prefix of its own under the scratch folder (unless WINEPREFIX names
# one; its session is ended first and last) on an X server of its own, at
# the screen scale dpi (Wine's LogPixels: 96 is 100 %, 120 is 125 %, 144 is
# 150 %). The i686 build is not measured.
# Usage: bench/windows_bench.sh [windows-build-dir] [runs] [dpi]
set -euo pipefail
cd "$(dirname "$0")/.."
winbuild=${1:-build-win64}
runs=${2:-21}
dpi=${3:-96}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
fail() { echo "windows_bench: $*" >&2; exit 1; }

if [[ ! -f $winbuild/CMakeCache.txt ]]; then
  cmake -S . -B "$winbuild" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON >/dev/null
fi
grep -q '^VELMORA_TESTS:BOOL=ON' "$winbuild/CMakeCache.txt" ||
  fail "$winbuild is configured without VELMORA_TESTS: the click bench needs the tests' loopback server"
cmake --build "$winbuild" -j "${JOBS:-2}" --target startup_bench_win32 resolve_bench_win32 \
  wine_session_keeper velmora velmora-cli >/dev/null

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" LANG=C.UTF-8
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/velmora_windows_bench_wine}

# Wine's desktop keeps the display it started with: the X server comes first.
display=""
for n in $(shuf -i 100-900 -n 20); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n $display ]] || fail "no free X display"
Xvfb "$display" -screen 0 1024x768x24 -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
scratch=$(mktemp -d)
trap '"$wineserver" -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

"$wineserver" -k >/dev/null 2>&1 || true
mkdir -p "$WINEPREFIX"
# One server, kept warm for the whole run. It keeps its caller's output
# open, so its own output goes nowhere.
"$wineserver" -p >/dev/null 2>&1
if [[ ! -e $WINEPREFIX/system.reg ]]; then
  "$wine" wineboot -i >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
  # The windows show Chinese as the program's users see it (WenQuanYi).
  "$wine" regedit /S "Z:$(realpath tests/data/wine-fonts.reg | tr / '\\')"
fi
# The screen scale, read by each program when it starts; both keys, as the
# display settings write them.
for key in 'HKCU\Control Panel\Desktop' \
  'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
done
# Wine's system processes and desktop start once, outside the figures, under
# a keeper whose output does not hold the pipes read below.
"$wine" "$winbuild/tests/support/wine_session_keeper.exe" >"$scratch/keeper.out" 2>&1 </dev/null &
for _ in $(seq 300); do grep -q ready "$scratch/keeper.out" && break; sleep 0.1; done
grep -q ready "$scratch/keeper.out" || fail "the Wine session keeper did not start"

# The programs run stripped, as the zip ships velmora.exe: under Wine the
# debug information of a RelWithDebInfo image adds about 9 MiB to the
# working set.
for exe in startup_bench_win32 startup_app_win32 startup_bare_win32 resolve_bench_win32; do
  x86_64-w64-mingw32-strip -o "$scratch/$exe.exe" "$winbuild/bench/$exe.exe"
done

# The C runtime's text mode ends lines with CR LF.
run() { timeout 900 "$wine" "$@" </dev/null | tr -d '\r'; }

echo "Windows build $winbuild under Wine ($("$wine" --version)), x86_64 at $dpi dpi; i686 is not measured"
run "$scratch/startup_bench_win32.exe" "$runs"
run "$scratch/resolve_bench_win32.exe" "$runs"
for exe in src/win32/velmora.exe src/cli/velmora-cli.exe; do
  x86_64-w64-mingw32-strip -o "$scratch/stripped.exe" "$winbuild/$exe"
  printf 'size  %-16s %9d bytes as built, %9d stripped (as in the zip)\n' "$(basename "$exe")" \
    "$(stat -c %s "$winbuild/$exe")" "$(stat -c %s "$scratch/stripped.exe")"
done
