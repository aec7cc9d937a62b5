// A plain image from an archive entry with a colour key (0x00BBGGRR), mostly magenta.
#pragma once

#include "media/VfsImageResource.h"

#include <cstdint>

class VfsKeyedImageResource : public VfsImageResource {
public:
    VfsKeyedImageResource(Vfs* archive, const char16_t* name, std::uint32_t colourKey);

    bool Load() override;

private:
    std::uint32_t m_colourKey;
};
