// The check box bound to a boolean and the colour picker's colour taken from the back buffer,
// both driven through the application.
#include "ControlBench.h"

#include "framework/CVxFrameCheckbox.h"
#include "framework/CVxFrameColourPicker.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameLabel.h"

namespace {

// Notes the value the changed signal's data points to.
class ValueDelegate : public Delegate {
public:
    // Keeps a reference to the test's list, which must outlive the delegate and its clones.
    explicit ValueDelegate(Events& events) : m_events(events) {}
    // The data is read as a pointer to a bool without a check, so this delegate may be connected
    // only to a signal that sends one.
    void Invoke(const EventArgs& args) override {
        m_events.push_back(*reinterpret_cast<const bool*>(args.Data()) ? "changed to 1"
                                                                       : "changed to 0");
    }
    // The clone writes to the same list, so entries arrive there whichever copy is invoked.
    Delegate* Clone() const override { return new ValueDelegate(m_events); }

private:
    Events& m_events;
};

class CheckboxTest : public ControlBench {
public:
    // The box works on the caller's boolean through its address, so the variable must stay alive
    // as long as the box is used.
    CVxFrameCheckbox* Box(bool& value, Rect r = {10, 10, 130, 27}) {
        CVxFrameCheckboxParams params;
        params.m_value = &value;
        params.m_caption.Set(u"Sound");
        auto* box = Place(new CVxFrameCheckbox(params), r);
        Listen(box->CheckedSignal(), "checked");
        Listen(box->UncheckedSignal(), "unchecked");
        // The value goes into the same list as the other signals, so their order can be compared
        // too. Connect() gets a plain pointer; the handlers list keeps the object alive.
        handlers.push_back(std::make_unique<Handler>(u"", u"", new ValueDelegate(events)));
        box->ChangedSignal()->Connect(handlers.back().get());
        return box;
    }
    // The box's button area as painted, row by row.
    std::vector<std::uint16_t> Cell(CVxFrameCheckbox* box) {
        // Paints first, so the pixels show the current state and not that of the last paint.
        Paint();
        const Rect& r = box->Button()->GetRect();
        std::vector<std::uint16_t> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    }
};

TEST_F(CheckboxTest, TheButtonSitsAtTheRightAndTheLabelBesideIt) {
    bool value = false;
    CVxFrameCheckbox* box = Box(value, {10, 10, 130, 40});
    // The button is 17 x 17: it starts at 130 - 17 = 113 and ends at row 27 although the box
    // reaches 40. The label takes the remaining width, from 10 to 113, at the same height.
    EXPECT_EQ((Rect{113, 10, 130, 27}), box->Button()->GetRect());
    EXPECT_EQ((Rect{10, 10, 113, 27}), box->Label()->GetRect());
    EXPECT_EQ(u"Sound", std::u16string(box->Label()->GetText()));
}

TEST_F(CheckboxTest, ATapFlipsTheBooleanAndFiresCheckedOrUncheckedThenChanged) {
    bool value = true;
    CVxFrameCheckbox* box = Box(value);
    EXPECT_TRUE(box->Button()->IsPressed()) << "shows the boolean from the start";
    // Taken while the boolean is still true. Comparing whole cells with each other avoids fixing
    // the theme's colours in the test.
    const std::vector<std::uint16_t> checkedCell = Cell(box);

    // (120, 15) is inside the button, which spans 113 to 130; (40, 15), tapped further down, is on
    // the label.
    Tap(120, 15);
    EXPECT_FALSE(value);
    EXPECT_EQ((Events{"unchecked", "changed to 0"}), events);
    EXPECT_NE(checkedCell, Cell(box)) << "cell 0 drawn once unchecked";

    events.clear();
    Tap(120, 15);
    EXPECT_TRUE(value);
    EXPECT_EQ((Events{"checked", "changed to 1"}), events);
    EXPECT_EQ(checkedCell, Cell(box)) << "cell 1 drawn again";

    events.clear();
    Tap(40, 15);
    EXPECT_TRUE(value) << "a tap on the caption changes nothing";
    EXPECT_TRUE(events.empty());
}

TEST_F(CheckboxTest, SetValueChangesTheBooleanAndTheButtonSilently) {
    bool value = false;
    CVxFrameCheckbox* box = Box(value);
    // Unlike a tap, setting the value from code fires none of the three signals, yet the boolean
    // and the button must still agree afterwards.
    box->SetValue(true);
    EXPECT_TRUE(value);
    EXPECT_TRUE(box->Button()->IsPressed());
    EXPECT_TRUE(events.empty());
}

TEST_F(CheckboxTest, DisablingTheBoxDisablesItsButtonAndLabel) {
    bool value = false;
    CVxFrameCheckbox* box = Box(value);
    box->SetEnabled(false);
    EXPECT_FALSE(box->Button()->IsEnabled());
    EXPECT_FALSE(box->Label()->IsEnabled());
    // The tap would hit the button if it were enabled, so the unchanged boolean shows that the
    // state reached it.
    Tap(120, 15);
    EXPECT_FALSE(value);
    box->SetEnabled(true);
    EXPECT_TRUE(box->Button()->IsEnabled() && box->Label()->IsEnabled());
}

class ColourPickerTest : public ControlBench {
public:
    void SetUp() override {
        ControlBench::SetUp();
        picker = Place(new CVxFrameColourPicker(CVxFrameParams()), {20, 20, 120, 80});
        Listen(picker->ChangedSignal(), "changed");
        // The palette has to be on the screen before the tests read it or put their own pixels
        // over it.
        Paint();
    }
    CVxFrameColourPicker* picker = nullptr;
};

TEST_F(ColourPickerTest, ATouchTakesTheScreenPixelsColour) {
    struct Row {
        std::uint16_t pixel;
        std::uint32_t colour;
    };
    // Each channel is shifted up with its low bits left at 0, so full red or blue is 31 * 8 = 0xF8
    // and full green 63 * 4 = 0xFC, and white gives 0xF8FCF8 instead of 0xFFFFFF. Red ends up in
    // the lowest byte.
    const Row rows[] = {
        {0xFFFF, 0x00F8FCF8}, {0xF800, 0x000000F8}, {0x001F, 0x00F80000},
        {0x07E0, 0x0000FC00}, {0x0000, 0x00000000},
    };
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    for (const Row& row : rows) {
        // Overwrites the palette at the touched point. A Paint() before the tap would draw the
        // palette over it again.
        screen->SetPixel(50, 50, row.pixel);
        events.clear();
        Tap(50, 50);
        EXPECT_EQ(row.colour, picker->Colour()) << std::hex << row.pixel;
        EXPECT_EQ((Events{"changed"}), events) << "the down picks, the up does not";
    }
}

TEST_F(ColourPickerTest, ADragPicksAtEveryMoveUntilItLeavesThePicker) {
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    screen->SetPixel(30, 30, 0xF800);
    screen->SetPixel(40, 40, 0x001F);
    // White outside the picker: had the move to it been picked, the colour would change and a
    // third entry would appear.
    screen->SetPixel(200, 200, 0xFFFF);
    Down(30, 30);
    EXPECT_EQ(0x000000F8u, picker->Colour());
    Move(40, 40);
    EXPECT_EQ(0x00F80000u, picker->Colour());
    Move(200, 200);
    Up(200, 200);
    EXPECT_EQ(0x00F80000u, picker->Colour()) << "outside it picks nothing";
    EXPECT_EQ((Events{"changed", "changed"}), events);
}

TEST_F(ColourPickerTest, ThePaletteCoversThePicker) {
    // SetUp() has already painted. (70, 50) is the centre of the picker, and (130, 50) lies 10
    // pixels past its right side at 120.
    EXPECT_NE(0, Pixel(70, 50));
    EXPECT_EQ(0, Pixel(130, 50));
}

} // namespace
