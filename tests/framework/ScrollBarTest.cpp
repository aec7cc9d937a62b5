// The scroll bar and the slider: paging, dragging, clamping, hiding, keys, the slider's value
// from the stylus, and what each paints.
#include "ControlHarness.h"

#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxFrameSlider.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stylus event on a vertical bar 100 pixels high at x = 5: 'd' down, 'm' move, 'u' up.
struct Event {
    char kind;
    int y;
};

class ScrollBarTest : public ControlHarness {
protected:
    // The bar is 100 pixels long either way, so a range of 0 to 100 makes one unit one pixel, and
    // the cases can be read in pixels. Track and thumb get different opaque colours so that a
    // single pixel tells them apart.
    CVxFrameScrollBar* Bar(float min, float max, float start, float end, bool vertical = true) {
        CVxFrameScrollBarParams params;
        params.m_draggable = true;
        params.m_vertical = vertical;
        params.m_min = min;
        params.m_max = max;
        params.m_thumbStart = start;
        params.m_thumbEnd = end;
        auto* bar = Add(new CVxFrameScrollBar(params),
                        vertical ? Rect{0, 0, 10, 100} : Rect{0, 0, 100, 10});
        CVxScrollBarStyle& style = bar->Style();
        style.m_trackColour = 0xFFFFFF;
        style.m_thumbColour = 0x0000FF;
        style.m_opacity = 255;
        style.m_thickness = 8;
        return bar;
    }
    // Every event uses x = 5, the middle of a vertical bar. A kind other than 'd' or 'm' is taken
    // as an up.
    void Run(const std::vector<Event>& events) {
        for (const Event& e : events) {
            if (e.kind == 'd') {
                Down(5, e.y);
            } else if (e.kind == 'm') {
                Move(5, e.y);
            } else {
                Up(5, e.y);
            }
        }
    }
};

TEST_F(ScrollBarTest, TheStylusPagesDragsAndClamps) {
    const struct {
        const char* name;
        // Pixels map to values by min + y * (max - min) / 100. With 100 to 200, y = 50 is 150, on
        // the thumb from 140 to 160, while y = 10 is 110, above it. With 0 to 200 a pixel is worth
        // two units, so a 5-pixel drag moves the thumb from 80 to 90.
        float min, max, start, end;
        // A drag lasts only while the stylus keeps up with the thumb. From 50 to 60 it moves
        // 40..60 to 50..70. A jump from 50 to 90 lands beyond the thumb, so it pages to 60..80
        // instead, and the move to 95 pages again to 80..100.
        std::vector<Event> events;
        // A page is the thumb's own length, and the length survives clamping. From 10..30, one
        // page back would start at -10 and becomes 0..20; from 75..95, one page forward would end
        // at 115 and becomes 80..100.
        float startAfter, endAfter;
        // The down fires once even when it lands on the thumb and moves nothing, each move here
        // fires once, and the up adds nothing. Down, move, move, up therefore makes 3.
        int changes;
    } cases[] = {
        {"a tap above the thumb pages back once",
         0,
         100,
         40,
         60,
         {{'d', 10}, {'u', 10}},
         20,
         40,
         1},
        {"a tap below the thumb pages forward once",
         0,
         100,
         40,
         60,
         {{'d', 90}, {'u', 90}},
         60,
         80,
         1},
        {"paging back stops at the minimum", 0, 100, 10, 30, {{'d', 5}, {'u', 5}}, 0, 20, 1},
        {"paging forward stops at the maximum", 0, 100, 75, 95, {{'d', 99}, {'u', 99}}, 80, 100, 1},
        {"a drag on the thumb follows the stylus",
         0,
         100,
         40,
         60,
         {{'d', 50}, {'m', 60}, {'m', 70}, {'u', 70}},
         60,
         80,
         3},
        {"the up where the drag ended moves nothing more",
         0,
         100,
         40,
         60,
         {{'d', 50}, {'m', 60}, {'u', 80}},
         50,
         70,
         2},
        {"once the stylus outruns the thumb each move pages",
         0,
         100,
         40,
         60,
         {{'d', 50}, {'m', 90}, {'m', 95}, {'u', 95}},
         80,
         100,
         3},
        {"units per pixel scale the drag",
         0,
         200,
         80,
         120,
         {{'d', 50}, {'m', 55}, {'u', 55}},
         90,
         130,
         2},
        {"a range from 100: a tap on the thumb moves nothing",
         100,
         200,
         140,
         160,
         {{'d', 50}, {'u', 50}},
         140,
         160,
         1},
        {"a range from 100: a tap above pages back",
         100,
         200,
         140,
         160,
         {{'d', 10}, {'u', 10}},
         120,
         140,
         1},
        {"a range from 100: a tap below pages forward",
         100,
         200,
         140,
         160,
         {{'d', 90}, {'u', 90}},
         160,
         180,
         1},
        {"a range from 100: paging back stops at 100",
         100,
         200,
         110,
         130,
         {{'d', 5}, {'u', 5}},
         100,
         120,
         1},
    };
    for (const auto& c : cases) {
        CVxFrameScrollBar* bar = Bar(c.min, c.max, c.start, c.end);
        // Attached after the bar has been set up, so only the stylus events are counted.
        ChangeCounter changes(bar->ChangedSignal());
        Run(c.events);
        EXPECT_FLOAT_EQ(c.startAfter, bar->ThumbStart()) << c.name;
        EXPECT_FLOAT_EQ(c.endAfter, bar->ThumbEnd()) << c.name;
        EXPECT_EQ(c.changes, changes.count) << c.name;
        // The up must release the capture, or the next row's events would still go to this bar.
        EXPECT_EQ(nullptr, StylusState::Instance().Capture()) << c.name;
        top->RemoveChild(bar);
    }
}

