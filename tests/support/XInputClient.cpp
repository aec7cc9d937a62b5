// The test's own X client that sends the mouse's button and holds the server.
#include "tests/support/XInputClient.h"

#include <X11/Xlib.h>

// Sends made-up left-button events and grabs the server over one connection, opened here and
// closed by the destructor. The display must have opened, as Ok() tells, before an event is sent
// or the server held.
XInputClient::XInputClient(const std::string& displayName)
    : m_display(XOpenDisplay(displayName.c_str())) {}

XInputClient::~XInputClient() {
    if (m_display != nullptr) {
        LetGo();
        XCloseDisplay(m_display);
    }
}

bool XInputClient::SendButton(unsigned long window, bool pressed, int x, int y) {
    XEvent event{};
    XButtonEvent& button = event.xbutton;
    button.type = pressed ? ButtonPress : ButtonRelease;
    button.window = window;
    button.root = DefaultRootWindow(m_display);
    button.time = CurrentTime;
    button.x = x;
    button.y = y;
    // An event carries the button state from just before it: a press reports no button down, a
    // release reports button 1 still down.
    button.state = pressed ? 0 : Button1Mask;
    button.button = Button1;
    button.same_screen = True;
    const bool sent = XSendEvent(m_display, window, False,
                                 pressed ? ButtonPressMask : ButtonReleaseMask, &event) != 0;
    XSync(m_display, False);
    return sent;
}

void XInputClient::Hold() {
    XGrabServer(m_display);
    // The grab waits in Xlib's buffer until flushed; after this round trip the server has taken
    // it.
    XSync(m_display, False);
    m_holding = true;
}

void XInputClient::LetGo() {
    if (m_holding) {
        XUngrabServer(m_display);
        XSync(m_display, False);
        m_holding = false;
    }
}
