// Loading a keyed image from its archive entry.
#include "media/VfsKeyedImageResource.h"

#include "media/Graphic.h"

// Lets the base class load and store the picture first, because the colour key is set on the
// stored image and needs one there.
VfsKeyedImageResource::VfsKeyedImageResource(Vfs* archive, const char16_t* name,
                                             std::uint32_t colourKey)
    : VfsImageResource(archive, name), m_colourKey(colourKey) {}

bool VfsKeyedImageResource::Load() {
    if (!VfsImageResource::Load()) {
        return false;
    }
    GetImage()->SetColorKey(m_colourKey);
    return true;
}
