// Clock: a millisecond time source. The base has none and always reads 0; the game clock reads
// the platform's tick count.
#pragma once

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;

    // Now() into the variable, and as the result.
    virtual uint32_t GetNow(uint32_t& now) const;
    virtual uint32_t Now() const { return 0; }
};
