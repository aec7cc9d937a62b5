// Labels: the text rectangle, alignment and the disabled opacity read back from the screen, and
// the battery, clock and game-time labels' texts from the headless backend's readings.
#include "ControlBench.h"

#include "foundation/GameClock.h"
#include "framework/CVxFrameBatteryLabel.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameClockLabel.h"
#include "framework/CVxFrameGameTimeLabel.h"
#include "framework/CVxFrameLabel.h"
#include "media/Image.h"

#include <functional>
#include <string>

namespace {

std::u16string TextOf(CVxFrameLabel* label) {
    return label->GetText() != nullptr ? std::u16string(label->GetText()) : std::u16string();
}

class LabelTest : public ControlBench {
public:
    // The game clock is a single instance shared by the tests of one run, so the elapsed time a
    // test sets would otherwise still be there for the next one.
    void TearDown() override {
        GameClock::Instance().SetElapsed(0);
        ControlBench::TearDown();
    }
    // The label gets the white font so that its glyphs stand out from black, which is what Ink
    // looks for.
    CVxFrameLabel* Label(const char16_t* text, Rect r, bool centred = false, bool right = false) {
        CVxFrameLabelParams params;
        params.m_text.Set(text);
        params.m_centred = centred;
        params.m_rightAligned = right;
        auto* label = Place(new CVxFrameLabel(params), r);
        label->Style().m_font.SetFont(theme->WhiteFont());
        return label;
    }
    // The first and last columns of the row band [top, bottom) holding a non-black pixel.
    std::pair<int, int> Ink(int top, int bottom) {
        // Both stay -1 when the band is all black, so {-1, -1} means that nothing was painted. One
        // lit pixel is enough for a column, hence the break. Ink in columns 95 to 110 gives {95,
        // 110}, whatever gaps lie between the glyphs.
        int first = -1, last = -1;
        for (int x = 0; x < 240; ++x) {
            for (int y = top; y < bottom; ++y) {
                if (Pixel(x, y) != 0) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(LabelTest, TheTextRectangleIsTheFrameLessTheInsetPlusTheMargins) {
    struct Row {
        const char* name;
        int inset;
        Rect margins;
        Rect expected;
    };
    // The inset moves all four edges inwards and the margins are then added as signed offsets, so
    // a negative right or bottom margin shrinks the rectangle. In the second row the right edge is
    // 100 - 2 - 10 = 88, and in the last the bottom edge is 20 - 1 - 4 = 15.
    const Row rows[] = {
        {"plain", 0, {0, 0, 0, 0}, {0, 0, 100, 20}},
        {"inset 2 and right margin -10", 2, {0, 0, -10, 0}, {2, 2, 88, 18}},
        {"left and top margins", 0, {5, 3, 0, 0}, {5, 3, 100, 20}},
        {"bottom margin -4 and inset 1", 1, {0, 0, 0, -4}, {1, 1, 99, 15}},
    };
    for (const Row& row : rows) {
        CVxFrameLabelParams params;
        params.m_inset = row.inset;
        params.m_margins = row.margins;
        auto* label = Place(new CVxFrameLabel(params), {0, 0, 100, 20});
        EXPECT_EQ(row.expected, label->TextRect()) << row.name;
        Root()->RemoveChild(label);
    }
}

TEST_F(LabelTest, TextSitsLeftCentredOrRightInItsRectangle) {
    struct Row {
        const char* name;
        bool centred;
        bool right;
    };
    const Row rows[] = {{"left", false, false}, {"centred", true, false}, {"right", false, true}};
    for (const Row& row : rows) {
        CVxFrameLabel* label = Label(u"88", {40, 100, 200, 140}, row.centred, row.right);
        // The width is measured with the label's own font, so no glyph size is fixed here. A width
        // of 20 would start at 40 on the left, at 40 + (160 - 20) / 2 = 110 centred and at 200 -
        // 20 = 180 on the right, and end 19 columns later.
        const int width = label->Style().m_font.TextWidth(label->Text());
        ASSERT_GT(width, 0);
        Paint();
        const auto [first, last] = Ink(100, 140);
        ASSERT_GE(first, 40) << row.name;
        ASSERT_LT(last, 200) << row.name;
        // The glyphs' own side bearings leave a pixel or two of the advance blank.
        const int start = row.centred ? 40 + (160 - width) / 2 : row.right ? 200 - width : 40;
        EXPECT_NEAR(start, first, 3) << row.name;
        EXPECT_NEAR(start + width - 1, last, 3) << row.name;
        // Left in place, this label would paint into the same band as the next row's and widen its
        // ink.
        Root()->RemoveChild(label);
    }
}

// The text is empty, so only the background is painted, and its own opacity is full, so the 125
// can come only from the disabled state.
TEST_F(LabelTest, ADisabledLabelPaintsAt125) {
    CVxFrameLabel* label = Label(u"", {0, 0, 50, 20});
    CVxLabelStyle& style = label->Style();
    style.m_backgroundShown = true;
    style.m_backgroundOpacity = 255;
    label->SetEnabled(false);
    Paint();
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    // The reference is painted beside the label, in columns 100 to 149, with the same colour at
    // opacity 125. Comparing two pixels keeps the blending sum and its rounding out of the test.
    screen->FillRect({0, 0, 240, 320}, 125, 100, 0, 150, 20, style.m_backgroundColour);
    EXPECT_EQ(Pixel(120, 10), Pixel(10, 10)) << "the background at 125";
    EXPECT_NE(Image::ToRgb565(style.m_backgroundColour), Pixel(10, 10));
}

TEST_F(LabelTest, TheHeightIsTheFontsLineHeightPlusFour) {
    CVxFrameLabel* label = Label(u"Label", {0, 0, 50, 20});
    const int line = label->Style().m_font.LineHeight(label->Text());
    ASSERT_GT(line, 0);
    EXPECT_EQ(line + 4, label->GetHeight());
}

TEST_F(LabelTest, TheBatteryLabelShowsTheChargeAndWhetherItCharges) {
    struct Row {
        int percent;
        bool charging;
        std::u16string shown;
    };
    const Row rows[] = {
        {57, false, u"\u00AC57%"},
        {100, true, u"\u00A6100%"},
        {0, false, u"\u00AC0%"},
        {PowerStatus::kUnknownPercent, false, u"\u00AC??%"},
        {PowerStatus::kUnknownPercent, true, u"\u00AC??%"},
        {101, false, u"\u00AC??%"},
    };
    CVxFrameBatteryLabel* label = CreateBatteryLabel(&theme->WhiteFont(), Root());
    label->SetBounds(0, 0, 80, 20);
    for (const Row& row : rows) {
        backend.SetPower({row.percent, row.charging});
        Paint();
        EXPECT_EQ(row.shown, TextOf(label)) << row.percent << (row.charging ? " charging" : "");
    }
    Paint();
    EXPECT_NE(std::make_pair(-1, -1), Ink(0, 20)) << "the white font has both symbols";
}

TEST_F(LabelTest, TheClockShowsTheLocalTime) {
    struct Row {
        SystemTime time;
        std::u16string shown;
    };
    // The fields run year, month, day of the week, day, hour, minute, second and milliseconds, so
    // the first row is Friday 3 May 2024, 09:05:07. Milliseconds are dropped, not rounded: 59
    // seconds and 999 ms stay at 59.
    const Row rows[] = {
        {{2024, 5, 5, 3, 9, 5, 7, 120}, u"09:05:07"},
        {{2024, 12, 2, 31, 23, 59, 59, 999}, u"23:59:59"},
        {{2025, 1, 3, 1, 0, 0, 0, 0}, u"00:00:00"},
    };
    CVxFrameClockLabel* label = CreateClockLabel(nullptr, Root());
    label->SetBounds(0, 0, 80, 20);
    for (const Row& row : rows) {
        backend.SetLocalTime(row.time);
        Paint();
        EXPECT_EQ(row.shown, TextOf(label));
    }
}

TEST_F(LabelTest, TheGameTimeShowsTheElapsedPlayWithoutDays) {
    struct Row {
        uint32_t ms;
        std::u16string shown;
    };
    // 25 hours are one day and one hour, and only the hour is shown. Part seconds are cut off, so
    // 59999 ms shows 59 seconds.
    const Row rows[] = {
        {0, u"00:00:00"},       {59999, u"00:00:59"},        {60000, u"00:01:00"},
        {3600000, u"01:00:00"}, {25 * 3600000, u"01:00:00"}, {86399999, u"23:59:59"},
    };
    CVxFrameGameTimeLabel* label = CreateGameTimeLabel(nullptr, Root());
    label->SetBounds(0, 0, 80, 20);
    for (const Row& row : rows) {
        GameClock::Instance().SetElapsed(row.ms);
        Paint();
        EXPECT_EQ(row.shown, TextOf(label)) << row.ms << " ms";
    }
    EXPECT_EQ(1, CVxFrameGameTimeLabel::TimeFor(25 * 3600000).day);
}

TEST_F(LabelTest, ATickingLabelRepaintsWithAFreshReadingAfterEveryTick) {
    CVxFrameBatteryLabel* label = CreateBatteryLabel(nullptr, Root());
    label->SetBounds(0, 0, 80, 20);
    for (int percent : {57, 58}) {
        backend.SetPower({percent, false});
        // A tick every 250 ms, the frame steps 33 ms apart.
        for (int step = 0; step < 10; ++step) {
            // Ten steps of 33 ms make about 330 ms, which is longer than one tick. The loop never
            // calls Paint itself, so the new text has to come from the frame steps.
            app->OnFrame();
        }
        EXPECT_EQ(std::u16string(u"\u00AC").append(percent == 57 ? u"57" : u"58").append(u"%"),
                  TextOf(label));
    }
}

// The frame step asks them before it leaves out a repaint that would read them again.
TEST_F(LabelTest, EachReadingLabelTellsWhenItWouldShowANewReading) {
    const struct {
        const char* name;
        std::function<CVxFrameLabel*(CVxFrame*)> make;
        std::function<void(ControlBench&, int)> read; // the reading for 0, 1 and 2
    } rows[] = {
        {"battery", [](CVxFrame* root) { return CreateBatteryLabel(nullptr, root); },
         [](ControlBench& b, int reading) {
             b.backend.SetPower({reading == 2 ? 58 : 57, false});
         }},
        {"clock", [](CVxFrame* root) { return CreateClockLabel(nullptr, root); },
         [](ControlBench& b, int reading) {
             // Readings 0 and 1 differ only in the milliseconds, 100 and 900, which the label does
             // not show. The uint16_t arms keep the conditional from yielding an int, which braces
             // would refuse to narrow into a 16-bit field.
             b.backend.SetLocalTime({2024, 5, 5, 3, 9, 5, reading == 2 ? uint16_t{8} : uint16_t{7},
                                     reading == 1 ? uint16_t{900} : uint16_t{100}});
         }},
        {"game time", [](CVxFrame* root) { return CreateGameTimeLabel(nullptr, root); },
         [](ControlBench&, int reading) {
             // 60000 and 60400 ms both read 00:01:00, while 61000 ms reads 00:01:01.
             GameClock::Instance().SetElapsed(reading == 2 ? 61000 : 60000 + 400 * reading);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CVxFrameLabel* label = row.make(Root());
        label->SetBounds(0, 0, 80, 20);
        row.read(*this, 0);
        Paint();
        EXPECT_GE(CVxFrame::OutsideList().IndexOfObject(label), 0) << "joined by its paint";
        // The answer is measured against what was last painted, so it turns true on reading 2 and
        // false again once a paint has shown that reading.
        EXPECT_FALSE(label->ShowsNewOutsideState());
        row.read(*this, 1);
        EXPECT_FALSE(label->ShowsNewOutsideState()) << "a reading that shows the same";
        row.read(*this, 2);
        EXPECT_TRUE(label->ShowsNewOutsideState());
        Paint();
        EXPECT_FALSE(label->ShowsNewOutsideState());
        Root()->RemoveChild(label);
        EXPECT_LT(CVxFrame::OutsideList().IndexOfObject(label), 0);
    }
}

TEST_F(LabelTest, ATapOnALabelReachesWhatLiesBeneath) {
    CVxFrameButtonParams below;
    auto* button = Place(new CVxFrameButton(below), {0, 0, 100, 20});
    Listen(button->ClickSignal(), "click");
    // Placed last over the same rectangle, the label lies above the button, yet the click still
    // has to come from the button.
    Label(u"Label", {0, 0, 100, 20});
    Tap(10, 10);
    EXPECT_EQ((Events{"click"}), events);
}

} // namespace
