#include "ui/TaskbarEntry.h"

#include "ui/XcbRequests.h"

namespace {

struct StateAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
};

// Both atoms asked for before either answer is read.
StateAtoms InternStateAtoms(xcb_connection_t* connection) {
    const xcb_intern_atom_cookie_t state = AskAtom(connection, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skipTaskbar = AskAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    return {AtomAnswer(connection, state), AtomAnswer(connection, skipTaskbar)};
}

}  // namespace

void SetSkipTaskbar(QWidget& window, bool skip) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    static const StateAtoms atoms = InternStateAtoms(connection);
    if (atoms.state == XCB_ATOM_NONE || atoms.skipTaskbar == XCB_ATOM_NONE) {
        return;
    }
    // Before the window is mapped its state is this program's own: the window manager
    // removes it from a withdrawn window, and the toolkit adds its own states when it maps
    // the window. So it is written without being read, which would wait for a server that
    // is busy docking the tray icon at start-up.
    if (skip) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32,
                            1, &atoms.skipTaskbar);
    } else {
        xcb_delete_property(connection, id, atoms.state);
    }
    xcb_flush(connection);
}

bool ShowingDesktop() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    static const xcb_atom_t showing =
        AtomAnswer(connection, AskAtom(connection, "_NET_SHOWING_DESKTOP"));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, showing, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
        return false;
    }
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) != 0;
}
