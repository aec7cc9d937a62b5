// The box's place comes from the owner's outer rectangle and the box's: before the box is mapped
// its frame is not there yet, and its size is asked of the window manager, or where that does not
// tell it, taken to be the owner's, which the same window manager framed. The watch sees every
// window made at the top of the screen (SubstructureNotify on the root), and looks at each as it
// is mapped: the one whose owner is the game's window is moved where it is not in its place, and
// the watch ends. SDL's box itself is drawn by a child process that SDL forks, which has no part
// of the watch's thread; its requests reach the server in the order it made them, so a box
// mapped has its owner set.
#include "platform/box/BoxPlacement.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

::Display* g_display = nullptr;
Window g_owner = 0;
// The connection through which a box is placed before it is mapped, while it is.
std::atomic<const ::Display*> g_placing{nullptr};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window's rectangle on the screen, its border included.
bool OwnRect(::Display* display, Window window, Rect& rect) {
    Window root = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, window, &root, &rect.x, &rect.y, &width, &height, &border, &depth) ==
        0) {
        return false;
    }
    rect.width = static_cast<int>(width + 2 * border);
    rect.height = static_cast<int>(height + 2 * border);
    return true;
}

// The window's outer rectangle on the screen: that of the frame a window manager put it in, or
// its own.
bool OuterRect(::Display* display, Window window, Rect& rect) {
    const Window top = BoxPlacement::TopOf(display, window);
    return top != 0 && OwnRect(display, top, rect);
}

// Where the box's outer corner goes, given its outer size.
void Target(::Display* display, const Rect& owner, Rect& box) {
    const int screen = DefaultScreen(display);
    box.x = BoxPlacement::Along(owner.x, owner.width, box.width, DisplayWidth(display, screen));
    box.y = BoxPlacement::Along(owner.y, owner.height, box.height, DisplayHeight(display, screen));
}

bool IsTheBox(::Display* display, Window window) {
    Window owner = 0;
    return XGetTransientForHint(display, window, &owner) != 0 && owner == g_owner;
}

// Whether the window manager says it tells a window's frame before the window is mapped.
bool TellsFramesAhead(::Display* display, Atom request) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success) {
        return false;
    }
    bool tells = false;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        tells = std::find(atoms, atoms + count, request) != atoms + count;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return tells;
}

struct FrameExtents {
    Window window;
    Atom extents;
};

Bool IsFrameTold(::Display*, XEvent* event, XPointer asked) {
    const auto* frame = reinterpret_cast<const FrameExtents*>(asked);
    return event->type == PropertyNotify && event->xproperty.window == frame->window &&
           event->xproperty.atom == frame->extents;
}

// The sides of the frame the window manager will put round the window (_NET_REQUEST_FRAME_EXTENTS),
// summed across and down; false where it does not tell them in time. Only the answer is taken
// off the connection: SDL's events stay queued for it.
bool FrameToCome(::Display* display, Window window, int& across, int& down) {
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (!TellsFramesAhead(display, request)) {
        return false;
    }
    FrameExtents asked{window, XInternAtom(display, "_NET_FRAME_EXTENTS", False)};
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return false;
    }
    XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    // The window manager answers at once; the wait is only for one that never does.
    constexpr auto kLongestAnswer = std::chrono::milliseconds(500);
    const auto deadline = std::chrono::steady_clock::now() + kLongestAnswer;
    XEvent told;
    bool answered = false;
    while (!(answered =
                 XCheckIfEvent(display, &told, IsFrameTold, reinterpret_cast<XPointer>(&asked)))) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()));
    }
    XSelectInput(display, window, attributes.your_event_mask);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (!answered || XGetWindowProperty(display, window, asked.extents, 0, 4, False, XA_CARDINAL,
                                        &type, &format, &count, &after, &data) != Success) {
        return false;
    }
    const bool read = data != nullptr && type == XA_CARDINAL && format == 32 && count == 4;
    if (read) {
        // left, right, top, bottom
        const long* sides = reinterpret_cast<const long*>(data);
        across = static_cast<int>(sides[0] + sides[1]);
        down = static_cast<int>(sides[2] + sides[3]);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return read;
}

