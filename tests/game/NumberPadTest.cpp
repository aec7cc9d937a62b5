// The control panel's three pads: taps select digits and colours by each pad's rule and reach
// the game (recorded), outside Play the pencil and colour pads keep nothing, SelectOnly and
// ClearSelection, the digit and function keys, the colour pad and the sketch pen, and the
// colour buttons' squares at low and high resolution.
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSketch.h"
#include "game/ColourPalette.h"
#include "game/screens/ColourPad.h"
#include "game/screens/PencilPad.h"
#include "game/screens/ValuePad.h"
#include "platform/HardwareKeys.h"
#include "tests/game/ViewBench.h"

#include <gtest/gtest.h>

namespace {

using gametest::ViewBench;
using Calls = std::vector<std::string>;

// Bit n-1 for each digit n.
uint16_t Digits(std::initializer_list<int> digits) {
    uint16_t bits = 0;
    for (int d : digits) {
        // Digit 1 lands in bit 0, so {2, 7} gives 0x02 | 0x40 = 0x42. Digit 0 must not be passed:
        // it would shift by -1, which is undefined.
        bits = static_cast<uint16_t>(bits | (1u << (d - 1)));
    }
    return bits;
}

// Builds the three pads and a sketch on the bench and introduces them to one another. It keeps
// only a reference to the bench, so the bench must outlive it.
class Pads {
public:
    explicit Pads(ViewBench& bench) : m_bench(bench) {
        NumberPadParams params;
        params.m_notStylusTarget = true;
        value = Make<ValuePad>(params, 10);
        colour = Make<ColourPad>(params, 10);
        // The value and colour pads get the same rectangle (top 10 in both calls), so a test that
        // taps one of them at its place hides the other.
        colour->SetVisible(false);
        // Set only after the first two pads are made, so it reaches the pencil pad alone. Moving
        // it up would change the others too.
        params.m_stripCell = 1;
        pencil = Make<PencilPad>(params, 60);
        // The pads refer to each other, so the wiring waits until all three exist.
        value->SetPencilPad(pencil);
        pencil->SetPads(value, colour);
        colour->SetPencilPad(pencil);
        CVxFrameSketchParams sketchParams;
        // The later pixel count takes this colour as "nothing drawn", so the two must stay the
        // same.
        sketchParams.m_colour = 0xFF00FF;
        sketchParams.m_fillOpacity = 100;
        sketch = bench.Place(new CVxFrameSketch(sketchParams), {0, 150, 100, 250});
        sketch->SetVisible(false);
        pencil->SetSketchLayer(sketch);
        colour->SetSketchLayer(sketch);
    }

    // A tap at the centre of the pad's button.
    void Tap(NumberPad* pad, int index) {
        // The tap goes to a screen position, not to the button itself, so the pad must be visible
        // and uncovered there.
        const Rect& r = pad->Button(index)->GetRect();
        m_bench.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    ValuePad* value;
    PencilPad* pencil;
    ColourPad* colour;
    CVxFrameSketch* sketch;

private:
    template <typename T>
    T* Make(const NumberPadParams& params, int top) {
        T* pad = new T(params, m_bench.actions, m_bench.play);
        pad->Build();
        // With 32-pixel buttons the scale is 2, and a pad at top 10 covers y 20 to 76 and x 10 to
        // 170. The left edge stays at 10 at each scale.
        const int scale = m_bench.skin->PadButtonWidth() / 16;
        return m_bench.Place(pad, {10, top * scale, 10 + 5 * 16 * scale, (top + 28) * scale});
    }
    ViewBench& m_bench;
};

class NumberPadTest : public ::testing::Test {
protected:
    // Hands over the recorded calls and empties the record, so each expectation sees only what
    // happened since the last call.
    std::vector<std::string> Taken() {
        std::vector<std::string> calls = bench.actions.calls;
        bench.actions.calls.clear();
        return calls;
    }

