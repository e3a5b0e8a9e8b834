// What the real-window tests need of the X server beyond xdotool:
//   x_tool close WINDOW      asks a window to close the way a window manager's
//                            close box does (WM_DELETE_WINDOW); xdotool can
//                            only destroy or kill a window
//   x_tool pixel WINDOW X Y  prints the colour at a point of the window's client
//                            area as "R G B"
//   x_tool ink WINDOW X Y W H
//                            prints how many pixels of that part of the client
//                            area differ from its top-left pixel: 0 where it
//                            shows nothing but its background
//   x_tool split-screen      splits the screen into two monitors side by side,
//                            the left one primary, as a projector set up as a
//                            second screen would, prints "ready" and keeps them
//                            until it is ended: the X server drops a client's
//                            monitors when that client disconnects
//   x_tool wm MODE           a small window manager that tells a window of its
//                            frame the way one kind of real manager does, and
//                            places the frame where the window's win_gravity
//                            says (ICCCM 4.1.2.3); it prints "ready" once it
//                            manages the screen and runs until SIGTERM or SIGINT
//     unlisted               as kwin: a frame of left 2, right 3, top 29,
//                            bottom 4; _NET_REQUEST_FRAME_EXTENTS neither listed
//                            nor answered, _NET_FRAME_EXTENTS set on mapping
//     after-map              the same frame; the request listed, but answered
//                            only once the window is mapped
//     never                  the request listed and never answered; no frame,
//                            and so no _NET_FRAME_EXTENTS
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

namespace {

int usage()
{
    std::fprintf(
        stderr,
        "usage: x_tool close WINDOW | pixel WINDOW X Y | ink WINDOW X Y W H | split-screen\n"
        "              | wm unlisted|after-map|never\n");
    return 2;
}

Window windowArgument(const char *text)
{
    return Window(std::strtoul(text, nullptr, 0));
}

int sendCloseRequest(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return sent ? 0 : 1;
}

int printPixel(Display *display, Window window, int x, int y)
{
    XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "cannot read the window's pixels\n");
        return 1;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    std::printf("%lu %lu %lu\n", (pixel & image->red_mask) >> 16, (pixel & image->green_mask) >> 8,
                pixel & image->blue_mask);
    XDestroyImage(image);
    return 0;
}

int printInk(Display *display, Window window, int x, int y, int width, int height)
{
    XImage *image =
        XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "cannot read the window's pixels\n");
        return 1;
    }
    const unsigned long background = XGetPixel(image, 0, 0);
    long differing = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            differing += XGetPixel(image, column, row) != background;
    std::printf("%ld\n", differing);
    XDestroyImage(image);
    return 0;
}

XRRMonitorInfo *monitor(Display *display, const char *name, int outputs, int x, int width,
                        int height)
{
    XRRMonitorInfo *info = XRRAllocateMonitor(display, outputs);
    info->name = XInternAtom(display, name, False);
    info->x = x;
    info->y = 0;
    info->width = width;
    info->height = height;
    info->mwidth = width * 254 / 960; // 96 dots per inch
    info->mheight = height * 254 / 960;
    return info;
}

