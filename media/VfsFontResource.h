// A colour-keyed bitmap font from an archive entry: the strip, its colour key (0x00BBGGRR) and
// the character set that names its glyphs in strip order.
#pragma once

#include "foundation/String.h"
#include "media/ImageResource.h"

#include <cstdint>

class Vfs;

class VfsFontResource : public ImageResource {
public:
    VfsFontResource(Vfs* archive, const char16_t* name, const char16_t* characters,
                    std::uint32_t colourKey);

    bool Load() override;

private:
    Vfs* m_archive;
    String m_name;
    String m_characters;
    std::uint32_t m_colourKey;
};
