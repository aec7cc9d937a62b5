// The digit spinner driven by taps on its arrows: the stepping with its wrap and its links, the
// way the wheel rolls, and the rolled digit read back from the back buffer.
#include "ControlBench.h"

#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSpinner.h"
#include "media/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Digit k's cell is filled with kDigitColours[k]; cells are 12 wide and 20 high, so that a
// roll that confused the two would show.
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 20;
// The ten colours all differ and none is 0, so a pixel read back names one digit and can't be
// taken for the black outline.
const std::vector<std::uint16_t> kDigitColours = {0x0801, 0x1002, 0x1803, 0x2004, 0x2805,
                                                  0x3006, 0x3807, 0x4008, 0x4809, 0x500A};

// Two readings of the wheel matter here: Value() is the digit it is set to, Shown() the one it has
// rolled to so far. The painting in Settle() is what brings the second up to the first.
class SpinnerTest : public ControlBench {
public:
    // A vertical wheel at (100, 100) whose digit window is exactly one cell: the arrows are 10
    // high above and below it.
    CVxFrameSpinner* Spinner(bool vertical = true, int min = 0, int max = 9) {
        CVxFrameSpinnerParams params;
        params.m_vertical = vertical;
        params.m_min = min;
        params.m_max = max;
        auto* spinner = new CVxFrameSpinner(params);
        spinner->Style().m_digitsImage.Bind(
            Image(new StripResource(kDigitColours, kCellWidth, kCellHeight)), false);
        // The tests compare window pixels with kDigitColours exactly, so nothing may be blended
        // over the cells.
        spinner->Style().m_overlayOpacity = 0;
        // Upright, 40 rows less the 20 of a cell leave 10 for each arrow; lying down, 32 columns
        // less the 12 of a cell leave the same 10 at each side.
        return vertical ? Place(spinner, {100, 100, 100 + kCellWidth, 140})
                        : Place(spinner, {100, 100, 132, 100 + kCellHeight});
    }
    // Paints until the wheel is at rest; the digits it came to rest on along the way.
    std::vector<int> Settle(CVxFrameSpinner* spinner) {
        std::vector<int> path;
        // The limit of 200 paints ends the loop for a wheel that never arrives, and the caller's
        // comparison then fails instead of the test hanging. A wheel already at its value is not
        // painted at all and gives an empty path.
        for (int i = 0; i < 200 && spinner->Shown() != spinner->Value(); ++i) {
            const int before = spinner->Shown();
            Paint();
            // A step takes several paints, so only a change of digit is recorded: rolling from 3
            // to 6 gives 4, 5, 6 however many paints it took.
            if (spinner->Shown() != before) {
                path.push_back(spinner->Shown());
            }
        }
        return path;
    }
    // '+' picks the top or left button, any other character the bottom or right one. The sign
    // therefore matches the direction of the step only on a vertical wheel; on a horizontal one
    // '+' decreases.
    void TapArrow(CVxFrameSpinner* spinner, char arrow) {
        CVxFrameImageButton* button =
            arrow == '+' ? spinner->TopLeftButton() : spinner->BottomRightButton();
        const Rect& r = button->GetRect();
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The colour of window row y (0 at the window's top), read from the middle column.
    std::uint16_t WindowRow(CVxFrameSpinner* spinner, int y) {
        // The offset of half a cell keeps the sample away from the window's left column, which
        // holds the outline.
        const Rect w = spinner->DigitWindow();
        return Pixel(w.left + kCellWidth / 2, w.top + y);
    }
};

TEST_F(SpinnerTest, ArrowsStepTheValueWrapAtTheEndsAndStopAtTheLinks) {
    struct Row {
        const char* name;
        int start;
        // An empty optional means that no link is set, which is not the same as a link to a wheel
        // showing 0.
        std::optional<int> lower;
        std::optional<int> upper;
        // '+' the top arrow, '-' the bottom one.
        std::string taps;
        int expected;
    };
    // Two rules meet in these rows. A digit equal to its link can't step past it, even where the
    // wrapped digit would satisfy the link: 9 under a maximum of 9 stays 9. Otherwise a wrap
    // happens only if it lands on the permitted side: 9 up to 0 is refused over a minimum of 3 and
    // allowed over a minimum of 0.
    const Row rows[] = {
        {"up and down", 4, {}, {}, "++-", 5},
        {"9 steps up to 0", 9, {}, {}, "+", 0},
        {"0 steps down to 9", 0, {}, {}, "-", 9},
        {"a minimum wheel stops at its maximum", 4, {}, 4, "++", 4},
        {"and moves up to it", 2, {}, 4, "+++", 4},
        {"a maximum wheel stops at its minimum", 4, 4, {}, "--", 4},
        {"a minimum wheel at 9 under a maximum at 9 cannot wrap", 9, {}, 9, "+", 9},
        {"a maximum wheel at 0 over a minimum at 0 ignores decrements", 0, 0, {}, "-", 0},
        {"a maximum wheel does not wrap past a minimum above 0", 9, 3, {}, "+", 9},
        {"a maximum wheel wraps over a minimum at 0", 9, 0, {}, "+", 0},
        {"a minimum wheel does not wrap down past a maximum below 9", 0, {}, 5, "-", 0},
        {"a minimum wheel wraps under a maximum at 9", 0, {}, 9, "-", 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVxFrameSpinner* spinner = Spinner();
        spinner->SetValue(row.start, false);
        // The links are pointers to these locals, so they must outlive the taps. The 0 for a
        // missing link is only a filler and is never handed to the wheel.
        int lower = row.lower.value_or(0);
        int upper = row.upper.value_or(0);
        if (row.lower) {
            spinner->SetLowerLink(&lower);
        }
        if (row.upper) {
            spinner->SetUpperLink(&upper);
        }
        for (char arrow : row.taps) {
            TapArrow(spinner, arrow);
        }
        EXPECT_EQ(row.expected, spinner->Value());
        // The next row places its own wheel on the same spot, so this one has to leave the tree
        // first.
        Root()->RemoveChild(spinner);
    }
}

TEST_F(SpinnerTest, HorizontalArrowsIncreaseToTheRight) {
    CVxFrameSpinner* spinner = Spinner(false);
    spinner->SetValue(5, false);
    TapArrow(spinner, '-'); // the right arrow
    EXPECT_EQ(6, spinner->Value());
    TapArrow(spinner, '+'); // the left arrow
    TapArrow(spinner, '+');
    EXPECT_EQ(4, spinner->Value());
}

TEST_F(SpinnerTest, SetValueKeepsTheLastDigitInRangeAndADisabledWheelMayReset) {
    struct Row {
        const char* name;
        int min;
        int max;
        bool enabled;
        // Decides the result only for a disabled wheel in these rows: with it 6 becomes the
        // minimum 3, without it 6 stays.
        bool reset;
        int value;
        int expected;
    };
    const Row rows[] = {
        {"12 sets 2", 0, 9, true, true, 12, 2},
        {"below min is clamped", 3, 8, true, false, 1, 3},
        {"above max is clamped", 3, 8, true, false, 9, 8},
        {"a disabled wheel resets to min when asked", 3, 8, false, true, 6, 3},
        {"a disabled wheel keeps the value otherwise", 3, 8, false, false, 6, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVxFrameSpinner* spinner = Spinner(true, row.min, row.max);
        // The state comes before the value because SetValue() treats a disabled wheel differently.
        spinner->SetEnabled(row.enabled);
        spinner->SetValue(row.value, row.reset);
        EXPECT_EQ(row.expected, spinner->Value());
        TapArrow(spinner, '+');
        // An enabled wheel wraps within its own range, not within 0 to 9: in 3..8 a tap takes 8 to
        // 3, while 3 goes to 4.
        EXPECT_EQ(row.enabled ? (row.expected == row.max ? row.min : row.expected + 1)
                              : row.expected,
                  spinner->Value())
            << "a disabled wheel's arrows do nothing";
        Root()->RemoveChild(spinner);
    }
}

TEST_F(SpinnerTest, TheWheelRollsTheShorterWayRoundAndOverItsEndOnATie) {
    struct Row {
        const char* name;
        int from;
        int to;
        std::vector<int> path;
    };
    // From 3 to 6 is three steps up against seven down, so it rolls up. Both ties here roll down,
    // since that is the way that crosses from 0 to 9.
    const Row rows[] = {
        {"2 to 7 is five either way: over the end", 2, 7, {1, 0, 9, 8, 7}},
        {"3 to 6 rolls up", 3, 6, {4, 5, 6}},
        {"9 to 0 rolls forward over the end", 9, 0, {0}},
        {"0 to 5 is five either way: down over the end", 0, 5, {9, 8, 7, 6, 5}},
        {"8 to 1 rolls up over the end", 8, 1, {9, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVxFrameSpinner* spinner = Spinner();
        spinner->SetValue(row.from, false);
        // SetValue() alone does not move the shown digit, so the wheel is first brought to rest on
        // the start; otherwise the recorded path would include the way there.
        Settle(spinner);
        ASSERT_EQ(row.from, spinner->Shown());
        spinner->SetValue(row.to, false);
        EXPECT_EQ(row.path, Settle(spinner));
        Root()->RemoveChild(spinner);
    }
}

TEST_F(SpinnerTest, ATapDuringARollFinishesTheStepAndHeadsForTheNewValue) {
    CVxFrameSpinner* spinner = Spinner();
    spinner->SetValue(3, false);
    Settle(spinner);
    TapArrow(spinner, '+');
    // Two paints leave the wheel 0.4 of the way from 3 to 4 when the second tap makes the value 5.
    // The 4 in the expected path shows that the step under way is completed, not skipped.
    Paint();
    Paint();
    TapArrow(spinner, '+');
    EXPECT_EQ(5, spinner->Value());
    EXPECT_EQ((std::vector<int>{4, 5}), Settle(spinner));
}

TEST_F(SpinnerTest, TheRolledDigitIsReadBackFromTheScreen) {
    struct Row {
        const char* name;
        int from;
        char tap;
        int paints;
        // Rows 1 .. split - 1 of the window show the upper digit, split .. 18 the lower one
        // (rows 0 and 19 are the outline).
        int split;
        // On a decrement the new digit is the upper one and gains 4 of the 20 rows with each
        // paint: 4, 8, 12, 16. On an increment the old digit is the upper one and loses rows
        // instead.
        int upper;
        int lower;
    };
    const Row rows[] = {
        {"at rest: exactly the value's cell", 5, ' ', 0, 19, 5, 5},
        {"a decrement at 0.2: the lower digit enters from above", 5, '-', 1, 4, 4, 5},
        {"at 0.4", 5, '-', 2, 8, 4, 5},
        {"at 0.6", 5, '-', 3, 12, 4, 5},
        {"at 0.8", 5, '-', 4, 16, 4, 5},
        {"the step done: the new value's cell", 5, '-', 5, 19, 4, 4},
        {"0 down to 9 enters from above", 0, '-', 2, 8, 9, 0},
        {"9 up to 0 enters from below (0.6 truncates to 7 rows)", 9, '+', 3, 7, 9, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVxFrameSpinner* spinner = Spinner();
        spinner->SetValue(row.from, false);
        Settle(spinner);
        if (row.tap != ' ') {
            TapArrow(spinner, row.tap);
        }
        for (int i = 0; i < row.paints; ++i) {
            Paint();
        }
        // Settle() may have returned without painting, so the resting row needs one paint to fill
        // the back buffer. The other rows must not get an extra one, as each paint moves the roll
        // on by 0.2.
        if (row.paints == 0) {
            Paint();
        }
        for (int y = 1; y < 19; ++y) {
            EXPECT_EQ(kDigitColours[y < row.split ? row.upper : row.lower], WindowRow(spinner, y))
                << "window row " << y;
        }
        const Rect w = spinner->DigitWindow();
        EXPECT_EQ(0, Pixel(w.left, w.top + 10)) << "the black outline";
        Root()->RemoveChild(spinner);
    }
}

TEST_F(SpinnerTest, WithoutTheDigitsImageOnlyTheArrowsAreDrawn) {
    CVxFrameSpinner* spinner = Spinner();
    spinner->Style().m_digitsImage.Unbind();
    spinner->SetValue(3, false);
    Paint();
    const Rect w = spinner->DigitWindow();
    for (int y = w.top; y < w.bottom; ++y) {
        EXPECT_EQ(0, Pixel(w.left + 1, y)) << "row " << y;
    }
    // Five rows down is the middle of the 10-row arrow. Finding colour there shows that the paint
    // took place, so the zeros above are not just an untouched screen.
    EXPECT_NE(0, Pixel(w.left + 1, spinner->GetRect().top + 5)) << "the top arrow";
}

} // namespace
