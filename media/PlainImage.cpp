// The screen image's size and pixels are the back buffer's.
#include "media/PlainImage.h"

#include "platform/Rasterizer.h"

void PlainImage::BecomeScreenImage() {
    FreeSurface();
    m_surfaceNotOwned = true;
    m_screen = true;
    ResetActiveRect();
}

int PlainImage::GetWidth() const {
    if (!m_screen) {
        return Image::GetWidth();
    }
    Rasterizer* kit = Kit();
    return kit ? kit->BackBuffer().Width() : 0;
}

int PlainImage::GetHeight() const {
    if (!m_screen) {
        return Image::GetHeight();
    }
    Rasterizer* kit = Kit();
    return kit ? kit->BackBuffer().Height() : 0;
}

void PlainImage::FreeSurface() {
    if (!m_screen) {
        Image::FreeSurface();
        return;
    }
    m_screen = false;
    ForgetSurface();
}

Surface* PlainImage::PixelSource() const {
    if (!m_screen) {
        return m_surface;
    }
    Rasterizer* kit = Kit();
    return kit ? &kit->BackBuffer() : nullptr;
}
