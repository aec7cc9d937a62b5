// The image view in a running application: stepping through a strip with "<" and ">" up to
// both ends, the held button's repeat through the frame step, and the cell it draws, read back
// from the back buffer.
#include "ControlBench.h"

#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameImageView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The view is 200 x 40 with its centre at (120, 120). The stylus positions below depend on it: 24
// is 4 pixels in from the left edge, 215 is 5 in from the right, and 120 is the centre, so they
// must move along with this rectangle.
constexpr Rect kViewRect{20, 100, 220, 140};
// Where the stylus lands on "<", on ">" and on the view between them.
constexpr int kPrevX = 24, kNextX = 215, kMiddleX = 120, kY = 120;

// Twelve cells of 10 x 8, each its own colour: cell i is 0x0800 * i + 1.
std::vector<std::uint16_t> TwelveColours() {
    // The added 1 keeps cell 0 apart from an unpainted pixel, which reads 0. The last cell is
    // 0x5801, so the values neither overflow 16 bits nor reach the white background, 0xFFFF.
    std::vector<std::uint16_t> colours;
    for (int i = 0; i < 12; ++i) {
        colours.push_back(static_cast<std::uint16_t>(0x0800 * i + 1));
    }
    return colours;
}

class ImageViewTest : public ControlBench {
protected:
    // Builds a view on the strip, places it and records its cell changes in events. The view
    // member is replaced on each call, so after Root()->DeleteChildren() it must not be used until
    // this has run again.
    CVxFrameImageView* View(int cell, bool buttons = true, bool anchorTopLeft = false,
                            Rect margins = {}) {
        CVxFrameImageViewParams params;
        params.m_buttons = buttons;
        params.m_cell = cell;
        params.m_cellWidth = 10;
        params.m_cellHeight = 8;
        params.m_cellLink = &link;
        params.m_anchorTopLeft = anchorTopLeft;
        params.m_margins = margins;
        params.m_image.Bind(&strip, false);
        view = Place(new CVxFrameImageView(params), kViewRect);
        Listen(view->CellChangedSignal(), "cell");
        return view;
    }
    bool PrevShown() { return view->PrevButton()->IsVisible(); }
    bool NextShown() { return view->NextButton()->IsVisible(); }
    // Frame steps with the stylus held; the steps on which the cell changed.
    std::vector<int> HeldSteps(int count) {
        // Steps count from 1 and start over on each call, so a later call's numbers are relative
        // to that call. The cell is compared across one OnFrame, so a change made by the press
        // itself is not listed.
        std::vector<int> changes;
        for (int step = 1; step <= count; ++step) {
            const int before = view->Cell();
            app->OnFrame();
            if (view->Cell() != before) {
                changes.push_back(step);
            }
        }
        return changes;
    }

    StripResource strip{TwelveColours(), 10, 8};
    CVxFrameImageView* view = nullptr;
    // -7 is no cell of the strip, nor the -1 used for the image's corner, so a link nobody wrote
    // to can be told apart.
    int link = -7;
};

// A tap moves one cell and signals once; a tap that cannot move signals nothing. Fourteen taps on
// ">" from cell 0 therefore give 11 changes, and eleven each way give 22.
TEST_F(ImageViewTest, TheButtonsStepThroughTheStripAndHideAtEitherEnd) {
    const struct {
        const char* name;
        int startCell;
        int nextTaps;
        int prevTaps;
        int cell;
        bool prevShown, nextShown;
        int changes;
    } cases[] = {
        {"at the first cell", 0, 0, 0, 0, false, true, 0},
        {"one step forward", 0, 1, 0, 1, true, true, 1},
        {"eleven steps reach the last cell", 0, 11, 0, 11, true, false, 11},
        {"taps where the hidden > was step no further", 0, 14, 0, 11, true, false, 11},
        {"and back to the first cell", 0, 11, 11, 0, false, true, 22},
        {"taps where the hidden < was step no further", 3, 0, 5, 0, false, true, 3},
    };
    for (const auto& c : cases) {
        Root()->DeleteChildren();
        events.clear();
        link = -7;
        View(c.startCell);
        // Laid out before the first tap, so that the buttons are placed, and shown or hidden for
        // the starting cell, when the stylus looks for them.
        view->Relayout();
        std::vector<int> links;
        for (int i = 0; i < c.nextTaps; ++i) {
            Tap(kNextX, kY);
            links.push_back(link);
        }
        for (int i = 0; i < c.prevTaps; ++i) {
            Tap(kPrevX, kY);
        }
        EXPECT_EQ(c.cell, view->Cell()) << c.name;
        EXPECT_EQ(c.prevShown, PrevShown()) << c.name;
        EXPECT_EQ(c.nextShown, NextShown()) << c.name;
        EXPECT_EQ(static_cast<size_t>(c.changes), events.size()) << c.name;
        // The view does not write its starting cell to the link: with no change the link still
        // holds -7.
        EXPECT_EQ(c.changes == 0 ? -7 : c.cell, link) << c.name << ": the linked cell follows";
        for (int i = 0; i < static_cast<int>(links.size()); ++i) {
            // The link is read after each tap, so it must follow at once and not only at the end.
            // From cell 0, tap index 12 gives min(13, 11) = 11.
            EXPECT_EQ(std::min(c.startCell + i + 1, 11), links[i]) << c.name << ", tap " << i;
        }
    }
}

