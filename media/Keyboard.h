// The one keyboard state of the program: turns device key codes into the flags, the function
// key and the typed character. Key codes 32 to 223 type the character of the table (Shift
// choosing the shifted one; a key whose entry is a space types "."); codes outside that range
// that have no flag of their own type nothing.
#pragma once

#include "media/KeyboardBase.h"

class Keyboard : public KeyboardBase {
public:
    static Keyboard& Instance();

    Keyboard() = default;

    void SetKey(std::uint32_t code, bool down) override;
};
