// Play through the real program (GameApp on the headless backend, the built archives, a scratch
// data folder) as a player does, with taps and with the keys alone: the toolbar pads, the
// toggles, the step browser, the dialogs' focus and a whole game played from the keyboard.
#include "engine/GeneratorJob.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameCheckbox.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "game/GameApp.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/BoardCell.h"
#include "game/screens/BoardStatsLauncher.h"
#include "game/screens/BoardView.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/GamePlay.h"
#include "game/screens/NewGameDialog.h"
#include "game/screens/NumberPad.h"
#include "game/screens/ScratchPad.h"
#include "game/screens/ValuePad.h"
#include "game/screens/VariantDialog.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HardwareKeys.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/game/GameAppBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using enum PanelControl;
using Clock = std::chrono::steady_clock;

class PlayThroughTest : public GameAppBench {
public:
    CVxFrameButton* PanelButton(PanelControl control) {
        return dynamic_cast<CVxFrameButton*>(Panel().Control(control));
    }
    void PressKey(int key) {
        GameAppBench::PressKey(key);
        Settle();
    }

    // The first empty cell in (x, y) order.
    int FirstEmpty() {
        int i = 0;
        while (i < 81 && Grid().m_values[i] != 0) {
            ++i;
        }
        return i;
    }
};

// Pixels that a whole repaint leaves as they were: each is filled with two marker colours in
// turn, and a pixel that shows the marker after both repaints is painted by nothing.
int UnpaintedPixels(GameApp& app, const Rect& area) {
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    const Rect& all = app.ScreenRect();
    const int width = area.right - area.left;
    std::vector<int> kept(static_cast<size_t>(width * (area.bottom - area.top)), 0);
    for (const uint16_t marker : {uint16_t{0x0841}, uint16_t{0xF7BE}}) {
        screen->FillRect565(all, 255, all.left, all.top, all.right, all.bottom, marker);
        app.PaintScreen(all);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                kept[static_cast<size_t>((y - area.top) * width + x - area.left)] +=
                    screen->GetPixel(x, y) == marker ? 1 : 0;
            }
        }
    }
    return static_cast<int>(std::count(kept.begin(), kept.end(), 2));
}

// Nothing shows what an earlier frame left: a focus ring, a dialog or the splash screen.
TEST_F(PlayThroughTest, AWholeRepaintCoversTheControlPanelOnEveryScreen) {
    const struct {
        int width, height;
    } screens[] = {{240, 320}, {320, 240}, {240, 240}, {320, 320},
                   {480, 640}, {640, 480}, {480, 480}};
    for (const auto& c : screens) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Start(c.width, c.height);
        const Rect panel = Panel().GetRect();
        EXPECT_EQ(0, UnpaintedPixels(*app, panel)) << "in Setup";
        StartEasyGame();
        EXPECT_EQ(0, UnpaintedPixels(*app, panel)) << "in Play";
        app->Shutdown();
        app.reset();
        ResetGlobals();
    }
}

// A number chosen on the value pad and then the history or the solve-cell toggle: the toggle
// clears the number and stays checked, so the next cell tap undoes or solves.
TEST_F(PlayThroughTest, TheHistoryAndSolveCellTogglesWorkWhileANumberIsChosen) {
    Start();
    StartEasyGame();
    ValuePad* values = Panel().Values();
    const int first = FirstEmpty();
    const int d = Grid().m_solution[first];
    TapCentreOf(values->Button(d));
    TapCell(first / 9, first % 9);
    ASSERT_EQ(d, Grid().m_values[first]) << "the chosen number was placed";
    ASSERT_TRUE(values->IsSelected(d));

    TapCentreOf(PanelButton(historyToggle));
    EXPECT_TRUE(PanelButton(historyToggle)->IsPressed()) << "the history toggle unchecked itself";
    EXPECT_EQ(0, values->Selection());
    TapCell(first / 9, first % 9);
    EXPECT_EQ(0, Grid().m_values[first]) << "the tap did not undo the placement";
    TapCentreOf(PanelButton(historyToggle));
    EXPECT_FALSE(PanelButton(historyToggle)->IsPressed());

    TapCentreOf(values->Button(d));
    TapCentreOf(PanelButton(solveCellToggle));
    ASSERT_TRUE(Box()->IsVisible()) << "Solve a cell? while the clock runs";
    TapCentreOf(Box()->OkButton());
    EXPECT_TRUE(PanelButton(solveCellToggle)->IsPressed()) << "the solve-cell toggle is off";
    EXPECT_EQ(0, values->Selection());
    TapCell(first / 9, first % 9);
    EXPECT_EQ(d, Grid().m_values[first]) << "the tap did not solve the cell";
}

