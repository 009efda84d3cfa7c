#!/usr/bin/env bash
# Builds Velmora for Windows with mingw-w64, both architectures, and runs
# each one's tests under Wine in one fresh prefix that serves both widths:
# x86_64 through wine64, i686 through the 32-bit loader that wine32:i386
# installs. Before each width's suites a canary proves that Wine really runs
# that width's code (a wine64-only setup ends an i686 exe silently with exit
# code 0, which would pass any test). After them, scripts/test-install.sh
# checks that width's zip, installer and SHA256SUMS.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
# While working on one part: ARCHES=x86_64 TARGETS="a_test b_test" \
#   bash scripts/test-windows.sh -R Pattern   (arguments go to ctest)
arches=${ARCHES:-x86_64 i686}
targets=${TARGETS:-all}
wine=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
started=$SECONDS
stage() { echo "test-windows: $1 ($((SECONDS - started)) s)"; }
fail() { echo "test-windows: $*" >&2; exit 1; }
[[ -x $wine32 ]] || fail "no 32-bit Wine loader at $wine32 (scripts/bootstrap.sh installs wine32:i386)"

# Wine reads these during the build too: test discovery runs the executables.
export WINEPREFIX="$PWD/build-wine/prefix"
export WINEDEBUG=-all
export LANG=C.UTF-8
# No Mono or Gecko installer prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree=;mshtml="

# The window and process tests draw on their own X server. Wine's desktop
# process keeps the display it started with, so it comes before the prefix.
# Xvfb has no window manager: the X window of a Wine window is its client area.
display=""
for n in $(shuf -i 100-900 -n 20); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "test-windows: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "test-windows: Xvfb did not start" >&2; exit 1; }

# What the tests see of the host: a recording xdg-open first on PATH (Wine's
# winebrowser calls it and a Windows program cannot change this PATH), and a
# home whose ALSA output is a null device, so nothing plays aloud.
test_host="$PWD/build-wine/test-host"
rm -rf "$test_host"
mkdir -p "$test_host/opener" "$test_host/home"
install -m 755 tests/support/wine_xdg_open.in "$test_host/opener/xdg-open"
printf 'pcm.!default {type null}\n' > "$test_host/home/.asoundrc"
export VELMORA_TEST_OPENER_DIR="$test_host/opener"
# cmake/wine-run.sh notes each retry here; the last lines count them.
export VELMORA_WINE_RETRY_LOG="$test_host/wine-retries.log"
: >"$VELMORA_WINE_RETRY_LOG"

# A fresh prefix every run, so every run starts from the same system.
"$wineserver" -k >/dev/null 2>&1 || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One server, kept warm for the whole run. It keeps its caller's output
# open, so its own output goes nowhere.
"$wineserver" -p >/dev/null 2>&1
# The last lines, whether the run passed or failed: how many retries of its
# two known failures Wine needed (cmake/wine-run.sh), and what did not run.
not_run=()
last_lines() {
  local retries
  retries=$(wc -l <"$VELMORA_WINE_RETRY_LOG")
  echo "test-windows: Wine retries in this run: $retries"
  ((retries == 0)) || sed 's/^/test-windows:   /' "$VELMORA_WINE_RETRY_LOG"
  for line in "${not_run[@]}"; do echo "test-windows: $line" >&2; done
}
trap '"$wineserver" -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true; last_lines' EXIT
for arch in x86_64 i686; do
  [[ " $arches " == *" $arch "* ]] || not_run+=("$arch suites and install round trip NOT RUN: ARCHES=\"$arches\"")
done
"$wine" wineboot -i >/dev/null 2>&1
# A crash ends the process instead of keeping it alive behind a dialog.
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
# Chinese glyphs: the UI fonts map to WenQuanYi Micro Hei.
"$wine" regedit /S "Z:$(realpath tests/data/wine-fonts.reg | tr / '\\')"
stage "fresh Wine prefix ready"

# Some virtual machines (PVM guests among them) run no 32-bit code at all: their
# kernel refuses any 32-bit ELF with "Exec format error", Wine's 32-bit loader
# included. There i686's programs and downloads are built and checked without
# its tests (they could not run, and building them would take the time the
# whole run may spend), and the run says so, with the reason; anywhere else
# the i686 suites must run.
refuses_32bit=false
err=$("$wine32" --version 2>&1 >/dev/null) || [[ $err != *"Exec format error"* ]] || refuses_32bit=true

