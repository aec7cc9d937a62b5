// The screen's pixels and its top windows' moves, through an X client of the test's own. The
// displays the tests make are 24-bit TrueColor ones, whose pixel values are the colours.
#include "tests/support/ScreenPixels.h"

#include "platform/box/BoxPlacement.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace screen_pixels {

namespace {

// Reads and disturbs the screen through connections separate from the program under test. The free
// functions each open a display, finish their work on it and close it before returning, so no
// state passes between calls. TopWindowMoves instead keeps one connection for its whole life,
// because the moves it reports are events that gather there. ReadOn serves both Read and the
// polling in CoverAndUncover, and takes a display that is already open.
std::vector<std::uint32_t> ReadOn(::Display* display, const Area& area) {
    const int screen = DefaultScreen(display);
    // XGetImage on an area that leaves the root window is a protocol error, and Xlib's default
    // handler ends the process on one. On a screen 800 wide, x 790 with width 10 passes and width
    // 11 does not.
    if (area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0 ||
        area.x + area.width > DisplayWidth(display, screen) ||
        area.y + area.height > DisplayHeight(display, screen)) {
        return {};
    }
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace

std::vector<std::uint32_t> Read(const std::string& displayName, const Area& area) {
    ::Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return {};
    }
    std::vector<std::uint32_t> pixels = ReadOn(display, area);
    XCloseDisplay(display);
    return pixels;
}

bool CoverAndUncover(const std::string& displayName, const Area& area, std::uint32_t colour) {
    ::Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return false;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    const Window cover = XCreateWindow(
        display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
        static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    const Area middle{area.x + area.width / 2, area.y + area.height / 2, 1, 1};
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A failed read gives an empty vector, which counts as not shown yet, so a middle pixel off
    // the screen runs to the deadline and gives false.
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::uint32_t> seen = ReadOn(display, middle);
        shown = seen.size() == 1 && seen.front() == colour;
        if (!shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The cover goes even after a timeout, and the XSync makes the server carry out the destroy
    // before the caller looks at what was uncovered.
    XDestroyWindow(display, cover);
    XSync(display, False);
    XCloseDisplay(display);
    return shown;
}

bool FramesANewWindow(const std::string& displayName, std::chrono::milliseconds limit) {
    ::Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return false;
    }
    // Not override-redirect, unlike the cover above, so that a window manager may take charge of
    // it.
    const Window probe =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    bool framed = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The frame is tested before the clock, so even a limit of zero gets one look. A framed probe
    // sits inside another window, which makes its top window differ from itself.
    while (!(framed = BoxPlacement::TopOf(display, probe) != probe) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return framed;
}

int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
              const Area& area, const Area& hole) {
    // Pictures of the wrong size count as wholly different, so a failed, empty read cannot pass
    // for a match: a 4 by 3 area gives 12.
    if (a.size() != b.size() ||
        a.size() != static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height)) {
        return area.width * area.height;
    }
    int differing = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // The index is relative to the area but the hole is in screen coordinates. With an
            // area at (100, 50) and width 20, x 3 and y 2 give index 43 and the screen point (103,
            // 52).
            const std::size_t at = static_cast<std::size_t>(y) * area.width + x;
            if (a[at] != b[at] && !hole.Holds(area.x + x, area.y + y)) {
                ++differing;
            }
        }
    }
    return differing;
}

struct TopWindowMoves::Watch {
    ::Display* display = nullptr;
    // Kept across calls, since each call replays the history from its start.
    std::vector<XEvent> events;
};

TopWindowMoves::TopWindowMoves(const std::string& displayName) : m_watch(new Watch) {
    m_watch->display = XOpenDisplay(displayName.c_str());
    if (m_watch->display != nullptr) {
        // On the root window this mask reports its direct children only. The XSync puts it in
        // force before the constructor returns, so windows made afterwards are not missed.
        XSelectInput(m_watch->display, DefaultRootWindow(m_watch->display), SubstructureNotifyMask);
        XSync(m_watch->display, False);
    }
}

TopWindowMoves::~TopWindowMoves() {
    if (m_watch->display != nullptr) {
        XCloseDisplay(m_watch->display);
    }
}

bool TopWindowMoves::Ok() const {
    return m_watch->display != nullptr;
}

std::vector<std::pair<int, int>> TopWindowMoves::PlacesSinceMapped(unsigned long window) {
    ::Display* display = m_watch->display;
    if (display == nullptr) {
        return {};
    }
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        m_watch->events.push_back(event);
    }
    const Window top = BoxPlacement::TopOf(display, window);
    std::pair<int, int> at{0, 0};
    std::vector<std::pair<int, int>> places;
    bool mapped = false;
    // Created at (0, 0), moved to (5, 5), mapped, then moved to (30, 40) gives (5, 5) and (30,
    // 40).
    for (const XEvent& event : m_watch->events) {
        if (event.type == CreateNotify && event.xcreatewindow.window == top) {
            at = {event.xcreatewindow.x, event.xcreatewindow.y};
        } else if (event.type == ConfigureNotify && event.xconfigure.window == top) {
            const std::pair<int, int> to{event.xconfigure.x, event.xconfigure.y};
            // A resize or restack also sends ConfigureNotify, with the place unchanged.
            if (mapped && to != at) {
                places.push_back(to);
            }
            // Followed while unmapped too, so that the next mapping starts from the right place.
            at = to;
        } else if (event.type == MapNotify && event.xmap.window == top) {
            mapped = true;
            places = {at};
        } else if (event.type == UnmapNotify && event.xunmap.window == top) {
            mapped = false;
        }
    }
    return mapped ? places : std::vector<std::pair<int, int>>{};
}

} // namespace screen_pixels
