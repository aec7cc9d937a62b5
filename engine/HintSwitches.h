// HintSwitches: which technique hints the player wants to see, one switch per kind in the
// order the options record keeps them.
#pragma once

#include <cstdint>

struct HintSwitches {
    enum Switch {
        kProjection,
        kPairs,
        kTriples,
        kQuads,
        kXWing,
        kXYWing,
        kSwordfish,
        kJellyfish,
        kColours,
        kCount
    };

    // 0 off, anything else on.
    uint8_t m_on[kCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};
