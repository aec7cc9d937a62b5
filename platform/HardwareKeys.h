// Device key codes (Windows virtual-key numbering) and the display kit's default hardware key
// list. The list's order is fixed: up, down, left, right, the action key A, then B, C, D and the
// rest. On the desktop A is Enter and B, C and D are Escape, Tab and Pause: keys that type no
// character. The rest are codes no desktop key sends (and that would type nothing either).
#pragma once

#include <array>
#include <cstdint>

class HardwareKeys {
public:
    enum Code : std::uint16_t {
        kBackspace = 8,
        kTab = 9,
        kEnter = 13,
        kShift = 16,
        kCtrl = 17,
        kPause = 19,
        kEscape = 27,
        kSpace = 32,
        kLeft = 37,
        kUp = 38,
        kRight = 39,
        kDown = 40,
        kDelete = 46,
        kF1 = 112,
        kF9 = 120,
        kSpareButton1 = 0xE9,
    };

    static constexpr std::size_t kCount = 16;
    using List = std::array<std::uint16_t, kCount>;

    static const List& DefaultList();
};