TEST_F(ScrollBarTest, TheThumbIsPaintedWhereTheRangeSaysFromItsMinimum) {
    const struct {
        const char* name;
        float min, max, start, end;
        // The length of the bar is always 100 pixels, so in the horizontal case one of 50 units is
        // two pixels and 10..30 becomes 20..60. In the truncated case 1/3 and 2/3 give 33.3 and
        // 66.7, and both are cut down, to 33 and 66.
        bool vertical;
        Rect thumb;
    } cases[] = {
        {"vertical", 0, 100, 40, 60, true, {0, 40, 10, 60}},
        {"vertical from 100", 100, 200, 140, 160, true, {0, 40, 10, 60}},
        {"truncated", 0, 3, 1, 2, true, {0, 33, 10, 66}},
        {"horizontal", 0, 50, 10, 30, false, {20, 0, 60, 10}},
    };
    for (const auto& c : cases) {
        CVxFrameScrollBar* bar = Bar(c.min, c.max, c.start, c.end, c.vertical);
        Paint();
        EXPECT_EQ(c.thumb, bar->ThumbRect()) << c.name;
        // One pixel past the thumb's leading edge, so a thumb painted too far along shows up at
        // once.
        const int inside = c.vertical ? c.thumb.top + 1 : c.thumb.left + 1;
        EXPECT_EQ(Image::ToRgb565(0x0000FF), c.vertical ? At(5, inside) : At(inside, 5)) << c.name;
        // Position 98 lies beyond the end of every thumb in the table, the furthest being 66.
        EXPECT_EQ(Image::ToRgb565(0xFFFFFF), At(c.vertical ? 5 : 98, c.vertical ? 98 : 5))
            << c.name << ": the track";
        top->RemoveChild(bar);
    }
}

TEST_F(ScrollBarTest, AThumbCoveringTheRangeHidesTheBarAndLetsTapsThrough) {
    CVxFrameScrollBarParams lowerParams;
    lowerParams.m_draggable = true;
    // Added first, so it lies under the other bar. Its style is left as it comes, and the check
    // for an untouched area relies on this bar painting nothing either.
    auto* below = Add(new CVxFrameScrollBar(lowerParams), {0, 0, 10, 100});
    // The thumb spans the whole range, so there is nothing to scroll and the bar hides itself.
    CVxFrameScrollBar* bar = Bar(0, 100, 0, 100);
    Paint();
    EXPECT_TRUE(Untouched({0, 0, 10, 100})) << "a hidden bar draws nothing";
    EXPECT_FALSE(bar->IsFocusable());
    bar->SetFocus();
    EXPECT_FALSE(bar->HasFocus());
    ChangeCounter lower(below->ChangedSignal());
    Tap(5, 90);
    EXPECT_EQ(1, lower.count) << "the tap reached the bar below";

    // Half the range is now out of view, which brings the same bar back without adding it again.
    bar->SetThumb(0, 50);
    Paint();
    EXPECT_TRUE(bar->IsFocusable()) << "needed again, it can be focused";
    EXPECT_FALSE(Untouched({0, 0, 10, 100}));
}

