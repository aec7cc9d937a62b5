// The control panel's handlers: a table of button taps and what the game flow does with each,
// the pause, the toggles of the colour pad, the sketch layer, the solve-cell and history toggles,
// and the pencil-hint double tap.
#include "engine/Board.h"
#include "foundation/GameClock.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSketch.h"
#include "game/ColourPalette.h"
#include "game/screens/ColourPad.h"
#include "game/screens/ValuePad.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/PanelBench.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using enum PanelControl;
using gametest::PanelBench;

// Compares whole entries, so "ask 1" would not be found in "ask 12". Neither the order of the
// calls nor how often one came is looked at.
bool Called(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A bench in the mode with the test board on the grid.
void Start(PanelBench& t, int32_t mode) {
    gametest::LoadPuzzle(t.bench.board.Grid());
    t.bench.board.Grid().ComputeSolution(false);
    // File mode is entered from Setup and Solution mode from Play, because the buttons that leave
    // them are expected to lead back there: New Game in File to Setup, Leave to Play. The default
    // branch serves kSolutionMode.
    switch (mode) {
    case kSetupMode:
        t.flow->EnterSetupMode();
        break;
    case kPlayMode:
        t.flow->EnterPlayMode();
        break;
    case kFileMode:
        t.flow->EnterSetupMode();
        t.flow->EnterFileMode();
        break;
    default:
        t.flow->EnterPlayMode();
        t.flow->EnterSolutionMode();
        break;
    }
    // Empties both logs after the mode changes, so that whatever Called finds later was caused by
    // the test's own taps.
    t.screen.calls.clear();
    t.host.calls.clear();
}

// The control is made visible first, whatever page or mode it belongs to, so a passing tap says
// what the handler does and nothing about when the panel shows the button.
void Tap(PanelBench& t, PanelControl control) {
    t.Control(control)->SetVisible(true);
    t.TapCentreOf(control);
}

// One tap and its outcome. The two flags are set before the tap, and a row may leave out the call,
// the mode afterwards, or neither.
struct Row {
    const char* name;
    int32_t mode;
    bool timing, scoring;
    PanelControl control;
    // A call of the screen or the host that must come, or null.
    const char* call;
    // The mode afterwards, or 0 for any.
    int32_t modeAfter;
};

TEST(ControlPanelHandlers, EveryButtonReachesItsGameFlowOperation) {
    const Row rows[] = {
        {"File opens File mode", kSetupMode, false, false, fileButton, nullptr, kFileMode},
        {"New asks during a game", kPlayMode, false, false, newButton, "ask 1", kPlayMode},
        {"New Game in File goes back to Setup", kFileMode, false, false, newGameButton, nullptr,
         kSetupMode},
        {"Restart asks", kPlayMode, false, false, restartButton, "ask 2", kPlayMode},
        {"Solution asks while scoring", kPlayMode, false, true, solutionButton, "ask 3", 0},
        {"Solve step asks while timed", kPlayMode, true, false, solveStepButton, "ask 4", 0},
        {"Variants", kSetupMode, false, false, variantsButton, "variant", 0},
        {"Easy", kSetupMode, false, false, easyButton, "new game 1", kSetupMode},
        {"Regular", kSetupMode, false, false, regularButton, "new game 2", kSetupMode},
        {"Medium", kSetupMode, false, false, mediumButton, "new game 3", kSetupMode},
        {"Hard", kSetupMode, false, false, hardButton, "new game 4", kSetupMode},
        {"eXtreme", kSetupMode, false, false, extremeButton, "new game 5", kSetupMode},
        {"Check shows the statistics of a sound board", kSetupMode, false, false, checkButton,
         "stats", kSetupMode},
        {"Play starts the board", kSetupMode, false, false, playButton, nullptr, kPlayMode},
        {"Leave goes back to the game", kSolutionMode, false, false, leaveSolutionButton, nullptr,
         kPlayMode},
        {"Load", kFileMode, false, false, loadButton, "file load", kFileMode},
        {"Save", kFileMode, false, false, saveButton, "file save", kFileMode},
        {"Steps", kPlayMode, false, false, stepsButton, "step browser", kPlayMode},
    };
    for (const Row& row : rows) {
        // A fresh bench for each row, since a tap may change the mode and the board that the next
        // row starts from.
        PanelBench t;
        Start(t, row.mode);
        // Set after Start, so the row's flags hold whatever the mode changes did to them.
        t.bench.play.m_timingActive = row.timing ? 1 : 0;
        t.bench.play.m_scoringActive = row.scoring ? 1 : 0;
        Tap(t, row.control);
        // The call may be logged by the screen or by the host; the row does not say which. Rows
        // without a call, such as Play, rest on the mode check alone.
        if (row.call != nullptr) {
            EXPECT_TRUE(Called(t.screen.calls, row.call) || Called(t.host.calls, row.call))
                << row.name;
        }
        // For New and Restart this shows that asking alone does not leave the game: the mode is
        // still kPlayMode once "ask 1" or "ask 2" is logged.
        if (row.modeAfter != 0) {
            EXPECT_EQ(row.modeAfter, t.bench.play.m_mode) << row.name;
        }
    }
}

TEST(ControlPanelHandlers, TheHintButtonsAddHintsAndClearEmptiesTheBoard) {
    for (PanelControl control : {cellHintButton, boxHintButton, techniqueHintsButton,
                                 numberHintButton, pencilHintButton}) {
        PanelBench t;
        Start(t, kPlayMode);
        Tap(t, control);
        // The hints are read from the shared HintList, not from the bench. Which hints a button
        // adds is left open; at least one must be there.
        EXPECT_GT(HintList::Instance().Count(), 0) << static_cast<int>(control);
    }
    PanelBench t;
    Start(t, kSetupMode);
    Tap(t, clearButton);
    const Board& grid = t.bench.board.Grid();
    EXPECT_TRUE(std::all_of(grid.m_values, grid.m_values + 81, [](int16_t v) { return v == 0; }));
}

TEST(ControlPanelHandlers, PauseStopsTheClockOnlyWhileTimingOrScoring) {
    for (bool timed : {false, true}) {
        PanelBench t;
        Start(t, kPlayMode);
        t.bench.play.m_timingActive = timed ? 1 : 0;
        // The clock is one instance shared by all tests, so it is started here. Otherwise a clock
        // found stopped after the tap would not show that the pause stopped it.
        GameClock::Instance().SetRunning(true);
        Tap(t, pauseButton);
        // With timed false the tap must change nothing: not paused, clock running, no call to the
        // host. With timed true all three turn round.
        EXPECT_EQ(timed, t.bench.play.m_paused != 0) << timed;
        EXPECT_EQ(!timed, GameClock::Instance().IsRunning()) << timed;
        EXPECT_EQ(timed, Called(t.host.calls, "pause 13158600 \r\r\r\r\r\rPAUSED")) << timed;
        // Stops the shared clock again, as the untimed pass leaves it running for whichever test
        // comes next.
        GameClock::Instance().SetRunning(false);
    }
}

TEST(ControlPanelHandlers, TheColourPadStaysWhileSketching) {
    const struct {
        const char* name;
        // Which pad is up before sketching starts, and so which one must return when it ends.
        bool colourFirst;
    } rows[] = {{"colour pad shown before", true}, {"value pad shown before", false}};
    for (const auto& row : rows) {
        PanelBench t;
        Start(t, kPlayMode);
        if (row.colourFirst) {
            Tap(t, colourPadToggle);
        }
        EXPECT_EQ(row.colourFirst, t.Visible(colourPad)) << row.name;
        // The pen gets its colour before the sketch layer opens, so that the selection checked
        // below must have been taken over from the pen; no colour was tapped on the pad.
        t.host.sketch->SetPenColour(ColourPalette::Colour(4));
        Tap(t, sketchToggle);
        EXPECT_TRUE(t.host.sketch->IsVisible()) << row.name;
        EXPECT_TRUE(t.Visible(colourPad) && !t.Visible(valuePad)) << row.name;
        EXPECT_TRUE(t.panel->Colours()->IsSelected(4)) << "the pen's colour";
        // Outside sketching this tap would switch pads. Here the toggle must stay pressed and the
        // colour pad visible, also in the second row, where the toggle was never tapped before.
        Tap(t, colourPadToggle);
        EXPECT_TRUE(t.panel->Button(colourPadToggle)->IsPressed()) << "no effect while sketching";
        EXPECT_TRUE(t.Visible(colourPad)) << row.name;
        Tap(t, sketchToggle);
        EXPECT_FALSE(t.host.sketch->IsVisible()) << row.name;
        // Closing the layer brings back the earlier pad: with colourFirst false the colour pad
        // goes and the value pad returns, although the colour pad was shown all through the
        // sketch.
        EXPECT_EQ(row.colourFirst, t.Visible(colourPad)) << row.name;
        EXPECT_EQ(!row.colourFirst, t.Visible(valuePad)) << row.name;
    }
}

TEST(ControlPanelHandlers, TheSolveCellToggleClearsThePadsAndAsksWhileTimed) {
    PanelBench t;
    Start(t, kPlayMode);
    t.bench.play.m_timingActive = 1;
    // Gives the pad a selection to lose; without it the 0 expected after the tap would prove
    // nothing.
    t.panel->Values()->Button(2)->Check();
    Tap(t, solveCellToggle);
    EXPECT_EQ(0, t.panel->Values()->Selection());
    EXPECT_TRUE(Called(t.screen.calls, "ask 0"));
    EXPECT_TRUE(t.panel->Button(solveCellToggle)->IsPressed()) << "it stays checked";
    // The "ask 0" of the first tap would still be in the log and be taken for one from the second.
    t.screen.calls.clear();
    Tap(t, solveCellToggle);
    EXPECT_FALSE(Called(t.screen.calls, "ask 0")) << "unchecking runs nothing";
}

TEST(ControlPanelHandlers, TheHistoryToggleClearsThePadsBothWays) {
    PanelBench t;
    Start(t, kPlayMode);
    // The first pass checks the toggle and the second unchecks it. The value button is checked
    // anew each time because the tap before has cleared it.
    for (int i = 0; i < 2; ++i) {
        t.panel->Values()->Button(5)->Check();
        Tap(t, historyToggle);
        EXPECT_EQ(0, t.panel->Values()->Selection()) << i;
    }
}

TEST(ControlPanelHandlers, APencilHintDoubleTapClearsEveryPencilMark) {
    PanelBench t;
    Start(t, kPlayMode);
    Board& grid = t.bench.board.Grid();
    // A cell without marks holds 511, all nine bits set, not 0. The value 0x0F0 has just bits 4 to
    // 7 set, so cell 10 differs from 511 until the double tap resets it.
    grid.m_pencil[10] = 0x0F0;
    // Calls the handler directly, so no single tap, which would add a hint, runs beforehand.
    t.panel->Button(pencilHintButton)->OnDoubleTap();
    EXPECT_TRUE(
        std::all_of(grid.m_pencil, grid.m_pencil + 81, [](uint16_t p) { return p == 511; }));
}

} // namespace
