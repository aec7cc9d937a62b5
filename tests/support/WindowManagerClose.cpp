// The window manager's close, sent from an X client of the test's own.
#include "tests/support/WindowManagerClose.h"

#include <X11/Xlib.h>

namespace {

// Sends one WM_DELETE_WINDOW message over a connection opened for that call alone, and reports
// whether the server refused it. An Xlib error handler takes no user data, so the refusal travels
// through this flag, which is cleared before the handler is installed.
bool g_refused = false;

int NoteRefusal(::Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}

} // namespace

bool SendWindowManagerClose(const std::string& displayName, unsigned long window) {
    ::Display* client = XOpenDisplay(displayName.c_str());
    if (client == nullptr) {
        return false;
    }
    g_refused = false;
    const XErrorHandler previous = XSetErrorHandler(NoteRefusal);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(client, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(client, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(client, window, False, NoEventMask, &event);
    // XSendEvent only queues the request. This round trip brings back the error for a vanished
    // window while NoteRefusal is still installed; Xlib's default handler would end the program.
    XSync(client, False);
    XSetErrorHandler(previous);
    XCloseDisplay(client);
    return !g_refused;
}
