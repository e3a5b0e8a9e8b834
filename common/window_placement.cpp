#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace forms {

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

constexpr std::chrono::milliseconds readInterval{2};

xcb_connection_t *x11Connection()
{
    // Other platforms answer the X11 interface too (offscreen does, without a
    // connection), so the platform itself is asked first.
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name);
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The property's 32-bit values; empty when it is not set or not of that type.
std::vector<std::uint32_t> values32(xcb_connection_t *connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type, std::uint32_t maxCount)
{
    if (property == XCB_ATOM_NONE)
        return {};
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, maxCount);
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

QRect rectangleAt(const std::vector<std::uint32_t> &values, std::size_t index)
{
    const std::uint32_t *rectangle = values.data() + 4 * index;
    return QRect(std::int32_t(rectangle[0]), std::int32_t(rectangle[1]), int(rectangle[2]),
                 int(rectangle[3]));
}

// The free areas the window manager publishes for its current desktop: one for
// the whole desktop (_NET_WORKAREA, one rectangle a desktop) and, from some
// managers, one per monitor (_GTK_WORKAREAS_Dn).
struct PublishedAreas
{
    std::vector<QRect> perMonitor;
    std::optional<QRect> desktop;
};

PublishedAreas publishedAreas(xcb_connection_t *connection, xcb_window_t root)
{
    const std::vector<std::uint32_t> current =
        values32(connection, root, atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
    const std::uint32_t desktop = current.empty() ? 0 : current[0];

    PublishedAreas areas;
    const std::vector<std::uint32_t> desktops =
        values32(connection, root, atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4096);
    if (desktop < desktops.size() / 4)
        areas.desktop = rectangleAt(desktops, desktop);
    const std::string perMonitorName = "_GTK_WORKAREAS_D" + std::to_string(desktop);
    const std::vector<std::uint32_t> monitors = values32(
        connection, root, atom(connection, perMonitorName.c_str()), XCB_ATOM_CARDINAL, 4096);
    for (std::size_t index = 0; index < monitors.size() / 4; ++index)
        areas.perMonitor.push_back(rectangleAt(monitors, index));
    return areas;
}

// Qt keeps a screen's top-left corner in the display's pixels and scales its
// size and every point within it by the screen's ratio.
QRect nativeGeometry(const QScreen &screen)
{
    const QRect logical = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return QRect(logical.topLeft(),
                 QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
}

QPoint logicalPosition(const QScreen &screen, QPoint native)
{
    const QPoint origin = screen.geometry().topLeft();
    return origin + (QPointF(native - origin) / screen.devicePixelRatio()).toPoint();
}

// Qt 6.4 scales a window's geometry as a rectangle of real numbers whose edges it
// rounds, so the size a window has on the display depends on where it stands.
QSize nativeSize(const QScreen &screen, const QRect &logical)
{
    const QPoint origin = screen.geometry().topLeft();
    const qreal ratio = screen.devicePixelRatio();
    return QRectF(QPointF(logical.topLeft() - origin) * ratio + QPointF(origin),
                  QSizeF(logical.size()) * ratio)
        .toRect()
        .size();
}

// Frame extents: left, right, top, bottom.
std::optional<QMargins> frameExtents(xcb_connection_t *connection, xcb_window_t window)
{
    const std::vector<std::uint32_t> extents =
        values32(connection, window, atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (extents.size() != 4)
        return {};
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

xcb_window_t parentOf(xcb_connection_t *connection, xcb_window_t window, xcb_window_t *root)
{
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return XCB_WINDOW_NONE;
    if (root)
        *root = tree->root;
    return tree->parent;
}

// The frame around a window the manager has taken, in the display's pixels: as
// the manager says, or else as its windows around ours stand. None while the
// manager has not taken the window yet.
std::optional<QMargins> frameOf(xcb_connection_t *connection, xcb_window_t window)
{
    if (const std::optional<QMargins> extents = frameExtents(connection, window))
        return extents;
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_window_t frame = parentOf(connection, window, &root);
    if (frame == root)
        return QMargins();
    // A manager may wrap the window more than once; the frame is the outermost.
    for (int depth = 0; frame != XCB_WINDOW_NONE && depth < 8; ++depth) {
        const xcb_window_t parent = parentOf(connection, frame, nullptr);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        frame = parent;
    }
    const ReplyPtr<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, frame, 0, 0), nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> inner(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!offset || !outer || !inner)
        return {};
    const QMargins frameMargins(
        offset->dst_x, offset->dst_y,
        outer->width + 2 * outer->border_width - inner->width - offset->dst_x,
        outer->height + 2 * outer->border_width - inner->height - offset->dst_y);
    // A frame still being built may not hold the window yet.
    if (frameMargins.left() < 0 || frameMargins.top() < 0 || frameMargins.right() < 0 ||
        frameMargins.bottom() < 0)
        return {};
    return frameMargins;
}

// A running EWMH window manager that says it answers frame requests. Its check
// window points at itself; a stale one, left by a manager that has gone, does not
// exist any more, and then nobody would answer.
bool managerListsFrameRequests(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> manager =
        values32(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (manager.size() != 1 ||
        values32(connection, manager[0], check, XCB_ATOM_WINDOW, 1) != manager)
        return false;
    const std::vector<std::uint32_t> supported =
        values32(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

// Reads until the answer is there or the time is up, a few milliseconds apart.
// Qt's own thread reads the connection's events, and running Qt's event loop here
// would let further presses in while a window shows, so the answers are read as
// properties rather than waited for as events.
std::optional<QMargins>
waitForFrame(xcb_connection_t *connection, xcb_window_t window, std::chrono::milliseconds limit,
             std::optional<QMargins> (*read)(xcb_connection_t *, xcb_window_t))
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
        if (std::optional<QMargins> frame = read(connection, window))
            return frame;
        if (Clock::now() >= end)
            return {};
        std::this_thread::sleep_for(readInterval);
    }
}

// A manager that answers the request answers at once, in a millisecond or two;
// one that has not answered in this time is taken not to answer before mapping,
// and is not asked again.
constexpr std::chrono::milliseconds answerLimit{15};
// After mapping, a manager that frames the window frames it at once.
constexpr std::chrono::milliseconds framingLimit{250};
bool frameRequestsUnanswered = false;

// The frame the manager will put around a window not mapped yet, as it answers
// the request for it; none from a manager that does not.
std::optional<QMargins> expectedFrame(xcb_connection_t *connection, xcb_window_t window,
                                      xcb_window_t root)
{
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (frameRequestsUnanswered || !managerListsFrameRequests(connection, root, request))
        return {};
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    std::optional<QMargins> frame = waitForFrame(connection, window, answerLimit, frameExtents);
    frameRequestsUnanswered = !frame;
    return frame;
}

QPoint centredClientPosition(const QRect &area, QSize client, const QMargins &frame)
{
    const QSize outer = client.grownBy(frame);
    return area.topLeft() + QPoint((area.width() - outer.width()) / 2 + frame.left(),
                                   (area.height() - outer.height()) / 2 + frame.top());
}

// Puts the client area where the frame around it is centred in the area. Qt's
// own move marks the position as the program's and keeps Qt's idea of the window
// close until the manager reports where it went; Qt 6.4 positions a window in
// whole scaled pixels, a display pixel or more apart at a scale over 1, so the
// display's exact position follows it.
void placeInArea(QWidget &widget, const QScreen &screen, xcb_connection_t *connection,
                 xcb_window_t window, const QRect &area, const QMargins &frame)
{
    const QPoint first = centredClientPosition(area, nativeSize(screen, widget.geometry()), frame);
    const QPoint logical = logicalPosition(screen, first);
    const QRect moved(logical, widget.size());
    const QPoint exact = centredClientPosition(area, nativeSize(screen, moved), frame);
    widget.move(logical);
    // Sent now, not at the show, so that the exact position comes after it.
    widget.windowHandle()->setPosition(logical);
    const std::uint32_t values[] = {std::uint32_t(exact.x()), std::uint32_t(exact.y())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}

} // namespace

QRect freeArea(const QRect &monitor, const std::vector<QRect> &perMonitorAreas,
               const std::optional<QRect> &desktopArea)
{
    // A monitor's own area is the published one that lies on it.
    std::optional<QRect> own;
    qint64 ownOverlap = 0;
    for (const QRect &area : perMonitorAreas) {
        const QRect overlap = area & monitor;
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > ownOverlap) {
            own = overlap;
            ownOverlap = size;
        }
    }
    if (own)
        return *own;
    if (desktopArea) {
        const QRect overlap = *desktopArea & monitor;
        if (!overlap.isEmpty())
            return overlap;
    }
    return monitor;
}

bool showCentredWithFrame(QWidget &widget, const QScreen &screen, const QWidget *replaced)
{
    xcb_connection_t *connection = x11Connection();
    const QWindow *window = widget.windowHandle();
    if (!connection || !window || !window->handle())
        return false;
    const auto id = xcb_window_t(widget.winId());
    xcb_window_t root = XCB_WINDOW_NONE;
    parentOf(connection, id, &root);
    if (root == XCB_WINDOW_NONE)
        return false;
    const PublishedAreas published = publishedAreas(connection, root);
    const QRect area = freeArea(nativeGeometry(screen), published.perMonitor, published.desktop);

    // The manager gives all the quiz's windows the same frame: the one it drew
    // around the window being replaced, or, for the first, what it answers.
    std::optional<QMargins> frame;
    if (replaced && replaced->windowHandle() && replaced->windowHandle()->handle())
        frame = frameOf(connection, xcb_window_t(replaced->winId()));
    if (!frame)
        frame = expectedFrame(connection, id, root);
    placeInArea(widget, screen, connection, id, area, frame.value_or(QMargins()));
    widget.show();
    if (frame)
        return true;

    // A manager that frames a window without saying so beforehand has framed it
    // by now, or soon: the window moves to its place before Qt paints it for the
    // first time, which a compositing manager waits for before it shows a window.
    if (const std::optional<QMargins> drawn = waitForFrame(connection, id, framingLimit, frameOf);
        drawn && !drawn->isNull())
        placeInArea(widget, screen, connection, id, area, *drawn);
    return true;
}

} // namespace forms
