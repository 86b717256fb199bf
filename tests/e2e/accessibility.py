#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader sees of the window: walks the accessible tree of the running program over
AT-SPI, as Orca would, prints it, and checks the names, roles, states and texts of its controls;
then clicks a unit button through its AT-SPI action. Prints "ok"/"FAIL" lines and ends non-zero on
a failure. The names, captions and the scenario it runs come from the tests' tables, through the
program TOLVARIX_WINDOW_FACTS (tolvarix-window-facts --json).

Usage: accessibility.py PID
"""
import json
import os
import subprocess
import sys
import time

import pyatspi

FACTS = json.loads(subprocess.run([os.environ["TOLVARIX_WINDOW_FACTS"], "--json"],
                                  check=True, capture_output=True, text=True).stdout)
UNITS = [button["accessible_name"] for button in FACTS["buttons"]]
CAPTIONS = [button["caption"] for button in FACTS["buttons"]]
failures = 0


def timeout_scale():
    """TOLVARIX_TIMEOUT_SCALE, a positive number; 1 when unset or not one."""
    try:
        scale = float(os.environ.get("TOLVARIX_TIMEOUT_SCALE", "1"))
    except ValueError:
        return 1.0
    return scale if 0 < scale < 1000 else 1.0


# The one deadline of every wait, in seconds, as the shell runs' (xvfb.sh).
WAIT_SECONDS = 30 * timeout_scale()


def wait_for(what, probe, done):
    """Calls probe() until done(result) holds, up to WAIT_SECONDS; returns the last result, and
    says what was awaited and what was last seen when it never held."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        result = probe()
        if done(result):
            return result
        if time.monotonic() >= deadline:
            print(f"FAIL  waited {WAIT_SECONDS:g} s for {what}; last seen: {result!r}")
            return result
        time.sleep(0.05)


def check(what, actual, expected):
    global failures
    if actual == expected:
        print(f"ok    {what}")
    else:
        print(f"FAIL  {what}: got {actual!r}, expected {expected!r}")
        failures += 1


def find_application(pid):
    """The program's accessible application, once it has registered on the bus."""
    def registered():
        desktop = pyatspi.Registry.getDesktop(0)
        return [(app.name, app.get_process_id()) for app in desktop if app is not None]

    def ours():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    wait_for(f"the application of process {pid} on the accessibility bus", registered,
             lambda apps: any(p == pid for _, p in apps))
    return ours()


def walk(node, depth=0, out=None):
    """Every node under `node` with its depth, in the order of the tree."""
    if out is None:
        out = []
    out.append((depth, node))
    for child in node:
        if child is not None:
            walk(child, depth + 1, out)
    return out


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def main():
    pid = int(sys.argv[1])
    app = find_application(pid)
    if app is None:
        print("FAIL  the program is not on the accessibility bus")
        return 1
    nodes = walk(app)
    print("The accessible tree:")
    for depth, node in nodes:
        states = [pyatspi.stateToString(s) for s in node.getState().getStates()
                  if s in (pyatspi.STATE_CHECKED, pyatspi.STATE_FOCUSED, pyatspi.STATE_CHECKABLE)]
        extra = f" text {text_of(node)!r}" if node.getRoleName() == "text" else ""
        print(f"  {'  ' * depth}{node.getRoleName()} {node.name!r}{extra}"
              f"{' [' + ', '.join(states) + ']' if states else ''}")

    by_name = {node.name: node for _, node in nodes if node.name}
    field = by_name.get(FACTS["field_name"])
    check("the field is named", field is not None, True)
    if field is not None:
        check("the field's role", field.getRoleName(), "text")
        check("the field's text", text_of(field), FACTS["field_start_text"])
        check("the field has the focus",
              wait_for("the field focused", lambda: field.getState().contains(pyatspi.STATE_FOCUSED),
                       bool), True)

    buttons = [by_name.get(name) for name in UNITS]
    for name, button in zip(UNITS, buttons):
        check(f"a button named {name}", button is not None, True)
        if button is not None:
            check(f"{name}: a button", button.getRoleName() in ("toggle button", "push button"),
                  True)
    if None in buttons:
        return 1
    start = UNITS[FACTS["start_button"]]
    check(f"exactly one button checked, {start}", [b.name for b in buttons if checked(b)],
          [start])
    # No node speaks the captions alone, "µm" above all, which readers spell out.
    check("no node named by a caption", [n.name for _, n in nodes if n.name in CAPTIONS], [])

    # A click through the screen reader, a row of the window's scenarios that starts from the
    # start's unit: the field holds its text, and the button's action converts it.
    row = next(r for r in FACTS["scenarios"]
               if r["action"] == "click" and r["before"] == FACTS["start_button"]
               and r["down"] != r["before"] and not r["message"])
    button, down = UNITS[row["button"]], UNITS[row["down"]]
    field.queryEditableText().setTextContents(row["typed"])
    action = buttons[row["button"]].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print(f"  {button}' actions: {names}")
    index = next((i for i, n in enumerate(names) if n in ("Press", "press", "click")), 0)
    action.doAction(index)
    wait_for(f"the field to read {row['field']!r}", lambda: text_of(field),
             lambda text: text == row["field"])
    check(f"{row['name']}: the action converts {row['typed']} to {row['field']}",
          text_of(field), row["field"])
    check(f"then {down} alone is checked", [b.name for b in buttons if checked(b)], [down])
    print(f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
