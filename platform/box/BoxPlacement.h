// BoxPlacement: puts the box program's box where the player looks, over the game's window.
// SDL places a box that has a parent at the parent's place within its own parent added to its
// place on the screen: where no window manager frames the window, that counts the window's
// position twice, and a window at the screen's lower right gets its box off the screen. So the
// box is given its place as SDL maps it (BoxMapping), centred over the window and moved in as
// far as it takes to lie wholly on the screen; and a watch on a connection of its own moves it
// there once it is mapped, where a window manager put it anywhere else.
#pragma once

// The X library's connection, declared as it declares it, without its header's macros.
struct _XDisplay;

class BoxPlacement {
public:
    // The X library's window id.
    using Window = unsigned long;

    // Starts the watch for the box that names the window as its owner (WM_TRANSIENT_FOR); false
    // where it cannot start, and the box then stands where it is mapped.
    static bool Start(Window owner);
    // Whether the display is one the placement looks through, whose refusals (a window gone
    // while it looks) are its answers and end nothing.
    static bool IsItsDisplay(const _XDisplay* display);
    // Moves the window, about to be mapped through the display, to the box's place where it is
    // the box; any other window is left as it is.
    static void PlaceBeforeMapping(_XDisplay* display, Window window);
    // The window at the top of the screen that holds the window: the frame a window manager
    // put it in, or itself; 0 where it is gone.
    static Window TopOf(_XDisplay* display, Window window);
    // Where a box's outer edge goes along one side of the screen: its centre on the owner's,
    // then moved in to lie on the screen, its top left kept in view where it is larger than the
    // screen.
    static int Along(int ownerStart, int ownerLength, int boxLength, int screenLength);
};
