// Font-bound text over fonts made in the test: measured after each change but Clear, drawn from
// its cached layout, and holding its font while it lives.
#include "media/Text.h"
#include "media/ResourceRef.h"
#include "tests/support/StripFonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// a 3, b 5, c 2, the digits 1 each, on a strip 12 high.
KeyedFontResource LetterFont() {
    // Widths and characters pair up in order, thirteen of each, so "cab" measures 2 + 3 + 5 = 10
    // in the cases below.
    return KeyedFontResource({3, 5, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 12, u"abc0123456789");
}

class TextTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Binding loads nothing by itself: a test below still finds font.loads at 0 after it.
        fontRef.Bind(&font, false);
    }

    // Declared before fontRef, so the font is destroyed after the reference that is bound to it.
    KeyedFontResource font = LetterFont();
    ResourceRef fontRef;
};

TEST_F(TextTest, EveryChangeButClearMeasuresAgain) {
    // A String object instead of a literal, so that two of the cases reach the String overloads.
    // The lambdas hold it by reference, which works because they run only inside this test.
    const String c(u"c");
    struct Case {
        const char* name;
        std::function<void(Text&)> change;
        int width;
    };
    // Each starts from "ab", 8 wide.
    const Case cases[] = {
        {"Set", [](Text& t) { t.Set(u"cab"); }, 10},
        {"Assign a text", [](Text& t) { t.Assign(u"b"); }, 5},
        {"Assign a String", [&](Text& t) { t.Assign(c); }, 2},
        {"Append a text measures the whole", [](Text& t) { t.Append(u"c"); }, 10},
        {"Append a String", [&](Text& t) { t.Append(c); }, 10},
        {"Insert", [](Text& t) { t.Insert(0, u"cc"); }, 12},
        {"Mid", [](Text& t) { t.Mid(1, 1); }, 5},
        {"SetNumber", [](Text& t) { t.SetNumber(42, 3); }, 3},
        {"Set the empty text", [](Text& t) { t.Set(u""); }, 0},
        {"Clear keeps the old measurements", [](Text& t) { t.Clear(); }, 8},
        {"SetStyle measures nothing", [](Text& t) { t.SetStyle(0x0000FF); }, 8},
    };
    for (const Case& k : cases) {
        Text text;
        text.SetFont(fontRef);
        text.Set(u"ab");
        ASSERT_EQ(8, text.GetWidth());
        k.change(text);
        EXPECT_EQ(k.width, text.GetWidth()) << k.name;
        // Only the empty text has width 0, and it must lose its height and glyphs too. Clear stays
        // at 8 by 12 with its glyphs kept.
        const bool measured = k.width > 0;
        EXPECT_EQ(measured ? 12 : 0, text.GetHeight()) << k.name;
        EXPECT_EQ(k.width == 0, text.Glyphs().Count() == 0) << k.name << ": nothing stale to draw";
    }
}

TEST_F(TextTest, WithoutAFontNothingIsMeasuredOrDrawn) {
    Text text;
    text.Set(u"cab");
    EXPECT_EQ(0, text.GetWidth());
    EXPECT_EQ(0, text.GetHeight());
    EXPECT_EQ(0,
              text.Draw(kEverywhere, 255, 0, 0, 0, 0, 0, 0, scratch.get(), screen, false, false));
    // INT_MAX on the left means that no pixel of the screen was touched.
    EXPECT_EQ(INT_MAX, Touched().left);
    EXPECT_EQ(0, font.loads);
}

TEST_F(TextTest, SettingAFontMeasuresTheCharactersAtOnce) {
    Text text;
    text.Set(u"cab");
    EXPECT_EQ(0, text.Remeasure()) << "no font yet: height 0";
    text.SetFont(fontRef);
    EXPECT_EQ(10, text.GetWidth());
    EXPECT_EQ(12, text.GetHeight());
    EXPECT_EQ(3, text.Glyphs().Count());
    EXPECT_EQ(1, font.References()) << "the font is acquired by the text";
}

TEST_F(TextTest, HoldsItsFontWhileItLives) {
    {
        // Both texts go at the end of this block, before the font is checked again below.
        Text first, second;
        first.SetFont(fontRef);
        second.SetFont(fontRef);
        first.Set(u"a");
        EXPECT_EQ(2, font.References());
    }
    EXPECT_FALSE(font.IsLoaded());
    // One load for two texts: the second SetFont shared the font already loaded by the first.
    EXPECT_EQ(1, font.loads);
}

TEST_F(TextTest, DrawsItsCachedLayout) {
    Text text;
    text.SetFont(fontRef);
    text.Set(u"ab");
    EXPECT_EQ(8,
              text.Draw(kEverywhere, 255, 0, 0, 100, 20, 0, 0, scratch.get(), screen, true, true));
    // Centred: x = 50 - 4 = 46, y = 10 - 6 = 4; the glyph rows are 1 to 11.
    EXPECT_EQ((Rect{46, 4, 54, 15}), Touched());
    // Columns 46 to 48 are a's and 49 to 53 are b's, so the two opposite corners show that both
    // letters were drawn, in order.
    EXPECT_EQ(Ink(0), At(46, 4));
    EXPECT_EQ(Ink(1), At(53, 14));

    // A second SetUp gives an untouched screen, so that Touched() tells only of the next draw. The
    // text keeps its layout across it.
    SetUp();
    text.Clear();
    text.Draw(kEverywhere, 255, 0, 0, 100, 20, 0, 0, scratch.get(), screen, true, true);
    EXPECT_EQ((Rect{46, 4, 54, 15}), Touched()) << "after Clear the old layout still draws";

    SetUp();
    // The width still comes back as 8, although nothing is drawn.
    EXPECT_EQ(8, text.DrawClipped(kEverywhere, 255, 0, 0, 100, 20, 0, 0, scratch.get(), screen,
                                  true, true, kEverywhere));
    EXPECT_EQ(INT_MAX, Touched().left) << "no image draws clipped text";
}

TEST_F(TextTest, AlphaFontDrawsInTheStyleColour) {
    AlphaFontResource alpha({3, 4, 2}, 6, u"abc");
    ResourceRef alphaRef;
    alphaRef.Bind(&alpha, false);
    Text text;
    text.SetFont(alphaRef);
    text.Set(u"abc");
    EXPECT_EQ(9, text.GetWidth());
    EXPECT_EQ(6, text.GetHeight());
    text.SetStyle(0x0000FF);
    text.Draw(kEverywhere, 40, 10, 10, 0, 0, 0, 0, nullptr, screen, false, false);
    // The cells reach to 19 and 16, but the last column of c and the bottom row are blank, which
    // leaves 18 and 15 as exclusive edges.
    EXPECT_EQ((Rect{10, 10, 18, 15}), Touched());
    // The style colour has red in its low byte, and full red fills the top five bits of a 5-6-5
    // pixel.
    EXPECT_EQ(0xF800, At(10, 10)) << "full strength whatever the opacity";
    EXPECT_EQ(kBackground, At(12, 10)) << "a's blank column";
}

} // namespace
