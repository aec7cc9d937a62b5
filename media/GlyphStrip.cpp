// The marker scan and the packing of alpha font strips; see GlyphStrip.h.
#include "media/GlyphStrip.h"

#include <algorithm>

namespace {

// Pixels at or below this RGB565 value count as empty.
constexpr std::uint16_t kNearlyBlack = 32;

} // namespace

GlyphStrip::GlyphStrip(std::uint16_t* pixels, int width, int height, int pitch)
    : m_pixels(pixels), m_width(pixels ? std::max(width, 0) : 0),
      m_height(pixels ? std::max(height, 0) : 0), m_pitch(pitch) {}

void GlyphStrip::ScanMarkers(std::span<Columns> glyphs) const {
    int p = 0;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        if (p >= m_width || m_height == 0) {
            glyphs[k] = k > 0 ? glyphs[k - 1] : Columns{m_width, m_width};
            continue;
        }
        int start = p;
        while (start < m_width && At(start, 0) != kMarker) {
            ++start;
        }
        p = start;
        while (p < m_width && At(p, 0) == kMarker) {
            ++p;
        }
        glyphs[k] = {start, p};
    }
}

int GlyphStrip::MarkerRuns() const {
    int runs = 0;
    for (int x = 0; m_height > 0 && x < m_width; ++x) {
        if (At(x, 0) == kMarker && (x == 0 || At(x - 1, 0) != kMarker)) {
            ++runs;
        }
    }
    return runs;
}

bool GlyphStrip::IsEmptyColumn(int x, int fromRow) const {
    for (int y = fromRow; y < m_height; ++y) {
        if (At(x, y) > kNearlyBlack) {
            return false;
        }
    }
    return true;
}

void GlyphStrip::CopyColumn(int from, int to) const {
    for (int y = 1; y < m_height; ++y) {
        At(to, y) = At(from, y);
    }
}

bool GlyphStrip::ClearColumn(int x) const {
    if (x >= m_width) {
        return false;
    }
    for (int y = 0; y < m_height; ++y) {
        At(x, y) = 0;
    }
    return true;
}

// i reads and j writes. While glyphs are copied j stays at or behind i, so a glyph's columns are
// read before they are overwritten; a separator can fall on a column not yet read, which is why
// the stored strip needs two empty columns between glyphs. Nothing is written past the strip's
// end: packing stops there.
GlyphStrip::Packing GlyphStrip::Pack(bool oneSeparator) {
    const int w = m_width;
    int i = 0;
    while (i < w && m_height > 0 && At(i, 0) != kMarker) {
        ++i;
    }
    if (i >= w) {
        return {w, false};
    }
    while (i < w && At(i, 0) == kMarker) {
        ++i;
    }
    // The first glyph and the column after it stay where they are.
    int j = i + 1;
    i += 2;
    bool complete = true;
    while (i < w) {
        while (i < w && IsEmptyColumn(i, 0)) {
            ++i;
        }
        if (i == w) {
            // Only empty columns left: the last one becomes a one-column blank glyph.
            i = w - 1;
        }
        for (;;) {
            if (j >= w) {
                return {w, false};
            }
            CopyColumn(i, j);
            At(j, 0) = kMarker;
            const bool blank = IsEmptyColumn(i, 1);
            ++i;
            if (blank) {
                break;
            }
            if (i == w) {
                complete = false; // the strip ends inside a glyph
                break;
            }
            ++j;
        }
        complete = ClearColumn(j + 1) && complete;
        if (!oneSeparator) {
            complete = ClearColumn(j + 2) && complete;
        }
        j += oneSeparator ? 2 : 3;
    }
    if (j > w) {
        complete = false;
    }
    return {std::min(j, w), complete};
}