build_dir() { if [[ $1 == x86_64 ]]; then echo build-win64; else echo build-win32; fi; }
for arch in $arches; do
  tests=ON
  [[ $arch == i686 ]] && $refuses_32bit && tests=OFF
  cmake -S . -B "$(build_dir $arch)" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=$tests >/dev/null
done
# Wine's system processes and desktop start once, under a keeper whose output
# goes to a file, and stay for the whole run: started by a test instead, they
# would hold its output pipes and ctest would wait for them (docs/platforms.md).
cmake --build build-win64 --target wine_session_keeper
"$wine" build-win64/tests/support/wine_session_keeper.exe >"$test_host/keeper.out" 2>&1 </dev/null &
for _ in $(seq 300); do grep -q ready "$test_host/keeper.out" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$test_host/keeper.out" || fail "the Wine session keeper did not start"
stage "Wine session held open"

# canary ARCH LOADER BITS: the width's canary prints its line and returns 7
# when run the way its tests run (cmake/wine-run.sh).
canary() {
  cmake --build "$(build_dir $1)" --target wine_canary
  local out status=0
  out=$(cmake/wine-run.sh "$2" "$(build_dir $1)/tests/support/wine_canary.exe") || status=$?
  out=${out//$'\r'/}  # the C runtime's text mode ends lines with CR LF
  [[ $status == 7 && $out == "wine canary: $3-bit code runs" ]] ||
    fail "$1 canary: exit code $status, output '$out': Wine does not run $1 code here"
  stage "$1 canary ran ($3-bit code runs)"
}

for arch in $arches; do
  runs=true
  [[ $arch == i686 ]] && $refuses_32bit && runs=false
  if [[ $arch == x86_64 ]]; then canary x86_64 "$wine" 64; elif $runs; then canary i686 "$wine32" 32; fi
  if $runs; then build_targets="$targets velmora"; else build_targets=velmora_dist; fi
  cmake --build "$(build_dir $arch)" -j "$jobs" --target $build_targets
  stage "$arch built"
  # velmora.exe carries the icon the Linux package installs (both come from
  # assets/velmora.svg). Resources are padded, so only the icon's length counts.
  ico=assets/velmora.ico
  wrestool --extract --type=14 "$(build_dir $arch)/src/win32/velmora.exe" | cmp -n "$(stat -c %s "$ico")" - "$ico"
  if ! $runs; then
    not_run+=("i686 suites and install round trip NOT RUN: this machine's kernel refuses 32-bit programs ($wine32: Exec format error)")
    stage "${not_run[-1]}"
    bash scripts/test-install.sh "$arch" files-only
    continue
  fi
  # No blanket retry: cmake/wine-run.sh reruns only Wine's one known start-up
  # failure, and says so in the log.
  (cd "$(build_dir $arch)" && PATH="$VELMORA_TEST_OPENER_DIR:$PATH" HOME="$test_host/home" \
    ctest --output-on-failure -j "$jobs" --timeout 300 "$@")
  stage "$arch tests passed under Wine"
  # Its downloads: the zip, the installer's round trip and SHA256SUMS.
  bash scripts/test-install.sh "$arch"
done

# Where both widths ran their suites, they ran the same tests: a test that
# one width lacks would pass unseen there.
if [[ " $arches " == *" x86_64 "* && " $arches " == *" i686 "* ]] && ! $refuses_32bit; then
  listed() { (cd "$(build_dir $1)" && ctest -N "${@:2}") | sed -n 's/^ *Test *#[0-9]*: //p' | sort; }
  only64=$(comm -23 <(listed x86_64 "$@") <(listed i686 "$@"))
  only32=$(comm -13 <(listed x86_64 "$@") <(listed i686 "$@"))
  [[ -z $only64 && -z $only32 ]] ||
    fail "the widths ran different tests; x86_64 only: ${only64:-none}; i686 only: ${only32:-none}"
  stage "both widths ran the same $(listed x86_64 "$@" | wc -l) tests"
fi
# Static runtime: every executable imports system DLLs only. A mingw runtime
# DLL (libstdc++, libgcc, libwinpthread, ...) would be missing on a user's
# machine.
bad=0
while IFS= read -r exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  if grep -qi '^lib' <<<"$dlls"; then
    echo "test-windows: $exe needs a non-system DLL:" $(grep -i '^lib' <<<"$dlls") >&2
    bad=1
  fi
done < <(for arch in $arches; do find "$(build_dir $arch)" -name '*.exe' -not -path '*/CMakeFiles/*'; done)
((bad == 0))
stage "imports checked: system DLLs only"
