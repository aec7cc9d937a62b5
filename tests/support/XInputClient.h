// An X client of the test's own on a display: it sends a window presses of the mouse's left
// button as the X server would send them, and can hold the server meanwhile, so that the other
// clients' requests, and their replies, wait until it lets go. Built apart from the game's
// headers, whose Display the X library's would clash with.
#pragma once

#include <string>

struct _XDisplay;

class XInputClient {
public:
    explicit XInputClient(const std::string& displayName);
    XInputClient(const XInputClient&) = delete;
    XInputClient& operator=(const XInputClient&) = delete;
    // Lets go of a server still held.
    ~XInputClient();

    bool Ok() const { return m_display != nullptr; }
    // The left button pressed (or let go) at x, y in the window, once the server has it; false
    // where it could not be sent.
    bool SendButton(unsigned long window, bool pressed, int x, int y);
    void Hold();
    void LetGo();

private:
    _XDisplay* m_display;
    bool m_holding = false;
};
