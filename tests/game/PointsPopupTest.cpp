// The points popup: the digits of the change on green or red, opaque for 23 paints, fading over
// 24 more and hidden during the 47th by itself; a new change restarts the fade.
#include "game/screens/PointsPopup.h"

#include "tests/game/ViewBench.h"

#include <gtest/gtest.h>

namespace {

using gametest::ViewBench;

// The popup is created once per test under the bench's root, before the test body runs. The
// fixture holds a plain pointer to it and never deletes it.
class PointsPopupTest : public ::testing::Test {
protected:
    PointsPopupTest() {
        popup = PointsPopup::Create(bench.Root());
        // The bounds begin at 5, so Corner reads the pixel one step inside the top left corner.
        popup->SetBounds(5, 5, 75, 40);
    }
    // The background's pixel at the popup's corner, away from the digits.
    std::uint16_t Corner() { return bench.Pixel(6, 6); }

    ViewBench bench;
    PointsPopup* popup = nullptr;
};

TEST_F(PointsPopupTest, AGainShowsOnGreenAndALossOnRedWithoutItsSign) {
    EXPECT_FALSE(popup->IsVisible()) << "made hidden";
    const struct {
        int delta;
        const char* text;
        uint32_t colour;
    } rows[] = {{40, "40", 0x64FF64}, {-50, "50", 0x6464FF}, {0, "0", 0x64FF64}};
    // The popup is not hidden between rows, so the second and third change must replace the text
    // and the colour of a popup that is still showing. Zero counts as a gain: it is shown as "0"
    // on green.
    for (const auto& row : rows) {
        popup->ShowPoints(row.delta);
        EXPECT_TRUE(popup->IsVisible());
        EXPECT_EQ(row.text, gametest::Narrow(popup->Text())) << row.delta;
        bench.Paint();
        EXPECT_EQ(ViewBench::Rgb565(row.colour), Corner()) << row.delta;
    }
}

TEST_F(PointsPopupTest, ItStaysOpaqueFor23PaintsThenFadesAndHidesDuringThe47th) {
    popup->ShowPoints(15);
    const std::uint16_t green = ViewBench::Rgb565(PointsPopup::kGainColour);
    int opaque = 0;
    int paints = 0;
    // 64 is one above the largest six-bit green, so the first faded paint passes the comparison
    // whatever its value.
    int previousGreen = 64;
    // The bound of 100 ends the loop for a popup that does not hide; the count below then fails.
    while (popup->IsVisible() && paints < 100) {
        bench.Paint();
        ++paints;
        if (Corner() == green) {
            ++opaque;
        } else {
            // Green is the middle six bits of the 16-bit pixel. Neighbouring fade steps may round
            // to the same value, hence "not greater" and not "less".
            const int g = (Corner() >> 5) & 0x3F;
            EXPECT_LE(g, previousGreen) << "paint " << paints;
            previousGreen = g;
        }
    }
    EXPECT_EQ(23, opaque);
    EXPECT_EQ(47, paints);
    // No paint has happened since the loop ended, so this still reads what the 47th paint drew
    // although the popup is already hidden.
    EXPECT_NE(0, Corner()) << "the 47th paint still draws, faintly";
    bench.Paint();
    EXPECT_EQ(0, Corner()) << "gone after it";
    EXPECT_EQ(PointsPopup::kFadeStart, popup->Alpha()) << "ready for the next show";
}

TEST_F(PointsPopupTest, ANewChangeDuringTheFadeRestartsItAtFullOpacity) {
    popup->ShowPoints(10);
    // 30 paints are the 23 opaque ones and 7 of the fade.
    for (int i = 0; i < 30; ++i) {
        bench.Paint();
    }
    ASSERT_NE(ViewBench::Rgb565(PointsPopup::kGainColour), Corner()) << "fading by now";
    popup->ShowPoints(-20);
    EXPECT_EQ("20", gametest::Narrow(popup->Text()));
    int paints = 0;
    while (popup->IsVisible() && paints < 100) {
        bench.Paint();
        ++paints;
        if (paints == 1) {
            EXPECT_EQ(ViewBench::Rgb565(PointsPopup::kLossColour), Corner());
        }
    }
    // A fade that merely went on would leave 17 of its 47 paints.
    EXPECT_EQ(47, paints) << "the whole fade again";
}

} // namespace
