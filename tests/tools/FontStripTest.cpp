// The font strips in the archives, checked against what the game's font loaders require:
// keyed strips carry one white marker run per character in set order; alpha strips mark
// only their first glyph and survive the loader's packing with every glyph whole; heights
// fit the scratch image that keyed text is drawn through.
#include "BuiltArchives.h"
#include "resources/art/CharacterSets.h"
#include "resources/art/FontArt.h"
#include "tools/FontLoaderRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the built font strips the way the game would read them, at low and high resolution. A
// definition is found by its entry name, its strip decoded from the archive, turned into a 16-bit
// surface, packed if it is an alpha font, and scanned into glyph rectangles that follow the order
// of the font's characters. Row 0 of a strip holds the markers, so ink is looked for from row 1
// down. The last test draws its own strips and needs no archive.
constexpr VfsVariant kLow{false, false, false};
constexpr VfsVariant kHigh{true, false, false};

// Throws for an unknown entry, so a misspelt name fails the test that asked for it.
const FontDefinition& Font(const std::string& entry) {
    for (const FontDefinition& f : FontDefinitions()) {
        if (f.entry == entry) {
            return f;
        }
    }
    throw std::runtime_error("no font " + entry);
}

// Picture matches the variant exactly, so a strip of the other resolution cannot stand in for a
// missing one.
Bitmap Strip(const FontDefinition& f, VfsVariant v) {
    const auto b = BuiltArchives::Get().Picture(f.archive, f.entry, v);
    if (!b) {
        throw std::runtime_error("missing " + f.entry);
    }
    return *b;
}

// The strip as the game holds it once loaded: packed when it is an alpha font.
struct Loaded {
    Surface565 surface;
    std::vector<GlyphRect> glyphs;
};

// Packing comes before the scan because it changes the surface in which the glyphs are then found:
// an alpha strip arrives with only its first glyph marked. A failed packing is recorded as a test
// failure, but the scan still runs.
Loaded Load(const FontDefinition& f, VfsVariant v) {
    Loaded l{Surface565::From(Strip(f, v)), {}};
    if (f.style.alpha) {
        EXPECT_TRUE(FontLoaderRules::PackAlphaStrip(l.surface)) << f.entry;
    }
    l.glyphs = FontLoaderRules::ScanGlyphs(l.surface, f.characters.size());
    return l;
}

// Counts the glyph's pixels that are not background; its right edge is exclusive. In an alpha
// strip the low five bits are the coverage, so 0x0000 is empty. In a keyed strip the background is
// 0xF81F, full red and blue without green, and 0x0000 counts as black ink.
int Inked(const Loaded& l, const FontDefinition& f, const GlyphRect& g) {
    int n = 0;
    for (int y = 1; y < l.surface.height; ++y) {
        for (int x = g.left; x < g.right; ++x) {
            const std::uint16_t p = l.surface.At(x, y);
            n += f.style.alpha ? (p & 0x1F) != 0 : p != 0xF81F;
        }
    }
    return n;
}

TEST(FontStrip, EveryFontIsInItsArchiveAtBothResolutions) {
    const struct {
        const char* entry;
        const char* archive;
        bool alpha;
    } fonts[] = {
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", "fonts.vfs", true},
        {"Skin_FONT_FAC_20_XCELSION_BOLD.bmp", "fonts.vfs", true},
        {"Skin_FONT_RGB_20_BLACK.bmp", "fonts.vfs", false},
        {"Skin_FONT_RGB_26_BLACK.bmp", "fonts.vfs", false},
        {"Skin_FONT_RGB_28_WHITE.bmp", "fonts.vfs", false},
        {"Skin_FONT_SIPSPECIAL.bmp", "fonts.vfs", false},
        {"Skin_FONT_STRIP.bmp", "pkgst.vfs", false},
        {"Skin_FONT_BLUNT_FAC.bmp", "pkgst.vfs", true},
        {"Skin_FONT_SCRATCH_FAC.bmp", "pkgst.vfs", true},
    };
    for (const auto& f : fonts) {
        const auto low = BuiltArchives::Get().Picture(f.archive, f.entry, kLow);
        const auto high = BuiltArchives::Get().Picture(f.archive, f.entry, kHigh);
        ASSERT_TRUE(low && high) << f.entry;
        EXPECT_EQ(high->Height(), 2 * low->Height()) << f.entry;
        EXPECT_EQ(Font(f.entry).style.alpha, f.alpha) << f.entry;
        if (!f.alpha) {
            // Keyed text is drawn through the 1280 x 20 scratch image at row 2.
            EXPECT_LE(low->Height(), 19) << f.entry;
            // Twice the low limit, in step with the doubled height. At low resolution the first of
            // 19 rows holds the markers, and the other 18, drawn from row 2, end on row 19, the
            // last of the 20.
            EXPECT_LE(high->Height(), 38) << f.entry;
        }
    }
}