int splitScreen(Display *display)
{
    const Window root = DefaultRootWindow(display);
    XRRScreenResources *resources = XRRGetScreenResources(display, root);
    if (!resources || resources->noutput < 1) {
        std::fprintf(stderr, "the screen has no output\n");
        return 1;
    }
    const int width = DisplayWidth(display, DefaultScreen(display)) / 2;
    const int height = DisplayHeight(display, DefaultScreen(display));

    // The left monitor takes the screen's one output, which replaces the
    // automatic monitor over the whole screen.
    XRRMonitorInfo *left = monitor(display, "LEFT", 1, 0, width, height);
    left->primary = True;
    left->outputs[0] = resources->outputs[0];
    XRRSetMonitor(display, root, left);
    XRRSetMonitor(display, root, monitor(display, "RIGHT", 0, width, width, height));
    XSync(display, False);

    int count = 0;
    XRRFreeMonitors(XRRGetMonitors(display, root, False, &count));
    if (count != 2) {
        std::fprintf(stderr, "the X server has %d monitors, expected 2\n", count);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    pause();
    return 0;
}

enum class FrameAnswer
{
    Unlisted,
    AfterMap,
    Never
};

struct Extents
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Where a gravity's reference point sits along one axis: on the near outer
// edge (left or top), the middle, the far outer edge, or, for StaticGravity,
// the client's inside edge.
enum class Anchor
{
    Near,
    Middle,
    Far,
    Inside
};

// Which edge of the client each gravity keeps in place, across and down, from
// ForgetGravity (0, taken as NorthWest) to StaticGravity (10).
struct Anchors
{
    Anchor across;
    Anchor down;
};
constexpr Anchors anchorsOf[] = {
    {Anchor::Near, Anchor::Near},     {Anchor::Near, Anchor::Near},
    {Anchor::Middle, Anchor::Near},   {Anchor::Far, Anchor::Near},
    {Anchor::Near, Anchor::Middle},   {Anchor::Middle, Anchor::Middle},
    {Anchor::Far, Anchor::Middle},    {Anchor::Near, Anchor::Far},
    {Anchor::Middle, Anchor::Far},    {Anchor::Far, Anchor::Far},
    {Anchor::Inside, Anchor::Inside},
};

Anchors anchors(int gravity)
{
    return gravity > 0 && gravity <= StaticGravity ? anchorsOf[gravity]
                                                   : anchorsOf[NorthWestGravity];
}

// How far the frame's outer edge lies before the client's outer edge. The
// client's border sits inside the frame on both sides, so it drops out; the
// frame is only wider by the two extents.
int frameShift(Anchor anchor, int nearExtent, int farExtent)
{
    switch (anchor) {
    case Anchor::Near:
        return 0;
    case Anchor::Middle:
        // Half the extra width, rounded down: an odd sum leaves the frame's
        // centre half a pixel after the client's.
        return -((nearExtent + farExtent) / 2);
    case Anchor::Far:
        return -(nearExtent + farExtent);
    case Anchor::Inside:
        return -nearExtent;
    }
    return 0;
}

bool anotherManager = false;

int logError(Display *display, XErrorEvent *error)
{
    if (error->error_code == BadAccess && error->request_code == X_ChangeWindowAttributes) {
        anotherManager = true;
        return 0;
    }
    // Mostly a window that went away before we got to it: nothing to do.
    char text[128];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "x_tool wm: %s (request %d, resource 0x%lx)\n", text, error->request_code,
                 error->resourceid);
    return 0;
}

int stopPipe[2] = {-1, -1};

void requestStop(int)
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
}

class WindowManager
{
public:
    WindowManager(Display *display, FrameAnswer answer);
    bool start();
    void handle(const XEvent &event);

private:
    struct Client
    {
        Window frame = None; // the client itself when there is no frame
        int x = 0;           // where the client last asked for its outer corner
        int y = 0;
        int width = 1;
        int height = 1;
        int border = 0;
        int frameX = 0;
        int frameY = 0;
        int unmapsToIgnore = 0;
    };

    Atom atom(const char *name) { return XInternAtom(display, name, False); }
    void setCardinals(Window window, const char *name, const long *values, int count);
    void setWindow(Window window, const char *name, Window value);
    int gravityOf(Window window);
    void place(Window window, Client &client);
    void manage(Window window);
    void unmanage(Window window, bool exists);
    void configure(const XConfigureRequestEvent &request);
    void sendConfigureNotify(Window window, const Client &client);
    void activate(Window window);

    Display *display;
    FrameAnswer answer;
    Window root;
    Extents extents;
    unsigned long framePixel = 0;
    Window active = None;
    std::map<Window, Client> clients;
};

WindowManager::WindowManager(Display *display, FrameAnswer answer)
    : display(display), answer(answer), root(DefaultRootWindow(display))
{
    if (answer != FrameAnswer::Never)
        extents = {2, 3, 29, 4}; // uneven, so that a mix-up of sides shows
}

void WindowManager::setCardinals(Window window, const char *name, const long *values, int count)
{
    XChangeProperty(display, window, atom(name), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values), count);
}

void WindowManager::setWindow(Window window, const char *name, Window value)
{
    const long values[] = {long(value)};
    XChangeProperty(display, window, atom(name), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values), 1);
}

