// BoxPlacement: puts the box program's box where the player looks, over the game's window.
// SDL places a box that has a parent at the parent's place within its own parent added to its
// place on the screen: where no window manager frames the window, that counts the window's
// position twice, and a window at the screen's lower right gets its box off the screen. So a
// watch on a connection of its own moves the box once it is mapped: centred over the window,
// and moved in as far as it takes to lie wholly on the screen.
#pragma once

#include <X11/Xlib.h>

class BoxPlacement {
public:
    // Starts the watch for the box that names the window as its owner (WM_TRANSIENT_FOR); false
    // where it cannot start, and the box then stands where SDL puts it.
    static bool Start(Window owner);
    // Whether the display is the watch's own, whose refusals (a window gone while it looks) are
    // its answers and end nothing.
    static bool IsItsDisplay(const ::Display* display);
};
