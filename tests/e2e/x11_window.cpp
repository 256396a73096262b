/** @file x11_window.cpp
 * A small X11 helper for the end-to-end tests: lists top-level windows by
 * title, asks a window to close as a window manager would, and reports
 * whether a window still exists.
 *
 *   x11_window find TITLE      print the ids of mapped windows titled TITLE
 *   x11_window close ID        send WM_DELETE_WINDOW to ID
 *   x11_window size ID         print WIDTHxHEIGHT of ID
 *   x11_window pixel ID X Y    print the colour at (X, Y) of ID as RRGGBB
 *   x11_window run-until-gone ID COMMAND
 *                              run COMMAND (a shell command, e.g. an xdotool
 *                              key press), again every 3 s, until ID is
 *                              destroyed or unmapped (at most 60 s); window
 *                              ids are reused, so the watch starts before
 *                              the command runs
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::string window_title(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_window find TITLE | close ID | size ID\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11_window: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    std::string cmd = argv[1];
    if (cmd == "find") {
        Window root_return, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n);
        int found = 0;
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attr;
            if (!XGetWindowAttributes(d, children[i], &attr) || attr.map_state != IsViewable)
                continue;
            if (window_title(d, children[i]) == argv[2]) {
                std::printf("%lu\n", children[i]);
                ++found;
            }
        }
        if (children) XFree(children);
        XCloseDisplay(d);
        return found ? 0 : 1;
    }
    Window w = std::strtoul(argv[2], nullptr, 0);
    if (cmd == "close") {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XSync(d, False);
        XCloseDisplay(d);
        return 0;
    }
    if (cmd == "run-until-gone" && argc >= 4) {
        XSelectInput(d, w, StructureNotifyMask);
        XSync(d, False);
        // A box that has just been mapped may not take keys yet: the
        // command is repeated every 3 s until the window goes.
        std::time_t until = std::time(nullptr) + 60;
        std::time_t next_try = 0;
        while (std::time(nullptr) < until) {
            if (std::time(nullptr) >= next_try) {
                if (std::system(argv[3]) != 0) return 1;
                next_try = std::time(nullptr) + 3;
            }
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if ((e.type == DestroyNotify || e.type == UnmapNotify) && e.xany.window == w) {
                    XCloseDisplay(d);
                    return 0;
                }
            }
            struct timespec ts{0, 20000000};
            nanosleep(&ts, nullptr);
        }
        XCloseDisplay(d);
        return 1;
    }
    if (cmd == "pixel" && argc >= 5) {
        XImage* image = XGetImage(d, w, std::atoi(argv[3]), std::atoi(argv[4]), 1, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        const unsigned long p = XGetPixel(image, 0, 0);
        auto channel = [p](unsigned long mask) {
            if (!mask) return 0ul;
            unsigned long v = p & mask;
            while (!(mask & 1)) {
                mask >>= 1;
                v >>= 1;
            }
            return v * 255 / mask;
        };
        std::printf("%02lx%02lx%02lx\n", channel(image->red_mask), channel(image->green_mask),
                    channel(image->blue_mask));
        XDestroyImage(image);
        XCloseDisplay(d);
        return 0;
    }
    if (cmd == "size") {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(d, w, &attr)) return 1;
        std::printf("%dx%d\n", attr.width, attr.height);
        XCloseDisplay(d);
        return 0;
    }
    return 2;
}
