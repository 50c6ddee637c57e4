#!/usr/bin/python3
"""Reads what a screen reader sees of a program over AT-SPI.

accessibility-tree.py PROGRAM [PRESS_NAME]: starts PROGRAM (in the current folder), waits
for its window in the accessibility tree and prints each object as "role|name|actions",
the window first. With PRESS_NAME, it then does the default action of the push button of
that name and prints the tree once more as soon as the window's name has changed.
Run it inside a session bus of its own (dbus-run-session); exit status 2 when the
accessibility bus does not answer, 3 when the program never shows up.
"""
import subprocess
import sys
import time

import pyatspi


def lines(node, out):
    try:
        action = node.queryAction()
        actions = ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        actions = ""
    out.append("%s|%s|%s" % (node.getRoleName(), node.name, actions))
    for child in node:
        if child is not None:
            lines(child, out)
    return out


def fresh(node):
    """The node as the program shows it now: the tree keeps what it read before."""
    node.clear_cache()
    return node


def application(pid):
    desktop = fresh(pyatspi.Registry.getDesktop(0))
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def frame_of(app):
    for child in fresh(app):
        if child is not None and child.getRoleName() in ("frame", "window", "dialog"):
            return child
    return None


def wait_for(condition, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    return None


def find_button(node, name):
    if node.getRoleName() == "push button" and node.name == name:
        return node
    for child in node:
        if child is not None:
            found = find_button(child, name)
            if found:
                return found
    return None


def main():
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:  # the bus launcher could not start
        print("no accessibility bus: %s" % error, file=sys.stderr)
        return 2
    program = subprocess.Popen([sys.argv[1]])
    try:
        app = wait_for(lambda: application(program.pid))
        frame = app and wait_for(lambda: frame_of(app) if frame_of(app) is not None and fresh(frame_of(app)).childCount else None)
        if not frame:
            print("the program did not show up", file=sys.stderr)
            return 3
        print("\n".join(lines(frame, [])))
        if len(sys.argv) > 2:
            button = find_button(frame, sys.argv[2])
            if not button:
                print("no push button %r" % sys.argv[2], file=sys.stderr)
                return 4
            before = frame.name
            button.queryAction().doAction(0)
            if not wait_for(lambda: frame_of(app) is not None and fresh(frame_of(app)).name != before):
                print("the window's name stayed %r" % before, file=sys.stderr)
                return 5
            print("--")
            print("\n".join(lines(frame_of(app), [])))
        return 0
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()


sys.exit(main())
