// Making the blank image.
#include "media/BlankImageResource.h"

#include "media/PlainImage.h"

#include <new>

// Allocates the image without throwing, stores it in the resource and then sizes it; false means
// the allocation failed.
BlankImageResource::BlankImageResource(int width, int height) : m_width(width), m_height(height) {}

bool BlankImageResource::Load() {
    PlainImage* image = new (std::nothrow) PlainImage;
    if (!image) {
        return false;
    }
    Store(image);
    image->Create(m_width, m_height);
    return true;
}
