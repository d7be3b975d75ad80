"""The question xdotool and xprop cannot answer, asked through Xlib: who owns a
selection (is a window manager there, is a tray host there?)."""

import ctypes

_xlib = ctypes.CDLL("libX11.so.6")
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XInternAtom.restype = ctypes.c_ulong
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XGetSelectionOwner.restype = ctypes.c_ulong
_xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]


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
