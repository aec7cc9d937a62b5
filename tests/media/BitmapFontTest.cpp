// Colour-keyed bitmap fonts built in the test: the glyph table read from the marker row, text
// layout with its first-occurrence rule and fallback, and keyed text drawn through a scratch
// image onto the back buffer.
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds keyed font strips in memory and follows them through the three steps of drawing text.
// SetCharset scans the white runs in the top row into a table of glyph rectangles, LayoutText
// turns a string into one rectangle per character and returns the total width, and DrawText places
// those rectangles on the screen by way of a scratch image. The steps depend on each other in that
// order, and the width and glyphs from the layout are handed to DrawText by the caller. The
// fixture supplies the back buffer, and drawing tests call SetUp again to wipe it.
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kMagenta = 0xF81F;
constexpr std::uint16_t kBackground = 0x0841;
// A clip without effect; halving the limits keeps its width within an int.
const Rect kAll{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// The ink of glyph k: distinct per glyph, never white, magenta or black.
std::uint16_t Ink(int k) {
    // From k = 55 the sum passes 65535 and the cast wraps it: k = 70 gives 82182, stored as
    // 0x4106. Over the 71 glyphs used here the values still stay distinct and miss the white,
    // magenta, black and background colours.
    return static_cast<std::uint16_t>(0x2000 + 0x0421 * k);
}

// A keyed strip of the given height: a magenta column, then each glyph's white marker run over
// its ink, one magenta column after each; without the last one when endsInWhite.
std::unique_ptr<PlainImage> Strip(const std::vector<int>& widths, int height,
                                  bool endsInWhite = false) {
    int w = 1;
    for (int width : widths) {
        w += width + 1;
    }
    // Dropping the last magenta column makes the final white run touch the right edge, which
    // changes what characters beyond the last run get. For runs 3, 5, 2 the strip is 14 wide, or
    // 13 without that column.
    w -= endsInWhite ? 1 : 0;
    auto strip = std::make_unique<PlainImage>();
    strip->Create(w, height);
    strip->FillRect565(kAll, 255, 0, 0, w, height, kMagenta);
    int x = 1;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        // The marker run is one row high and exactly as wide as the ink below it, so the scan gets
        // a glyph's width from row 0 alone.
        strip->FillRect565(kAll, 255, x, 0, x + widths[k], 1, kWhite);
        strip->FillRect565(kAll, 255, x, 1, x + widths[k], height, Ink(static_cast<int>(k)));
        x += widths[k] + 1;
    }
    strip->SetColorKey(0xFF00FFu);
    return strip;
}

String Text(const std::u16string& s) {
    return String(s.c_str());
}

std::vector<int> Widths(const PlainPtrArray<Rect>& glyphs) {
    std::vector<int> widths;
    // An empty glyph counts as 0 and keeps its place, so the list lines up with the characters of
    // the text.
    for (const Rect* r : glyphs) {
        widths.push_back(r->Width());
    }
    return widths;
}

// A back buffer behind the graphics singleton: the fonts draw through its rasterizer.
class BitmapFontTest : public ::testing::Test {
protected:
    // Surface, rasterizer, registration and screen image have to follow in this order, since each
    // is made from the one before. Calling it again gives a fresh background and a new screen
    // pointer.
    void SetUp() override {
        back = Surface::Create(120, 60);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
        screen = Graphics::Instance().GetScreenImage();
        screen->FillRect565(kAll, 255, 0, 0, 120, 60, kBackground);
    }
    // Clears the singleton's pointer while the rasterizer still exists.
    void TearDown() override { Graphics::Instance().SetRasterizer(nullptr); }

    // The smallest rectangle holding every pixel that is no longer the background.
    Rect Touched() const {
        // Starts inside out, so the first changed pixel sets all four sides. Right and bottom are
        // one past the last changed pixel.
        Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < back->Height(); ++y) {
            for (int x = 0; x < back->Width(); ++x) {
                if (back->Pixel(x, y) != kBackground) {
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
                }
            }
        }
        return r;
    }
    // Keyed text is put together here before it reaches the screen. At 128 x 24 it holds the
    // largest text drawn in these tests, 40 x 16, and its key matches that of the strips.
    std::unique_ptr<PlainImage> Scratch() {
        auto scratch = std::make_unique<PlainImage>();
        scratch->Create(128, 24);
        scratch->SetColorKey(0xFF00FFu);
        return scratch;
    }

    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    PlainImage* screen = nullptr;
};

TEST_F(BitmapFontTest, GlyphTableFollowsTheMarkerRuns) {
    auto font = Strip({3, 5, 2}, 12);
    font->SetCharset(Text(u"abc"));
    ASSERT_EQ(3, font->GlyphCount());
    const Rect* g = font->GetGlyphs();
    // Runs of 3, 5 and 2 with one magenta column between them start at x = 1, 5 and 11. The
    // rectangles begin at row 1 to leave out the marker row, yet LineHeight is the full strip
    // height, 12.
    EXPECT_EQ((Rect{1, 1, 4, 12}), g[0]);
    EXPECT_EQ((Rect{5, 1, 10, 12}), g[1]);
    EXPECT_EQ((Rect{11, 1, 13, 12}), g[2]);
    EXPECT_EQ(12, font->LineHeight());
    EXPECT_TRUE(font->GetCharset()->Equals(u"abc"));
}

