// A blank image with a colour key (0x00BBGGRR): keyed text is set into one on magenta.
#pragma once

#include "media/BlankImageResource.h"

#include <cstdint>

class BlankKeyedImageResource : public BlankImageResource {
public:
    BlankKeyedImageResource(int width, int height, std::uint32_t colourKey);

    bool Load() override;

private:
    std::uint32_t m_colourKey;
};
