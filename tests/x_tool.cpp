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
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(
        stderr,
        "usage: x_tool close WINDOW | pixel WINDOW X Y | ink WINDOW X Y W H | split-screen\n");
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
    else
        usage();
    XCloseDisplay(display);
    return status;
}
