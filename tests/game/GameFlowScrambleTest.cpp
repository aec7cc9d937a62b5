// Game flow: Scramble scoring, the tier clock's steps, the automatic step that may end the
// game, the solved message with the level's records, and the solved check outside Play.
#include "game/GameFlow.h"

#include "engine/CellState.h"
#include "engine/Hint.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "game/LevelStatsTable.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/GameFlowTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using enum PanelControl;

// Plays Scramble and ordinary games through the flow's placing, ticking and solving calls, then
// reads the score, tiers, sounds and messages they leave behind. Tests start the puzzle first and
// then overwrite g_cellStates, the shared table of tier and points per cell, to decide what the
// next call will find. Tier 1 means expired: once all cells are there, a tick makes the flow solve
// a step itself. In Play, filling the last cell by any of these routes shows one solved message
// and moves to Solution mode. Clock, hints and level records are shared by the process.
void SetAllTiers(int32_t tier) {
    for (CellState& cell : g_cellStates) {
        cell.m_tier = tier;
        cell.m_points = 0;
    }
}

// Narrows the signed result of std::count to int, so it compares directly with the int in a case
// table.
int Count(const std::vector<GameSound>& sounds, GameSound sound) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
}

// A right entry adds the cell's points and a wrong one takes them away. On an expired cell a right
// entry earns nothing, but a wrong one still costs 50.
TEST(GameFlowScramble, APlacementScoresTheCellsPoints) {
    const struct {
        const char* name;
        int32_t points;
        bool correct;
        int32_t delta;
        // What the history entry keeps as m_extra: the points gained. Wrong entries make no
        // history entry, so their 0 is not compared.
        int16_t recorded;
    } cases[] = {
        {"right on a cell worth 300", 300, true, 300, 300},
        {"wrong on a cell worth 300", 300, false, -300, 0},
        {"right on an expired cell", 0, true, 0, 0},
        {"wrong on an expired cell", 0, false, -50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.StartPuzzle(true);
        // A start of 1000 tells a change from a plain assignment: the wrong entry on 300 must give
        // 700, not -300.
        f.play.m_score = 1000;
        g_cellStates[2 * 9 + 0].m_points = c.points;
        // The solution has 4 at column 2, row 0, so 1 is the wrong entry.
        EXPECT_EQ(f.flow.PlaceNumber(2, 0, c.correct ? 4 : 1), c.correct ? 1 : 0);
        EXPECT_EQ(f.play.m_score, 1000 + c.delta);
        EXPECT_EQ(f.play.m_lastScoreDelta, c.delta);
        // Comparing the whole vector also proves that the points were shown once, not twice.
        EXPECT_EQ(f.screen.m_points, std::vector<int32_t>{c.delta});
        EXPECT_EQ(f.screen.m_scores.back(), 1000 + c.delta);
        if (c.correct) {
            ASSERT_EQ(f.board.History().Count(), 1);
            EXPECT_EQ(f.board.History().Entry(0).m_extra, c.recorded);
        } else {
            EXPECT_EQ(f.board.History().Count(), 0);
        }
    }
}

TEST(GameFlowScramble, TheTierClockBlinksThenExpiresEachTier) {
    GameFixture f;
    f.StartPuzzle(true);
    // Puts the other 79 cells out of play, so the sounds below can come only from cells 0 and 1.
    SetAllTiers(1);
    g_cellStates[0].m_tier = 2;
    g_cellStates[0].m_points = 10;
    g_cellStates[1].m_tier = 3;
    g_cellStates[1].m_points = 20;
    // Adding 10 to a tier marks the blink: tier 2 turns to 12 and back, then drops to 1 at tick
    // 20. Tier 3 waits until tick 40, shows 13, returns to 3 at 42 and expires at 60. The
    // highlight sound comes with the return to the plain tier, not with the change to 12 or 13.
    const struct {
        int32_t ticks;
        int32_t tier0, tier1;
        std::vector<GameSound> sounds;
    } steps[] = {
        {0, 12, 3, {}},
        {1, 12, 3, {}},
        {2, 2, 3, {GameSound::kTierHighlight}},
        {4, 12, 3, {}},
        {20, 1, 3, {GameSound::kTierExpired}},
        {21, 1, 3, {}},
        {40, 1, 13, {}},
        {42, 1, 3, {GameSound::kTierHighlight}},
        {60, 1, 1, {GameSound::kTierExpired}},
    };
    // The rows run in order on the same cells, so each starts from the tiers the row before left.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.ticks);
        f.screen.m_sounds.clear();
        f.flow.TierTick(step.ticks);
        EXPECT_EQ(g_cellStates[0].m_tier, step.tier0);
        EXPECT_EQ(g_cellStates[1].m_tier, step.tier1);
        EXPECT_EQ(f.screen.m_sounds, step.sounds);
    }
    EXPECT_EQ(g_cellStates[0].m_points + g_cellStates[1].m_points, 0) << "expired cells score 0";

    // Even a tier still above 1 is left alone at tick 320.
    g_cellStates[5].m_tier = 9;
    f.flow.TierTick(320);
    EXPECT_EQ(g_cellStates[5].m_tier, 9) << "past the last window nothing happens";
}

