#!/usr/bin/env bash
# Runs atspi_window_test.py against HOST_PROGRAM as a screen reader meets it:
# on an X server, session bus and accessibility bus of its own, with
# accessibility switched on the way a screen reader switches it on. Every
# wait is bounded; a bus or server that does not come up fails the test.
# Usage: atspi_window_test.sh HOST_PROGRAM TEST_SCRIPT
set -euo pipefail
host_program=$1
test_script=$2
fail() { echo "atspi_window_test: $*" >&2; exit 1; }

if [[ ${1:-} != --inside-session ]]; then
  # An X server and a session bus of the test's own, ended with the script
  # below.
  timeout 110 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    dbus-run-session -- bash "$0" --inside-session "$host_program" "$test_script"
  exit
fi

host_program=$2
test_script=$3
[[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || fail "dbus-run-session gave no session bus"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $launcher 2>/dev/null || true' EXIT
a11y_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}
for _ in $(seq 100); do a11y_bus && break; sleep 0.1; done
a11y_bus || fail "the accessibility bus did not start"
# What a screen reader does when it starts: Qt's bridge follows this switch.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
  variant:boolean:true >/dev/null || fail "could not switch the screen reader on"
# Debian's Python, where python3-pyatspi installs the bindings.
QT_QPA_PLATFORM=xcb /usr/bin/python3 "$test_script" "$host_program"
