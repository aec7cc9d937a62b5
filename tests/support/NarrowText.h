// The tests' texts are ASCII: a String read back as a narrow string for comparing and printing.
#pragma once

#include "foundation/String.h"

#include <string>

inline std::string Narrow(const String& text) {
    std::string out;
    for (const char16_t* c = text.Buffer(); c != nullptr && *c != 0; ++c) {
        out += static_cast<char>(*c);
    }
    return out;
}
