#include "window_frame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace forms {

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Long enough for a window manager under load; one that does not answer in this
// time leaves the window where Qt would put it without a frame.
constexpr int answerTimeoutMs = 250;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The property's 32-bit values; empty when it is not set or not of that type.
std::vector<uint32_t> values32(xcb_connection_t *connection, xcb_window_t window,
                               xcb_atom_t property, xcb_atom_t type, uint32_t maxCount)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, maxCount);
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// A running EWMH window manager that says it answers frame requests. Its check
// window points at itself; a stale one, left by a manager that has gone, does not
// exist any more, and then nobody would answer.
bool managerAnswersFrameRequests(xcb_connection_t *connection, xcb_window_t root,
                                 xcb_atom_t request)
{
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> manager = values32(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (manager.size() != 1 ||
        values32(connection, manager[0], check, XCB_ATOM_WINDOW, 1) != manager)
        return false;
    const std::vector<uint32_t> supported =
        values32(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

} // namespace

QMargins expectedFrame(const QWindow &window)
{
    // Other platforms answer the X11 interface too (offscreen does, without a
    // connection), so the platform itself is asked first.
    if (QGuiApplication::platformName() != u"xcb" || !window.handle())
        return {};
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const auto id = xcb_window_t(window.winId());

    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return {};
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!managerAnswersFrameRequests(connection, geometry->root, request))
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer is a property on the window. It is polled rather than waited
    // for as an event: Qt's own thread reads the connection's events, and running
    // Qt's event loop here would let further presses in while a window shows.
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    QElapsedTimer waited;
    waited.start();
    do {
        const std::vector<uint32_t> frame = values32(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (frame.size() == 4) // left, right, top, bottom
            return QMargins(int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3]));
        QThread::usleep(200);
    } while (waited.elapsed() < answerTimeoutMs);
    return {};
}

} // namespace forms
