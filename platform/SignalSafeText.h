// Text made and written where a signal handler may be: no allocation, no locale, no stdio.
#pragma once

#include <string_view>

#include <unistd.h>

namespace SignalSafeText {

// Writes the decimal digits of value so that they end just before end; where they begin.
inline char* DecimalBefore(char* end, unsigned long long value) {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    return end;
}

inline void TellError(std::string_view text) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

} // namespace SignalSafeText
