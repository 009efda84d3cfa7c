"""Reads the Qt window through AT-SPI, as a screen reader does, against the
table of expected names that the host program prints: name, role,
description and value of every control; then clicks 解析 through AT-SPI and
expects the output box's description to become the refusal's hint, with the
change announced.

Usage: atspi_window_test.py HOST_PROGRAM. Needs a session bus with the
accessibility bus on it, and an X display. Every wait is bounded; any
failure ends with exit code 1."""

import json
import select
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The table's roles as Qt's bridge reports them.
ROLES = {
    "editable text": Atspi.Role.TEXT,
    "push button": Atspi.Role.PUSH_BUTTON,
    "static text": Atspi.Role.LABEL,
    "graphic": Atspi.Role.IMAGE,
    "slider": Atspi.Role.SLIDER,
}

failures = []


def check(what, seen, expected):
    if seen != expected:
        failures.append(f"{what}: {seen!r}, expected {expected!r}")


def run_events_until(pred, seconds):
    """Runs the main context's events until pred() holds or the time is up."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while not pred():
        if time.monotonic() > end:
            return False
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)
    return True


def read_line(host, seconds):
    ready, _, _ = select.select([host.stdout], [], [], seconds)
    if not ready:
        sys.exit(f"the host program printed nothing in {seconds} s")
    line = host.stdout.readline()
    if not line:
        sys.exit(f"the host program ended, exit code {host.wait()}")
    return json.loads(line)


def find_window(program):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == program and app.get_child_count() > 0:
            return app.get_child_at_index(0)
    return None


def value_of(control):
    """The control's value as the table writes it; None where it has none."""
    interfaces = control.get_interfaces()
    if "Value" in interfaces:
        return f"{Atspi.Value.get_current_value(control):g}"
    if "Text" in interfaces and control.get_role() == Atspi.Role.TEXT:
        return Atspi.Text.get_text(control, 0, Atspi.Text.get_character_count(control))
    return None


def main():
    host_program = sys.argv[1]
    host = subprocess.Popen([host_program], stdout=subprocess.PIPE, text=True)
    try:
        table = read_line(host, 30)["table"]
        program = host_program.rsplit("/", 1)[-1]
        window = None

        def found():
            nonlocal window
            window = find_window(program)
            return window is not None and window.get_child_count() == len(table)

        if not run_events_until(found, 30):
            sys.exit(f"no window of {program} with {len(table)} controls on the accessibility bus")

        # The controls are the window's children in the order of creation.
        controls = {}
        time_label = window.get_child_at_index(len(table) - 1).get_name()
        for i, row in enumerate(table):
            control = window.get_child_at_index(i)
            controls[row["object"]] = control
            name = row["name"] if row["name"] is not None else time_label
            description = row["description"] if row["description"] is not None else time_label
            check(f"{row['object']} role", control.get_role(), ROLES[row["role"]])
            check(f"{row['object']} name", control.get_name(), name)
            check(f"{row['object']} description", control.get_description(), description)
            check(f"{row['object']} value", value_of(control), row["value"])

        output = controls["编辑框2"]
        described = []

        def on_description(event):
            if event.source == output:
                described.append(event.source.get_description())

        listener = Atspi.EventListener.new(on_description)
        listener.register("object:property-change:accessible-description")
        parse = controls["按钮1"]
        check("按钮1 action", Atspi.Action.get_action_name(parse, 0), "Press")
        Atspi.Action.do_action(parse, 0)
        hint = read_line(host, 30)["hint"]
        if not hint:
            failures.append("the refusal left no hint to hear")
        run_events_until(lambda: hint in described, 10)
        check("编辑框2 announced descriptions", described, [hint])
        check("编辑框2 description after the refusal", output.get_description(), hint)
        check("编辑框2 name after the refusal", output.get_name(), "音乐直连")
        listener.deregister("object:property-change:accessible-description")
    finally:
        host.kill()
        host.wait()

    for failure in failures:
        print("FAIL", failure)
    if failures:
        sys.exit(1)
    print(f"every control of the table read through AT-SPI as expected ({len(table)} controls)")


if __name__ == "__main__":
    main()