TEST_F(BitmapFontTest, LaysTextOutGlyphByGlyph) {
    // Here "7" is at index 10, as "9" is in the digit set below: the fallback is the eleventh
    // glyph by position, whatever character stands there.
    const std::u16string set71 =
        u" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-";
    std::vector<int> widths71;
    for (int k = 0; k < 71; ++k) {
        // Widths repeat from 1 to 13 to keep the strip short; index 10 gets 1 + 10 = 11.
        widths71.push_back(1 + k % 13);
    }
    struct Case {
        const char* name;
        std::vector<int> runs;
        bool endsInWhite;
        std::u16string set;
        std::u16string text;
        std::vector<int> widths;
    };
    // A set with fewer than eleven characters has no fallback, so Z in "AZD" becomes a rectangle
    // of width 0 rather than being dropped. With two runs for four characters, c and d repeat the
    // 5-wide run if the strip ends in white, and are empty otherwise.
    const Case cases[] = {
        {"runs 3, 5, 2 make cab 10 wide", {3, 5, 2}, false, u"abc", u"cab", {2, 3, 5}},
        {"a character takes its first occurrence", {3, 5, 2}, false, u"aba", u"a", {3}},
        {"a missing character takes the eleventh glyph: 9 of the digits",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         false,
         u" 0123456789",
         u"A9",
         {11, 11}},
        {"a missing character takes 7 of the 71-character set",
         widths71,
         false,
         set71,
         u"\u00e9"
         u"7",
         {11, 11}},
        {"a set of four has no fallback: the character takes no room",
         {4, 4, 4, 4},
         false,
         u"ABCD",
         u"AZD",
         {4, 0, 4}},
        {"characters past the last run repeat it when the strip ends in white",
         {3, 5},
         true,
         u"abcd",
         u"abcd",
         {3, 5, 5, 5}},
        {"characters past the last run are empty when the strip ends otherwise",
         {3, 5},
         false,
         u"abcd",
         u"abcd",
         {3, 5, 0, 0}},
        {"the empty text", {3}, false, u"a", u"", {}},
    };
    for (const Case& c : cases) {
        auto font = Strip(c.runs, 9, c.endsInWhite);
        font->SetCharset(Text(c.set));
        PlainPtrArray<Rect> glyphs;
        // It is 2 wide and would show up as an extra entry at the front if the layout only
        // appended.
        glyphs.Add(new Rect{1, 2, 3, 4}); // a leftover that the layout must drop
        const int width = font->LayoutText(Text(c.text), glyphs);
        int sum = 0;
        for (int w : c.widths) {
            sum += w;
        }
        EXPECT_EQ(sum, width) << c.name;
        EXPECT_EQ(c.widths, Widths(glyphs)) << c.name;
    }
}

