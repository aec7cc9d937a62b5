// JPEG encoding through libjpeg, for the one photographic entry (the splash background).
#pragma once

#include "tools/Bitmap.h"

#include <cstdint>
#include <vector>

class Jpeg {
public:
    static std::vector<std::uint8_t> Encode(const Bitmap& picture, int quality);
};
