"""The desktop's accessibility bus as a screen reader uses it: at-spi-bus-launcher on a
private session bus, and the pet's accessible tree and events read through libatspi
(Debian's python3-pyatspi brings its bindings). Runs under Debian's own Python."""

import os
import subprocess

from desktop import wait_for

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def bus_address(env):
    """The accessibility bus's address, once the launcher answers for it on the session bus."""
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], env=env, capture_output=True, text=True, timeout=10)
    return result.stdout.strip() if result.returncode == 0 else None


class AccessibilityBus:
    """The launcher (it starts the accessibility bus and the registry) and a client of it."""

    def __init__(self, desktop):
        self.launcher = desktop.spawn([LAUNCHER, "--launch-immediately"], "at-spi.log")
        address = wait_for(lambda: bus_address(desktop.env), 10, "the accessibility bus")
        # libatspi reads where its bus is when it is first loaded.
        os.environ.update(DISPLAY=desktop.env["DISPLAY"], AT_SPI_BUS_ADDRESS=address,
                          DBUS_SESSION_BUS_ADDRESS=desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.Atspi, self._context = Atspi, GLib.MainContext.default()
        self.events = []
        self._listener = Atspi.EventListener.new(lambda event: self.events.append(Event(event)))

    def listen(self, kind):
        self._listener.register(kind)

    def pump(self):
        """Delivers the events that have come in."""
        while self._context.iteration(False):
            pass

    def application(self, pid):
        desktop = self.Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_process_id() == pid:
                return app
        return None


class Event:
    """What a screen reader hears: the kind, the source's role and name, and the value."""

    def __init__(self, event):
        self.kind = event.type
        self.role = event.source.get_role_name() if event.source else ""
        self.name = event.source.get_name() if event.source else ""
        value = event.source.get_value_iface() if event.source else None
        self.value = value.get_current_value() if value else None


class Node:
    """One object of the tree as a screen reader has it."""

    def __init__(self, accessible, Atspi):
        self.role = accessible.get_role_name()
        self.name = accessible.get_name() or ""
        value = accessible.get_value_iface()
        self.value = None
        if value is not None:
            self.value = (value.get_current_value(), value.get_minimum_value(),
                          value.get_maximum_value())
        states = accessible.get_state_set()
        self.showing = states.contains(Atspi.StateType.SHOWING)
        self.enabled = states.contains(Atspi.StateType.ENABLED)
        self.focusable = states.contains(Atspi.StateType.FOCUSABLE)
        self.focused = states.contains(Atspi.StateType.FOCUSED)
        action = accessible.get_action_iface()
        self.actions = [action.get_action_name(i) for i in range(action.get_n_actions())] if action else []
        self.children = [Node(accessible.get_child_at_index(i), Atspi)
                         for i in range(accessible.get_child_count())]

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, role, name):
        return next((n for n in self.walk() if n.role == role and n.name == name), None)

    def lines(self, depth=0):
        """The showing part of the tree, one object a line: role, name, value."""
        if not self.showing and depth > 0:
            return []
        value = f"  {self.value[0]:g} of {self.value[1]:g}..{self.value[2]:g}" if self.value else ""
        flags = "" if self.enabled else "  (not enabled)"
        own = [f"{'  ' * depth}{self.role} \"{self.name}\"{value}{flags}"]
        return own + [line for child in self.children for line in child.lines(depth + 1)]