// Once no cell scores, the clock solves a step for the player. The step that fills the last
// cell must end the game, once: a full board has no tier above 1, so without the check the
// clock would try again every tick, chiming, with no message.
TEST(GameFlowScramble, TheAutomaticStepThatFillsTheLastCellEndsTheGameOnce) {
    const struct {
        const char* name;
        // Empty cells before the tick, and also the number of chimes expected: one for a step that
        // places a number, none if the board is already full.
        int left;
    } cases[] = {
        {"the step fills the last cell", 1},
        {"a full board still in Play", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.StartPuzzle(true);
        f.FillAllBut(c.left);
        // With no cell left to score, the next tick takes the automatic step instead of blinking a
        // tier.
        SetAllTiers(1);
        f.flow.TierTick(0);
        EXPECT_EQ(Rows(f.board.Grid().m_values), kSolution);
        ASSERT_EQ(f.screen.m_messages.size(), 1u);
        // rfind from position 0 can match only at the start, so this compares the beginning and
        // leaves the score and times open.
        EXPECT_EQ(f.screen.m_messages[0].text.rfind("\r\r\rSolved\r\rWell Done!\r\r\rScore: ", 0),
                  0u);
        EXPECT_EQ(f.play.m_mode, kSolutionMode);
        EXPECT_FALSE(f.screen.m_ticking) << "the tier clock stops";
        EXPECT_EQ(f.play.m_scoringActive, 0);
        EXPECT_EQ(Count(f.screen.m_sounds, GameSound::kChime), c.left);

        f.screen.m_sounds.clear();
        // Five further ticks must neither repeat the message nor make a sound.
        for (int ticks = 1; ticks < 6; ++ticks) {
            f.flow.TierTick(ticks);
        }
        EXPECT_EQ(f.screen.m_messages.size(), 1u);
        EXPECT_TRUE(f.screen.m_sounds.empty());
    }
}

// A board that logic cannot finish: the clock's step finds nothing, so trying again on the
// next tick would chime every 250 ms for ever; it shows the stuck hint once and waits.
TEST(GameFlowScramble, TheAutomaticStepStopsTheClockWhereLogicIsStuck) {
    constexpr const char* kHard =
        ".2..5.7..4..1....68....3...2....8..3.4..2.5.....6...1...2.9.....9......57.4...9..";
    GameFixture f;
    // Chosen before play starts, so that StartPlay begins a Scramble game.
    f.options.m_scramble = 1;
    f.flow.EnterSetupMode();
    Board& grid = f.board.Grid();
    for (int i = 0; i < 81; ++i) {
        // The text runs row by row but the grid column by column. Character 1, the 2 in column 1
        // of row 0, goes to cell 1 * 9 + 0 = 9.
        const int cell = (i % 9) * 9 + i / 9;
        grid.m_values[cell] = static_cast<int16_t>(kHard[i] == '.' ? 0 : kHard[i] - '0');
        grid.m_givens[cell] = grid.m_values[cell] != 0 ? 1 : 0;
    }
    grid.RebuildMasks();
    f.flow.StartPlay();
    ASSERT_EQ(f.play.m_mode, kPlayMode);
    int steps = 0;
    // The limit of 81 steps, one per cell, ends the loop even if the clock never stops.
    for (; steps < 81 && f.screen.m_ticking; ++steps) {
        // Repeated on every pass, because a step may give cells new tiers and the automatic step
        // waits until none is above 1.
        SetAllTiers(1);
        // Cleared before each tick, so what remains after the loop is the sound of the last, stuck
        // tick alone.
        f.screen.m_sounds.clear();
        f.flow.TierTick(0);
    }
    EXPECT_FALSE(f.screen.m_ticking);
    ASSERT_GT(f.Empties(), 0) << "logic finishes this board; the case needs a harder one";
    EXPECT_EQ(f.screen.m_sounds, std::vector<GameSound>{GameSound::kChime});
    EXPECT_EQ(HintsOfType(Hint::kStuck), 1);
    EXPECT_EQ(f.play.m_mode, kPlayMode);
    EXPECT_EQ(f.play.m_scoringActive, 1) << "the player plays on and scores again";
    // Index of the first empty cell; the assertion above guarantees there is one. Dividing by 9
    // gives the column, the remainder gives the row.
    const int cell = std::find(f.board.Grid().m_values, f.board.Grid().m_values + 81, 0) -
                     f.board.Grid().m_values;
    f.flow.PlaceNumber(cell / 9, cell % 9, f.board.Grid().m_solution[cell]);
    EXPECT_TRUE(f.screen.m_ticking) << "an entry scores the cells and restarts the clock";
}

// The solve-step answer may fill the last cell: the game must end there too.
TEST(GameFlowScramble, TheSolveStepThatFillsTheLastCellEndsTheGame) {
    GameFixture f;
    f.StartPuzzle();
    f.FillAllBut(1);
    // This only asks the question. The number is placed when the answer below is yes.
    f.flow.SolveStep();
    ASSERT_EQ(f.screen.m_questions.size(), 1u);
    f.flow.Answer(Question::kSolveStep, true);
    EXPECT_EQ(Rows(f.board.Grid().m_values), kSolution);
    ASSERT_EQ(f.screen.m_messages.size(), 1u);
    EXPECT_EQ(f.screen.m_messages[0].text, "\r\r\r\r\r\rSolved") << "timing stopped first";
    EXPECT_EQ(f.play.m_mode, kSolutionMode);
}

TEST(GameFlowScramble, TheSolvedMessageReportsAndRecordsTheLevelsResults) {
    const struct {
        const char* name;
        bool scramble;
        // Zero means the level has no timed game yet. Otherwise it is the one earlier time, in
        // milliseconds: 90000 and 60000 average 75000, shown as 00:01:15. An ordinary game is
        // always added, but the Scramble game slower than the best is not, so there the count
        // stays 1 and the average 50000.
        uint32_t priorTime;
        int32_t score;
        uint32_t elapsed;
        const char* lines;
        int32_t games;
        uint32_t average;
    } cases[] = {
        {"a first ordinary game", false, 0, 0, 65000, "\rTime: 00:01:05\rAverage Time: 00:01:05", 1,
         65000},
        {"faster than the best", false, 90000, 0, 60000,
         "\rTime: 00:01:00\rYour fastest yet!\rAverage Time: 00:01:15", 2, 75000},
        {"slower than the best", false, 50000, 0, 60000,
         "\rTime: 00:01:00\rBest Time: 00:00:50\rAverage Time: 00:00:55", 2, 55000},
        {"Scramble slower than the best", true, 50000, 500, 60000,
         "\rScore: 500\rBest Score: 800\rTime: 00:01:00\rBest Time: 00:00:50"
         "\rAverage Time: 00:00:50",
         1, 50000},
        {"Scramble faster with a best score", true, 90000, 900, 60000,
         "\rScore: 900\rYour best score!\rTime: 00:01:00\rYour fastest yet!"
         "\rAverage Time: 00:01:15",
         2, 75000},
        {"Scramble on a level never timed", true, 0, 500, 60000,
         "\rScore: 500\rBest Score: 800\rTime: 00:01:00", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.StartPuzzle(c.scramble);
        f.board.Descriptor().m_level = PuzzleDescriptor::kMedium;
        LevelStats& medium = LevelStatsTable::Instance().ForLevel(PuzzleDescriptor::kMedium);
        if (c.priorTime != 0) {
            medium.AddTime(c.priorTime);
        }
        // Lies between the two Scramble scores: 500 falls short and reports 800, while 900 becomes
        // the new best.
        medium.m_bestScore = 800;
        f.FillAllBut(1);
        const int cell = std::find(f.board.Grid().m_values, f.board.Grid().m_values + 81, 0) -
                         f.board.Grid().m_values;
        // The last entry then adds nothing, so the score in the message is exactly the one set
        // below.
        g_cellStates[cell].m_points = 0;
        f.play.m_score = c.score;
        GameClock::Instance().SetElapsed(c.elapsed);
        ASSERT_EQ(f.flow.PlaceNumber(cell / 9, cell % 9, f.board.Grid().m_solution[cell]), 1);
        ASSERT_EQ(f.screen.m_messages.size(), 1u);
        EXPECT_EQ(f.screen.m_messages[0].text,
                  std::string("\r\r\rSolved\r\rWell Done!\r\r") + c.lines);
        EXPECT_EQ(medium.GamesPlayed(), c.games);
        EXPECT_EQ(medium.Average(), c.average);
        // An ordinary game must leave the best score at 800, so its own score counts as 0 here.
        EXPECT_EQ(medium.BestScore(), std::max(800, c.scramble ? c.score : 0));
        EXPECT_EQ(GameClock::Instance().Elapsed(), 0u);
        EXPECT_EQ(f.play.m_mode, kSolutionMode);
    }
}

TEST(GameFlowScramble, TheSolvedCheckTellsOnlyInPlayAndKeepsAPencilPadOpenOnRequest) {
    GameFixture f;
    f.flow.EnterSetupMode();
    LoadPuzzle(f.board.Grid());
    f.FillAllBut(1);
    const int cell = std::find(f.board.Grid().m_values, f.board.Grid().m_values + 81, 0) -
                     f.board.Grid().m_values;
    ASSERT_EQ(f.flow.PlaceNumber(cell / 9, cell % 9, f.board.Grid().m_solution[cell]), 1);
    EXPECT_TRUE(f.screen.m_messages.empty()) << "a board solved in Setup shows nothing";

    // The pad stays open only when it is in pencil mode and the option is on; with either one
    // missing the check hides it once.
    const struct {
        bool pencilMode;
        uint8_t keepOpen;
        int hidden;
    } pads[] = {{false, 1, 1}, {true, 0, 1}, {true, 1, 0}};
    for (const auto& pad : pads) {
        SCOPED_TRACE(testing::Message() << pad.pencilMode << " " << int(pad.keepOpen));
        f.screen.m_scratchPencil = pad.pencilMode;
        f.options.m_keepPadOpen = pad.keepOpen;
        // The fixture is shared by the three passes, so the counter is set back for each.
        f.screen.m_scratchHidden = 0;
        f.flow.CheckSolved();
        EXPECT_EQ(f.screen.m_scratchHidden, pad.hidden);
    }
}

} // namespace
