// Surface allocation; pixels start black so that a fresh surface never shows stale memory.
#include "platform/Surface.h"

#include <atomic>
#include <new>

namespace {

// Create checks the size and gets the zeroed pixels before the constructor draws a serial from
// this shared atomic counter, so a refused size or failed pixel allocation uses up none.
std::atomic<std::uint64_t> g_nextSerial{1};

} // namespace

std::unique_ptr<Surface> Surface::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return nullptr;
    }
    // Widened before multiplying; at the largest size, 16384 by 16384, this gives 268435456
    // pixels, or 512 MiB.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unique_ptr<std::uint16_t[]> pixels(new (std::nothrow) std::uint16_t[count]());
    if (!pixels) {
        return nullptr;
    }
    return std::unique_ptr<Surface>(new Surface(width, height, std::move(pixels)));
}

Surface::Surface(int width, int height, std::unique_ptr<std::uint16_t[]> pixels)
    : m_width(width), m_height(height), m_pitch(width),
      m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)), m_pixels(std::move(pixels)) {}