bool WindowManager::start()
{
    XSetErrorHandler(logError);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (anotherManager) {
        std::fprintf(stderr, "another window manager is running\n");
        return false;
    }

    const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    for (const Window window : {root, check})
        setWindow(window, "_NET_SUPPORTING_WM_CHECK", check);
    const char name[] = "x_tool";
    XChangeProperty(display, check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(name), int(std::strlen(name)));

    const char *supported[] = {
        "_NET_SUPPORTED",          "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME",
        "_NET_ACTIVE_WINDOW",      "_NET_FRAME_EXTENTS",       "_NET_WORKAREA",
        "_NET_NUMBER_OF_DESKTOPS", "_NET_CURRENT_DESKTOP",     "_NET_REQUEST_FRAME_EXTENTS"};
    long atoms[std::size(supported)];
    int count = 0;
    for (const char *each : supported)
        atoms[count++] = long(atom(each));
    if (answer == FrameAnswer::Unlisted)
        --count;
    XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(atoms), count);

    const int screen = DefaultScreen(display);
    const long workArea[] = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    setCardinals(root, "_NET_WORKAREA", workArea, 4);
    const long one = 1;
    const long zero = 0;
    setCardinals(root, "_NET_NUMBER_OF_DESKTOPS", &one, 1);
    setCardinals(root, "_NET_CURRENT_DESKTOP", &zero, 1);
    setWindow(root, "_NET_ACTIVE_WINDOW", None);

    XColor colour{};
    colour.red = 0x3400;
    colour.green = 0x6500;
    colour.blue = 0xa400;
    framePixel = XAllocColor(display, DefaultColormap(display, screen), &colour)
                     ? colour.pixel
                     : BlackPixel(display, screen);
    XSync(display, False);
    return true;
}

int WindowManager::gravityOf(Window window)
{
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) && (hints.flags & PWinGravity))
        return hints.win_gravity;
    return NorthWestGravity;
}

void WindowManager::place(Window window, Client &client)
{
    const int gravity = gravityOf(window);
    client.frameX = client.x + frameShift(anchors(gravity).across, extents.left, extents.right);
    client.frameY = client.y + frameShift(anchors(gravity).down, extents.top, extents.bottom);
}

