// Sends a window a window manager's close, from an X client of its own; false when that client
// could not connect. Defined in SdlRealWindowTest.cpp, apart from the game's headers, whose
// Display the X library's would clash with.
#pragma once

#include <string>

bool SendWindowManagerClose(const std::string& displayName, unsigned long window);
