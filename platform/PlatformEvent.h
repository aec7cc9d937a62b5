// One window message as the game class sees it: already in screen pixels and device key codes,
// with the operating system's own key repeat removed.
#pragma once

struct PlatformEvent {
    enum class Kind {
        Quit,        // the window was closed
        WindowLost,  // another program destroyed the window
        Deactivated, // the window lost the focus or was minimised
        Activated,   // the window got the focus back or was restored
        StylusDown,
        StylusMove, // only while the stylus is down
        StylusUp,
        KeyDown,
        KeyUp,
        Raise, // another start of the program asked for this window
    };

    Kind kind = Kind::Quit;
    int x = 0;
    int y = 0;
    int key = 0; // device key code (Windows virtual-key numbering)
};
