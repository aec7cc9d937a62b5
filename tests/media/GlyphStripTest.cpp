// The marker scan and the packing of alpha strips, on strips drawn as text: one string per row,
// 'W' a marker pixel (white), '#' ink, '.' black and ',' nearly black (RGB565 32, still empty).
#include "media/GlyphStrip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

struct Strip {
    explicit Strip(const Rows& rows)
        : width(static_cast<int>(rows[0].size())), height(static_cast<int>(rows.size())),
          pitch(width + 3) {
        // A pitch wider than the strip, its extra pixels a sentinel that must survive.
        pixels.assign(static_cast<std::size_t>(pitch * height), kSentinel);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                At(x, y) = c == 'W' ? 0xFFFF : c == '#' ? 0x7BEF : c == ',' ? 32 : 0;
            }
        }
    }
    std::uint16_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * pitch + x)]; }
    GlyphStrip View() { return GlyphStrip(pixels.data(), width, height, pitch); }
    Rows Picture(int w) {
        Rows rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                const std::uint16_t p = At(x, y);
                row += p == 0xFFFF ? 'W' : p == 0 ? '.' : p == 32 ? ',' : '#';
            }
            rows.push_back(row);
        }
        return rows;
    }
    bool PaddingIntact() {
        for (int y = 0; y < height; ++y) {
            for (int x = width; x < pitch; ++x) {
                if (At(x, y) != kSentinel) {
                    return false;
                }
            }
        }
        return true;
    }

    static constexpr std::uint16_t kSentinel = 0x1234;
    int width, height, pitch;
    std::vector<std::uint16_t> pixels;
};

TEST(GlyphStripPack, PacksEachStripAsTheLoaderLeavesIt) {
    struct Case {
        const char* name;
        Rows stored;
        bool oneSeparator;
        Rows packed; // its width is the packed width
        bool complete;
    };
    const Case cases[] = {
        {"gaps close to one marked blank and one separator",
         {"WW..........", "##..#.,,.##."},
         true,
         {"WW.WW.WWW.", "##.#..##.."},
         true},
        {"the first marker may start past column 0",
         {".WW....", ".##..#."},
         true,
         {".WW.WW.", ".##.#.."},
         true},
        {"two separators asked for",
         {"WW..........", "##..#....##."},
         false,
         {"WW.WW..WWW..", "##.#...##..."},
         true},
        {"only empty columns after the first glyph give a one-column blank glyph",
         {"WW....", "##...."},
         true,
         {"WW.W.", "##..."},
         true},
        {"glyphs one empty column apart lose the third to a separator",
         {"WW.........", "##..#.#.#.."},
         true,
         {"WW.WW.WW.W.", "##.#..#...."},
         true},
        {"one-apart glyphs and a long empty end would write past it: stops at the edge",
         {"WW............", "##..##.##.##.."},
         true,
         {"WW.WWW.WWW.WW.", "##.##..##..#.."},
         false},
        {"a strip ending inside a glyph stops at its edge",
         {"WW...", "##..#"},
         true,
         {"WW.W.", "##.#."},
         false},
        {"a second empty column after the last glyph runs its separator off the end",
         {".WW.....", ".##..#.."},
         true,
         {".WW.WW.W", ".##.#..."},
         false},
        {"a strip without a marker is left as it was",
         {"..#..", "..#.."},
         true,
         {"..#..", "..#.."},
         false},
    };
    for (const Case& c : cases) {
        Strip strip(c.stored);
        const GlyphStrip::Packing p = strip.View().Pack(c.oneSeparator);
        const int packedWidth = static_cast<int>(c.packed[0].size());
        EXPECT_EQ(packedWidth, p.width) << c.name;
        EXPECT_EQ(c.complete, p.complete) << c.name;
        EXPECT_EQ(c.packed, strip.Picture(std::min(p.width, strip.width))) << c.name;
        EXPECT_TRUE(strip.PaddingIntact()) << c.name << ": wrote outside the strip";
    }
}

} // namespace