TEST_F(BitmapFontTest, FallbackAndRepeatsAreCopiesOfTheirGlyphs) {
    auto digits = Strip({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 9);
    digits->SetCharset(Text(u" 0123456789"));
    PlainPtrArray<Rect> glyphs;
    digits->LayoutText(Text(u"A9"), glyphs);
    // Equal widths alone would not prove it; the rectangles must be the same place in the strip.
    EXPECT_EQ(*glyphs.GetAt(1), *glyphs.GetAt(0));
    EXPECT_EQ(digits->GetGlyphs()[10], *glyphs.GetAt(0));

    auto open = Strip({3, 5}, 9, false);
    open->SetCharset(Text(u"abc"));
    // The empty glyph sits at the right edge, 1 + 4 + 6 = 11, with no width but the normal rows 1
    // to 9.
    EXPECT_EQ((Rect{open->GetWidth(), 1, open->GetWidth(), 9}), open->GetGlyphs()[2]);
}

TEST_F(BitmapFontTest, FontWithoutSurfaceMeasuresNothing) {
    PlainImage missing;
    missing.SetCharset(Text(u" 0123456789"));
    EXPECT_EQ(0, missing.GlyphCount());
    EXPECT_EQ(nullptr, missing.GetGlyphs());
    EXPECT_EQ(0, missing.LineHeight());
    PlainPtrArray<Rect> glyphs;
    EXPECT_EQ(0, missing.LayoutText(Text(u"0A"), glyphs));
    // Even with no glyph table at all the text gives one rectangle per character, so code that
    // walks the glyphs along with the text still finds its entries.
    ASSERT_EQ(2, glyphs.Count());
    for (const Rect* r : glyphs) {
        EXPECT_EQ(0, r->Width());
        EXPECT_EQ(0, r->Height());
    }
}

TEST_F(BitmapFontTest, KeyedTextLandsWhereItIsPlaced) {
    // Two glyphs 15 and 25 wide on a 16-pixel strip: a text 40 x 16.
    auto font = Strip({15, 25}, 16);
    font->SetCharset(Text(u"ab"));
    PlainPtrArray<Rect> glyphs;
    ASSERT_EQ(40, font->LayoutText(Text(u"ab"), glyphs));
    auto scratch = Scratch();
    struct Case {
        const char* name;
        bool centreVertically, centreHorizontally;
        int dx, dy;
        Rect touched; // the glyph rows are 1 to 15: 15 rows
    };
    // The text is 40 x 16 in a 100 x 20 rectangle, so centring gives x = 50 - 20 = 30 and y = 10 -
    // 8 = 2. It is centred by the full height of 16, though only 15 rows are painted, so the
    // bottom is 17. The offset is added after centring: 30 + 5 = 35 and 2 + 7 = 9.
    const Case cases[] = {
        {"centred both ways in (0, 0, 100, 20)", true, true, 0, 0, {30, 2, 70, 17}},
        {"centred, then offset", true, true, 5, 7, {35, 9, 75, 24}},
        {"at the rectangle's corner", false, false, 0, 0, {0, 0, 40, 15}},
        {"centred across only", false, true, 0, 0, {30, 0, 70, 15}},
        {"centred down only", true, false, 0, 0, {0, 2, 40, 17}},
    };
    for (const Case& c : cases) {
        SetUp();
        font->DrawText(kAll, 255, 0, 0, 100, 20, c.dx, c.dy, scratch.get(), screen,
                       c.centreVertically, c.centreHorizontally, 40, 16, glyphs);
        EXPECT_EQ(c.touched, Touched()) << c.name;
        // The first glyph's ink at one corner and the second's at the other show that the glyphs
        // keep their order.
        EXPECT_EQ(Ink(0), back->Pixel(c.touched.left, c.touched.top)) << c.name;
        EXPECT_EQ(Ink(1), back->Pixel(c.touched.right - 1, c.touched.bottom - 1)) << c.name;
    }
}

TEST_F(BitmapFontTest, KeyedTextKeepsTheBackgroundUnderMagenta) {
    auto font = Strip({4}, 6);
    // Below the marker row, so it does not disturb the glyph scan. The glyph starts at (1, 1) in
    // the strip, which puts the hole at (1, 2) within it: screen (11, 12) in the first o and (15,
    // 12) in the second, 4 further on.
    font->SetPixel(2, 3, kMagenta); // a hole in the glyph
    font->SetCharset(Text(u"o"));
    PlainPtrArray<Rect> glyphs;
    const int width = font->LayoutText(Text(u"oo"), glyphs);
    auto scratch = Scratch();
    // The target rectangle has no size; without centring only its corner counts, and the text is
    // not cut to it.
    font->DrawText(kAll, 255, 10, 10, 0, 0, 0, 0, scratch.get(), screen, false, false, width,
                   font->LineHeight(), glyphs);
    EXPECT_EQ((Rect{10, 10, 18, 15}), Touched());
    EXPECT_EQ(kBackground, back->Pixel(11, 12));
    EXPECT_EQ(kBackground, back->Pixel(15, 12));
    EXPECT_EQ(Ink(0), back->Pixel(10, 12));
}

TEST_F(BitmapFontTest, KeyedTextHonoursOpacityClipAndSoftEdge) {
    auto font = Strip({6}, 8);
    font->SetCharset(Text(u"x"));
    PlainPtrArray<Rect> glyphs;
    font->LayoutText(Text(u"x"), glyphs);
    auto scratch = Scratch();
    // Wipes the screen before each draw, so a check sees the last call only. Font, scratch image
    // and layout are shared between calls.
    auto draw = [&](const Rect& clip, int opacity) {
        SetUp();
        font->DrawText(clip, opacity, 20, 20, 0, 0, 0, 0, scratch.get(), screen, false, false, 6, 8,
                       glyphs);
    };
    draw(kAll, 0);
    EXPECT_EQ(kBackground, back->Pixel(20, 20)) << "opacity 0 draws nothing";
    draw(kAll, 128);
    EXPECT_NE(kBackground, back->Pixel(20, 20));
    EXPECT_NE(Ink(0), back->Pixel(20, 20)) << "opacity 128 blends";
    // The glyph covers x = 20 to 25 and the clip ends at 23, leaving three columns; its 7 rows run
    // from 20 to 26.
    draw({0, 0, 23, 60}, 255);
    EXPECT_EQ((Rect{20, 20, 23, 27}), Touched()) << "the clip cuts the text";

    // The effect is switched on last because it stays on the font and would widen the areas
    // checked above. The ink itself keeps its colour, and the edge changes x = 19 but not x = 18.
    font->SetEffect(true);
    draw(kAll, 255);
    EXPECT_EQ(Ink(0), back->Pixel(20, 20));
    EXPECT_NE(kBackground, back->Pixel(19, 22)) << "the soft edge reaches one pixel out";
    EXPECT_EQ(kBackground, back->Pixel(18, 22));
}

} // namespace
