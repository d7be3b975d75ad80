/*
 * Checks for an X11 connection and the SHAPE extension, then sends the region's rectangles as the
 * window's new bounding shape, replacing the previous one.
 */
#include "ui/WindowShape.h"

#include <xcb/shape.h>

#include <vector>

#include "ui/XcbRequests.h"

bool ShapeWindow(QWidget& window, const QRegion& devicePixels) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (shape == nullptr || !shape->present) {
        return false;
    }
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(static_cast<std::size_t>(devicePixels.rectCount()));
    for (const QRect& rect : devicePixels) {
        // The request carries 16-bit numbers, so positions must lie within -32768 to 32767 and
        // sizes within 65535.
        rectangles.push_back({static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                              static_cast<uint16_t>(rect.width()),
                              static_cast<uint16_t>(rect.height())});
    }
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(window.winId()), 0,
                         0, static_cast<uint32_t>(rectangles.size()), rectangles.data());
    // xcb only queues the request; flushing sends it now.
    xcb_flush(connection);
    return true;
}
