// The desktop's stand-ins for the device buttons.
#include "platform/HardwareKeys.h"

// Builds the 16-entry list once, on the first call: eight named keys, then consecutive spare
// codes, 0xE9 at index 8 to 0xF0 at index 15.
const HardwareKeys::List& HardwareKeys::DefaultList() {
    static const List keys = [] {
        List k = {kUp, kDown, kLeft, kRight, kEnter, kEscape, kTab, kPause};
        for (std::size_t i = 8; i < kCount; ++i) {
            k[i] = static_cast<std::uint16_t>(kSpareButton1 + (i - 8));
        }
        return k;
    }();
    return keys;
}
