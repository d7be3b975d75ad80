#!/usr/bin/env python3
"""Small desktop services of our own for the acceptance runs, on the session bus
named by DBUS_SESSION_BUS_ADDRESS. Each logs what it is asked, one JSON object a
line, to LOG.

    bus_hosts.py watcher LOG        a StatusNotifierWatcher with a host registered
    bus_hosts.py notifications LOG  a notification server; Invoke(id) on its
                                    /Test object sends ActionInvoked(id, "default")
    bus_hosts.py call SERVICE PATH INTERFACE.METHOD [JSON-ARGUMENTS]
                                    calls a method and prints its answer as JSON
    bus_hosts.py get SERVICE PATH INTERFACE PROPERTY
                                    prints a property as JSON
"""

import json
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PROPERTIES = "org.freedesktop.DBus.Properties"
WATCHER = "org.kde.StatusNotifierWatcher"
NOTIFICATIONS = "org.freedesktop.Notifications"


class Log:
    def __init__(self, path):
        self._out = open(path, "a", encoding="utf-8")

    def __call__(self, **entry):
        self._out.write(json.dumps(entry, ensure_ascii=False) + "\n")
        self._out.flush()


class Watcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/StatusNotifierWatcher")
        self._log = log
        self._items = []

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        self._log(call="RegisterStatusNotifierItem", service=str(service), sender=str(sender))
        self._items.append(str(service))
        self.StatusNotifierItemRegistered(service)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    def _properties(self):
        return {"IsStatusNotifierHostRegistered": dbus.Boolean(True),
                "ProtocolVersion": dbus.Int32(0),
                "RegisteredStatusNotifierItems": dbus.Array(self._items, signature="s")}

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self._properties()[str(name)]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self._properties()


class Notifications(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self._log = log
        self._next = 1

    @dbus.service.method(NOTIFICATIONS, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        # A message that replaces one still shown keeps its number.
        number = int(replaces) if 0 < int(replaces) < self._next else self._next
        self._next += number == self._next
        self._log(call="Notify", id=number, replaces=int(replaces), app=str(app), icon=str(icon),
                  summary=str(summary),
                  body=str(body), actions=[str(a) for a in actions],
                  hints={str(k): str(v) for k, v in hints.items()})
        return dbus.UInt32(number)

    @dbus.service.method(NOTIFICATIONS, out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions"]

    @dbus.service.method(NOTIFICATIONS, out_signature="ssss")
    def GetServerInformation(self):
        return ("acceptance", "pukhlyonysh tests", "1", "1.2")

    @dbus.service.method(NOTIFICATIONS, in_signature="u")
    def CloseNotification(self, number):
        self.NotificationClosed(number, dbus.UInt32(3))

    @dbus.service.signal(NOTIFICATIONS, signature="us")
    def ActionInvoked(self, number, action):
        pass

    @dbus.service.signal(NOTIFICATIONS, signature="uu")
    def NotificationClosed(self, number, reason):
        pass


class Test(dbus.service.Object):
    def __init__(self, bus, notifications):
        super().__init__(bus, "/Test")
        self._notifications = notifications

    @dbus.service.method("org.pukhlyonysh.Test", in_signature="u")
    def Invoke(self, number):
        self._notifications.ActionInvoked(number, "default")


def plain(value):
    """A D-Bus value as plain Python data for JSON."""
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int32, dbus.UInt32, dbus.Int64, dbus.UInt64, int)):
        return int(value)
    return str(value)


def client(argv):
    bus = dbus.SessionBus()
    target = bus.get_object(argv[1], argv[2])
    if argv[0] == "get":
        answer = dbus.Interface(target, PROPERTIES).Get(argv[3], argv[4])
    else:
        interface, method = argv[3].rsplit(".", 1)
        arguments = json.loads(argv[4]) if len(argv) > 4 else []
        answer = getattr(dbus.Interface(target, interface), method)(*arguments)
    print(json.dumps(plain(answer), ensure_ascii=False))


def main():
    if sys.argv[1] in ("call", "get"):
        client(sys.argv[1:])
        return
    role, log = sys.argv[1], Log(sys.argv[2])
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    if role == "watcher":
        name = dbus.service.BusName(WATCHER, bus)
        keep = [Watcher(bus, log)]
    else:
        name = dbus.service.BusName(NOTIFICATIONS, bus)
        notifications = Notifications(bus, log)
        keep = [notifications, Test(bus, notifications)]
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    log(ready=role)
    loop.run()
    del keep, name


if __name__ == "__main__":
    main()