void WindowManager::manage(Window window)
{
    if (clients.count(window)) {
        XMapWindow(display, window);
        return;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return;
    Client client;
    client.x = attributes.x;
    client.y = attributes.y;
    client.width = attributes.width;
    client.height = attributes.height;
    client.border = attributes.border_width;
    place(window, client);

    if (answer == FrameAnswer::Never) {
        client.frame = window;
        XMoveWindow(display, window, client.frameX, client.frameY);
        XMapWindow(display, window);
    } else {
        const int outer = 2 * client.border;
        XAddToSaveSet(display, window);
        client.frame = XCreateSimpleWindow(
            display, root, client.frameX, client.frameY,
            unsigned(client.width + outer + extents.left + extents.right),
            unsigned(client.height + outer + extents.top + extents.bottom), 0, 0, framePixel);
        XSelectInput(display, client.frame, SubstructureRedirectMask | SubstructureNotifyMask);
        // A window that is already showing is unmapped by reparenting, which is
        // not the client withdrawing it.
        if (attributes.map_state != IsUnmapped)
            ++client.unmapsToIgnore;
        XReparentWindow(display, window, client.frame, extents.left, extents.top);
        // This also answers a request for the extents of this window made while
        // it was unmapped, which is as late as after-map answers.
        const long values[] = {extents.left, extents.right, extents.top, extents.bottom};
        setCardinals(window, "_NET_FRAME_EXTENTS", values, 4);
        XMapWindow(display, window);
        XMapWindow(display, client.frame);
    }
    const long state[] = {NormalState, long(None)};
    XChangeProperty(display, window, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(state), 2);
    clients[window] = client;
    sendConfigureNotify(window, client);
    activate(window);
}

void WindowManager::unmanage(Window window, bool exists)
{
    const auto found = clients.find(window);
    if (found == clients.end())
        return;
    const Client client = found->second;
    clients.erase(found);
    if (client.frame != window) {
        if (exists) {
            // Back where it asked to be, so that mapping it again puts the frame
            // where it was.
            XReparentWindow(display, window, root, client.x, client.y);
            XRemoveFromSaveSet(display, window);
        }
        XDestroyWindow(display, client.frame);
    }
    if (exists)
        XDeleteProperty(display, window, atom("WM_STATE"));
    if (active == window) {
        active = None;
        setWindow(root, "_NET_ACTIVE_WINDOW", None);
    }
}

void WindowManager::configure(const XConfigureRequestEvent &request)
{
    const unsigned long mask = request.value_mask;
    const auto found = clients.find(request.window);
    if (found == clients.end()) {
        XWindowChanges changes{
            request.x,     request.y,     request.width, request.height, request.border_width,
            request.above, request.detail};
        XConfigureWindow(display, request.window, unsigned(mask), &changes);
        return;
    }
    Client &client = found->second;
    if (mask & CWX)
        client.x = request.x;
    if (mask & CWY)
        client.y = request.y;
    if (mask & CWWidth)
        client.width = request.width;
    if (mask & CWHeight)
        client.height = request.height;
    if (mask & CWBorderWidth)
        client.border = request.border_width;
    // The position asked for is where the window would be without a frame
    // (ICCCM 4.1.5), read through its gravity as on mapping.
    place(request.window, client);

    const int outer = 2 * client.border;
    XWindowChanges changes{};
    changes.x = client.frameX;
    changes.y = client.frameY;
    changes.width = client.width;
    changes.height = client.height;
    changes.border_width = client.border;
    if (client.frame == request.window) {
        XConfigureWindow(display, request.window, CWX | CWY | CWWidth | CWHeight | CWBorderWidth,
                         &changes);
    } else {
        XConfigureWindow(display, request.window, CWWidth | CWHeight | CWBorderWidth, &changes);
        XMoveResizeWindow(display, client.frame, client.frameX, client.frameY,
                          unsigned(client.width + outer + extents.left + extents.right),
                          unsigned(client.height + outer + extents.top + extents.bottom));
    }
    if (mask & CWStackMode) {
        // The sibling named is the client's, not the frame's: only the mode is kept.
        changes.stack_mode = request.detail;
        XConfigureWindow(display, client.frame, CWStackMode, &changes);
    }
    sendConfigureNotify(request.window, client);
}

void WindowManager::sendConfigureNotify(Window window, const Client &client)
{
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.display = display;
    event.xconfigure.event = window;
    event.xconfigure.window = window;
    event.xconfigure.x = client.frameX + extents.left;
    event.xconfigure.y = client.frameY + extents.top;
    event.xconfigure.width = client.width;
    event.xconfigure.height = client.height;
    event.xconfigure.border_width = client.border;
    event.xconfigure.above = None;
    event.xconfigure.override_redirect = False;
    XSendEvent(display, window, False, StructureNotifyMask, &event);
}

void WindowManager::activate(Window window)
{
    const auto found = clients.find(window);
    if (found == clients.end())
        return;
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XRaiseWindow(display, found->second.frame);
    active = window;
    setWindow(root, "_NET_ACTIVE_WINDOW", window);
}

void WindowManager::handle(const XEvent &event)
{
    switch (event.type) {
    case MapRequest:
        manage(event.xmaprequest.window);
        break;
    case ConfigureRequest:
        configure(event.xconfigurerequest);
        break;
    case UnmapNotify: {
        const auto found = clients.find(event.xunmap.window);
        if (found == clients.end())
            break;
        if (found->second.unmapsToIgnore > 0)
            --found->second.unmapsToIgnore;
        else
            unmanage(event.xunmap.window, true);
        break;
    }
    case DestroyNotify:
        unmanage(event.xdestroywindow.window, false);
        break;
    case ClientMessage:
        // _NET_REQUEST_FRAME_EXTENTS goes unanswered here in every mode: after-map
        // answers it by managing the window, the other two never do.
        if (event.xclient.message_type == atom("_NET_ACTIVE_WINDOW"))
            activate(event.xclient.window);
        break;
    default:
        break;
    }
}

int runWindowManager(Display *display, const char *mode)
{
    FrameAnswer answer;
    if (!std::strcmp(mode, "unlisted"))
        answer = FrameAnswer::Unlisted;
    else if (!std::strcmp(mode, "after-map"))
        answer = FrameAnswer::AfterMap;
    else if (!std::strcmp(mode, "never"))
        answer = FrameAnswer::Never;
    else
        return usage();

    // A signal only writes to the pipe, so that the wait for X events below
    // wakes up for it even when it comes just before the wait starts.
    if (pipe(stopPipe) != 0) {
        std::perror("pipe");
        return 1;
    }
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);

    WindowManager manager(display, answer);
    if (!manager.start())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd waits[] = {{ConnectionNumber(display), POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    while (!(waits[1].revents & POLLIN)) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            manager.handle(event);
        }
        waits[1].revents = 0;
        poll(waits, 2, -1);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage();
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const char *command = argv[1];
    int status = 2;
    if (!std::strcmp(command, "close") && argc == 3)
        status = sendCloseRequest(display, windowArgument(argv[2]));
    else if (!std::strcmp(command, "pixel") && argc == 5)
        status =
            printPixel(display, windowArgument(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    else if (!std::strcmp(command, "ink") && argc == 7)
        status = printInk(display, windowArgument(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                          std::atoi(argv[5]), std::atoi(argv[6]));
    else if (!std::strcmp(command, "split-screen") && argc == 2)
        status = splitScreen(display);
    else if (!std::strcmp(command, "wm") && argc == 3)
        status = runWindowManager(display, argv[2]);
    else
        usage();
    XCloseDisplay(display);
    return status;
}
