// The game's bitmap fonts: which face renders each strip, at what size and in what colours,
// and the few glyphs that are drawn rather than taken from a face.
#pragma once

#include "tools/FontStrip.h"

#include <string>
#include <vector>

// Glyphs a font draws itself instead of taking them from its face.
enum class DrawnGlyphs {
    None,
    BoardSigns,      // '{' and '}' as the vertical greater/less signs ('<' and '>' turned)
    BatteryIcons,    // U+00AC battery, U+00A6 charging battery
    KeyboardSymbols, // A layer, B space, C Enter, D Backspace
};

struct FontDefinition {
    std::string entry;   // archive entry name
    std::string archive; // archive file name
    std::u32string characters;
    std::string face; // font file
    int pixelSize;    // at low resolution; everything doubles on hi-res
    FontStripStyle style;
    DrawnGlyphs drawn = DrawnGlyphs::None;
    // The word space's advance at low resolution, 0 for the face's own. Light hinting and whole
    // columns set a small face's letters further apart, for their size, than its large one's:
    // a space that keeps its share of the em then reads as none between words.
    int lowResSpace = 0;
};

const std::vector<FontDefinition>& FontDefinitions();

// Throws std::runtime_error when a face is missing or lacks a glyph the set needs.
FontStripResult BuildFont(const FontDefinition& font, int scale);

// What the game's loaders will find in a strip, checked the way they read it: for keyed
// strips one white run per character; for alpha strips the same after packing, and no
// column lost to the packing. Empty when the strip is sound, else what is wrong. When
// widths is given, every glyph must come out exactly that wide.
std::string CheckFontStrip(const Bitmap& strip, const FontDefinition& font,
                           const std::vector<int>* widths);

// A line of text set with the strip the way the game sets it (glyph table, no kerning),
// on background; alpha fonts are tinted with ink. For reviewing the fonts on the sheet.
Bitmap FontSpecimen(const Bitmap& strip, const FontDefinition& font, const std::u32string& text,
                    std::uint32_t ink, std::uint32_t background);

// Every glyph of the strip on its own, enlarged zoom times in a cell of a table, under the
// character it stands for as the reference face draws it, with its glyph columns ticked
// underneath: a glyph that does not read as itself shows beside its model.
Bitmap FontGlyphTable(const Bitmap& strip, const FontDefinition& font, std::uint32_t ink,
                      std::uint32_t background, int zoom);
