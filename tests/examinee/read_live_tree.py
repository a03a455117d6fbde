#!/usr/bin/python3
# Reads what a screen reader meets in a running program over AT-SPI and prints it as JSON lines.
# Usage: read_live_tree.py APPLICATION_NAME PROGRAM ARGUMENT...
# Starts the program with accessibility on, waits for "bereit" on its output, finds it on the
# accessibility bus and prints one line per object: role, name, description, showing, focusable,
# focused. Runs inside a private D-Bus session (dbus-run-session) on the display it is given.
import json
import os
import subprocess
import sys
import time

import pyatspi


def walk(node, out, depth=0):
    if node is None or depth > 40:
        return
    states = node.getState()
    out.append({
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
    })
    for child in node:
        walk(child, out, depth + 1)


def main():
    name, program, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    child = subprocess.Popen([program] + arguments, env=env, stdout=subprocess.PIPE, text=True)
    try:
        if child.stdout.readline().strip() != "bereit":
            print("das Programm meldete sich nicht", file=sys.stderr)
            return 1
        app = None
        for _ in range(100):
            for candidate in pyatspi.Registry.getDesktop(0):
                if candidate is not None and candidate.name == name:
                    app = candidate
            if app is not None:
                break
            time.sleep(0.1)
        if app is None:
            print("das Programm ist nicht auf dem Accessibility-Bus", file=sys.stderr)
            return 1
        # The focus settles once the window is active on the display.
        time.sleep(0.5)
        nodes = []
        walk(app, nodes)
        for node in nodes:
            print(json.dumps(node, ensure_ascii=False))
        return 0
    finally:
        child.kill()
        child.wait()


sys.exit(main())
