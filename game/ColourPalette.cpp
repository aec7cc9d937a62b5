// ColourPalette: red, green, blue, yellow, pink, cyan, orange, purple, dark grey, grey.
#include "game/ColourPalette.h"

namespace {

constexpr uint32_t kPalette[ColourPalette::kColours] = {
    0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xC800FF,
    0xFFFF00, 0x14B4FF, 0xFF14B4, 0x323232, 0x969696,
};

} // namespace

uint32_t ColourPalette::Colour(int index) {
    if (index < 1 || index > kColours) {
        return 0;
    }
    return kPalette[index - 1];
}
