// Buttons driven through the application as a player would: the signals of each gesture, the
// toggle, the disabled and inert buttons, the strip cell and colours drawn for each state, the
// skin's slices and the tab's open edge.
#include "ControlBench.h"

#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameTabButton.h"
#include "media/Image.h"
#include "media/ResourceSet.h"
#include "platform/HardwareKeys.h"

#include <functional>

namespace {

// Counts the click sounds a button would play.
template <typename Base>
class Counted : public Base {
public:
    using Base::Base;
    // Counts before it hands over to the base, so the button still does whatever it does on a
    // click and the tests only read the tally.
    void PlayClickSound() override {
        ++sounds;
        Base::PlayClickSound();
    }
    int sounds = 0;
};

// Each test places its buttons under Root() and then compares the shared events list with the
// names given to Listen(). The comparison is exact and ordered. A push button's unchecked entry
// ends in "!" while a toggle's does not, so the two spellings in the tables are not
// interchangeable.
class ButtonTest : public ControlBench {
public:
    // The default rectangle fixes the coordinates used by the gestures: (30, 30) and (40, 40) lie
    // inside it, (150, 150) and (200, 200) outside. Changing it means checking every test that
    // relies on the default.
    Counted<CVxFrameButton>* Button(bool toggle, Rect r = {20, 20, 80, 50}) {
        CVxFrameButtonParams params;
        params.m_toggle = toggle;
        params.m_caption.Set(u"OK");
        auto* button = Place(new Counted<CVxFrameButton>(params), r);
        ListenAll(button);
        return button;
    }
    void ListenAll(CVxFrameButton* b) {
        Listen(b->ClickSignal(), "click");
        Listen(b->DoubleTapSignal(), "double");
        Listen(b->PressSignal(), "press");
        Listen(b->DragSignal(), "drag");
        Listen(b->UncheckedSignal(), "unchecked");
        Listen(b->CheckedSignal(), "checked");
    }
};

TEST_F(ButtonTest, EachGestureFiresItsSignalsInOrder) {
    struct Row {
        const char* name;
        bool toggle;
        // The fixture comes in as an argument because the lambdas capture nothing; a row can
        // therefore be written as plain data and run later by the loop.
        std::function<void(ButtonTest&)> gesture;
        Events expected;
        int sounds;
        // Only a toggle can end a gesture pressed. A push button has to be up again after each
        // row, however the stylus left it.
        bool pressedAfter;
    };
    // For a push button the unchecked signal comes before the click and also fires when no click
    // follows, as in the slide-off row. A click needs both the down and the up inside: sliding
    // back in restores it, starting beside the button does not. The sound goes with a completed
    // click or toggle, not with the press.
    const Row rows[] = {
        {"tap",
         false,
         [](ButtonTest& t) { t.Tap(30, 30); },
         {"press", "unchecked!", "click"},
         1,
         false},
        {"slide off before the release",
         false,
         [](ButtonTest& t) {
             t.Down(30, 30);
             t.Move(150, 150);
             t.Up(150, 150);
         },
         {"press", "drag", "unchecked!"},
         0,
         false},
        {"slide off and back before the release",
         false,
         [](ButtonTest& t) {
             t.Down(30, 30);
             t.Move(150, 150);
             t.Move(40, 40);
             t.Up(40, 40);
         },
         {"press", "drag", "drag", "unchecked!", "click"},
         1,
         false},
        {"down beside, slide on, release inside",
         false,
         [](ButtonTest& t) {
             t.Down(150, 150);
             t.Move(30, 30);
             t.Up(30, 30);
         },
         {"drag", "unchecked!"},
         0,
         false},
        {"action key on the focused button",
         false,
         [](ButtonTest& t) {
             // Index 0 is the button of the current row only because the loop removes each button
             // before it adds the next.
             t.Root()->Children().GetAt(0)->SetFocus();
             t.PressKey(HardwareKeys::kEnter);
         },
         {"press", "unchecked!", "click"},
         1,
         false},
        {"second tap",
         false,
         [](ButtonTest& t) { t.app->OnStylusDoubleTap(30, 30); },
         {"double"},
         0,
         false},
        {"toggle tapped once",
         true,
         [](ButtonTest& t) { t.Tap(30, 30); },
         {"press", "checked"},
         1,
         true},
        {"toggle tapped twice",
         true,
         [](ButtonTest& t) {
             t.Tap(30, 30);
             t.Tap(30, 30);
         },
         {"press", "checked", "press", "unchecked"},
         2,
         false},
        {"toggle released outside",
         true,
         [](ButtonTest& t) {
             // No move is sent between the down and the up, so the outside position is first known
             // at the release. The toggle keeps its old state and logs only the press.
             t.Down(30, 30);
             t.Up(150, 150);
         },
         {"press"},
         0,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Counted<CVxFrameButton>* button = Button(row.toggle);
        // Drops whatever setting up the button may have logged, along with the previous row's
        // entries, so that the list holds this gesture alone.
        events.clear();
        row.gesture(*this);
        EXPECT_EQ(row.expected, events);
        EXPECT_EQ(row.sounds, button->sounds);
        EXPECT_EQ(row.pressedAfter, button->IsPressed());
        EXPECT_EQ(nullptr, StylusState::Instance().Capture()) << "the up ends the capture";
        // A button left behind would share the rectangle with the next row's button and could take
        // its stylus events.
        Root()->RemoveChild(button);
    }
}

TEST_F(ButtonTest, APushButtonShowsPressedFromTheDownUntilTheUpWhereverTheStylusGoes) {
    Counted<CVxFrameButton>* button = Button(false);
    Down(30, 30);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button, StylusState::Instance().Capture());
    // (200, 300) is far outside the rectangle. The capture checked just above ties the button to
    // the stylus, and its pressed look does not depend on the position.
    Move(200, 300);
    EXPECT_TRUE(button->IsPressed()) << "still pressed outside";
    Up(200, 300);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, DisabledAndInertButtonsDoNotReact) {
    Counted<CVxFrameButton>* disabled = Button(false, {20, 20, 80, 50});
    disabled->SetEnabled(false);
    CVxFrameButtonParams inertRecord;
    // Inert is set in the parameters before construction, whereas the disabled button is switched
    // off afterwards through SetEnabled().
    inertRecord.m_inert = true;
    auto* inert = Place(new Counted<CVxFrameButton>(inertRecord), {100, 20, 160, 50});
    ListenAll(inert);
    // The root listens as well, so a down that fell through either button to the root would leave
    // an entry and fail the empty check below.
    Listen(Root()->StylusDownSignal(), "root");

    Tap(30, 30);
    Down(110, 30);
    // Capture and the handled mark are read between the down and the up, because the up ends any
    // capture and would hide the difference.
    EXPECT_EQ(nullptr, StylusState::Instance().Capture()) << "an inert button does not capture";
    EXPECT_TRUE(StylusState::Instance().Handled()) << "but it takes the event";
    Up(110, 30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(0, disabled->sounds + inert->sounds);
}

// An up that another frame already took releases a pressed push button; a checked toggle
// stays checked, since only a click may change what it stands for.
TEST_F(ButtonTest, AnUpTakenElsewhereReleasesAPushButtonButNoToggle) {
    struct Row {
        const char* name;
        bool toggle;
        Events expected;
        bool pressedAfter;
    };
    const Row rows[] = {
        {"push button", false, {"unchecked!"}, false},
        {"toggle", true, {}, true},
    };
    for (const Row& row : rows) {
        Counted<CVxFrameButton>* button = Button(row.toggle);
        // The pressed state is set from code, without a stylus down. Clearing the list afterwards
        // keeps signals caused by this step out of the comparison.
        button->SetPressed(true);
        events.clear();
        StylusState& stylus = StylusState::Instance();
        // The stylus state is filled in by hand and the button is dispatched directly, bypassing
        // the application. That is how the button gets to see an up that is already marked as
        // handled, at a point outside its rectangle.
        stylus.RecordUp(200, 200);
        stylus.SetHandled(true);
        button->DispatchStylus();
        EXPECT_EQ(row.expected, events) << row.name;
        EXPECT_EQ(row.pressedAfter, button->IsPressed()) << row.name;
        Root()->RemoveChild(button);
    }
}

// Four calls give two entries: the second Check() and the second Uncheck() find the state already
// set and stay silent. The sound belongs to the user's gesture, so the count stays at 0 even for
// the two real changes.
TEST_F(ButtonTest, CheckAndUncheckFromCodeFireOnlyOnAChangeAndPlayNoSound) {
    Counted<CVxFrameButton>* toggle = Button(true);
    toggle->Check();
    toggle->Check();
    toggle->Uncheck();
    toggle->Uncheck();
    EXPECT_EQ((Events{"checked", "unchecked"}), events);
    EXPECT_EQ(0, toggle->sounds);
}

// A paint probe: the opacity each state's background is painted at.
class AlphaProbe : public CVxFrameButton {
public:
    using CVxFrameButton::CVxFrameButton;
    // Records the opacity instead of painting and does not call the base, so the value seen is the
    // one the button passes to its background.
    void PaintBackground(Image*, const Rect&, int alpha) override { painted = alpha; }
    // -1 lies outside the opacity range of 0 to 255, so a button that was never painted cannot
    // pass for one painted at some opacity.
    int painted = -1;
};

TEST_F(ButtonTest, ADisabledButtonPaintsAt150OfItsOpacity) {
    CVxFrameButtonParams record;
    auto* button = Place(new AlphaProbe(record), {0, 0, 10, 10});
    Paint();
    EXPECT_EQ(255, button->painted);
    button->SetEnabled(false);
    // The recorded value changes only when the background is painted, so a second Paint() must
    // follow the change of state.
    Paint();
    EXPECT_EQ(150, button->painted);
}

TEST_F(ButtonTest, APlainButtonFillsWithTheStateColourAndOutlinesWhenItsBorderShows) {
    Counted<CVxFrameButton>* button = Button(false, {20, 20, 80, 50});
    CVxButtonStyle& style = button->Style();
    // Full opacity keeps the screen's old content from mixing into the colours; the exact
    // comparisons with the style's colours below depend on it.
    style.m_normalOpacity = style.m_pressedOpacity = 255;
    style.m_borderOpacity = style.m_pressedBorderOpacity = 255;
    style.m_borderShown = true;
    // The sampled point (50, 35) is the middle of the rectangle, where the caption's glyphs could
    // otherwise cover the fill.
    button->Caption().Clear();
    struct Row {
        const char* state;
        bool pressed;
        std::uint32_t fill;
        std::uint32_t border;
    };
    const Row rows[] = {
        {"normal", false, style.m_normalColour, style.m_borderColour},
        {"pressed", true, style.m_pressedColour, style.m_pressedBorderColour},
    };
    for (const Row& row : rows) {
        button->SetPressed(row.pressed);
        Paint();
        EXPECT_EQ(Image::ToRgb565(row.fill), Pixel(50, 35)) << row.state;
        EXPECT_EQ(Image::ToRgb565(row.border), Pixel(20, 35)) << row.state;
        // Right and bottom are exclusive: the rectangle's last column is 79, so x = 80 is the
        // first pixel beside it.
        EXPECT_EQ(0, Pixel(80, 35)) << row.state << ": nothing right of the rectangle";
    }
}

TEST_F(ButtonTest, AnImageButtonDrawsTheCellOfItsStateReadBackFromTheScreen) {
    constexpr std::uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;
    ResourceRef strip;
    // The strip holds three cells side by side, each 10 wide and 8 high and filled with one
    // colour, so the colour read back tells which cell was drawn.
    strip.Bind(Image(new StripResource({kRed, kGreen, kBlue}, 10, 8)), false);
    struct Row {
        const char* name;
        int normalCell;
        // -1 stands for no pressed cell, and the button then keeps showing its normal cell. 0 is a
        // real index, as the last row checks.
        int pressedCell;
        bool pressed;
        std::uint16_t drawn;
    };
    const Row rows[] = {
        {"normal cell", 1, 2, false, kGreen},
        {"pressed cell", 1, 2, true, kBlue},
        {"no pressed cell: the normal one while pressed", 1, -1, true, kGreen},
        {"cell 0", 0, 2, false, kRed},
    };
    for (const Row& row : rows) {
        CVxFrameImageButton* button =
            CreateImageButton(&strip, row.normalCell, row.pressedCell, 8, 10, false, Root());
        // The bounds are 30 x 20, larger than the 10 x 8 cell. Drawn at the top left corner, the
        // cell covers 30 to 39 across and 40 to 47 down; (40, 40) and (30, 48) are still inside
        // the button but must stay empty.
        button->SetBounds(30, 40, 60, 60);
        button->Style().m_normalOpacity = button->Style().m_pressedOpacity = 255;
        button->SetPressed(row.pressed);
        Paint();
        EXPECT_EQ(row.drawn, Pixel(30, 40)) << row.name;
        EXPECT_EQ(row.drawn, Pixel(39, 47)) << row.name << ": the cell's last pixel";
        EXPECT_EQ(0, Pixel(40, 40)) << row.name << ": drawn unscaled";
        EXPECT_EQ(0, Pixel(30, 48)) << row.name;
        Root()->RemoveChild(button);
    }
}

TEST_F(ButtonTest, AnImageButtonShowsPressedWhileHeldThroughTheStylus) {
    ResourceRef strip;
    strip.Bind(Image(new StripResource({0xF800, 0x001F}, 10, 10)), false);
    CVxFrameImageButton* button = CreateImageButton(&strip, 0, 1, 10, 10, false, Root());
    button->SetBounds(0, 0, 10, 10);
    button->Style().m_normalOpacity = button->Style().m_pressedOpacity = 255;
    // Here the stylus itself changes the state, which ties the press handling to the choice of
    // cell. Each change needs its own Paint() before the screen is read.
    Down(5, 5);
    Paint();
    EXPECT_EQ(0x001F, Pixel(5, 5));
    Up(5, 5);
    Paint();
    EXPECT_EQ(0xF800, Pixel(5, 5));
}

TEST_F(ButtonTest, AnImageButtonWithoutAStripPaintsAsAPlainButton) {
    CVxFrameImageButton* button = CreateImageButton(nullptr, 0, 1, 10, 10, false, Root());
    button->SetBounds(0, 0, 10, 10);
    // The cell numbers 0 and 1 are still passed, but with no strip the button fills with its
    // normal colour. It is never pressed here, so only the normal opacity matters.
    button->Style().m_normalOpacity = 255;
    Paint();
    EXPECT_EQ(Image::ToRgb565(button->Style().m_normalColour), Pixel(5, 5));
}

// A skin with magenta marks along its top row and left column, every other pixel white.
class MarkedSkin : public ImageResource {
public:
    MarkedSkin(int width, int height, std::vector<int> columnMarks, std::vector<int> rowMarks)
        : m_width(width), m_height(height), m_columns(std::move(columnMarks)),
          m_rows(std::move(rowMarks)) {}
    // The white fill has to come first, since it would wipe out marks set earlier. Column marks go
    // into row 0 and row marks into column 0; Store() then hands the finished image to the
    // resource.
    bool Load() override {
        auto* image = new PlainImage;
        image->Create(m_width, m_height);
        image->FillRect565({0, 0, m_width, m_height}, 255, 0, 0, m_width, m_height, 0xFFFF);
        for (int x : m_columns) {
            image->SetPixel(x, 0, 0xF81F);
        }
        for (int y : m_rows) {
            image->SetPixel(0, y, 0xF81F);
        }
        Store(image);
        return true;
    }

private:
    int m_width;
    int m_height;
    std::vector<int> m_columns;
    std::vector<int> m_rows;
};

TEST_F(ButtonTest, TheSkinsMarksCutItIntoSlices) {
    using Slices = std::vector<std::pair<int, int>>;
    struct Row {
        const char* name;
        int width;
        std::vector<int> marks;
        // One pair of start and width for each of the five slices; unused slices are {0, 0}.
        Slices columns;
    };
    // A mark ends one slice and belongs to none. With width 17 and marks at 3, 6, 10 and 13 the
    // slices cover 0-2, 4-5, 7-9, 11-12 and 14-16. The last slice found runs to the edge, so after
    // four marks a further one is ordinary content: in width 12 the fifth slice starts at 8 and is
    // 4 wide, with the mark at 9 inside it.
    const Row rows[] = {
        {"four marks", 17, {3, 6, 10, 13}, {{0, 3}, {4, 2}, {7, 3}, {11, 2}, {14, 3}}},
        {"no marks", 5, {}, {{0, 5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"a fifth mark is part of the last slice",
         12,
         {1, 3, 5, 7, 9},
         {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 4}}},
        {"two marks", 9, {2, 5}, {{0, 2}, {3, 2}, {6, 3}, {0, 0}, {0, 0}}},
    };
    for (const Row& row : rows) {
        ResourceRef skin;
        // The skin is one pixel high, so the top row is all there is and only the column marks are
        // tested.
        skin.Bind(Image(new MarkedSkin(row.width, 1, row.marks, {})), false);
        CVxSkinSlices slices;
        slices.Parse(skin);
        Slices columns;
        for (int i = 0; i < CVxSkinSlices::kSlices; ++i) {
            columns.emplace_back(slices.ColumnStart(i), slices.ColumnWidth(i));
        }
        EXPECT_EQ(row.columns, columns) << row.name;
    }
    ResourceRef tall;
    // In height 8 the marks at 2 and 4 leave rows 0-1, row 3 and rows 5-7, hence heights 2, 1 and
    // 3 with two empty slices.
    tall.Bind(Image(new MarkedSkin(1, 8, {}, {2, 4})), false);
    CVxSkinSlices slices;
    slices.Parse(tall);
    EXPECT_EQ((std::vector<int>{2, 1, 3, 0, 0}),
              (std::vector<int>{slices.RowHeight(0), slices.RowHeight(1), slices.RowHeight(2),
                                slices.RowHeight(3), slices.RowHeight(4)}))
        << "rows are read down the left column";
}

TEST_F(ButtonTest, ASkinButtonCoversItsRectangleWithTheThemesSkin) {
    CVxFrameSkinButton* button = CreateSkinButton(
        u"OK", ResourceSet::Instance().FrameworkSlot(CVxTheme::kButtonSkin1Slot), Root());
    button->SetBounds(20, 20, 140, 60);
    const CVxSkinSlices& slices = button->Slices();
    ASSERT_GT(slices.ColumnWidth(0), 0) << "the theme's skin has its marks";
    // The fifth row slice is non-empty only if four marks were found, so this stops the test early
    // when the skin was not cut as expected.
    ASSERT_GT(slices.RowHeight(4), 0);
    Paint();
    // The theme decides the colours, so the test asks only whether something was drawn. (80, 40)
    // is the centre of the rectangle and (80, 22) lies two rows below its top edge.
    EXPECT_NE(0, Pixel(80, 40)) << "the tiled middle";
    EXPECT_NE(0, Pixel(80, 22)) << "the tiled top edge";
    EXPECT_EQ(0, Pixel(150, 40)) << "nothing beside it";
}

TEST_F(ButtonTest, ACheckedTabIsOpenAtTheTop) {
    CVxFrameTabButtonParams record;
    record.m_toggle = true;
    auto* tab = Place(new CVxFrameTabButton(record), {10, 10, 50, 30});
    const CVxTabButtonStyle& style = tab->TabStyle();
    struct Row {
        const char* state;
        bool checked;
        std::uint32_t fill;
        bool topEdge;
    };
    const Row rows[] = {
        {"normal", false, style.m_normalColour, true},
        {"checked", true, style.m_checkedColour, false},
    };
    for (const Row& row : rows) {
        // On this toggle, pressed is the same as checked.
        tab->SetPressed(row.checked);
        Paint();
        const std::uint16_t border = Image::ToRgb565(style.m_normalBorderColour);
        const std::uint16_t fill = Image::ToRgb565(row.fill);
        EXPECT_EQ(fill, Pixel(30, 20)) << row.state;
        // The checked tab has no line along row 10: its fill runs up to the edge. The other three
        // sides keep the border, in the normal border colour for both states. With exclusive ends,
        // the right edge is column 49 and the bottom edge row 29.
        EXPECT_EQ(row.topEdge ? border : fill, Pixel(30, 10)) << row.state;
        EXPECT_EQ(border, Pixel(10, 20)) << row.state << ": left edge";
        EXPECT_EQ(border, Pixel(49, 20)) << row.state << ": right edge";
        EXPECT_EQ(border, Pixel(30, 29)) << row.state << ": bottom edge";
    }
}

} // namespace
