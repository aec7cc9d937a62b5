// ShownFrame: a copy of the frame the window last showed, so that a presentation uploads only
// the pixels that differ from it and a frame painted the same again costs no upload and no
// present. The game repaints its whole screen whenever anything is dirty, which while it idles
// is several times a second for a picture that changes once a second at most.
#pragma once

#include "platform/Rect.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>

class ShownFrame {
public:
    // The smallest rectangle that holds every pixel of the frame that differs from the copy,
    // empty when none does; the copy then equals the frame. The whole frame while there is no
    // copy of its size (the first frame, or after Forget), or where no copy can be allocated.
    Rect Take(const Surface& frame);
    // The next frame is shown whole.
    void Forget();

private:
    const std::uint16_t* Row(int y) const {
        return m_pixels.get() + static_cast<std::ptrdiff_t>(y) * m_width;
    }
    std::uint16_t* Row(int y) { return m_pixels.get() + static_cast<std::ptrdiff_t>(y) * m_width; }
    Rect Differences(const Surface& frame) const;
    void Copy(const Surface& frame, const Rect& area);

    std::unique_ptr<std::uint16_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
