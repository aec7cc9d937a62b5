// Font strip layout; see FontStrip.h.
#include "tools/FontStrip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kPad = 4;
// Coverage (of 255) a column outside the glyph's advance needs to be kept.
constexpr float kOverhangInk = 96.0f;
// The same for the edge columns of a tight strip's glyph that stands wider than its advance.
constexpr float kTightEdgeInk = 160.0f;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        const auto c = static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t));
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

// Renders the glyph into a cell padded by kPad columns each side, the pen at column kPad;
// with an outline asked for, also the glyph grown by one pixel.
void Rasterise(const Coverage& g, const FontStripStyle& style, std::vector<float>& fill,
               std::vector<float>& outline, int cellWidth, int rows) {
    fill.assign(static_cast<std::size_t>(cellWidth * rows), 0.0f);
    outline.assign(fill.size(), 0.0f);
    const int glyphTop = style.baseline - g.top - 1; // glyph rows start at strip row 1
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const int cx = kPad + g.left + x;
            const int cy = glyphTop + y;
            if (cx >= 0 && cx < cellWidth && cy >= 0 && cy < rows) {
                fill[static_cast<std::size_t>(cy * cellWidth + cx)] = g.At(x, y) / 255.0f;
            }
        }
    }
    if (!style.outline) {
        return;
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            float m = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < cellWidth && ny < rows) {
                        const float w = (dx != 0 && dy != 0) ? 0.6f : 1.0f;
                        m = std::max(m, w * fill[static_cast<std::size_t>(ny * cellWidth + nx)]);
                    }
                }
            }
            outline[static_cast<std::size_t>(y * cellWidth + x)] = m;
        }
    }
}

struct Placed {
    Bitmap picture; // glyph rows only
    int layoutWidth = 0;
};

Placed PlaceGlyph(const Coverage& g, const FontStripStyle& style) {
    const int rows = style.height - 1;
    const int cellWidth = std::max(g.advance, g.left + g.width) + 2 * kPad + 2;
    std::vector<float> fill;
    std::vector<float> outline;
    Rasterise(g, style, fill, outline, cellWidth, rows);

    // The cell runs from the pen to its advance (one less for alpha glyphs, whose trailing
    // blank column the loader adds), widened to hold any ink that overhangs. Glyphs cannot
    // overlap in a strip, so overhanging ink pushes the next glyph away; only columns of
    // strong ink do so (a 'Q' tail's tip, the fringe of a 'W' or of a 'j' hook is cut), and
    // the text keeps the spacing of the face. An alpha glyph's last column of its advance is
    // the loader's blank one: ink there overhangs too, or the fringe of every bold letter at a
    // small size would set the text a column apart.
    const int advanceEnd = kPad + g.advance - (style.alpha ? 1 : 0);
    const float inkFloor = style.alpha ? 8.0f : 64.0f;
    auto columnInk = [&](int x) {
        float a = 0;
        for (int y = 0; y < rows; ++y) {
            const auto i = static_cast<std::size_t>(y * cellWidth + x);
            a = std::max(a, std::max(fill[i], outline[i]));
        }
        return a * 255.0f;
    };
    // A glyph whose only strong ink lies in that last column (an apostrophe) keeps it.
    bool bodyInked = false;
    for (int x = kPad; x < advanceEnd && !bodyInked; ++x) {
        bodyInked = columnInk(x) >= kOverhangInk;
    }
    const float edgeInk = style.alpha && style.tight ? kTightEdgeInk : kOverhangInk;
    auto inked = [&](int x) {
        if (x == advanceEnd && !bodyInked) {
            return columnInk(x) >= inkFloor;
        }
        const bool overhang = x < kPad || x >= advanceEnd;
        const float floor = x == advanceEnd ? edgeInk : kOverhangInk;
        return columnInk(x) >= (overhang ? std::max(inkFloor, floor) : inkFloor);
    };
    int inkLeft = cellWidth;
    int inkRight = -1;
    for (int x = 0; x < cellWidth; ++x) {
        if (inked(x)) {
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
        }
    }
    int left = kPad;
    int right = std::max(advanceEnd, left + 1);
    if (inkRight >= 0) {
        left = std::min(left, inkLeft);
        right = std::max(right, inkRight + 1);
    }
    // Likewise a faint pen column gives way where the glyph would otherwise stand wider than
    // its advance with the loader's blank.
    if (style.alpha && right - left > std::max(1, g.advance - 1) && left == kPad &&
        columnInk(kPad) < edgeInk) {
        ++left;
    }

    Placed p;
    p.picture = Bitmap(right - left, rows, style.alpha ? 0x000000 : kMagenta);
    for (int x = left; x < right; ++x) {
        bool inked = false;
        for (int y = 0; y < rows; ++y) {
            const auto i = static_cast<std::size_t>(y * cellWidth + x);
            if (style.alpha) {
                const auto c = static_cast<std::uint32_t>(std::lround(fill[i] * 255.0f));
                if (c >= 8) {
                    p.picture.Set(x - left, y, c << 16 | c << 8 | c);
                    inked = true;
                }
                continue;
            }
            const float af = fill[i];
            const float ao = outline[i] * (1.0f - af);
            const float total = af + ao;
            if (total < 0.3f) {
                continue;
            }
            // Outline over the matte, then the fill over that, each by its share.
            std::uint32_t c = Mix(style.matte, style.outlineColour, total);
            c = Mix(c, style.colour, af / total * std::min(1.0f, total));
            if (To565(c) == To565(kMagenta)) {
                c = 0xF808F8; // the nearest colour that the key does not swallow
            }
            p.picture.Set(x - left, y, c);
        }
        if (style.alpha && !inked) {
            p.picture.Set(x - left, rows - 1, kBridgePixel);
        }
    }
    p.layoutWidth = (right - left) + (style.alpha ? 1 : 0);
    return p;
}

} // namespace

FontStripResult FontStrip::Build(const std::vector<Coverage>& glyphs, const FontStripStyle& style) {
    if (glyphs.empty() || style.height < 2) {
        throw std::invalid_argument("a font strip needs glyphs and at least two rows");
    }
    std::vector<Placed> placed;
    int width = 0;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        placed.push_back(PlaceGlyph(glyphs[k], style));
        const int w = placed.back().picture.Width();
        if (style.alpha) {
            // First glyph: its run covers its trailing blank; every glyph then has two empty
            // columns after it, except the last, which ends the strip with one.
            width += (k == 0) ? w + 1 + 2 : w + (k + 1 == glyphs.size() ? 1 : 2);
        } else {
            width += w + (k + 1 == glyphs.size() ? 0 : 1);
        }
    }

    FontStripResult result;
    result.strip = Bitmap(width, style.height, style.alpha ? 0x000000 : kMagenta);
    int x = 0;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const Placed& p = placed[k];
        result.strip.Paste(p.picture, x, 1);
        result.widths.push_back(p.layoutWidth);
        const int w = p.picture.Width();
        if (!style.alpha) {
            result.strip.Fill(x, 0, x + w, 1, 0xFFFFFF);
            x += w + 1;
        } else if (k == 0) {
            result.strip.Fill(x, 0, x + w + 1, 1, 0xFFFFFF);
            x += w + 1 + 2;
        } else {
            x += w + 2;
        }
    }
    return result;
}
