// One FreeType face at one pixel size, rendering hinted anti-aliased glyph coverage.
#pragma once

#include "tools/Coverage.h"

#include <optional>
#include <string>

class FontFace {
public:
    // Throws std::runtime_error when the font file cannot be opened.
    FontFace(const std::string& path, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Has(char32_t c) const;
    // Empty when the face has no glyph for c.
    std::optional<Coverage> Render(char32_t c) const;
    // The pen advance of c in pixels before hinting rounds it; 0 when the face has no glyph for it.
    double Advance(char32_t c) const;
    int Ascender() const;  // pixels above the baseline
    int Descender() const; // pixels below the baseline, positive

private:
    struct Impl;
    Impl* m_impl;
};