// The arrow keys, pressed towards the target's centre, vertical first, until it holds the
// focus; false when it does not within a screenful of presses.
bool FocusByArrows(PlayThroughTest& t, CVxFrame* target) {
    for (int press = 0; press < 40; ++press) {
        CVxFrame* focused = CVxFrame::Focused();
        if (focused == target) {
            return true;
        }
        if (focused == nullptr) {
            return false;
        }
        const Rect& from = focused->GetRect();
        const Rect& to = target->GetRect();
        const int dx = (to.left + to.right) / 2 - (from.left + from.right) / 2;
        const int dy = (to.top + to.bottom) / 2 - (from.top + from.bottom) / 2;
        if (dy != 0 && (from.bottom <= to.top || to.bottom <= from.top)) {
            t.PressKey(dy > 0 ? HardwareKeys::kDown : HardwareKeys::kUp);
        } else {
            t.PressKey(dx > 0 ? HardwareKeys::kRight : HardwareKeys::kLeft);
        }
    }
    return CVxFrame::Focused() == target;
}

// A whole Easy game with the keys alone: the arrows move the focus over the panel, the dialogs
// and the cells, Enter taps, a digit chooses the number on the value pad.
TEST_F(PlayThroughTest, AWholeGameCanBePlayedWithTheKeysAlone) {
    Start();
    ASSERT_EQ(kSetupMode, Play().m_mode);
    ASSERT_TRUE(FocusByArrows(*this, Panel().Control(easyButton)));
    PressKey(HardwareKeys::kEnter);
    NewGameDialog* dialog = Screen().NewGame();
    ASSERT_TRUE(dialog->IsVisible());
    ASSERT_TRUE(FocusByArrows(*this, dialog->OkButton()));
    PressKey(HardwareKeys::kEnter);
    BoardStatsLauncher* stats = Screen().BoardStatsLauncher();
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!stats->IsVisible() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app->Step();
    }
    Settle();
    ASSERT_TRUE(stats->IsVisible()) << "the new board's statistics";
    ASSERT_TRUE(FocusByArrows(*this, stats->OkButton()));
    PressKey(HardwareKeys::kEnter);
    ASSERT_EQ(kPlayMode, Play().m_mode);

    ValuePad* values = Panel().Values();
    for (int i = 0; i < 81; ++i) {
        if (Grid().m_values[i] != 0) {
            continue;
        }
        const int x = i / 9;
        const int y = i % 9;
        ASSERT_TRUE(FocusByArrows(*this, Screen().Board()->Cell(x, y))) << x << "," << y;
        const int d = Grid().m_solution[i];
        // The same digit again would choose it on the pencil pad.
        if (!values->IsSelected(d)) {
            PressKey('0' + d);
        }
        ASSERT_TRUE(values->IsSelected(d)) << d;
        PressKey(HardwareKeys::kEnter);
        ASSERT_EQ(d, Grid().m_values[i]) << x << "," << y;
        backend.Advance(300);
    }
    ASSERT_TRUE(Box()->IsVisible()) << "the solved message";
    EXPECT_EQ(Box()->OkButton(), CVxFrame::Focused());
    PressKey(HardwareKeys::kEnter);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(kSolutionMode, Play().m_mode);
    EXPECT_EQ(1, LevelStatsTable::Instance().ForLevel(1).GamesPlayed());
}

} // namespace