TEST(FontStrip, LoadersFindOneWholeGlyphPerCharacter) {
    for (const FontDefinition& f : FontDefinitions()) {
        for (VfsVariant v : {kLow, kHigh}) {
            // An empty string means that no problem was found; otherwise the text returned shows
            // in the failure message.
            EXPECT_EQ(CheckFontStrip(Strip(f, v), f, nullptr), "") << f.entry << " hi " << v.hiRes;
        }
    }
}

TEST(FontStrip, AlphaStripsMarkOnlyTheirFirstGlyphAndLeaveRoomForPacking) {
    for (const FontDefinition& f : FontDefinitions()) {
        if (!f.style.alpha) {
            continue;
        }
        for (VfsVariant v : {kLow, kHigh}) {
            const Surface565 s = Surface565::From(Strip(f, v));
            EXPECT_EQ(FontLoaderRules::WhiteRunCount(s), 1) << f.entry;
            int runEnd = 0;
            while (runEnd < s.width && s.At(runEnd, 0) == 0xFFFF) {
                ++runEnd;
            }
            // The two columns after the marker run must be empty from top to bottom. The limit
            // applies to the raw 565 value: 32 is the lowest green bit alone, and any pixel with
            // red in it is at least 2048.
            for (int x = runEnd; x < runEnd + 2; ++x) {
                for (int y = 0; y < s.height; ++y) {
                    EXPECT_LE(s.At(x, y), 32) << f.entry << ": column " << x << " after the run";
                }
            }
            for (int y = 0; y < s.height; ++y) {
                EXPECT_LE(s.At(s.width - 1, y), 32)
                    << f.entry << ": the strip ends on an empty column";
            }
            int lastGlyphColumn = 0;
            // The last column was just found empty, so the one before it must hold ink: a strip
            // ends on exactly one empty column. Row 0 is left out so that a marker cannot pass for
            // ink.
            for (int y = 1; y < s.height; ++y) {
                lastGlyphColumn = std::max<int>(lastGlyphColumn, s.At(s.width - 2, y));
            }
            EXPECT_GT(lastGlyphColumn, 32) << f.entry << ": only one empty column at the end";
        }
    }
}

