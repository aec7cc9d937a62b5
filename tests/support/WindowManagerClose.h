// Sends a window a window manager's close (WM_DELETE_WINDOW), from an X client of its own; false
// when that client could not connect or the window is gone already. Built apart from the game's
// headers, whose Display the X library's would clash with.
#pragma once

#include <string>

bool SendWindowManagerClose(const std::string& displayName, unsigned long window);
