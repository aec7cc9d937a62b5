// The text painter over fonts made in the test: placement with its centring flags (across, then
// down), no font drawing nothing, shared fonts staying loaded while any painter holds them and
// colours belonging to each painter.
#include "framework/CVxTextPainter.h"
#include "media/ResourceRef.h"
#include "tests/support/StripFonts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fonts are members declared before the references bound to them, so the references are
// destroyed first and never outlive their targets.
class CVxTextPainterTest : public ScreenTest {
protected:
    // Tests also call this in mid-run to start again from an untouched screen, so everything in it
    // must bear being repeated.
    void SetUp() override {
        ScreenTest::SetUp();
        keyedRef.Bind(&keyed, false);
        alphaRef.Bind(&alpha, false);
    }

    // "ab" is 40 x 16.
    KeyedFontResource keyed{{15, 25}, 16, u"ab"};
    AlphaFontResource alpha{{3, 4, 2}, 6, u"abc"};
    ResourceRef keyedRef;
    ResourceRef alphaRef;
};

// Centring puts half the spare room in front of the text. In a 100 x 20 box the 40 x 16 text
// starts at (100 - 40) / 2 = 30 and (20 - 16) / 2 = 2. In a box only 20 wide, from 20 to 40, the
// spare room is -20, so the text starts 10 to the left of it, at 10.
TEST_F(CVxTextPainterTest, PlacesTextByItsCentringFlags) {
    struct Case {
        const char* name;
        Rect box;
        bool centreHorizontally, centreVertically;
        int offsetX, offsetY;
        Rect touched; // glyph rows 1 to 15 of the strip
    };
    const Case cases[] = {
        {"centred both ways", {0, 0, 100, 20}, true, true, 0, 0, {30, 2, 70, 17}},
        {"across only", {0, 0, 100, 20}, true, false, 0, 0, {30, 0, 70, 15}},
        {"down only", {0, 0, 100, 20}, false, true, 0, 0, {0, 2, 40, 17}},
        {"neither, then the offsets", {10, 5, 100, 20}, false, false, 3, 4, {13, 9, 53, 24}},
        {"wider than its box starts left of it",
         {20, 0, 40, 20},
         true,
         false,
         0,
         0,
         {10, 0, 50, 15}},
    };
    CVxTextPainter painter;
    painter.SetFont(keyedRef);
    for (const Case& c : cases) {
        // Without a new screen, Touched() would also take in the glyphs of the earlier cases.
        SetUp();
        const int width = painter.DrawText(
            String(u"ab"), kEverywhere, 255, c.box.left, c.box.top, c.box.right, c.box.bottom,
            c.offsetX, c.offsetY, scratch.get(), screen, c.centreHorizontally, c.centreVertically);
        EXPECT_EQ(40, width) << c.name;
        EXPECT_EQ(c.touched, Touched()) << c.name;
    }
    SetUp();
    // The clip of 60 x 60 contains the whole text from 10 to 50, though the box is only 20 to 40.
    // The box places the text and does not cut it.
    painter.DrawText(String(u"ab"), {0, 0, 60, 60}, 255, 20, 0, 40, 20, 0, 0, scratch.get(), screen,
                     true, false);
    EXPECT_EQ((Rect{10, 0, 50, 15}), Touched()) << "cut only by the clip";
}

TEST_F(CVxTextPainterTest, NoFontOrNoTextDrawsNothing) {
    CVxTextPainter none;
    EXPECT_EQ(0, none.DrawText(String(u"ab"), kEverywhere, 255, 0, 0, 100, 20, 0, 0, scratch.get(),
                               screen, true, true));
    EXPECT_EQ(0, none.TextWidth(String(u"ab")));
    EXPECT_EQ(0, none.LineHeight(String(u"ab")));

    CVxTextPainter painter;
    painter.SetFont(alphaRef);
    EXPECT_EQ(0, painter.DrawText(String(u""), kEverywhere, 255, 0, 0, 100, 20, 0, 0, scratch.get(),
                                  screen, true, true));
    // With no pixel changed, the left edge stays at INT_MAX, which shows that nothing was drawn
    // rather than a small area.
    EXPECT_EQ(INT_MAX, Touched().left);
    // The widths 3 + 4 + 2 give 9. This font does measure text, so the 0 above comes from the
    // empty string.
    EXPECT_EQ(9, painter.TextWidth(String(u"abc")));
    EXPECT_EQ(6, painter.LineHeight(String(u"abc")));
}

TEST_F(CVxTextPainterTest, AlphaTextTakesThePaintersColour) {
    CVxTextPainter style;
    style.SetFont(alphaRef);
    // The colour has red in its lowest byte, while the screen has red in its top five bits:
    // 0x0000FF is drawn as 0xF800 and 0xFF0000 as 0x001F.
    style.SetColour(0x0000FF);
    CVxTextPainter copy(style);
    copy.SetColour(0xFF0000);
    EXPECT_EQ(0x0000FFu, style.Colour()) << "a copy's colour is its own";
    // Right and bottom are 0 here, and without centring the text still starts at (10, 10). The
    // second text goes 10 rows lower, clear of the 6-row font.
    style.DrawText(String(u"a"), kEverywhere, 255, 10, 10, 0, 0, 0, 0, nullptr, screen, false,
                   false);
    EXPECT_EQ(0xF800, At(10, 10));
    copy.DrawText(String(u"a"), kEverywhere, 255, 10, 20, 0, 0, 0, 0, nullptr, screen, false,
                  false);
    EXPECT_EQ(0x001F, At(10, 20));
}

TEST_F(CVxTextPainterTest, PaintersSetFromOneStyleShareItsFont) {
    // Held by pointers so that each painter can be destroyed at a chosen moment.
    auto first = std::make_unique<CVxTextPainter>();
    first->SetFont(keyedRef);
    auto second = std::make_unique<CVxTextPainter>();
    second->SetFromStyle(*first, true);
    EXPECT_EQ(&keyed, second->Font().GetTarget());
    EXPECT_EQ(0, keyed.References()) << "setting a font acquires nothing";
    // Measuring is the first use that needs the font, and each painter then acquires one reference
    // of its own. The font is unloaded when the last of the two goes, and the single load shows
    // that the second painter reused it.
    first->TextWidth(String(u"a"));
    second->TextWidth(String(u"b"));
    EXPECT_EQ(2, keyed.References());
    first.reset();
    EXPECT_TRUE(keyed.IsLoaded()) << "loaded while the second painter holds it";
    second.reset();
    EXPECT_FALSE(keyed.IsLoaded());
    EXPECT_EQ(1, keyed.loads);
}

} // namespace
