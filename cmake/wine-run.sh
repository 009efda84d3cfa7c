#!/usr/bin/env bash
# The Windows builds' test emulator: wine-run.sh LOADER EXE [ARG...].
# LOADER is /usr/lib/wine/wine64 for x86_64 and /usr/lib/wine/wine, the 32-bit
# loader that only wine32 installs, for i686. A missing loader fails loudly:
# a wine64-only setup would end an i686 executable at once with exit code 0.
#
# Two known Wine failures get one more run, each its own:
# - the process ends within a second with no output at all and a failing
#   exit code (Wine's loader, not the program; it passes right after);
# - the loader dies of a signal after GoogleTest has reported every test
#   passed: Wine's multimedia stack (winmm over GStreamer) sometimes crashes
#   the process while it exits.
# Any other failure is the program's own.
# Only test executables run here: every one of them prints GoogleTest's
# lines, so a silent early end cannot be theirs. Programs that may end
# silently (installers, velmora.exe) run through the loader directly. Each
# retry is also added to the file VELMORA_WINE_RETRY_LOG names, if set, so
# that the run can count them.
set -uo pipefail
loader=$1
shift
[[ -x $loader ]] || { echo "wine-run: no Wine loader at $loader" >&2; exit 127; }

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
  local started=$EPOCHREALTIME
  "$loader" "$@" >"$out" 2>"$err"
  status=$?
  elapsed_ms=$(( (${EPOCHREALTIME/./} - ${started/./}) / 1000 ))
}

# Runs the command again, once, saying why (the first argument).
again() {
  local note="wine-run: running $2 again: $1"
  echo "$note" >&2
  [[ -z ${VELMORA_WINE_RETRY_LOG:-} ]] || echo "$note" >>"$VELMORA_WINE_RETRY_LOG"
  shift
  run "$@"
}

run "$@"
if ((status != 0 && elapsed_ms < 1000)) && [[ ! -s $out && ! -s $err ]]; then
  again "Wine ended it after $elapsed_ms ms with exit code $status and no output" "$@"
elif ((status > 128)) && grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
  again "signal $((status - 128)) after every test passed, while the process ended" "$@"
fi
cat "$out"
cat "$err" >&2
exit "$status"