TEST_F(ScrollBarTest, PagingKeysWorkOnlyWithTheFocus) {
    const struct {
        const char* name;
        // The modifier matters only for the digits: '2' pages with Ctrl held and is left
        // unconsumed without it.
        std::uint32_t held; // 0 for none
        std::uint32_t key;
        float start, end;
        bool consumed;
    } cases[] = {
        {"F2 pages forward", 0, HardwareKeys::kF1 + 1u, 60, 80, true},
        {"F1 pages back", 0, HardwareKeys::kF1, 20, 40, true},
        {"Ctrl+2 pages forward", HardwareKeys::kCtrl, '2', 60, 80, true},
        {"Ctrl+1 pages back", HardwareKeys::kCtrl, '1', 20, 40, true},
        {"2 alone is no paging key", 0, '2', 40, 60, false},
        {"F3 is no paging key", 0, HardwareKeys::kF1 + 2u, 40, 60, false},
    };
    for (const auto& c : cases) {
        CVxFrameScrollBar* bar = Bar(0, 100, 40, 60);
        ChangeCounter changes(bar->ChangedSignal());
        // The counter is already attached, so this press must neither move the thumb nor fire;
        // otherwise the count at the end would be 2.
        Press(HardwareKeys::kF1 + 1u);
        EXPECT_FLOAT_EQ(40, bar->ThumbStart()) << c.name << ": not focused";
        bar->SetFocus();
        Keyboard& keyboard = Keyboard::Instance();
        // The modifier goes down before the key and comes up after it, so it is still held when
        // the key is dispatched.
        if (c.held != 0) {
            keyboard.KeyDown(c.held);
        }
        keyboard.KeyDown(c.key);
        top->DispatchKey();
        EXPECT_EQ(c.consumed, keyboard.Consumed()) << c.name;
        keyboard.KeyUp(c.key);
        if (c.held != 0) {
            keyboard.KeyUp(c.held);
        }
        EXPECT_FLOAT_EQ(c.start, bar->ThumbStart()) << c.name;
        EXPECT_FLOAT_EQ(c.end, bar->ThumbEnd()) << c.name;
        // A key the bar doesn't use is left unconsumed and fires nothing.
        EXPECT_EQ(c.consumed ? 1 : 0, changes.count) << c.name;
        top->RemoveChild(bar);
    }
}

TEST_F(ScrollBarTest, PagingBackAtTheStartStaysAtTheStart) {
    // One page back from 0 would be -20; the start is held at 0 and the thumb keeps its length of
    // 20.
    CVxFrameScrollBar* bar = Bar(0, 100, 0, 20);
    bar->SetFocus();
    Press(HardwareKeys::kF1);
    EXPECT_FLOAT_EQ(0, bar->ThumbStart());
    EXPECT_FLOAT_EQ(20, bar->ThumbEnd());
}

class SliderTest : public ControlHarness {
protected:
    // The default of 3 differs from the usual starting value of 5, so a reset or a floor at the
    // default can't be mistaken for an unchanged slider.
    CVxFrameSlider* Slider(Rect r, bool vertical, float min, float max, float value = 5) {
        CVxFrameSliderParams params;
        params.m_vertical = vertical;
        params.m_min = min;
        params.m_max = max;
        params.m_value = value;
        params.m_defaultValue = 3;
        auto* slider = Add(new CVxFrameSlider(params), r);
        CVxSliderStyle& style = slider->Style();
        style.m_filledColour = 0x969696;
        style.m_emptyColour = 0xFFFFFF;
        style.m_barOpacity = 255;
        return slider;
    }
};

