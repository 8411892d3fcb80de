#!/usr/bin/python3
"""Drives a running lumenor window over the accessibility bus as a screen reader or GUI test tool
would: finds the page "Текущие параметры" and its button "Считать данные" by their captions,
presses it and reads the field "Серийный номер". Exits 0 when the field holds the expected text."""
import sys
import time

import pyatspi

EXPECTED = sys.argv[1] if len(sys.argv) > 1 else "3141592"


def wait_for(find, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower().startswith("lumenor"):
            return app
    return None


def find(node, role, name):
    if node.getRoleName() == role and (node.name or "").replace("&", "") == name \
            and node.getState().contains(pyatspi.STATE_SHOWING):
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        hit = find(child, role, name) if child is not None else None
        if hit:
            return hit
    return None


def main():
    app = wait_for(application)
    if not app:
        sys.exit("no lumenor window on the accessibility bus")
    tab = wait_for(lambda: find(app, "page tab", "Текущие параметры"))
    if not tab:
        sys.exit("no page tab \"Текущие параметры\"")
    tab.queryAction().doAction(0)
    button = wait_for(lambda: find(app, "push button", "Считать данные"))
    if not button:
        sys.exit("no button \"Считать данные\"")
    button.queryAction().doAction(0)
    field = wait_for(lambda: find(app, "text", "Серийный номер"))
    if not field:
        sys.exit("no field \"Серийный номер\"")
    text = wait_for(lambda: field.queryText().getText(0, -1) == EXPECTED and EXPECTED)
    print("Серийный номер:", field.queryText().getText(0, -1))
    sys.exit(0 if text else 1)


main()