    // Must be declared before the pads: members are constructed in order, and Pads uses the bench
    // in its constructor.
    ViewBench bench;
    Pads pads{bench};
};

TEST_F(NumberPadTest, TheValuePadHoldsOneDigitAndClearsThePencilPad) {
    pads.Tap(pads.pencil, 2);
    EXPECT_EQ(Digits({2}), pads.pencil->Selection());
    // Drops the pencil tap's own report, so the next list starts with the value tap.
    Taken();
    pads.Tap(pads.value, 3);
    EXPECT_EQ(Digits({3}), pads.value->Selection());
    EXPECT_EQ(0, pads.pencil->Selection()) << "never together with the pencil pad";
    // The pencil pad reports its clearing before the value pad reports the new digit.
    EXPECT_EQ((Calls{"pad pencil", "pad value"}), Taken());
    pads.Tap(pads.value, 5);
    EXPECT_EQ(Digits({5}), pads.value->Selection()) << "5 replaces 3";
    EXPECT_TRUE(pads.value->HasNumberSelected());
    EXPECT_EQ((Calls{"pad value"}), Taken()) << "3 goes without its signal";
    pads.Tap(pads.value, 5);
    EXPECT_FALSE(pads.value->HasNumberSelected()) << "a second tap unselects";
    EXPECT_EQ((Calls{"pad value"}), Taken());
    pads.Tap(pads.value, 0);
    EXPECT_TRUE(pads.value->IsBlankSelected());
    EXPECT_FALSE(pads.value->HasNumberSelected());
    // Five taps were made up to here: pencil 2, then value 3, 5, 5 and blank.
    EXPECT_GE(bench.actions.toolbarRefreshes, 5) << "every change refreshes the toolbar";
}

TEST_F(NumberPadTest, InPlayThePencilPadHoldsSeveralDigitsUntilAFreshSelection) {
    pads.Tap(pads.pencil, 2);
    pads.Tap(pads.pencil, 7);
    EXPECT_EQ(Digits({2, 7}), pads.pencil->Selection());
    // The mark works once: the tap on 4 replaces {2, 7} and uses the mark up, so the tap on 9 adds
    // to {4} again.
    pads.pencil->SetFreshSelection();
    pads.Tap(pads.pencil, 4);
    EXPECT_EQ(Digits({4}), pads.pencil->Selection()) << "a cell tap starts a new selection";
    EXPECT_FALSE(pads.pencil->IsFreshSelection());
    pads.Tap(pads.pencil, 9);
    EXPECT_EQ(Digits({4, 9}), pads.pencil->Selection());
    // Checked from code because the button is hidden, so a tap at its place would not reach it.
    pads.pencil->Button(0)->Check();
    EXPECT_EQ(0, pads.pencil->Selection()) << "the blank button clears 1 to 9";
    EXPECT_TRUE(pads.pencil->IsBlankSelected());
    pads.Tap(pads.pencil, 1);
    EXPECT_FALSE(pads.pencil->IsBlankSelected()) << "a digit clears the blank button";
    EXPECT_FALSE(pads.pencil->Button(0)->IsVisible()) << "the colour-pad toggle's place";
}

TEST_F(NumberPadTest, OutsidePlayThePencilAndColourPadsKeepNoSelection) {
    const int32_t modes[] = {kSetupMode, kFileMode, kSolutionMode};
    pads.colour->SetVisible(true);
    for (int32_t mode : modes) {
        bench.play.m_mode = mode;
        pads.Tap(pads.pencil, 3);
        EXPECT_FALSE(pads.pencil->HasNumberSelected()) << "mode " << mode;
        pads.Tap(pads.colour, 3);
        EXPECT_FALSE(pads.colour->HasNumberSelected()) << "mode " << mode;
        // Uncovers the value pad, which lies in the same place, so that the next tap reaches it.
        pads.colour->SetVisible(false);
        pads.Tap(pads.value, 3);
        EXPECT_EQ(Digits({3}), pads.value->Selection()) << "mode " << mode << ": the value pad";
        // Without this the tap on 3 in the next mode would be a second tap and unselect it.
        pads.value->ClearSelection();
        pads.colour->SetVisible(true);
    }
}

TEST_F(NumberPadTest, SelectOnlySelectsSilentlyAndClearSelectionReportsEachButton) {
    pads.Tap(pads.pencil, 2);
    pads.Tap(pads.pencil, 6);
    Taken();
    pads.pencil->SelectOnly(4);
    EXPECT_EQ(Digits({5}), pads.pencil->Selection()) << "index 4 is button 5";
    EXPECT_EQ((Calls{"pad pencil", "pad pencil"}), Taken()) << "the two cleared, 5 silently";
    pads.pencil->ClearSelection();
    EXPECT_EQ(0, pads.pencil->Selection());
    EXPECT_EQ((Calls{"pad pencil"}), Taken());
    pads.pencil->ClearSelection();
    EXPECT_TRUE(Taken().empty()) << "nothing selected, nothing reported";
}

TEST_F(NumberPadTest, DigitKeysSelectOnTheShownPadThenOnThePencilPad) {
    const int three = '3';
    bench.PressKey(three);
    EXPECT_EQ(Digits({3}), pads.value->Selection());
    // The same digit again moves from the value pad to the pencil pad. The pencil selection then
    // carries through the steps below, each one building on the last.
    bench.PressKey(three);
    EXPECT_EQ(Digits({3}), pads.pencil->Selection()) << "typed twice: the pencil pad's 3";
    EXPECT_EQ(0, pads.value->Selection());

    // Relies on the function keys having consecutive codes: kF1 + 4 is F5, and so digit 5.
    bench.PressKey(HardwareKeys::kF1 + 4);
    EXPECT_EQ(Digits({3, 5}), pads.pencil->Selection()) << "F5 on the pencil pad";
    pads.pencil->SetVisible(false);
    bench.PressKey(HardwareKeys::kF1 + 4);
    EXPECT_EQ(Digits({3}), pads.pencil->Selection()) << "F5 again, the pad hidden";

    // Ctrl goes down on its own first, so that the 8 arrives while it is held. Its release is
    // delivered before the test goes on, or the later 6 could count as Ctrl+6.
    bench.backend.KeyDown(HardwareKeys::kCtrl);
    bench.PressKey('8');
    bench.backend.KeyUp(HardwareKeys::kCtrl);
    bench.Deliver();
    EXPECT_EQ(Digits({3, 8}), pads.pencil->Selection()) << "Ctrl+8 on the pencil pad";
    EXPECT_EQ(0, pads.value->Selection()) << "not on the value pad";

    pads.value->SetVisible(false);
    pads.colour->SetVisible(true);
    bench.PressKey('6');
    EXPECT_EQ(Digits({6}), pads.colour->Selection()) << "the colour pad in the value pad's place";
    bench.PressKey('A');
    EXPECT_EQ(Digits({6}), pads.colour->Selection()) << "other characters do nothing";
}

TEST_F(NumberPadTest, TheColourPadSetsTheSketchPenAndItsBlankClearsTheDrawing) {
    pads.value->SetVisible(false);
    pads.colour->SetVisible(true);
    pads.Tap(pads.pencil, 2);
    pads.Tap(pads.colour, 3);
    EXPECT_EQ(Digits({3}), pads.colour->Selection());
    EXPECT_EQ(0, pads.pencil->Selection()) << "a colour clears the pencil selection";
    EXPECT_EQ(ColourPalette::Colour(3), pads.sketch->GetPenColour());
    pads.Tap(pads.colour, 5);
    EXPECT_EQ(Digits({5}), pads.colour->Selection()) << "one colour at a time";
    EXPECT_EQ(ColourPalette::Colour(5), pads.sketch->GetPenColour());

    pads.Tap(pads.colour, 0);
    EXPECT_TRUE(pads.colour->IsBlankSelected()) << "without the sketch it erases marks";
    // Put back by hand, so that the next tap on the blank button checks it rather than unchecks
    // it.
    pads.colour->Button(0)->Uncheck();

    pads.sketch->SetVisible(true);
    bench.Tap(50, 200); // a dot on the canvas
    ASSERT_NE(nullptr, pads.sketch->Canvas());
    // The canvas is read as 16-bit pixels, so the key colour is converted the same way before
    // comparing.
    const std::uint16_t key = ViewBench::Rgb565(0xFF00FF);
    const Rect canvas{0, 0, pads.sketch->Canvas()->GetWidth(), pads.sketch->Canvas()->GetHeight()};
    auto drawn = [&] {
        int count = 0;
        for (int y = canvas.top; y < canvas.bottom; ++y) {
            for (int x = canvas.left; x < canvas.right; ++x) {
                count += pads.sketch->Canvas()->GetPixel(x, y) != key ? 1 : 0;
            }
        }
        return count;
    };
    // With nothing drawn, the zero count after the clearing would prove nothing.
    ASSERT_GT(drawn(), 0);
    pads.Tap(pads.colour, 0);
    EXPECT_EQ(0, drawn()) << "the blank button clears the drawing";
    EXPECT_FALSE(pads.colour->IsBlankSelected()) << "and does not stay selected";
    EXPECT_EQ(Digits({5}), pads.colour->Selection()) << "the pen keeps its colour";

    // With the sketch shown the two pads no longer exclude each other, unlike at the start of this
    // test.
    pads.Tap(pads.pencil, 4);
    EXPECT_EQ(Digits({5}), pads.colour->Selection()) << "pencilling keeps the sketch pen";

    pads.Tap(pads.colour, 5);
    EXPECT_EQ(CVxFrameSketch::kEraserColour, pads.sketch->GetPenColour())
        << "no colour left: the pen erases";
    // The opposite direction: the pen is changed first and the pad has to find the matching
    // button.
    pads.sketch->SetPenColour(ColourPalette::Colour(7));
    pads.colour->SelectPenColour();
    EXPECT_EQ(Digits({7}), pads.colour->Selection()) << "the pen's colour selected";
}

struct Screen {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int width;
    int height;
};

class ColourPadButtonTest : public ::testing::TestWithParam<Screen> {
protected:
    ViewBench bench{GetParam().width, GetParam().height};
    Pads pads{bench};
};

TEST_P(ColourPadButtonTest, EachButtonShowsItsPaletteColourInsetInIt) {
    pads.value->SetVisible(false);
    pads.colour->SetVisible(true);
    bench.Paint();
    // The expected margin of the coloured square: 4 pixels at width 240, 8 at width 480.
    const int inset = GetParam().width >= 480 ? 8 : 4;
    for (int i = 1; i <= 9; ++i) {
        const Rect& r = pads.colour->Button(i)->GetRect();
        const std::uint16_t colour = ViewBench::Rgb565(ColourPalette::Colour(i));
        EXPECT_EQ(colour, bench.Pixel(r.left + inset, r.top + inset)) << "button " << i;
        // Right and bottom lie just outside the rectangle. A button from x 10 to 26 with inset 4
        // has its square at x 14 to 21, and 26 - 4 - 1 is 21.
        EXPECT_EQ(colour, bench.Pixel(r.right - inset - 1, r.bottom - inset - 1)) << "button " << i;
        // One pixel further left must differ, which fixes the square's left edge exactly. A button
        // filled to its border would fail here.
        EXPECT_NE(colour, bench.Pixel(r.left + inset - 1, r.top + inset)) << "button " << i;
    }
    const Rect& blank = pads.colour->Button(0)->GetRect();
    EXPECT_NE(bench.Pixel(blank.left + inset, blank.top + inset),
              ViewBench::Rgb565(ColourPalette::Colour(1)))
        << "the blank button has no square";
}

const Screen kScreens[] = {{"LoRes", 240, 320}, {"HiRes", 480, 640}};
INSTANTIATE_TEST_SUITE_P(Screens, ColourPadButtonTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