// The first repeat comes on frame 21, after 20 frames of waiting; each later one takes 10 waiting
// frames and the one that steps, hence 11 apart: 21, 32, 43, 54. The next would be 65, past the 60
// frames run. Four repeats from cell 0 end at 4, so neither the press nor the release adds a step
// of its own.
TEST_F(ImageViewTest, AHeldButtonStepsAfter20FramesThenEvery10UntilReleased) {
    const struct {
        const char* name;
        int startCell;
        int x;
        std::vector<int> steps;
        int cellAfterRelease;
    } cases[] = {
        {"> held from cell 0", 0, kNextX, {21, 32, 43, 54}, 4},
        {"< held from cell 11", 11, kPrevX, {21, 32, 43, 54}, 7},
        {"> held near the end stops at the last cell", 9, kNextX, {21, 32}, 11},
        {"a press beside the buttons repeats nothing", 4, kMiddleX, {}, 4},
    };
    for (const auto& c : cases) {
        Root()->DeleteChildren();
        View(c.startCell);
        view->Relayout();
        Down(c.x, kY);
        EXPECT_EQ(c.steps, HeldSteps(60)) << c.name;
        Up(c.x, kY);
        EXPECT_EQ(c.cellAfterRelease, view->Cell()) << c.name << ": the release adds no step";
        // Forty frames outlast the first delay of 20, so a repeat still armed after the release
        // would show up here.
        EXPECT_TRUE(HeldSteps(40).empty()) << c.name << ": nothing repeats after the release";
    }
}

// The press in the middle runs 60 frames, long enough for several repeats if the earlier tap had
// left one armed. In the second half one press slides off the button and back: 30 frames pass
// without a step, and 30 more are enough for one even if the delay of 20 starts again.
TEST_F(ImageViewTest, ATapArmsNoRepeatForTheNextPressAndSlidingOffPausesTheRepeat) {
    View(0);
    view->Relayout();
    Tap(kNextX, kY);
    ASSERT_EQ(1, view->Cell());
    Down(kMiddleX, kY);
    EXPECT_TRUE(HeldSteps(60).empty()) << "a later long press elsewhere on the view";
    Up(kMiddleX, kY);

    Down(kNextX, kY);
    EXPECT_EQ((std::vector<int>{21}), HeldSteps(25));
    Move(kMiddleX, kY);
    EXPECT_TRUE(HeldSteps(30).empty()) << "off the button";
    Move(kNextX, kY);
    EXPECT_FALSE(HeldSteps(30).empty()) << "back on it";
    Up(kNextX, kY);
}

// The centre is (120, 120), so a 10 x 8 cell covers (115, 116) to (125, 124). Margins of 2, 1, 2,
// 1 leave 6 x 6 of it, still centred. Two opposite corners and the pixels just past the right and
// bottom edges pin down both the place and the size.
TEST_F(ImageViewTest, TheChosenCellIsDrawnCentredInTheFrame) {
    const std::vector<std::uint16_t> colours = TwelveColours();
    const int cx = kViewRect.left + kViewRect.Width() / 2;
    const int cy = kViewRect.top + kViewRect.Height() / 2;
    const struct {
        const char* name;
        int cell;
        bool anchorTopLeft;
        Rect margins;
        Rect drawn;
        std::uint16_t colour;
    } cases[] = {
        {"cell 5", 5, false, {}, {cx - 5, cy - 4, cx + 5, cy + 4}, colours[5]},
        {"cell -1: the image's top-left corner",
         -1,
         false,
         {},
         {cx - 5, cy - 4, cx + 5, cy + 4},
         colours[0]},
        {"anchored at the frame's top-left corner",
         2,
         true,
         {},
         {kViewRect.left, kViewRect.top, kViewRect.left + 10, kViewRect.top + 8},
         colours[2]},
        {"margins trim the cell",
         3,
         false,
         {2, 1, 2, 1},
         {cx - 3, cy - 3, cx + 3, cy + 3},
         colours[3]},
    };
    for (const auto& c : cases) {
        Root()->DeleteChildren();
        View(c.cell, false, c.anchorTopLeft, c.margins);
        // Full opacity for background and image leaves no blending, so the pixels can be compared
        // exactly with the strip's colours and with white.
        view->Style().m_backgroundShown = true;
        view->Style().m_backgroundColour = 0xFFFFFF;
        view->Style().m_backgroundOpacity = 255;
        view->Style().m_imageOpacity = 255;
        Paint();
        EXPECT_EQ(c.drawn, view->DrawnRect()) << c.name;
        const Rect& d = c.drawn;
        EXPECT_EQ(c.colour, Pixel(d.left, d.top)) << c.name;
        EXPECT_EQ(c.colour, Pixel(d.right - 1, d.bottom - 1)) << c.name;
        EXPECT_EQ(0xFFFF, Pixel(d.right, d.bottom - 1)) << c.name << ": the background beside";
        EXPECT_EQ(0xFFFF, Pixel(d.left, d.bottom)) << c.name << ": the background below";
    }
}

// The record asks for cells of 10 x 8, but without an image the view reports 0 for the sizes and
// the count. With no cells there is neither a previous nor a next one, so both buttons hide and a
// tap where ">" would be leaves the cell alone.
TEST_F(ImageViewTest, WithoutItsImageTheViewDrawsNothingAndCannotStep) {
    CVxFrameImageViewParams params;
    params.m_buttons = true;
    params.m_cell = 0;
    params.m_cellWidth = 10;
    params.m_cellHeight = 8;
    view = Place(new CVxFrameImageView(params), kViewRect);
    EXPECT_EQ(0, view->CellWidth());
    EXPECT_EQ(0, view->CellHeight());
    EXPECT_EQ(0, view->CellCount());
    view->Relayout();
    EXPECT_FALSE(PrevShown());
    EXPECT_FALSE(NextShown());
    Paint();
    EXPECT_TRUE(view->DrawnRect().IsEmpty());
    EXPECT_EQ(0, Pixel(kMiddleX, kY));
    Tap(kNextX, kY);
    EXPECT_EQ(0, view->Cell());
}

} // namespace