TEST(FontStrip, BlankGlyphsKeepTheirPlaceAndDrawNothing) {
    const FontDefinition& text = Font("Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
    const Loaded l = Load(text, kLow);
    const std::u32string set = CharacterSetA();
    const struct {
        const char* what;
        // Index into the character set, which starts at the space and holds the backslash twice,
        // at 60 and 61. A later code therefore stands at code - 32 + 1: 0x81 is 129 and gives 98,
        // 0xAD is 173 and gives 142.
        std::size_t position;
    } blanks[] = {
        {"space", 0},        {"undefined 0x81", 98},    {"undefined 0x8D", 110},
        {"0xA0 space", 129}, {"soft hyphen 0xAD", 142},
    };
    for (const auto& b : blanks) {
        const GlyphRect g = l.glyphs[b.position];
        // A blank must still take up room in a line, so it needs a width although none of its
        // pixels count as ink.
        EXPECT_GE(g.Width(), 2) << b.what;
        EXPECT_EQ(Inked(l, text, g), 0) << b.what;
    }
    // Ties the positions in the table to the set itself, so that a reordered set fails here and
    // not as a puzzling ink count.
    EXPECT_EQ(set[98], U'\u0081');
    EXPECT_EQ(set[142], U'\u00AD');
    // The glyph after the last blank is still the one the set names there: '®' is inked.
    EXPECT_EQ(set[143], U'\u00AE');
    EXPECT_GT(Inked(l, text, l.glyphs[143]), 0);
}

TEST(FontStrip, TextFontHoldsTheDoubledBackslashAndTheVerticalSigns) {
    const FontDefinition& text = Font("Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
    for (VfsVariant v : {kLow, kHigh}) {
        const Loaded l = Load(text, v);
        const GlyphRect first = l.glyphs[60];
        const GlyphRect second = l.glyphs[61];
        // The loops below walk both copies of the backslash by the first one's width, so the
        // widths must agree before pixels are compared.
        ASSERT_EQ(first.Width(), second.Width());
        for (int y = 1; y < l.surface.height; ++y) {
            for (int x = 0; x < first.Width(); ++x) {
                EXPECT_EQ(l.surface.At(first.left + x, y), l.surface.At(second.left + x, y));
            }
        }
        // '{' and '}' are '<' turned upright: their ink is as tall as '<' is wide.
        auto inkBox = [&](std::size_t k) {
            const GlyphRect g = l.glyphs[k];
            // The box starts inside out, so the first ink pixel sets all four sides.
            int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
            for (int y = 1; y < l.surface.height; ++y) {
                for (int x = g.left; x < g.right; ++x) {
                    // Coverage of 8 or less out of 31 is passed over, which keeps faint edges from
                    // widening the box.
                    if ((l.surface.At(x, y) & 0x1F) > 8) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
                }
            }
            // Last minus first, one less than the number of pixels; both signs are measured alike,
            // so the comparison is not affected.
            return std::pair{x1 - x0, y1 - y0};
        };
        const std::size_t less = text.characters.find(U'<');
        for (char32_t sign : {U'{', U'}'}) {
            const auto [w, h] = inkBox(text.characters.find(sign));
            const auto [lw, lh] = inkBox(less);
            // Width is held against the height of '<' and height against its width, with one pixel
            // allowed for rounding.
            EXPECT_NEAR(w, lh, 1) << "hi " << v.hiRes;
            EXPECT_NEAR(h, lw, 1) << "hi " << v.hiRes;
        }
    }
}

TEST(FontStrip, GlyphsStandInCharacterSetOrder) {
    // Relative widths that only hold when each run belongs to its own character.
    const struct {
        const char* entry;
        char32_t narrow;
        char32_t wide;
    } pairs[] = {
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U'i', U'W'},
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U'.', U'm'},
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", U'l', U'\u00C6'},
        {"Skin_FONT_FAC_20_XCELSION_BOLD.bmp", U'I', U'W'},
        {"Skin_FONT_RGB_20_BLACK.bmp", U'.', U'M'},
        {"Skin_FONT_RGB_26_BLACK.bmp", U'\'', U'\u00C6'},
        {"Skin_FONT_RGB_28_WHITE.bmp", U'!', U'\u00AC'},
        {"Skin_FONT_SIPSPECIAL.bmp", U'A', U'B'},
        {"Skin_FONT_BLUNT_FAC.bmp", U' ', U'X'},
    };
    for (const auto& p : pairs) {
        const FontDefinition& f = Font(p.entry);
        for (VfsVariant v : {kLow, kHigh}) {
            const Loaded l = Load(f, v);
            // Both characters must be in the font's set, as a failed find would index far past the
            // glyphs.
            EXPECT_LT(l.glyphs[f.characters.find(p.narrow)].Width(),
                      l.glyphs[f.characters.find(p.wide)].Width())
                << p.entry << " hi " << v.hiRes;
        }
    }
}

TEST(FontLoaderRules, PackingLosesColumnsWhenGlyphsAreOnlyOneColumnApart) {
    // A hand-made alpha strip: first glyph run of 2, then glyphs of widths 2, 2, 2 with a
    // single empty column between them. The loader's packing clears the first column of
    // every other glyph; two empty columns keep them whole.
    auto strip = [](int gap) {
        // Two marker columns, two blank ones, then three glyphs from column 4, each followed by
        // its gap, and one column over. With a gap of 1 that is 5 + 9 = 14 columns and glyphs at
        // 4, 7 and 10; with a gap of 2 it is 17, with glyphs at 4, 8 and 12.
        Bitmap b(3 + 2 + 3 * (2 + gap), 4, 0);
        b.Set(0, 0, 0xFFFFFF);
        b.Set(1, 0, 0xFFFFFF);
        int x = 4;
        for (int k = 0; k < 3; ++k, x += 2 + gap) {
            b.Fill(x, 1, x + 2, 4, 0xFFFFFF);
        }
        return Surface565::From(b);
    };
    for (int gap : {1, 2}) {
        Surface565 s = strip(gap);
        const bool packed = FontLoaderRules::PackAlphaStrip(s);
        const auto glyphs = FontLoaderRules::ScanGlyphs(s, 4);
        // A whole glyph measures 3: its two inked columns and the blank one it ends on. The first
        // glyph is left out, since it is the one marked by hand.
        const bool whole =
            packed && glyphs[1].Width() == 3 && glyphs[2].Width() == 3 && glyphs[3].Width() == 3;
        // Checked both ways: a gap of 1 has to lose columns, which shows that the packing rule
        // really bites, and a gap of 2 has to keep them.
        EXPECT_EQ(whole, gap == 2) << "gap " << gap;
    }
}

} // namespace
