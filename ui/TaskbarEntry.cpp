#include "ui/TaskbarEntry.h"

#include "ui/WindowSystem.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

struct StateAtoms {
    xcb_atom_t state = kNoAtom;
    xcb_atom_t skipTaskbar = kNoAtom;
};

// Both atoms asked for at once, so the program waits for the server once.
StateAtoms InternStateAtoms(xcb_connection_t* connection) {
    const auto ask = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    };
    const auto answer = [connection](xcb_intern_atom_cookie_t cookie) {
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr));
        return reply ? reply->atom : kNoAtom;
    };
    const xcb_intern_atom_cookie_t state = ask("_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skipTaskbar = ask("_NET_WM_STATE_SKIP_TASKBAR");
    return {answer(state), answer(skipTaskbar)};
}

}  // namespace

void SetSkipTaskbar(QWidget& window, bool skip) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (CurrentWindowSystem() != WindowSystem::X11 || x11 == nullptr ||
        x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    static const StateAtoms atoms = InternStateAtoms(connection);
    if (atoms.state == kNoAtom || atoms.skipTaskbar == kNoAtom) {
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
