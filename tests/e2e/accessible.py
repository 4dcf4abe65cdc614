#!/usr/bin/python3
"""Reads a running program's windows as a screen reader does, through the
accessibility bus (AT-SPI). For the end-to-end tests.

  accessible.py text APP ROLE [N]      the text of the Nth (0) object with that role
  accessible.py names APP ROLE         the names of the objects with that role, one a line
  accessible.py centre APP ROLE NAME   screen coordinates "x y" of the middle of that object
  accessible.py tree APP               role, name, description, states and text of every object
  accessible.py events APP SECONDS     for that long, the changes of names and descriptions
                                       ("role: property = value", a line each), once READY is printed

APP is the program's name on the bus (its executable's name). Waits up to ten
seconds for the program to appear; exits 1 when what was asked for is not there.
"""

import sys
import time

import pyatspi


def find_application(name):
    """The program of that name on the bus now, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def application(name):
    for _ in range(50):
        app = find_application(name)
        if app is not None:
            return app
        time.sleep(0.2)
    sys.exit(f"accessible.py: no program {name} on the accessibility bus")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def role_of(node):
    # Newer AT-SPI (Debian 13) names a push button "button".
    role = node.getRoleName()
    return "push button" if role == "button" else role


def with_role(app, role):
    return [node for node in descendants(app) if role_of(node) == role]


def main(argv):
    command, app = argv[1], application(argv[2])
    if command == "text":
        found = with_role(app, argv[3])
        index = int(argv[4]) if len(argv) > 4 else 0
        if index >= len(found):
            return 1
        print(text_of(found[index]) or "")
    elif command == "names":
        for node in with_role(app, argv[3]):
            print(node.name)
    elif command == "centre":
        for node in with_role(app, argv[3]):
            if node.name == argv[4]:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.x + box.width // 2, box.y + box.height // 2)
                return 0
        return 1
    elif command == "tree":
        for node in descendants(app):
            states = ",".join(sorted(pyatspi.stateToString(s) for s in node.getState().getStates()))
            text = text_of(node)
            print(f"[{role_of(node)}] name={node.name!r} description={node.description!r} "
                  f"states={states}" + (f" text={text[:80]!r}" if text else ""))
    elif command == "events":
        from gi.repository import GLib

        def changed(event):
            if event.host_application is not None and event.host_application.name != argv[2]:
                return
            prop = event.type.split(":")[-1]
            # What changed is read from the object: Qt's events carry the object, not the new value.
            value = event.source.name if prop == "accessible-name" else event.source.description
            print(f"{role_of(event.source)}: {prop} = {value}", flush=True)

        for kind in ("object:property-change:accessible-name", "object:property-change:accessible-description"):
            pyatspi.Registry.registerEventListener(changed, kind)
        GLib.timeout_add(int(float(argv[3]) * 1000), pyatspi.Registry.stop)
        GLib.timeout_add(300, lambda: print("READY", flush=True) and False)
        pyatspi.Registry.start()
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
