/** @file x11_window.cpp
 * The end-to-end tests' X11 helper: finds the game's windows, reads their
 * pixels, and waits (with an upper limit, never a fixed time) for what the
 * game shows or writes, pressing a key again and again until its effect
 * shows. Real-window tests use it through tests/e2e/e2e_common.sh.
 *
 * How a test drives the game: never sleep and then send a key into
 * whatever state the game has reached by then. Wait for the state, and
 * hold each key until its effect shows:
 *
 *   id=$(x11_window wait-window "$CAPTION" 120 2,2!=000000)  # a window drawn
 *   x11_window wait "$id" 120 90,116~3336b3            # the title's bar on OPTIONS
 *   x11_window press "$id" z 60 90,116!~3336b3         # z until the bar goes
 *   x11_window press "$id" x 60 changed:run/tolvarn.sav
 *   x11_window wait 0 60 ended:"$pid"                  # no window needed
 *
 * A key is held until the conditions hold (the game reads keys once a
 * frame and a frame of a busy machine can be long), then released; if the
 * effect has not shown after --hold seconds (default 5) the key is
 * released, the effect awaited one more second, and the key pressed again,
 * until the limit. The game's menus act on a key's press, not on its
 * repeat, so holding a key is one press however long it is held.
 *
 * Commands (SECONDS is the upper limit; the exit status is 0 when the
 * conditions held in time, 1 when not, with what was seen on stderr):
 *   find TITLE                  ids of the mapped windows titled TITLE
 *   wait-window TITLE SECONDS [--any] [COND...]
 *                               the id of the first such window on which the
 *                               conditions hold, once there is one (the
 *                               window a program maps first may be replaced
 *                               by another before it draws anything)
 *   close ID                    send WM_DELETE_WINDOW to ID, as a window
 *                               manager's close button does
 *   size ID                     WIDTHxHEIGHT of ID
 *   pixel ID X Y                the colour at (X, Y) of ID as RRGGBB
 *   stamp PATH                  a word that changes whenever PATH is
 *                               written (for changed:PATH:STAMP)
 *   wait ID SECONDS [--any] [--alive PID] COND...
 *                               until every condition holds (with --any:
 *                               one of them); with --alive, fail at once
 *                               when process PID ends first
 *   press ID KEY SECONDS [--hold S] [--any] [--alive PID] COND...
 *                               hold KEY (an xdotool key name) in window ID
 *                               until the conditions hold, pressing again
 *                               as said above
 *   run-until-gone ID COMMAND [SECONDS]
 *                               run COMMAND (a shell command), again every
 *                               5 s, until ID is destroyed or unmapped (at
 *                               most SECONDS, 120 by default)
 *
 * Conditions:
 *   X,Y=RRGGBB   X,Y!=RRGGBB   the pixel of window ID is (is not) the colour
 *   X,Y~RRGGBB   X,Y!~RRGGBB   ... is (is not) near it: every channel
 *                              within 24
 *   gone                       window ID is destroyed or unmapped
 *   mapped:TITLE               a window titled TITLE is mapped
 *   ended:PID                  process PID has ended (a zombie counts)
 *   exists:PATH                the file PATH exists
 *   changed:PATH[:STAMP]       PATH differs from STAMP, or from what it was
 *                              when the command started
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::string window_title(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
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

double now_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void pause_ms(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&ts, nullptr);
}

// The mapped top-level windows titled title, in stacking order.
std::vector<Window> find_windows(Display* d, const char* title) {
    std::vector<Window> found;
    Window root_return, parent;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n)) return found;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(d, children[i], &attr) || attr.map_state != IsViewable) continue;
        if (window_title(d, children[i]) == title) found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

// The colour at (x, y) of w as 0xRRGGBB, or -1 when it cannot be read.
long read_pixel(Display* d, Window w, int x, int y) {
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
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
    long rgb =
        long(channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask));
    XDestroyImage(image);
    return rgb;
}

// What changes when a file is written: its inode (a file replaced by a
// rename), size and modification time to the nanosecond.
std::string file_stamp(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) return "missing";
    char text[96];
    std::snprintf(text, sizeof text, "%lu.%lld.%lld.%ld", static_cast<unsigned long>(st.st_ino),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  st.st_mtim.tv_nsec);
    return text;
}

bool process_ended(long pid) {
    if (kill(pid_t(pid), 0) != 0) return true;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) return true;
    char line[512];
    bool zombie = false;
    if (std::fgets(line, sizeof line, f)) {
        // The state follows the command name, which ends at the last ')'.
        const char* close = std::strrchr(line, ')');
        zombie = close && close[1] == ' ' && close[2] == 'Z';
    }
    std::fclose(f);
    return zombie;
}

struct Condition {
    enum Kind { PIXEL, GONE, MAPPED, ENDED, EXISTS, CHANGED } kind;
    std::string text;  // as written, for the report
    int x = 0, y = 0;
    long colour = 0;
    bool near = false, negate = false;
    std::string path, stamp;
    long pid = 0;
};

bool parse_condition(const char* arg, Condition* c) {
    c->text = arg;
    std::string s = arg;
    auto after = [&](const char* prefix) -> const char* {
        size_t n = std::strlen(prefix);
        return s.compare(0, n, prefix) == 0 ? arg + n : nullptr;
    };
    if (s == "gone") {
        c->kind = Condition::GONE;
        return true;
    }
    if (const char* rest = after("mapped:")) {
        c->kind = Condition::MAPPED;
        c->path = rest;
        return true;
    }
    if (const char* rest = after("ended:")) {
        c->kind = Condition::ENDED;
        c->pid = std::strtol(rest, nullptr, 10);
        return c->pid > 0;
    }
    if (const char* rest = after("exists:")) {
        c->kind = Condition::EXISTS;
        c->path = rest;
        return true;
    }
    if (const char* rest = after("changed:")) {
        c->kind = Condition::CHANGED;
        c->path = rest;
        // A stamp given after the path's last ':' is the baseline.
        size_t colon = c->path.rfind(':');
        if (colon != std::string::npos) {
            c->stamp = c->path.substr(colon + 1);
            c->path.resize(colon);
        } else {
            c->stamp = file_stamp(c->path.c_str());
        }
        return !c->path.empty();
    }
    c->kind = Condition::PIXEL;
    int used = 0;
    if (std::sscanf(arg, "%d,%d%n", &c->x, &c->y, &used) != 2) return false;
    const char* op = arg + used;
    c->negate = *op == '!';
    if (c->negate) ++op;
    if (*op != '=' && *op != '~') return false;
    c->near = *op == '~';
    char* end = nullptr;
    c->colour = std::strtol(op + 1, &end, 16);
    return end == op + 7 && *end == '\0';
}

struct Watch {
    Display* d;
    Window w;
    long alive = 0;  ///< a process whose end ends the wait, or 0
    bool window_gone = false;

    // Notices the window's end from the events selected on it.
    void pump() {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if ((e.type == DestroyNotify || e.type == UnmapNotify) && e.xany.window == w) window_gone = true;
        }
    }

    // Whether c holds now; seen says what was found, for the report.
    bool holds(const Condition& c, std::string* seen) {
        char text[64] = "";
        bool result = false;
        switch (c.kind) {
            case Condition::PIXEL: {
                long p = read_pixel(d, w, c.x, c.y);
                if (p < 0) {
                    std::snprintf(text, sizeof text, "unreadable");
                    break;
                }
                std::snprintf(text, sizeof text, "%06lx", p);
                bool match = p == c.colour;
                if (c.near) {
                    match = true;
                    for (int shift = 0; shift < 24; shift += 8) {
                        long a = (p >> shift) & 255, b = (c.colour >> shift) & 255;
                        if (a - b > 24 || b - a > 24) match = false;
                    }
                }
                result = match != c.negate;
                break;
            }
            case Condition::GONE: {
                XWindowAttributes attr;
                result = window_gone || !XGetWindowAttributes(d, w, &attr) || attr.map_state != IsViewable;
                std::snprintf(text, sizeof text, result ? "gone" : "still mapped");
                break;
            }
            case Condition::MAPPED:
                result = !find_windows(d, c.path.c_str()).empty();
                std::snprintf(text, sizeof text, result ? "mapped" : "not mapped");
                break;
            case Condition::ENDED:
                result = process_ended(c.pid);
                std::snprintf(text, sizeof text, result ? "ended" : "running");
                break;
            case Condition::EXISTS: {
                struct stat st;
                result = stat(c.path.c_str(), &st) == 0;
                std::snprintf(text, sizeof text, result ? "exists" : "missing");
                break;
            }
            case Condition::CHANGED:
                result = file_stamp(c.path.c_str()) != c.stamp;
                std::snprintf(text, sizeof text, result ? "changed" : "unchanged");
                break;
        }
        if (seen) *seen = text;
        return result;
    }

    bool all_hold(const std::vector<Condition>& cs, bool any) {
        pump();
        for (const Condition& c : cs) {
            if (holds(c, nullptr) == any) return any;
        }
        return !any;
    }

    bool process_gone() const { return alive && process_ended(alive); }

    // Polls every 50 ms until the conditions hold, the deadline passes or
    // the process watched ends.
    bool wait_until(const std::vector<Condition>& cs, bool any, double deadline) {
        for (;;) {
            if (all_hold(cs, any)) return true;
            if (now_seconds() >= deadline || process_gone()) return false;
            pause_ms(50);
        }
    }

    void report(const char* what, const std::vector<Condition>& cs) {
        std::fprintf(stderr, "x11_window: %s; seen:", what);
        for (const Condition& c : cs) {
            std::string seen;
            holds(c, &seen);
            std::fprintf(stderr, " %s (%s)", c.text.c_str(), seen.c_str());
        }
        std::fputc('\n', stderr);
    }
};

int run_shell(const std::string& command) { return std::system(command.c_str()); }

// wait ID SECONDS [--any] COND... and press ID KEY SECONDS [--hold S] [--any] COND...
int wait_or_press(Display* d, Window w, const char* key, int argc, char** argv) {
    if (argc < 1) return 2;
    const double limit = std::atof(argv[0]);
    double hold = 5.0;
    bool any = false;
    long alive = 0;
    std::vector<Condition> cs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--any")) {
            any = true;
        } else if (!std::strcmp(argv[i], "--alive") && i + 1 < argc) {
            alive = std::strtol(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--hold") && i + 1 < argc) {
            hold = std::atof(argv[++i]);
        } else {
            Condition c;
            if (!parse_condition(argv[i], &c)) {
                std::fprintf(stderr, "x11_window: cannot read the condition '%s'\n", argv[i]);
                return 2;
            }
            cs.push_back(c);
        }
    }
    if (cs.empty() || limit <= 0 || hold <= 0) return 2;
    Watch watch{d, w, alive};
    if (w) XSelectInput(d, w, StructureNotifyMask);
    XSync(d, False);
    const double deadline = now_seconds() + limit;
    char ended[64];
    std::snprintf(ended, sizeof ended, "process %ld ended", alive);
    if (!key) {
        if (watch.wait_until(cs, any, deadline)) return 0;
        watch.report(watch.process_gone() ? ended : "the wait passed its limit", cs);
        return 1;
    }
    const std::string id = std::to_string(w);
    for (int presses = 1;; ++presses) {
        if (watch.all_hold(cs, any)) return 0;
        run_shell("xdotool windowfocus " + id + " 2>/dev/null");
        run_shell(std::string("xdotool keydown ") + key);
        double until = now_seconds() + hold;
        bool done = watch.wait_until(cs, any, until < deadline ? until : deadline);
        run_shell(std::string("xdotool keyup ") + key);
        if (done) return 0;
        // The effect of a press seen late may still come.
        until = now_seconds() + 1.0;
        if (watch.wait_until(cs, any, until < deadline ? until : deadline)) return 0;
        if (watch.process_gone()) {
            watch.report(ended, cs);
            return 1;
        }
        if (now_seconds() >= deadline) {
            char what[96];
            std::snprintf(what, sizeof what, "%s pressed %d times without effect", key, presses);
            watch.report(what, cs);
            return 1;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_window COMMAND ... (the commands are listed in x11_window.cpp)\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11_window: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const std::string cmd = argv[1];
    if (cmd == "find") {
        std::vector<Window> found = find_windows(d, argv[2]);
        for (Window w : found) std::printf("%lu\n", w);
        XCloseDisplay(d);
        return found.empty() ? 1 : 0;
    }
    if (cmd == "wait-window" && argc >= 4) {
        std::vector<Condition> cs;
        bool any = false;
        for (int i = 4; i < argc; ++i) {
            Condition c;
            if (!std::strcmp(argv[i], "--any")) {
                any = true;
            } else if (parse_condition(argv[i], &c)) {
                cs.push_back(c);
            } else {
                std::fprintf(stderr, "x11_window: cannot read the condition '%s'\n", argv[i]);
                return 2;
            }
        }
        const double deadline = now_seconds() + std::atof(argv[3]);
        for (;;) {
            for (Window w : find_windows(d, argv[2])) {
                Watch watch{d, w};
                if (!cs.empty() && !watch.all_hold(cs, any)) continue;
                std::printf("%lu\n", w);
                XCloseDisplay(d);
                return 0;
            }
            if (now_seconds() >= deadline) break;
            pause_ms(50);
        }
        std::fprintf(stderr, "x11_window: no window titled %s within %s s\n", argv[2], argv[3]);
        XCloseDisplay(d);
        return 1;
    }
    if (cmd == "stamp") {
        std::printf("%s\n", file_stamp(argv[2]).c_str());
        XCloseDisplay(d);
        return 0;
    }
    Window w = std::strtoul(argv[2], nullptr, 0);
    if (cmd == "wait") {
        int result = wait_or_press(d, w, nullptr, argc - 3, argv + 3);
        XCloseDisplay(d);
        return result;
    }
    if (cmd == "press" && argc >= 5) {
        int result = wait_or_press(d, w, argv[3], argc - 4, argv + 4);
        XCloseDisplay(d);
        return result;
    }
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
        // command is repeated every 5 s until the window goes.
        Watch watch{d, w};
        Condition gone;
        parse_condition("gone", &gone);
        const double deadline = now_seconds() + (argc >= 5 ? std::atof(argv[4]) : 120);
        double next_try = 0;
        while (now_seconds() < deadline) {
            if (now_seconds() >= next_try) {
                if (run_shell(argv[3]) != 0) return 1;
                next_try = now_seconds() + 5;
            }
            watch.pump();
            if (watch.holds(gone, nullptr)) {
                XCloseDisplay(d);
                return 0;
            }
            pause_ms(20);
        }
        XCloseDisplay(d);
        return 1;
    }
    if (cmd == "pixel" && argc >= 5) {
        long p = read_pixel(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
        XCloseDisplay(d);
        if (p < 0) return 1;
        std::printf("%06lx\n", p);
        return 0;
    }
    if (cmd == "size") {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(d, w, &attr)) return 1;
        std::printf("%dx%d\n", attr.width, attr.height);
        XCloseDisplay(d);
        return 0;
    }
    XCloseDisplay(d);
    return 2;
}
