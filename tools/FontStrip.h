// Lays glyph coverage maps out as the font strips the game's font loaders read.
//
// Keyed strips: glyphs in their own colours on magenta; row 0 holds one white run per glyph
// over its cell, runs separated by a magenta column, in character-set order.
//
// Alpha strips: grey coverage on black, and only the first glyph is marked. The loader packs
// the strip at load time: it skips empty columns, copies each glyph up to and including the
// first empty column after it, and clears one separator column after that (an "empty"
// column is one whose RGB565 values are all 32 or less). So every glyph here is one
// unbroken block of non-empty columns: columns without ink inside a glyph's cell (its side
// bearings, the gap in '"', a blank glyph) carry a bridge pixel that is non-empty for the
// loader but has zero coverage (blue channel 0), and glyphs are two empty columns apart, as
// are the first glyph's run and the second glyph, because the loader's write position runs
// one column behind its read position and would otherwise overtake it.
#pragma once

#include "tools/Bitmap.h"
#include "tools/Coverage.h"

#include <cstdint>
#include <vector>

struct FontStripStyle {
    bool alpha = false;
    int height = 16;   // rows, marker row included
    int baseline = 12; // row of the strip the baseline lies on
    // Keyed strips only: fill and optional outline colours, and the colour the glyph edges
    // are blended with (the background the font is mostly drawn on).
    std::uint32_t colour = 0x000000;
    bool outline = false;
    std::uint32_t outlineColour = 0x000000;
    std::uint32_t matte = 0xFFFFFF;
    // Alpha strips only: a face so small and bold that its ink fills the advance, its edge
    // columns of middling ink included. Those give way to the loader's blank column too, so
    // that the letters stand as close as the face sets them and not a column apart.
    bool tight = false;
};

// The pixel that bridges an inkless column of an alpha glyph.
constexpr std::uint32_t kBridgePixel = 0x000C00;

struct FontStripResult {
    Bitmap strip;
    std::vector<int> widths; // the layout width the game will find for each glyph
};

class FontStrip {
public:
    // One coverage map per character of the set, in set order. Blank glyphs have width 0.
    static FontStripResult Build(const std::vector<Coverage>& glyphs, const FontStripStyle& style);
};