TEST_F(SliderTest, TheValueFollowsTheStylus) {
    const struct {
        const char* name;
        Rect rect;
        bool vertical;
        // The inset shortens the track at both ends: at x = 30 with inset 5 on a width of 110, the
        // value is (30 - 5) / (110 - 10) * 10 = 2.5.
        int inset;
        // The default acts as a floor only: x = 10 would give 1 and is raised to 3, while x = 40
        // gives 4 and is kept.
        bool notBelowDefault;
        std::vector<std::pair<int, int>> points; // down, then moves
        // Horizontal values grow from the left edge, 25 / 100 * 10 = 2.5. Vertical ones grow from
        // the bottom, so y = 75 is (100 - 75) / 100 * 10 = 2.5. Points off either end are held at
        // 0 or 10.
        float value;
    } cases[] = {
        {"a tap 25 pixels in", {0, 0, 100, 10}, false, 0, false, {{25, 5}}, 2.5f},
        {"vertical counts from the bottom", {0, 0, 10, 100}, true, 0, false, {{5, 75}}, 2.5f},
        {"the inset comes off both ends", {0, 0, 110, 10}, false, 5, false, {{30, 5}}, 2.5f},
        {"a drag past the end stops at the maximum",
         {0, 0, 100, 10},
         false,
         0,
         false,
         {{50, 5}, {300, 5}},
         10.0f},
        {"a drag past the start stops at the minimum",
         {20, 0, 120, 10},
         false,
         0,
         false,
         {{50, 5}, {0, 5}},
         0.0f},
        {"not below the default", {0, 0, 100, 10}, false, 0, true, {{10, 5}}, 3.0f},
        {"above the default as usual", {0, 0, 100, 10}, false, 0, true, {{40, 5}}, 4.0f},
    };
    for (const auto& c : cases) {
        CVxFrameSlider* slider = Slider(c.rect, c.vertical, 0, 10);
        slider->Style().m_inset = c.inset;
        slider->Style().m_notBelowDefault = c.notBelowDefault;
        ChangeCounter changes(slider->ChangedSignal());
        Down(c.points[0].first, c.points[0].second);
        for (std::size_t i = 1; i < c.points.size(); ++i) {
            Move(c.points[i].first, c.points[i].second);
        }
        // The up repeats the last point, and the count below equals the number of points: one
        // change for the down, one for each move, none for the up.
        Up(c.points.back().first, c.points.back().second);
        EXPECT_FLOAT_EQ(c.value, slider->Value()) << c.name;
        EXPECT_EQ(static_cast<int>(c.points.size()), changes.count) << c.name;
        top->RemoveChild(slider);
    }
}

TEST_F(SliderTest, ResetToDefaultFiresAndTheBarShowsTheValue) {
    CVxFrameSlider* slider = Slider({0, 0, 100, 10}, false, 0, 10, 2.5f);
    Paint();
    // 2.5 of 10 on 100 pixels fills 25 of them; 24 and 26 lie on either side of that edge.
    EXPECT_EQ(Image::ToRgb565(0x969696), At(24, 5)) << "filled up to 25";
    EXPECT_EQ(Image::ToRgb565(0xFFFFFF), At(26, 5));
    ChangeCounter changes(slider->ChangedSignal());
    slider->ResetToDefault();
    EXPECT_FLOAT_EQ(3.0f, slider->Value());
    EXPECT_EQ(1, changes.count);

    // This slider overlaps the first only in the top ten rows, so the pixels checked below belong
    // to it alone.
    CVxFrameSlider* vertical = Slider({20, 0, 30, 100}, true, 0, 10, 2.5f);
    Paint();
    // A quarter filled from the bottom starts at 100 - 25 = 75, hence 76 is filled and 74 empty.
    EXPECT_EQ(Image::ToRgb565(0x969696), At(25, 76)) << "filled from the bottom up to 75";
    EXPECT_EQ(Image::ToRgb565(0xFFFFFF), At(25, 74));
    (void)vertical;
}

} // namespace
