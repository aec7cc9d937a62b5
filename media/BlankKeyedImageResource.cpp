// Making the blank keyed image.
#include "media/BlankKeyedImageResource.h"

#include "media/Graphic.h"

// Extends the blank image's load with a colour key, set only after that load succeeds because it
// needs the image.
BlankKeyedImageResource::BlankKeyedImageResource(int width, int height, std::uint32_t colourKey)
    : BlankImageResource(width, height), m_colourKey(colourKey) {}

bool BlankKeyedImageResource::Load() {
    if (!BlankImageResource::Load()) {
        return false;
    }
    GetImage()->SetColorKey(m_colourKey);
    return true;
}
