/*
 * Finds Qt's own X11 connection and splits each atom lookup into a request and a later read,
 * paired by the cookie.
 */
#include "ui/XcbRequests.h"

#include <QGuiApplication>

#include "ui/WindowSystem.h"

xcb_connection_t* X11Connection() {
    if (CurrentWindowSystem() != WindowSystem::X11) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, std::string_view name) {
    // The 0 is only_if_exists: the server creates a name it does not know yet.
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
}

xcb_atom_t AtomAnswer(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, asked, nullptr));
    // A failed request gives a null reply.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}
