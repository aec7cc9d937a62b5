// The glyphs of the built fonts read as the characters they stand for, as the game loads and sets
// them (glyph table, no kerning): letters of a word stand no farther apart than the face sets
// them, and a glyph made of parts one above the other ('i', 'j', '!', ':') keeps a clear row
// between its parts.
#include "BuiltArchives.h"
#include "resources/art/CharacterSets.h"
#include "resources/art/FontArt.h"
#include "tools/FontFace.h"
#include "tools/FontLoaderRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr VfsVariant kLow{false, false, false};
constexpr VfsVariant kHigh{true, false, false};

// Coverage that reads as ink, of 255; the same for the model glyphs of the face.
constexpr int kInk = 96;

const FontDefinition& Font(const std::string& entry) {
    for (const FontDefinition& f : FontDefinitions()) {
        if (f.entry == entry) {
            return f;
        }
    }
    throw std::runtime_error("no font " + entry);
}

// The sum of a colour's three channels.
int Grey(std::uint32_t rgb) {
    return static_cast<int>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF));
}

// A font as the game holds it once loaded, its glyphs as ink masks.
class LoadedFont {
public:
    LoadedFont(const FontDefinition& font, VfsVariant v) : m_font(font) {
        const auto strip = BuiltArchives::Get().Picture(font.archive, font.entry, v);
        if (!strip) {
            throw std::runtime_error("missing " + font.entry);
        }
        m_surface = Surface565::From(*strip);
        if (font.style.alpha) {
            FontLoaderRules::PackAlphaStrip(m_surface);
        }
        m_glyphs = FontLoaderRules::ScanGlyphs(m_surface, font.characters.size());
    }

    int Rows() const { return m_surface.height - 1; }
    int Width(char32_t c) const { return Glyph(c).Width(); }
    // Whether the glyph's pixel (x, glyph row y) is ink: coverage for alpha fonts, anything
    // darker than mid-grey on the matte for keyed ones.
    bool Ink(char32_t c, int x, int y) const {
        const GlyphRect g = Glyph(c);
        const std::uint16_t p = m_surface.At(g.left + x, y + 1);
        if (m_font.style.alpha) {
            return (p & 0x1F) * 255 / 31 >= kInk;
        }
        if (p == 0xF81F) {
            return false;
        }
        // Keyed glyphs are the ink blended over the matte by the coverage.
        const int grey =
            (((p >> 11) & 0x1F) * 255 / 31 + ((p >> 5) & 0x3F) * 255 / 63 + (p & 0x1F) * 255 / 31);
        const int ink = Grey(m_font.style.colour);
        const int matte = Grey(m_font.style.matte);
        const int sign = matte > ink ? 1 : -1;
        return (matte - grey) * 255 * sign >= kInk * (matte - ink) * sign;
    }

private:
    GlyphRect Glyph(char32_t c) const {
        const std::size_t i = m_font.characters.find(c);
        if (i == std::u32string::npos) {
            throw std::runtime_error("no glyph");
        }
        return m_glyphs[i];
    }

    const FontDefinition& m_font;
    Surface565 m_surface;
    std::vector<GlyphRect> m_glyphs;
};

// The blank pixels between two glyphs set side by side, in the row where they come closest;
// INT_MAX when no row holds ink of both.
template <typename RightInk, typename LeftInk>
int ClosestGap(int rows, RightInk rightEdge, LeftInk leftEdge) {
    int gap = INT_MAX;
    for (int y = 0; y < rows; ++y) {
        const int r = rightEdge(y);
        const int l = leftEdge(y);
        if (r != INT_MIN && l != INT_MAX) {
            gap = std::min(gap, l - r - 1);
        }
    }
    return gap;
}

int StripGap(const LoadedFont& f, char32_t a, char32_t b) {
    const int wa = f.Width(a);
    const int wb = f.Width(b);
    return ClosestGap(
        f.Rows(),
        [&](int y) {
            for (int x = wa - 1; x >= 0; --x) {
                if (f.Ink(a, x, y)) {
                    return x;
                }
            }
            return INT_MIN;
        },
        [&](int y) {
            for (int x = 0; x < wb; ++x) {
                if (f.Ink(b, x, y)) {
                    return wa + x;
                }
            }
            return INT_MAX;
        });
}

// The same two glyphs as the face sets them, pen to pen by the advance, rows by the baseline.
int FaceGap(const FontFace& face, char32_t a, char32_t b) {
    const Coverage ga = *face.Render(a);
    const Coverage gb = *face.Render(b);
    const int top = std::max(ga.top, gb.top);
    const int rows = top + std::max(ga.height - ga.top, gb.height - gb.top);
    auto ink = [](const Coverage& g, int x, int row, int top) {
        const int y = row - (top - g.top);
        return y >= 0 && y < g.height && g.At(x, y) >= kInk;
    };
    return ClosestGap(
        rows,
        [&](int row) {
            for (int x = ga.width - 1; x >= 0; --x) {
                if (ink(ga, x, row, top)) {
                    return ga.left + x;
                }
            }
            return INT_MIN;
        },
        [&](int row) {
            for (int x = 0; x < gb.width; ++x) {
                if (ink(gb, x, row, top)) {
                    return ga.advance + gb.left + x;
                }
            }
            return INT_MAX;
        });
}

