// Screen detection and the screen image's lifetime.
#include "media/Graphics.h"

#include "media/AlphaImage.h"
#include "media/GdiTextImage.h"
#include "media/PlainImage.h"
#include "platform/PlatformBackend.h"
#include "platform/Rasterizer.h"

#include <new>

// Owns the one drawing kit: it measures the screen on construction, makes images for callers, who
// own them and must expect null when memory runs out, and holds the current rasterizer.
// SetRasterizer ties the screen image's life to that rasterizer, and ReleaseScreen ends both.
// Image looks the rasterizer up here for each drawing, so until one is set, drawing and clip calls
// quietly do nothing.
Graphics& Graphics::Instance() {
    static Graphics graphics;
    return graphics;
}

Graphics::Graphics() {
    DetectDisplay();
}

Graphics::~Graphics() {
    ReleaseScreen();
}

void Graphics::DetectDisplay() {
    PlatformBackend& platform = PlatformBackend::Active();
    m_screen.Detect(platform.ScreenWidth(), platform.ScreenHeight(), platform.DisplayOrientation());
}

Image* Graphics::CreateTextImage(bool effect) {
    Image* image = new (std::nothrow) GdiTextImage;
    if (image) {
        image->SetEffect(effect);
    }
    return image;
}

Image* Graphics::CreateImage() {
    return new (std::nothrow) PlainImage;
}

Image* Graphics::CreateAlphaImage() {
    return new (std::nothrow) AlphaImage;
}

Image* Graphics::CreateEffectImage(bool effect) {
    Image* image = CreateImage();
    if (image) {
        image->SetEffect(effect);
    }
    return image;
}

Image* Graphics::CreateEffectAlphaImage(bool) {
    return CreateAlphaImage();
}

// Without a rasterizer there is no clip to reset, so early calls are harmless.
void Graphics::ResetClip() {
    if (m_rasterizer) {
        m_rasterizer->ResetClip();
    }
}

PlainImage* Graphics::GetScreenImage() {
    return m_screenImage;
}

void Graphics::SetClip(int left, int top, int right, int bottom) {
    if (m_rasterizer) {
        m_rasterizer->SetClip({left, top, right, bottom});
    }
}

// The rasterizer is just forgotten, while the screen image is deleted. Both pointers end null, so
// a second call, such as the destructor's, does nothing.
void Graphics::ReleaseScreen() {
    m_rasterizer = nullptr;
    delete m_screenImage;
    m_screenImage = nullptr;
}

void Graphics::SetRasterizer(Rasterizer* rasterizer) {
    // Returning early keeps pointers from GetScreenImage valid when the same rasterizer is handed
    // in again.
    if (rasterizer == m_rasterizer) {
        return;
    }
    // This must come before the assignment below, because it sets m_rasterizer to null.
    ReleaseScreen();
    if (!rasterizer) {
        return;
    }
    m_rasterizer = rasterizer;
    m_screenImage = new (std::nothrow) PlainImage;
    // If the allocation fails, the rasterizer stays set and GetScreenImage answers null.
    if (m_screenImage) {
        m_screenImage->BecomeScreenImage();
    }
}
