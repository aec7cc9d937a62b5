// The watch sees every window made at the top of the screen (SubstructureNotify on the root),
// and looks at each as it is mapped: the one whose owner is the game's window is moved, and the
// watch ends. SDL's box itself is drawn by a child process that SDL forks, which has no part of
// this thread; its requests reach the server in the order it made them, so a box mapped has its
// owner set.
#include "platform/box/BoxPlacement.h"

#include <X11/Xutil.h>
#include <pthread.h>

#include <algorithm>

namespace {

::Display* g_display = nullptr;
Window g_owner = 0;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window's outer rectangle on the screen: that of the frame a window manager put it in, or
// its own.
bool OuterRect(::Display* display, Window window, Rect& rect) {
    const Window root = DefaultRootWindow(display);
    for (;;) {
        Window rootOfTree = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &rootOfTree, &parent, &children, &count) == 0) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            break;
        }
        window = parent;
    }
    Window rootOfTree = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, window, &rootOfTree, &rect.x, &rect.y, &width, &height, &border,
                     &depth) == 0) {
        return false;
    }
    rect.width = static_cast<int>(width + 2 * border);
    rect.height = static_cast<int>(height + 2 * border);
    return true;
}

// Where the box's outer corner goes: its centre on the owner's, then moved in to lie on the
// screen, its top left kept in view where it is larger than the screen.
int Along(int ownerStart, int ownerLength, int boxLength, int screenLength) {
    const int centred = ownerStart + (ownerLength - boxLength) / 2;
    return std::max(0, std::min(centred, screenLength - boxLength));
}

void Place(Window box) {
    Rect owner, outer;
    if (!OuterRect(g_display, g_owner, owner) || !OuterRect(g_display, box, outer)) {
        return;
    }
    const int screen = DefaultScreen(g_display);
    // A move of a framed window is the window manager's to make, and puts its frame's corner
    // there (the box's gravity is the north-west one).
    XMoveWindow(g_display, box,
                Along(owner.x, owner.width, outer.width, DisplayWidth(g_display, screen)),
                Along(owner.y, owner.height, outer.height, DisplayHeight(g_display, screen)));
    XFlush(g_display);
}

bool IsTheBox(Window window) {
    Window owner = 0;
    return XGetTransientForHint(g_display, window, &owner) != 0 && owner == g_owner;
}

void* Watch(void*) {
    for (;;) {
        XEvent event;
        XNextEvent(g_display, &event);
        if (event.type == MapNotify && IsTheBox(event.xmap.window)) {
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
                attributes.map_state == IsViewable && IsTheBox(made)) {
                Place(made);
                return nullptr;
            }
        }
    }
}

} // namespace

bool BoxPlacement::Start(Window owner) {
    g_display = XOpenDisplay(nullptr);
    if (g_display == nullptr) {
        return false;
    }
    g_owner = owner;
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
    return display != nullptr && display == g_display;
}
