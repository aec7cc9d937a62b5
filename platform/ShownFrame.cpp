// The differences are found a row at a time: whole rows compare with memcmp, and only the rows
// that differ are walked to narrow the left and right edges.
#include "platform/ShownFrame.h"

#include <algorithm>
#include <cstring>
#include <new>

Rect ShownFrame::Take(const Surface& frame) {
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    if (!m_pixels || m_width != frame.Width() || m_height != frame.Height()) {
        const std::size_t count = static_cast<std::size_t>(whole.Width()) * whole.Height();
        // A failed allocation gives a null pointer instead of throwing. The stored size then stays
        // 0, and the next call comes back here to try again.
        m_pixels.reset(new (std::nothrow) std::uint16_t[count]);
        m_width = m_pixels ? whole.Width() : 0;
        m_height = m_pixels ? whole.Height() : 0;
        if (m_pixels) {
            Copy(frame, whole);
        }
        return whole;
    }
    const Rect changed = Differences(frame);
    Copy(frame, changed);
    return changed;
}

void ShownFrame::Forget() {
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
}

Rect ShownFrame::Differences(const Surface& frame) const {
    // Take has already matched the sizes, so m_width pixels can be read from every row of both
    // pictures.
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * sizeof(std::uint16_t);
    const auto rowDiffers = [&](int y) { return std::memcmp(frame.Row(y), Row(y), rowBytes) != 0; };
    int top = 0;
    while (top < m_height && !rowDiffers(top)) {
        ++top;
    }
    if (top == m_height) {
        return {};
    }
    int bottom = m_height;
    // Needs no lower bound: row top is known to differ, so the walk stops there at the latest.
    while (!rowDiffers(bottom - 1)) {
        --bottom;
    }
    // The edges start inside out, so row top sets both; later rows can only widen them. With left
    // 5 and right 9, a row differing at 3 and 7 moves left to 3 and leaves right at 9.
    int left = m_width, right = 0;
    for (int y = top; y < bottom; ++y) {
        const std::uint16_t* now = frame.Row(y);
        const std::uint16_t* shown = Row(y);
        for (int x = 0; x < left; ++x) {
            if (now[x] != shown[x]) {
                left = x;
                break;
            }
        }
        for (int x = m_width - 1; x >= right; --x) {
            if (now[x] != shown[x]) {
                right = x + 1;
                break;
            }
        }
    }
    // right and bottom lie one past the last difference: a lone change at x 4, y 2 gives {4, 2, 5,
    // 3}.
    return {left, top, right, bottom};
}

void ShownFrame::Copy(const Surface& frame, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        std::copy(frame.Row(y) + area.left, frame.Row(y) + area.right, Row(y) + area.left);
    }
}
