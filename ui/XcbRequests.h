#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

// What the program's own X11 requests share.

// The application's connection to the X server, or null where the desktop is not X11.
xcb_connection_t* X11Connection();

// A reply, freed when it goes out of scope.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// An atom's question and its answer, apart: every question can be sent before the first
// answer is read, so the program waits for the server once.
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, std::string_view name);
// The atom, or XCB_ATOM_NONE when the server gave none.
xcb_atom_t AtomAnswer(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked);
