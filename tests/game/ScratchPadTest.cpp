// The pop-up number pad: it opens in value mode at its target cell, a digit enters the number
// or, in pencil mode, toggles the mark, each followed by the solved check; erase by mode and
// cell; the mode button in Setup; a tap on the shadow; the sizes at low and high resolution.
#include "game/screens/ScratchPad.h"

#include "framework/CVxFrameImageButton.h"
#include "game/screens/BoardCell.h"
#include "tests/game/ViewBench.h"

#include <gtest/gtest.h>

namespace {

using gametest::ViewBench;
using Calls = std::vector<std::string>;

// A pad of the size the game-play screen gives it, its top-left corner at (left, top).
class PadBench {
public:
    PadBench(int width = 240, int height = 320) : bench(width, height) {
        CVxFrameParams params;
        params.m_modal = true;
        pad = new ScratchPad(params, bench.actions, bench.board, bench.play, bench.options);
        bench.Root()->AddChild(pad);
        pad->SetVisible(false);
        Place(30, 40);
    }
    // The pad is three buttons wide and four high, plus 16 * s on the right and at the bottom for
    // the shadow. On a 480 by 640 screen a button is 40 wide, so s is 40 / 16 = 2 and the pad
    // measures 120 + 32 = 152 by 160 + 32 = 192.
    void Place(int left, int top) {
        const int s = bench.skin->PadButtonWidth() / 16;
        pad->SetBounds(left, top, left + 3 * pad->ButtonWidth() + 16 * s,
                       top + 4 * pad->ButtonHeight() + 16 * s);
    }
    // The target is set before the pad is shown, so the show already finds its cell. Opening a
    // hidden pad again is a fresh show, which resets the mode.
    void Open(int x, int y) {
        pad->SetTarget(x, y);
        pad->SetVisible(true);
    }
    // Taps the middle of a button. In the first three rows the digit is 3 * row + column + 1, so
    // (0, 2) is the 7 and (2, 0) the 3; row 3 holds erase, mode and close from left to right. The
    // pad must be visible, or the tap goes elsewhere.
    void TapButton(int column, int row) {
        const Rect& r = pad->ButtonAt(column, row)->GetRect();
        bench.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Empties the record as it returns it, so the next expectation sees just the calls made since
    // this one, in their order.
    Calls Taken() {
        Calls calls = bench.actions.calls;
        bench.actions.calls.clear();
        return calls;
    }

    ViewBench bench;
    ScratchPad* pad = nullptr;
};

TEST(ScratchPad, ADigitEntersTheNumberAtTheTargetCellAndChecksTheBoard) {
    PadBench t;
    t.Open(3, 4);
    EXPECT_TRUE(t.pad->IsVisible());
    EXPECT_TRUE(t.pad->InValueMode());
    EXPECT_EQ(t.pad->ButtonAt(1, 1), CVxFrame::Focused()) << "the 5 takes the focus";
    t.TapButton(0, 2);
    EXPECT_EQ((Calls{"place 3,4 7", "solved check"}), t.Taken());
    t.TapButton(2, 0);
    EXPECT_EQ((Calls{"place 3,4 3", "solved check"}), t.Taken());
}

TEST(ScratchPad, InPencilModeADigitTogglesItsMarkWithSound) {
    PadBench t;
    t.Open(8, 0);
    t.TapButton(1, 3);
    EXPECT_FALSE(t.pad->InValueMode());
    EXPECT_TRUE(t.pad->IsVisible());
    EXPECT_EQ(0, t.pad->ButtonAt(1, 0)->OwnState().m_number) << "the digits show as marks";
    // The mark for digit n is bit n - 1, so the 2 has 1 << 1. The button's tile changes with the
    // mode too, from cell 0 to cell 5.
    EXPECT_EQ(1u << 1, t.pad->ButtonAt(1, 0)->OwnState().m_pencil);
    EXPECT_EQ(5, t.pad->ButtonAt(1, 0)->NormalCell());
    t.TapButton(1, 0);
    EXPECT_EQ((Calls{"pencil 8,0 2 sound", "solved check"}), t.Taken());
    t.TapButton(1, 3);
    EXPECT_TRUE(t.pad->InValueMode()) << "the mode button switches back";
}

TEST(ScratchPad, EveryShowStartsInValueMode) {
    PadBench t;
    t.Open(0, 0);
    t.pad->SetPencilMode();
    t.pad->SetVisible(false);
    t.Open(1, 1);
    EXPECT_TRUE(t.pad->InValueMode());
    EXPECT_EQ(2, t.pad->ButtonAt(1, 0)->OwnState().m_number);
    EXPECT_EQ(0, t.pad->ButtonAt(1, 0)->NormalCell());
}

TEST(ScratchPad, EraseRemovesTheNumberOrElseThePencilMarks) {
    const struct {
        const char* name;
        bool pencilMode;
        int16_t value;
        int16_t valueAfter;
        uint16_t pencilAfter;
    } rows[] = {
        {"a number in value mode goes, its marks stay", false, 6, 0, 0x1F0},
        {"an empty cell in value mode loses its marks", false, 0, 0, 511},
        {"pencil mode clears the marks and keeps the number", true, 6, 6, 511},
    };
    for (const auto& row : rows) {
        PadBench t;
        Board& grid = t.bench.board.Grid();
        // Cells are stored column by column as x * 9 + y, so (2, 5) is 23. A cell without marks
        // holds 511, all nine low bits set, and not 0; the starting 0x1F0 differs from it, so a
        // clearing shows.
        const int cell = 2 * 9 + 5;
        grid.m_values[cell] = row.value;
        grid.m_givens[cell] = 0;
        grid.m_pencil[cell] = 0x1F0;
        t.Open(2, 5);
        if (row.pencilMode) {
            t.pad->SetPencilMode();
        }
        t.TapButton(0, 3);
        EXPECT_EQ(row.valueAfter, grid.m_values[cell]) << row.name;
        EXPECT_EQ(row.pencilAfter, grid.m_pencil[cell]) << row.name;
        EXPECT_FALSE(t.pad->IsVisible()) << row.name;
        // Erasing changes the grid itself, so the record holds neither a place nor a pencil call,
        // just the solved check.
        EXPECT_EQ((Calls{"solved check"}), t.Taken()) << row.name;
    }
}

// The erase button has no caption: its tile must show the eraser, not the plain face of a
// digit button, and the pad shows that tile.
TEST(ScratchPad, TheEraseButtonShowsTheEraser) {
    PadBench t;
    t.Open(0, 0);
    t.bench.Paint();
    CVxFrameImageButton* erase = t.pad->ButtonAt(0, 3);
    EXPECT_EQ(0, erase->Caption().Length());
    auto* strip = static_cast<Image*>(t.bench.skin->ScratchImages().First().Get());
    ASSERT_NE(nullptr, strip);
    const int w = t.pad->ButtonWidth();
    const int h = t.pad->ButtonHeight();
    const int plain = t.pad->ButtonAt(0, 0)->NormalCell();
    const Rect& shown = erase->GetRect();
    int differing = 0;
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The tiles lie side by side in the strip, so tile n starts at x = n * w. Tile pixels
            // of 0xF81F are left out of the second count, as the screen need not show them; the
            // rest must match exactly.
            const std::uint16_t own = strip->GetPixel(erase->NormalCell() * w + x, y);
            differing += own != strip->GetPixel(plain * w + x, y) ? 1 : 0;
            wrong += own != 0xF81F && own != t.bench.Pixel(shown.left + x, shown.top + y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, w) << "the erase button looks like an empty digit button";
    EXPECT_EQ(0, wrong) << "the pad does not show the erase tile";
}

TEST(ScratchPad, InSetupTheModeButtonReadsXAndCloses) {
    PadBench t;
    t.bench.play.m_editMode = 1;
    t.Open(4, 4);
    EXPECT_EQ("X", gametest::Narrow(t.pad->ModeButton()->Caption()));
    t.TapButton(1, 3);
    EXPECT_FALSE(t.pad->IsVisible());
    // The tap closed the pad without switching to pencil mode. The caption is chosen at the show,
    // so reopening outside Setup brings the question mark back.
    EXPECT_TRUE(t.pad->InValueMode());
    t.bench.play.m_editMode = 0;
    t.Open(4, 4);
    EXPECT_EQ("?", gametest::Narrow(t.pad->ModeButton()->Caption()));
}

TEST(ScratchPad, CloseAndATapOnTheShadowHideIt) {
    PadBench t;
    CVxFrame* before = t.bench.Root();
    before->SetFocusable(true);
    before->SetFocus();
    t.Open(0, 0);
    t.TapButton(2, 3);
    EXPECT_FALSE(t.pad->IsVisible()) << "X closes";
    EXPECT_EQ(before, CVxFrame::Focused()) << "the focus goes back";
    t.Open(0, 0);
    const Rect& r = t.pad->GetRect();
    // Four pixels in from the right edge is still inside the pad's rectangle but past the third
    // column, whose buttons end 16 * s before that edge.
    t.bench.Tap(r.right - 4, r.top + 4);
    EXPECT_FALSE(t.pad->IsVisible()) << "the right shadow";
    EXPECT_TRUE(t.Taken().empty());
}

TEST(ScratchPad, ShownItTakesEveryTapBelowIt) {
    PadBench t;
    auto* below = CreateImageButton(nullptr, 0, -1, 10, 10, false, nullptr);
    t.bench.Root()->InsertChild(below, 0);
    below->SetBounds(200, 200, 230, 230);
    int clicks = 0;
    struct Counter : Delegate {
        explicit Counter(int& n) : m_n(n) {}
        void Invoke(const EventArgs&) override { ++m_n; }
        // A copy refers to the same counter, so clicks reach the test's variable whichever copy is
        // invoked.
        Delegate* Clone() const override { return new Counter(m_n); }
        int& m_n;
    };
    Handler* handler = t.bench.Root()->CreateHandler(u"", u"", new Counter(clicks));
    below->ClickSignal()->Connect(handler);
    t.Open(0, 0);
    t.bench.Tap(215, 215);
    EXPECT_EQ(0, clicks);
    EXPECT_TRUE(t.pad->IsVisible()) << "a tap outside the pad does nothing to it";
    // With the pad hidden the same tap gets through, which proves that the button was connected
    // and the zero above was the pad's doing.
    t.pad->SetVisible(false);
    t.bench.Tap(215, 215);
    EXPECT_EQ(1, clicks);
}

TEST(ScratchPad, OnHiResTheButtonsAre40AndThePad152By192) {
    PadBench t(480, 640);
    EXPECT_EQ(40, t.pad->ButtonWidth());
    EXPECT_EQ(40, t.pad->ButtonHeight());
    EXPECT_EQ(152, t.pad->GetRect().Width());
    EXPECT_EQ(192, t.pad->GetRect().Height());
    EXPECT_EQ(Rect({110, 160, 150, 200}), t.pad->ButtonAt(2, 3)->GetRect());
}

} // namespace