TEST(GlyphReading, LettersOfAWordStandAsCloseAsTheFaceSetsThem) {
    // The captions the Options screen and the board statistics draw in these fonts.
    const struct {
        const char* entry;
        std::u32string word;
    } words[] = {
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U"Quad+"},
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U"Quads+"},
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U"XWing"},
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U"XYWing"},
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U"Projection"},
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U"Jellyfish"},
        {"Skin_FONT_RGB_20_BLACK.bmp", U"Projections"},
        {"Skin_FONT_RGB_20_BLACK.bmp", U"XWing"},
        {"Skin_FONT_RGB_20_BLACK.bmp", U"Quad"},
        {"Skin_FONT_CAPTION_FAC.bmp", U"Quad+ XYWing Projection"},
    };
    for (const auto& w : words) {
        const FontDefinition& font = Font(w.entry);
        for (VfsVariant v : {kLow, kHigh}) {
            const int scale = v.hiRes ? 2 : 1;
            const LoadedFont loaded(font, v);
            const FontFace face(font.face, font.pixelSize * scale);
            for (std::size_t k = 0; k + 1 < w.word.size(); ++k) {
                const char32_t a = w.word[k];
                const char32_t b = w.word[k + 1];
                if (a == U' ' || b == U' ') {
                    continue;
                }
                // One column more than the face, as a strip glyph ends on a whole column;
                // every glyph ends on a blank, so where the face lets two glyphs touch the
                // strip sets them one blank apart.
                EXPECT_LE(StripGap(loaded, a, b), std::max(FaceGap(face, a, b), 1) + 1)
                    << w.entry << (v.hiRes ? " hi-res " : " low-res ") << "'"
                    << static_cast<char>(a) << static_cast<char>(b) << "'";
            }
        }
    }
}

// The step browser's text beside the board is set in the small bold caption font, whose hinted
// ink fills the advance: a word stands hardly wider than the face's advances add up to, not a
// column wider for every letter.
TEST(GlyphReading, TheCaptionFontSetsAWordAsWideAsTheFaceDoes) {
    const FontDefinition& font = Font("Skin_FONT_CAPTION_FAC.bmp");
    for (VfsVariant v : {kLow, kHigh}) {
        const int scale = v.hiRes ? 2 : 1;
        const LoadedFont loaded(font, v);
        const FontFace face(font.face, font.pixelSize * scale);
        for (const std::u32string word : {U"PROJECTION:", U"ELIMINATION:", U"withinthe3x3row"}) {
            int set = 0;
            int strip = 0;
            for (char32_t c : word) {
                set += face.Render(c)->advance;
                strip += loaded.Width(c);
            }
            EXPECT_LE(strip, set + static_cast<int>(word.size()) / 3)
                << (v.hiRes ? "hi-res " : "low-res ") << word.size() << " letters";
        }
    }
}

// Runs of inked rows one above the other.
template <typename RowInked>
int StackedParts(int rows, RowInked inked) {
    int parts = 0;
    bool inPart = false;
    for (int y = 0; y < rows; ++y) {
        const bool row = inked(y);
        parts += row && !inPart;
        inPart = row;
    }
    return parts;
}

TEST(GlyphReading, PartsStackedOneAboveAnotherStayApart) {
    for (const FontDefinition& font : FontDefinitions()) {
        if (font.drawn == DrawnGlyphs::KeyboardSymbols) {
            continue;
        }
        const FontFace model(font.face, 64);
        for (VfsVariant v : {kLow, kHigh}) {
            const LoadedFont loaded(font, v);
            for (char32_t c : font.characters) {
                // Blank and drawn glyphs are not taken from the face.
                if (IsBlankGlyph(c) || c == U'{' || c == U'}' || c == U'\u00AC' || c == U'\u00A6' ||
                    !model.Has(c)) {
                    continue;
                }
                const Coverage outline = *model.Render(c);
                const int wanted = StackedParts(outline.height, [&](int y) {
                    for (int x = 0; x < outline.width; ++x) {
                        if (outline.At(x, y) >= kInk) {
                            return true;
                        }
                    }
                    return false;
                });
                const int width = loaded.Width(c);
                const int parts = StackedParts(loaded.Rows(), [&](int y) {
                    for (int x = 0; x < width; ++x) {
                        if (loaded.Ink(c, x, y)) {
                            return true;
                        }
                    }
                    return false;
                });
                EXPECT_GE(parts, wanted) << font.entry << (v.hiRes ? " hi-res" : " low-res")
                                         << " U+" << std::hex << static_cast<unsigned>(c);
            }
        }
    }
}

} // namespace
