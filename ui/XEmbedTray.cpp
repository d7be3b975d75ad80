#include "ui/XEmbedTray.h"

#include <xcb/xfixes.h>

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/XcbRequests.h"

namespace {

constexpr uint32_t kRequestDock = 0;
constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedMapped = 1;
constexpr uint32_t kMinSizeHint = 1u << 4;
constexpr uint32_t kBaseSizeHint = 1u << 8;
constexpr uint32_t kSizeHintsLength = 18;

// The screen number of $DISPLAY, as the tray's selection is named after it.
int ScreenNumber() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    return screen;
}

xcb_window_t RootOf(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem > 1; ++i) {
        xcb_screen_next(&roots);
    }
    return roots.rem > 0 ? roots.data->root : XCB_NONE;
}

const xcb_query_extension_reply_t* XFixes(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_xfixes_id);
    return extension != nullptr && extension->present ? extension : nullptr;
}

}  // namespace

bool XEmbedTray::Usable() {
    xcb_connection_t* connection = X11Connection();
    return connection != nullptr && XFixes(connection) != nullptr;
}

XEmbedTray::XEmbedTray() : connection_(X11Connection()) {
    const xcb_query_extension_reply_t* xfixes =
        connection_ != nullptr ? XFixes(connection_) : nullptr;
    if (xfixes == nullptr) {
        connection_ = nullptr;
        return;
    }
    selectionNotify_ = static_cast<uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // Every question asked before the first answer is read: one wait for the server.
    const xcb_xfixes_query_version_cookie_t versionAsked =
        xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);
    const int screen = ScreenNumber();
    const xcb_intern_atom_cookie_t selectionAsked =
        AskAtom(connection_, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    const xcb_intern_atom_cookie_t opcodeAsked = AskAtom(connection_, "_NET_SYSTEM_TRAY_OPCODE");
    const xcb_intern_atom_cookie_t infoAsked = AskAtom(connection_, "_XEMBED_INFO");
    const ReplyPtr<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(connection_, versionAsked, nullptr));
    root_ = RootOf(connection_, screen);
    selection_ = AtomAnswer(connection_, selectionAsked);
    opcode_ = AtomAnswer(connection_, opcodeAsked);
    xembedInfo_ = AtomAnswer(connection_, infoAsked);
    if (!version || root_ == XCB_NONE || selection_ == XCB_NONE) {
        connection_ = nullptr;
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    xcb_xfixes_select_selection_input(connection_, root_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Asked after selecting the events, so an owner that comes in between is
    // reported by an event.
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    owner_ = owner ? owner->owner : XCB_NONE;
}

XEmbedTray::~XEmbedTray() {
    if (connection_ != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool XEmbedTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_REPARENT_NOTIFY) {
        IconReparented(*reinterpret_cast<const xcb_reparent_notify_event_t*>(event));
        return false;
    }
    if ((event->response_type & 0x7f) != selectionNotify_) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection == selection_) {
        OwnerChanged(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                         ? notify->owner
                         : XCB_NONE);
    }
    return false;
}

// The tray maps the icon once it holds it, as the XEmbed info asks; the
// toolkit is told that the window is shown only then. Mapped any earlier, the
// window would be unmapped by the move into the tray, which trays built on
// GTK's socket take for an icon withdrawn: they squeeze it to a sliver.
void XEmbedTray::IconReparented(const xcb_reparent_notify_event_t& event) {
    if (window_ != nullptr && event.window == static_cast<xcb_window_t>(window_->winId()) &&
        event.parent != root_ && !window_->isVisible()) {
        window_->show();
    }
}

void XEmbedTray::OwnerChanged(xcb_window_t owner) {
    if (owner == owner_) {
        return;
    }
    const bool had = owner_ != XCB_NONE;
    owner_ = owner;
    // The old tray's windows are gone; the icon window, handed back to the
    // root window, must not linger there.
    window_.reset();
    if (owner_ != XCB_NONE) {
        emit Appeared();
    } else if (had) {
        emit Vanished();
    }
}

void XEmbedTray::Show(const TrayLook& look) {
    look_ = look;
    Dock();
}

void XEmbedTray::Dock() {
    if (owner_ == XCB_NONE) {
        return;
    }
    window_ = std::make_unique<TrayIconWindow>();
    window_->SetIcon(look_.icon);
    window_->setToolTip(look_.toolTip);
    connect(window_.get(), &TrayIconWindow::Pressed, this, &TrayHost::Activated);
    const auto id = static_cast<xcb_window_t>(window_->winId());
    const uint32_t info[] = {kXEmbedVersion, kXEmbedMapped};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, xembedInfo_, xembedInfo_, 32, 2,
                        info);
    AskForSize();
    xcb_client_message_event_t dock;
    std::memset(&dock, 0, sizeof dock);
    dock.response_type = XCB_CLIENT_MESSAGE;
    dock.format = 32;
    dock.window = owner_;
    dock.type = opcode_;
    dock.data.data32[0] = XCB_CURRENT_TIME;
    dock.data.data32[1] = kRequestDock;
    dock.data.data32[2] = id;
    xcb_send_event(connection_, 0, owner_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&dock));
    xcb_flush(connection_);
}

// The tray sizes its socket from these hints when it takes the window; the
// toolkit writes its own only when the window is shown, after that.
void XEmbedTray::AskForSize() {
    uint32_t hints[kSizeHintsLength] = {};
    const auto side = static_cast<uint32_t>(window_->minimumWidth());
    hints[0] = kMinSizeHint | kBaseSizeHint;
    hints[5] = hints[6] = side;    // minimum width and height
    hints[15] = hints[16] = side;  // base width and height
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window_->winId()), XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsLength, hints);
    xcb_flush(connection_);
}

void XEmbedTray::Update(const TrayLook& look) {
    const bool iconChanged = look.icon.cacheKey() != look_.icon.cacheKey();
    look_ = look;
    if (window_ == nullptr) {
        return;
    }
    if (iconChanged) {
        window_->SetIcon(look_.icon);
    }
    window_->setToolTip(look_.toolTip);
}

void XEmbedTray::Withdraw() {
    window_.reset();
}

QRect XEmbedTray::IconGeometry() const {
    if (window_ == nullptr) {
        return {};
    }
    const auto id = static_cast<xcb_window_t>(window_->winId());
    const ReplyPtr<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, id, root_, 0, 0), nullptr));
    return place ? QRect(place->dst_x, place->dst_y, window_->width(), window_->height()) : QRect();
}
