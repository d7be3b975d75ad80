"""What xdotool and xprop cannot tell, asked through Xlib: who owns a selection
(is a window manager there, a tray host?) and the text a selection holds."""

import ctypes
import time

_xlib = ctypes.CDLL("libX11.so.6")
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XInternAtom.restype = ctypes.c_ulong
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XGetSelectionOwner.restype = ctypes.c_ulong
_xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XDefaultRootWindow.restype = ctypes.c_ulong
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
_xlib.XCreateSimpleWindow.argtypes = ([ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2
                                      + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2)
_xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
_xlib.XFlush.argtypes = [ctypes.c_void_p]
_xlib.XPending.argtypes = [ctypes.c_void_p]
_xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_xlib.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]

_SELECTION_NOTIFY = 31
_PROPERTY = 7  # where XSelectionEvent keeps its property, counted in longs


class Connection:
    def __init__(self, display):
        self._dpy = _xlib.XOpenDisplay(display.encode())
        if not self._dpy:
            raise RuntimeError(f"cannot open display {display}")

    def close(self):
        _xlib.XCloseDisplay(self._dpy)

    def atom(self, name):
        return _xlib.XInternAtom(self._dpy, name.encode(), 0)

    def selection_owner(self, name):
        return _xlib.XGetSelectionOwner(self._dpy, self.atom(name))

    def selection_text(self, selection="PRIMARY", timeout=3.0):
        """The selection's text as UTF-8, or None when its owner does not answer in time."""
        window = _xlib.XCreateSimpleWindow(
            self._dpy, _xlib.XDefaultRootWindow(self._dpy), 0, 0, 1, 1, 0, 0, 0)
        target = self.atom("PUKH_SELECTION")
        _xlib.XConvertSelection(self._dpy, self.atom(selection), self.atom("UTF8_STRING"),
                                target, window, 0)
        _xlib.XFlush(self._dpy)
        event = (ctypes.c_long * 24)()
        deadline = time.monotonic() + timeout
        text = None
        while text is None and time.monotonic() < deadline:
            if not _xlib.XPending(self._dpy):
                time.sleep(0.02)
                continue
            _xlib.XNextEvent(self._dpy, event)
            if event[0] & 0xFFFFFFFF == _SELECTION_NOTIFY:
                text = self._property_text(window, target) if event[_PROPERTY] else ""
        _xlib.XDestroyWindow(self._dpy, window)
        return text

    def _property_text(self, window, prop):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, rest, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        _xlib.XGetWindowProperty(self._dpy, window, prop, 0, 1 << 20, 1, 0, ctypes.byref(kind),
                                 ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(rest),
                                 ctypes.byref(data))
        if not data.value:
            return ""
        text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        _xlib.XFree(data)
        return text
