// WriteFailure: why a file of the game could not be written, for the player, from the host's
// error number. The saved game's messages and the puzzle file dialog word it the same way; the
// reason is lower-case without a full stop, to follow "This game may not be saved: ".
#pragma once

#include <string>

// No room, a size limit, a quota, a folder that may not be written, is not a folder or is
// missing; for any other error "its folder cannot be written" with the host's text of it.
std::string WriteFailure(int error);
