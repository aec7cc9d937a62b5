// Presentation goes to the active backend.
#include "platform/Display.h"

#include "platform/ImageCodec.h"
#include "platform/PlatformBackend.h"

// One surface serves drawing, pixel reads, saving and presentation; Create makes it first, so a
// constructed display always has a buffer.
std::unique_ptr<Display> Display::Create(int width, int height) {
    auto backBuffer = Surface::Create(width, height);
    if (!backBuffer) {
        return nullptr;
    }
    return std::unique_ptr<Display>(new Display(std::move(backBuffer)));
}

// The rasterizer is built on the moved-in surface, so m_backBuffer must stay declared before
// m_rasterizer: members initialise in declaration order.
Display::Display(std::unique_ptr<Surface> backBuffer)
    : m_backBuffer(std::move(backBuffer)), m_rasterizer(*m_backBuffer) {}

void Display::Update() {
    if (!m_released) {
        PlatformBackend::Active().Present(*m_backBuffer);
    }
}

std::uint16_t Display::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return 0;
    }
    return m_backBuffer->Pixel(x, y);
}

bool Display::SaveScreenArea(const Rect& area, const std::string& path) const {
    return ImageCodec::SaveBmp565(*m_backBuffer, area, path);
}
