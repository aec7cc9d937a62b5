// FreeType rendering with light (vertical-only) hinting, which keeps glyph shapes close to
// their design while snapping stems and the baseline to whole pixels.
#include "tools/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

// Loads a font through FreeType and hands out glyph coverage and metrics in whole or fractional
// pixels. Characters are first mapped to a glyph index, where 0 means the face lacks them. Render
// and Advance both load into the face's single glyph slot, so although const they change shared
// state: a load overwrites the previous one, and calls on one object must not overlap.
struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FontFace::FontFace(const std::string& path, int pixelSize) : m_impl(new Impl) {
    if (FT_Init_FreeType(&m_impl->library) != 0 ||
        FT_New_Face(m_impl->library, path.c_str(), 0, &m_impl->face) != 0 ||
        FT_Set_Pixel_Sizes(m_impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Releasing the library also releases a face opened from it, so this covers a failure at
        // the size step too.
        if (m_impl->library) {
            FT_Done_FreeType(m_impl->library);
        }
        delete m_impl;
        throw std::runtime_error("cannot open font " + path);
    }
}

FontFace::~FontFace() {
    // The face belongs to the library and has to go first.
    FT_Done_Face(m_impl->face);
    FT_Done_FreeType(m_impl->library);
    delete m_impl;
}

bool FontFace::Has(char32_t c) const {
    return FT_Get_Char_Index(m_impl->face, c) != 0;
}

std::optional<Coverage> FontFace::Render(char32_t c) const {
    const FT_UInt index = FT_Get_Char_Index(m_impl->face, c);
    if (index == 0 ||
        FT_Load_Glyph(m_impl->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot g = m_impl->face->glyph;
    Coverage cov;
    cov.width = static_cast<int>(g->bitmap.width);
    cov.height = static_cast<int>(g->bitmap.rows);
    cov.left = g->bitmap_left;
    cov.top = g->bitmap_top;
    // FreeType gives the advance in 64ths of a pixel: 448 becomes 7.
    cov.advance = static_cast<int>(std::lround(g->advance.x / 64.0));
    // A blank glyph such as a space gives an empty map but keeps its advance.
    cov.alpha.resize(static_cast<std::size_t>(cov.width) * static_cast<std::size_t>(cov.height));
    for (int y = 0; y < cov.height; ++y) {
        // Rows are pitch bytes apart, which can be more than the width.
        const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
        for (int x = 0; x < cov.width; ++x) {
            cov.alpha[static_cast<std::size_t>(y * cov.width + x)] = row[x];
        }
    }
    return cov;
}

double FontFace::Advance(char32_t c) const {
    const FT_UInt index = FT_Get_Char_Index(m_impl->face, c);
    if (index == 0 || FT_Load_Glyph(m_impl->face, index, FT_LOAD_TARGET_LIGHT) != 0) {
        return 0;
    }
    // The design advance, scaled: the hinted one is already whole.
    return static_cast<double>(m_impl->face->glyph->linearHoriAdvance) / 65536.0;
}

int FontFace::Ascender() const {
    return static_cast<int>(std::lround(m_impl->face->size->metrics.ascender / 64.0));
}

int FontFace::Descender() const {
    // FreeType's descender is negative below the baseline, so -192 becomes 3.
    return static_cast<int>(std::lround(-m_impl->face->size->metrics.descender / 64.0));
}
