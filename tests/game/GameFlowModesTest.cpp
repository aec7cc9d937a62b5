// Game modes: the play state's reset, the controls each mode entry shows and hides, the
// back-out rule, what a mode change does to the grid, the hints and the clock, and the daily
// batch of generations.
#include "game/GameFlow.h"

#include "engine/CellState.h"
#include "engine/IncorrectHint.h"
#include "engine/PuzzleGenerator.h"
#include "foundation/GameClock.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/GameFlowTestSupport.h"

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using enum PanelControl;

// Checks that a mode change leaves the play state, the grid, the clock and the panel controls in
// agreement. Most tests build a FlowFixture, write the starting mode and cells straight into it,
// call a mode entry and then read back what the flow did to the fixture's play, board and screen.
// The hint list, the game clock and g_cellStates are shared by the whole process, so tests that
// depend on them set them first. Grid arrays are flat and indexed as column * 9 + row. The last
// test runs the background generator and has to wait for it.
TEST(PlayState, ResetClearsTheGameAndPlacesTheOverlay) {
    const struct {
        const char* name;
        bool square, landscape;
        uint8_t layout, shown;
    } cases[] = {
        {"portrait", false, false, 0, 0},
        {"landscape", false, true, 0, 0},
        {"square portrait overlays the board", true, false, 1, 1},
        {"square landscape", true, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState play;
        // Start from the opposite of a reset state, so that a flag Reset forgets still holds its
        // 1.
        play.m_editMode = play.m_blackoutActive = play.m_scrambleActive = play.m_paused = 1;
        play.m_timingActive = play.m_scoringActive = play.m_deferredStart = 1;
        play.m_dailyAvailable = 1;
        play.m_score = 40;
        play.m_lastScoreDelta = -5;
        play.Reset(c.square, c.landscape);
        // For flags that hold 0 or 1 the sum is 0 only if all eight were cleared. One that was
        // missed makes it 1, though the failure does not say which.
        EXPECT_EQ(play.m_editMode + play.m_blackoutActive + play.m_scrambleActive + play.m_paused +
                      play.m_timingActive + play.m_scoringActive + play.m_deferredStart +
                      play.m_dailyAvailable,
                  0);
        EXPECT_EQ(play.m_score, 0);
        EXPECT_EQ(play.m_lastScoreDelta, 0);
        EXPECT_EQ(play.m_overlayLayout, c.layout);
        EXPECT_EQ(play.m_overlayShown, c.shown);
    }
}

// Lets a table row name the mode entry to call; Enter turns it into the call.
enum Entry { kToSetup, kToPlay, kToFile, kToSolution };
// Hidden, shown, or left as it was.
enum Want { H, S, U };

// The switch has no default, so a new Entry value needs its own case here. Without one the call
// does nothing and a test would go on to check an untouched screen.
void Enter(GameFlow& flow, Entry entry) {
    switch (entry) {
    case kToSetup:
        flow.EnterSetupMode();
        break;
    case kToPlay:
        flow.EnterPlayMode();
        break;
    case kToFile:
        flow.EnterFileMode();
        break;
    case kToSolution:
        flow.EnterSolutionMode();
        break;
    }
}

// The screen's m_visible map gets a key when the flow shows or hides a control. That makes three
// results distinguishable: no key means the entry left the control alone, true means shown and
// false means hidden.
TEST(GameFlowModes, EachModeEntryShowsAndHidesItsControls) {
    const struct {
        const char* name;
        Entry entry;
        // Both are written into the fixture before the entry runs, because the entry chooses its
        // controls from them: gl keeps Clear untouched in Setup, scramble hides the hint buttons
        // in Play.
        uint8_t gl, scramble;
        int32_t level;
        // The one button expected to be latched after the entry.
        PanelControl latched;
        // Lists just the controls a row cares about. One that is not listed is not checked, so a
        // new control has to be added to the rows where it matters.
        std::vector<std::pair<PanelControl, Want>> want;
    } cases[] = {
        {"Setup",
         kToSetup,
         0,
         0,
         3,
         newButton,
         {{pauseButton, H},      {gameTimeLabel, H},       {scoreLabel, H},
          {stepsButton, H},      {colourPadToggle, H},     {colourPad, H},
          {valuePad, S},         {pencilPad, H},           {historyToggle, H},
          {solveCellToggle, H},  {sketchToggle, H},        {playButton, S},
          {restartButton, H},    {loadButton, H},          {saveButton, H},
          {newGameButton, H},    {clearButton, S},         {actionCheckButton, H},
          {easyButton, S},       {extremeButton, S},       {cellHintButton, H},
          {pencilHintButton, H}, {leaveSolutionButton, H}, {fileButton, U},
          {checkButton, U}}},
        {"Setup with greater/less leaves Clear alone",
         kToSetup,
         1,
         0,
         3,
         newButton,
         {{clearButton, U}, {valuePad, S}}},
        {"Play",
         kToPlay,
         0,
         0,
         3,
         restartButton,
         {{pauseButton, U},
          {gameTimeLabel, U},
          {scoreLabel, U},
          {stepsButton, U},
          {colourPadToggle, U},
          {colourPad, H},
          {valuePad, S},
          {pencilPad, S},
          {historyToggle, H},
          {solveCellToggle, S},
          {sketchToggle, S},
          {playButton, H},
          {restartButton, S},
          {newGameButton, H},
          {clearButton, H},
          {easyButton, H},
          {cellHintButton, S},
          {numberHintButton, S},
          {solveStepButton, S},
          {boxHintButton, S},
          {pencilHintButton, S},
          {techniqueHintsButton, S},
          {leaveSolutionButton, H},
          {actionCheckButton, H}}},
        {"Play in Scramble hides every hint button",
         kToPlay,
         0,
         1,
         3,
         restartButton,
         {{cellHintButton, H},
          {numberHintButton, H},
          {solveStepButton, H},
          {boxHintButton, H},
          {pencilHintButton, H},
          {techniqueHintsButton, H},
          {valuePad, S}}},
        {"File",
         kToFile,
         0,
         0,
         3,
         fileButton,
         {{pauseButton, U},
          {gameTimeLabel, U},
          {scoreLabel, U},
          {stepsButton, H},
          {colourPadToggle, H},
          {valuePad, H},
          {pencilPad, H},
          {solveCellToggle, H},
          {playButton, S},
          {restartButton, H},
          {loadButton, S},
          {saveButton, S},
          {newGameButton, S},
          {clearButton, H},
          {easyButton, H},
          {cellHintButton, H},
          {leaveSolutionButton, H}}},
        {"Solution shows its board's level only",
         kToSolution,
         0,
         0,
         3,
         solutionButton,
         {{pauseButton, H},
          {gameTimeLabel, U},
          {scoreLabel, H},
          {valuePad, H},
          {pencilPad, H},
          {playButton, S},
          {restartButton, H},
          {loadButton, H},
          {easyButton, H},
          {regularButton, H},
          {mediumButton, S},
          {hardButton, H},
          {extremeButton, H},
          {boxHintButton, H},
          {leaveSolutionButton, S}}},
        {"Solution of a Custom board shows no level",
         kToSolution,
         0,
         0,
         PuzzleDescriptor::kCustom,
         solutionButton,
         {{easyButton, H},
          {regularButton, H},
          {mediumButton, H},
          {hardButton, H},
          {extremeButton, H}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowFixture f;
        // Start in a mode other than the target. Setting the current mode again merely resets the
        // hints, as a later test pins down, so Play is entered from Setup and the others from
        // Play.
        f.play.m_mode = c.entry == kToPlay ? kSetupMode : kPlayMode;
        f.options.m_greaterLess = c.gl;
        f.play.m_scrambleActive = c.scramble;
        // Solution picks its level button from this: level 3 leaves mediumButton shown and the
        // other four hidden, while kCustom matches none of the five.
        f.board.Descriptor().m_level = c.level;
        Enter(f.flow, c.entry);
        EXPECT_EQ(f.screen.m_latched, c.latched);
        // Holds for all the rows, whichever mode is entered.
        EXPECT_TRUE(f.screen.m_unchecked.count(colourPadToggle));
        for (const auto& [control, want] : c.want) {
            SCOPED_TRACE(static_cast<int>(control));
            // Looked up with find, since operator[] would insert a missing control as hidden and
            // spoil the test for U.
            const auto found = f.screen.m_visible.find(control);
            if (want == U) {
                EXPECT_EQ(found, f.screen.m_visible.end()) << "left as it was";
            } else {
                // Has to stop the test here: the next line dereferences the iterator, which is not
                // allowed for end().
                ASSERT_NE(found, f.screen.m_visible.end());
                EXPECT_EQ(found->second, want == S);
            }
        }
    }
}

// Backing out of File or Solution goes to Play if the previous mode was Play, and to Setup for the
// other previous modes tested. Solution after File therefore lands in Setup, not back in File.
// Play and Setup have nothing to back out of and stay.
TEST(GameFlowModes, BackingOutReturnsToPlayOnlyWhenPlayCameBefore) {
    const struct {
        const char* name;
        int32_t mode, previous, expected;
    } cases[] = {
        {"File after Play", kFileMode, kPlayMode, kPlayMode},
        {"File after Setup", kFileMode, kSetupMode, kSetupMode},
        {"Solution after Play", kSolutionMode, kPlayMode, kPlayMode},
        {"Solution after Setup", kSolutionMode, kSetupMode, kSetupMode},
        {"Solution after File", kSolutionMode, kFileMode, kSetupMode},
        {"Play stays", kPlayMode, kSetupMode, kPlayMode},
        {"Setup stays", kSetupMode, kPlayMode, kSetupMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowFixture f;
        // Both modes are written directly, so a row can set up its pair without running the side
        // effects of real mode changes.
        f.play.m_mode = c.mode;
        f.play.m_previousMode = c.previous;
        f.flow.BackOut();
        EXPECT_EQ(f.play.m_mode, c.expected);
        // The two rows that stay never change mode, so their edit flag is not checked. For the
        // others it must follow the new mode: 1 in Setup, 0 in Play.
        if (c.mode == kFileMode || c.mode == kSolutionMode) {
            EXPECT_EQ(f.play.m_editMode, c.expected == kSetupMode ? 1 : 0);
        }
    }
}

TEST(GameFlowModes, SetModeWithTheCurrentModeOnlyResetsTheHints) {
    FlowFixture f;
    LoadPuzzle(f.board.Grid());
    f.play.m_mode = kPlayMode;
    f.play.m_previousMode = kSetupMode;
    // Puts one hint in the shared list so that the count of 0 below proves a reset. The hint is
    // created with new and handed to the list; the test does not delete it.
    HintList::Instance().Add(
        new IncorrectHint(f.board.Grid().m_values, f.board.Grid().m_masks, 2, 0));
    f.flow.SetMode(kPlayMode);
    EXPECT_EQ(HintList::Instance().Count(), 0);
    // Still Setup. Had the call been treated as a real change, the mode being left, Play, would
    // have been stored here.
    EXPECT_EQ(f.play.m_previousMode, kSetupMode);
    EXPECT_EQ(f.screen.m_padsCleared, 0);
    EXPECT_EQ(f.screen.m_scratchHidden, 0);
    EXPECT_TRUE(f.screen.m_unchecked.empty());

    // The same fixture now makes a real change, which shows that the zero counters above came from
    // the early exit and not from a screen that fails to count.
    f.flow.SetMode(kFileMode);
    EXPECT_EQ(f.play.m_mode, kFileMode);
    EXPECT_EQ(f.play.m_previousMode, kPlayMode);
    EXPECT_EQ(f.screen.m_padsCleared, 1);
    EXPECT_EQ(f.screen.m_scratchHidden, 1);
    EXPECT_TRUE(f.screen.m_unchecked.count(solveCellToggle));
}

TEST(GameFlowModes, LeavingSolutionRestoresThePlayersGrid) {
    const struct {
        const char* name;
        Entry leaveTo;
        int32_t expectedMode;
    } cases[] = {
        {"for File", kToFile, kFileMode},
        {"for Play", kToPlay, kPlayMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowFixture f;
        LoadPuzzle(f.board.Grid());
        // Column 2, row 0, where the solution has 4. A wrong 1 tells the player's grid apart from
        // the solution when it comes back.
        f.board.Grid().m_values[2 * 9 + 0] = 1;
        f.play.m_mode = kPlayMode;
        // Must come after the 1 is written and before Solution overwrites the values, or the entry
        // would be missing from what is restored.
        f.board.Backup(true);
        f.flow.EnterSolutionMode();
        // Proves the values really were replaced; otherwise the restore checks below would pass on
        // a grid nobody touched.
        ASSERT_EQ(Rows(f.board.Grid().m_values), kSolution);
        Enter(f.flow, c.leaveTo);
        EXPECT_EQ(f.play.m_mode, c.expectedMode);
        EXPECT_EQ(f.play.m_previousMode, kSolutionMode);
        EXPECT_EQ(f.board.Grid().m_values[2 * 9 + 0], 1);
        // An empty cell must be empty again, so no solution digit stays behind for the player to
        // see.
        EXPECT_EQ(f.board.Grid().m_values[3 * 9 + 0], 0);
    }
}

TEST(GameFlowModes, SetupStartsTheBoardOverWithTheClockStopped) {
    FlowFixture f;
    LoadPuzzle(f.board.Grid());
    f.play.m_mode = kPlayMode;
    f.play.m_timingActive = f.play.m_scoringActive = 1;
    // Gives the board an entry that is not a given, so the comparison with kPuzzle below shows
    // that Setup removed it.
    ASSERT_EQ(f.board.SetCellByUser(2, 0, 4), 1);
    // Wiped so that the later match with kSolution can come only from Setup solving the givens
    // again.
    std::memset(f.board.Grid().m_solution, 0, sizeof f.board.Grid().m_solution);
    GameClock::Instance().SetElapsed(5000);
    GameClock::Instance().SetRunning(true);
    // Cell 7 is an arbitrary sample. Its tier and colour start nonzero so that the zeros at the
    // end show a reset.
    g_cellStates[7].m_tier = 5;
    g_cellStates[7].m_colour = 3;

    f.flow.EnterSetupMode();
    EXPECT_EQ(f.play.m_mode, kSetupMode);
    EXPECT_EQ(f.play.m_editMode, 1);
    EXPECT_EQ(Rows(f.board.Grid().m_values), kPuzzle);
    EXPECT_EQ(Rows(f.board.Grid().m_solution), kSolution);
    EXPECT_EQ(f.board.History().Count(), 0);
    EXPECT_EQ(GameClock::Instance().Elapsed(), 0u);
    EXPECT_FALSE(GameClock::Instance().IsRunning());
    EXPECT_EQ(f.play.m_timingActive + f.play.m_scoringActive, 0);
    EXPECT_FALSE(f.screen.m_ticking);
    EXPECT_TRUE(f.screen.m_boardEnabled);
    EXPECT_EQ(g_cellStates[7].m_tier, 0);
    EXPECT_EQ(g_cellStates[7].m_colour, 0);
    EXPECT_FALSE(f.screen.m_buttons.playing);
}

// A custom board whose givens repeat a number has no solution; entering Setup on it never keeps
// the solution of the board before, so no entry is judged against that one.
TEST(GameFlowModes, SetupOnGivensWithoutASolutionLeavesNone) {
    FlowFixture f;
    LoadPuzzle(f.board.Grid());
    // The old solution has to be there first, or finding zeros at the end would prove nothing.
    ASSERT_EQ(Rows(f.board.Grid().m_solution), kSolution);
    // A second 5 in row 0 beside the given 5 at (0, 0).
    f.board.Grid().m_values[8 * 9 + 0] = 5;
    // Marked as a given because Setup clears the player's entries: an unmarked 5 would be removed
    // and the board would be solvable again.
    f.board.Grid().m_givens[8 * 9 + 0] = 1;
    // The masks depend on the values, which were written here without going through the board's
    // own entry call.
    f.board.Grid().RebuildMasks();

    f.flow.EnterSetupMode();
    // 81 zeros, one for each cell: no solution at all, rather than a partly filled one.
    EXPECT_EQ(Rows(f.board.Grid().m_solution), std::string(81, '0'));
}

TEST(GameFlowModes, FileAndSolutionLockTheBoard) {
    for (Entry entry : {kToFile, kToSolution}) {
        SCOPED_TRACE(static_cast<int>(entry));
        FlowFixture f;
        f.play.m_mode = kPlayMode;
        // Edit mode starts on so that both entries have something to switch off.
        f.play.m_editMode = 1;
        f.play.m_scoringActive = 1;
        GameClock::Instance().SetElapsed(700);
        Enter(f.flow, entry);
        EXPECT_FALSE(f.screen.m_boardEnabled);
        EXPECT_EQ(f.play.m_editMode, 0);
        // Solution stops the clock and the scoring; File leaves them.
        EXPECT_EQ(f.play.m_scoringActive, entry == kToFile ? 1 : 0);
        EXPECT_EQ(GameClock::Instance().Elapsed(), entry == kToFile ? 700u : 0u);
    }
    // The clock outlives the fixtures, so no elapsed time is passed on to the next test.
    GameClock::Instance().SetElapsed(0);
}

TEST(GameFlowModes, TakenBoardsBringTheirGreaterLessDataOnlyInThatVariant) {
    for (uint8_t gl : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(gl));
        FlowFixture f;
        f.options.m_greaterLess = gl;
        // Filled by hand with one cell, so the hand-over is tested without running a generator.
        // The greater/less data is present in both passes; only the option differs.
        GeneratorTask task;
        task.m_grid.m_values[4] = 7;
        task.m_givens[4] = 1;
        task.m_solution[4] = 7;
        task.m_glKeys[4] = 7;
        task.m_glGroups[4] = 1;
        f.flow.TakeGeneratedBoard(task);
        EXPECT_EQ(f.board.Grid().m_values[4], 7);
        EXPECT_EQ(f.board.Grid().m_givens[4], 1);
        EXPECT_EQ(f.board.Grid().m_solution[4], 7);
        // With the option off the task's 7 and 1 must be dropped and both arrays stay 0 at this
        // cell.
        EXPECT_EQ(f.board.Grid().m_glKeys[4], gl ? 7 : 0);
        EXPECT_EQ(f.board.Grid().m_glGroups[4], gl);
    }
}

// The worker is real: five generations, one after another through the hand-overs; the call
// returns while the first one runs.
TEST(GeneratorJobDailyBatch, LeavesTheLevelFiveBoardOfItsSeed) {
    constexpr int32_t kSeed = 612345;
    // The batch keeps 12345 from the seed 612345 and the fifth board adds 400000, giving 412345.
    constexpr int32_t kLevelFiveSeed = 12345 + 400000;
    FlowFixture f;
    f.play.m_mode = kSetupMode;
    // One move in the history, so the count of 0 at the end shows that taking the board cleared
    // it.
    f.board.History().Record(0, 0, 0, 1, 0);
    ASSERT_TRUE(f.flow.GenerateDailyBoards(kSeed));
    EXPECT_TRUE(f.flow.DailyBatchRunning());
    EXPECT_TRUE(f.screen.m_markersShown);
    // Keeps a batch that never finishes from looping for ever; the assertion after the loop then
    // reports it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (f.flow.DailyBatchRunning() && std::chrono::steady_clock::now() < until) {
        // One wait may cover a single generation, and the hand-over then starts the next, so the
        // loop asks again until the batch itself has ended.
        f.board.Job().WaitWhileBusy();
    }
    ASSERT_FALSE(f.flow.DailyBatchRunning());
    EXPECT_FALSE(f.screen.m_markersShown);
    EXPECT_TRUE(f.screen.m_messages.empty());

    // Generates the same board a second time on this thread. Seed, level, symmetries and limits
    // must all match what the batch used, since a difference in any of them can lead to another
    // board.
    GeneratorTask expected;
    expected.m_request.m_seed = kLevelFiveSeed;
    expected.m_request.m_level = PuzzleDescriptor::kExtreme;
    expected.m_request.m_point = f.options.m_pointSymmetry;
    expected.m_request.m_vertical = f.options.m_verticalSymmetry;
    expected.m_request.m_horizontal = f.options.m_horizontalSymmetry;
    expected.m_request.m_quad = f.options.m_quadSymmetry;
    expected.m_request.m_pure = f.options.m_pureLogic;
    expected.m_options.m_pureLogic = f.options.m_pureLogic;
    expected.m_options.SetExtremeLimits(f.options.m_minimumCounts, f.options.m_maximumCounts);
    PuzzleGenerator generator;
    // Uses the job's own run limit, so that both generations get the same allowance before giving
    // up.
    generator.Generate(expected, nullptr,
                       GeneratorJob::RunLimit(expected.m_options.m_greaterLess != 0));
    ASSERT_EQ(expected.m_outcome, GeneratorTask::Outcome::kGenerated);

    const Board& grid = f.board.Grid();
    EXPECT_EQ(Rows(grid.m_values), Rows(expected.m_grid.m_values));
    // The givens are one byte per cell, so 81 bytes cover the grid.
    EXPECT_EQ(std::memcmp(grid.m_givens, expected.m_givens, 81), 0);
    EXPECT_EQ(Rows(grid.m_solution), Rows(expected.m_solution));
    // Rebuilding the masks on a copy and comparing shows that the board taken over already had
    // masks matching its values.
    Board rebuilt = grid;
    rebuilt.RebuildMasks();
    EXPECT_EQ(std::memcmp(grid.m_masks, rebuilt.m_masks, sizeof grid.m_masks), 0);
    EXPECT_EQ(f.board.Descriptor().m_seed, kLevelFiveSeed);
    EXPECT_EQ(f.board.Descriptor().m_level, PuzzleDescriptor::kExtreme);
    EXPECT_EQ(f.board.History().Count(), 0);
    EXPECT_EQ(f.play.m_mode, kSetupMode) << "the mode is not changed";
    EXPECT_TRUE(f.screen.m_stats.empty()) << "quiet boards show nothing";
}

} // namespace
