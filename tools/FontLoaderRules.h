// The game's font loaders applied to a strip's RGB565 form, so the build and the tests can check
// a strip before the game ever reads it: the marker scan that builds the glyph table, and the
// packing of alpha strips that runs before it. Both are the game's own code (media/GlyphStrip).
#pragma once

#include "media/GlyphStrip.h"
#include "tools/Bitmap.h"

#include <cstdint>
#include <vector>

struct Surface565 {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;

    static Surface565 From(const Bitmap& b);
    std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    void Set(int x, int y, std::uint16_t v) { pixels[static_cast<std::size_t>(y * width + x)] = v; }
};

using GlyphRect = GlyphStrip::Columns;

class FontLoaderRules {
public:
    // The glyph table for a set of n characters: one white run of row 0 per character, the
    // last rectangle repeated once the runs run out.
    static std::vector<GlyphRect> ScanGlyphs(const Surface565& s, std::size_t n);
    // The alpha strip as the loader leaves it (one separator between glyphs). Answers false
    // when the strip has no white run in row 0 (s is left alone) and when packing would run
    // past the strip's end (s holds what fitted).
    static bool PackAlphaStrip(Surface565& s);
    static int WhiteRunCount(const Surface565& s);
};