// The sides of the box's frame to come, summed across and down: none where nothing frames the
// owner, those the window manager tells where it does, else the owner's own; false where the
// owner is gone.
bool BoxFrame(::Display* display, Window box, int& across, int& down) {
    across = down = 0;
    const Window top = BoxPlacement::TopOf(display, g_owner);
    if (top == 0 || top == g_owner) {
        return top != 0;
    }
    if (FrameToCome(display, box, across, down)) {
        return true;
    }
    Rect frame, own;
    if (!OwnRect(display, top, frame) || !OwnRect(display, g_owner, own)) {
        return false;
    }
    across = frame.width - own.width;
    down = frame.height - own.height;
    return true;
}

void Place(Window box) {
    Rect owner, outer;
    if (!OuterRect(g_display, g_owner, owner) || !OuterRect(g_display, box, outer)) {
        return;
    }
    Rect to = outer;
    Target(g_display, owner, to);
    if (to.x == outer.x && to.y == outer.y) {
        return;
    }
    // A move of a framed window is the window manager's to make, and puts its frame's corner
    // there (the box's gravity is the north-west one).
    XMoveWindow(g_display, box, to.x, to.y);
    XFlush(g_display);
}

void* Watch(void*) {
    for (;;) {
        XEvent event;
        XNextEvent(g_display, &event);
        if (event.type == MapNotify && IsTheBox(g_display, event.xmap.window)) {
            Place(event.xmap.window);
            return nullptr;
        }
        // A framed window's own map is told to it alone; one mapped before it is watched is
        // viewable by the time it is looked at.
        if (event.type == CreateNotify) {
            const Window made = event.xcreatewindow.window;
            XSelectInput(g_display, made, StructureNotifyMask);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(g_display, made, &attributes) != 0 &&
                attributes.map_state == IsViewable && IsTheBox(g_display, made)) {
                Place(made);
                return nullptr;
            }
        }
    }
}

} // namespace

bool BoxPlacement::Start(Window owner) {
    g_owner = owner;
    g_display = XOpenDisplay(nullptr);
    if (g_display == nullptr) {
        return false;
    }
    XSelectInput(g_display, DefaultRootWindow(g_display), SubstructureNotifyMask);
    XSync(g_display, False);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Watch, nullptr) != 0) {
        XCloseDisplay(g_display);
        g_display = nullptr;
        return false;
    }
    pthread_detach(thread);
    return true;
}

bool BoxPlacement::IsItsDisplay(const ::Display* display) {
    return display != nullptr && (display == g_display || display == g_placing.load());
}

// The position goes in the size hints too, where a window manager may read it.
void BoxPlacement::PlaceBeforeMapping(::Display* display, Window window) {
    if (g_owner == 0) {
        return;
    }
    g_placing = display;
    Rect owner, box;
    int across = 0, down = 0;
    if (IsTheBox(display, window) && OuterRect(display, g_owner, owner) &&
        OwnRect(display, window, box) && BoxFrame(display, window, across, down)) {
        box.width += across;
        box.height += down;
        Target(display, owner, box);
        XMoveWindow(display, window, box.x, box.y);
        XSizeHints* hints = XAllocSizeHints();
        long supplied = 0;
        if (hints != nullptr) {
            XGetWMNormalHints(display, window, hints, &supplied);
            hints->flags |= USPosition;
            hints->x = box.x;
            hints->y = box.y;
            XSetWMNormalHints(display, window, hints);
            XFree(hints);
        }
    }
    XSync(display, False);
    g_placing = nullptr;
}

int BoxPlacement::Along(int ownerStart, int ownerLength, int boxLength, int screenLength) {
    const int centred = ownerStart + (ownerLength - boxLength) / 2;
    return std::max(0, std::min(centred, screenLength - boxLength));
}

BoxPlacement::Window BoxPlacement::TopOf(::Display* display, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            return 0;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            return window;
        }
        window = parent;
    }
}
