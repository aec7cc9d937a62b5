// Mock-screen compositing; see Compositor.h.
#include "tools/Compositor.h"

#include <algorithm>

namespace {

// Composes mock screens by blending source pixels onto a target picture, and sets text from font
// strips. The drawing methods all end in Put, which clips to the target and mixes by opacity, so
// they differ only in which pixels they pass on and how strongly. BitmapFont prepares a strip
// once, finds its glyph rectangles, then draws each character through Tinted for an alpha font or
// Keyed for the rest.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, int a) {
    std::uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
        const int cu = static_cast<int>((under >> s) & 0xFF);
        const int co = static_cast<int>((over >> s) & 0xFF);
        // Adding 127 rounds to nearest; an a of 0 returns under exactly and 255 returns over
        // exactly.
        out |= static_cast<std::uint32_t>((cu * (255 - a) + co * a + 127) / 255) << s;
    }
    return out;
}

} // namespace

void Compositor::Put(int x, int y, std::uint32_t rgb, int opacity) {
    if (x < 0 || y < 0 || x >= m_target.Width() || y >= m_target.Height() || opacity <= 0) {
        return;
    }
    m_target.Set(x, y, Blend(m_target.At(x, y), rgb, std::min(opacity, 255)));
}

void Compositor::Fill(Rect r, std::uint32_t rgb, int opacity) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            Put(x, y, rgb, opacity);
        }
    }
}

// right and bottom are exclusive, hence the - 1. Corners are painted twice, which does not show
// because the opacity is full.
void Compositor::Outline(Rect r, std::uint32_t rgb) {
    for (int x = r.left; x < r.right; ++x) {
        Put(x, r.top, rgb, 255);
        Put(x, r.bottom - 1, rgb, 255);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        Put(r.left, y, rgb, 255);
        Put(r.right - 1, y, rgb, 255);
    }
}

// The source rectangle is cut at the picture's right and bottom edges only, so its left and top
// must not be negative. This holds for the other source-rectangle methods too.
void Compositor::Keyed(const Bitmap& picture, Rect s, int x, int y, int opacity) {
    for (int sy = s.top; sy < s.bottom && sy < picture.Height(); ++sy) {
        for (int sx = s.left; sx < s.right && sx < picture.Width(); ++sx) {
            const std::uint32_t p = picture.At(sx, sy);
            // Compared in RGB565, so near-magenta colours that truncate to the key's value are
            // skipped as well.
            if (To565(p) != To565(kMagenta)) {
                Put(x + sx - s.left, y + sy - s.top, p, opacity);
            }
        }
    }
}

void Compositor::Opaque(const Bitmap& picture, Rect s, int x, int y, int opacity) {
    for (int sy = s.top; sy < s.bottom && sy < picture.Height(); ++sy) {
        for (int sx = s.left; sx < s.right && sx < picture.Width(); ++sx) {
            Put(x + sx - s.left, y + sy - s.top, picture.At(sx, sy), opacity);
        }
    }
}

void Compositor::Alpha(const Bitmap& colour, const Bitmap& coverage, Rect s, int x, int y,
                       int opacity) {
    for (int sy = s.top; sy < s.bottom && sy < colour.Height(); ++sy) {
        for (int sx = s.left; sx < s.right && sx < colour.Width(); ++sx) {
            // Coverage is reduced to the five blue bits, 0 to 31, and divided by 32 below, so full
            // coverage at opacity 255 gives 31 * 255 / 32 = 247. The coverage picture must be at
            // least as large as the part of colour being drawn.
            const int k = static_cast<int>(To565(coverage.At(sx, sy)) & 0x1F);
            Put(x + sx - s.left, y + sy - s.top, colour.At(sx, sy), k * opacity / 32);
        }
    }
}

void Compositor::Tinted(std::uint32_t colour, const Bitmap& coverage, Rect s, int x, int y) {
    for (int sy = s.top; sy < s.bottom && sy < coverage.Height(); ++sy) {
        for (int sx = s.left; sx < s.right && sx < coverage.Width(); ++sx) {
            const int k = static_cast<int>(To565(coverage.At(sx, sy)) & 0x1F);
            Put(x + sx - s.left, y + sy - s.top, colour, k * 255 / 32);
        }
    }
}

BitmapFont::BitmapFont(const Bitmap& strip, const std::u32string& characters, bool alpha)
    : m_characters(characters), m_alpha(alpha), m_height(strip.Height()) {
    Surface565 s = Surface565::From(strip);
    if (alpha) {
        // Packing has to come before the coverage copy and the glyph scan, so that both describe
        // the same packed surface.
        FontLoaderRules::PackAlphaStrip(s);
        m_coverage = Bitmap(s.width, s.height);
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                // Moves the five-bit coverage to the top of the blue byte, where Tinted's RGB565
                // conversion recovers it: 31 is stored as 248, and 248 >> 3 is 31 again.
                m_coverage.Set(x, y, (s.At(x, y) & 0x1F) << 3);
            }
        }
    } else {
        m_pixels = strip;
    }
    m_glyphs = FontLoaderRules::ScanGlyphs(s, characters.size());
}

std::size_t BitmapFont::Index(char32_t ch) const {
    const std::size_t i = m_characters.find(ch);
    // A character that is not in the set falls back to glyph 10, or to the last glyph of a shorter
    // strip. Width and Draw both come through here, so they agree on its size.
    return i == std::u32string::npos ? std::min<std::size_t>(10, m_glyphs.size() - 1) : i;
}

int BitmapFont::Width(const std::u32string& text) const {
    int w = 0;
    for (char32_t ch : text) {
        w += m_glyphs[Index(ch)].Width();
    }
    return w;
}

void BitmapFont::Draw(Compositor& c, const std::u32string& text, int x, int y,
                      std::uint32_t colour) const {
    for (char32_t ch : text) {
        const GlyphRect g = m_glyphs[Index(ch)];
        // Starts at row 1, so the strip's top row is never drawn and row 1 lands at y.
        const Rect source{g.left, 1, g.right, m_height};
        if (m_alpha) {
            c.Tinted(colour, m_coverage, source, x, y);
        } else {
            c.Keyed(m_pixels, source, x, y);
        }
        x += g.Width();
    }
}

void BitmapFont::DrawCentred(Compositor& c, const std::u32string& text, Rect r,
                             std::uint32_t colour) const {
    const int w = Width(text);
    // Text wider than r gets a start left of r.left and overhangs on both sides; nothing is
    // clipped to r.
    const int x = r.left + (r.right - r.left) / 2 - w / 2;
    const int y = r.top + (r.bottom - r.top) / 2 - m_height / 2;
    Draw(c, text, x, y, colour);
}
