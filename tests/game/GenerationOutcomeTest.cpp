// A new-game request that finds no board leaves the game as it was and tells the player; one
// that is refused changes nothing, and is told only when no worker could be started for it;
// the daily batch runs level after level through the hand-overs and reports the levels that
// found no board. The job's worker is real.
#include "engine/GeneratorJob.h"
#include "engine/PuzzleGenerator.h"
#include "framework/CVxApplication.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/support/FailingThreadStarts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace gametest;

// Everything of the game that a request may change.
struct GameSnapshot {
    Board board;
    Board backup;
    PuzzleDescriptor descriptor;
    int historyCount = 0;
    int32_t mode = 0;
    uint8_t timing = 0;
    uint8_t scoring = 0;
    int32_t score = 0;
    uint32_t elapsed = 0;
    bool running = false;
    uint8_t greaterLess = 0;

    // Copies every value out of the fixture, boards included, so a snapshot keeps its contents
    // while the game goes on changing. Elapsed time and the running flag come from the shared
    // GameClock, not from the fixture.
    static GameSnapshot Of(GameFixture& f) {
        GameSnapshot s;
        s.board = f.board.Grid();
        s.backup = f.board.BackupGrid();
        s.descriptor = f.board.Descriptor();
        s.historyCount = f.board.History().Count();
        s.mode = f.play.m_mode;
        s.timing = f.play.m_timingActive;
        s.scoring = f.play.m_scoringActive;
        s.score = f.play.m_score;
        s.elapsed = GameClock::Instance().Elapsed();
        s.running = GameClock::Instance().IsRunning();
        s.greaterLess = f.options.m_greaterLess;
        return s;
    }
};

// Every per-cell array of the board, as numbers.
std::string Cells(const Board& board) {
    std::string text;
    for (int i = 0; i < 81; ++i) {
        // The casts give the list one element type and make byte fields print as numbers. Each
        // cell becomes seven numbers closed by a semicolon, so a failed comparison shows which
        // cell and which array differ.
        for (const int n :
             {static_cast<int>(board.m_values[i]), static_cast<int>(board.m_masks[i]),
              static_cast<int>(board.m_givens[i]), static_cast<int>(board.m_pencil[i]),
              static_cast<int>(board.m_solution[i]), static_cast<int>(board.m_glKeys[i]),
              static_cast<int>(board.m_glGroups[i])}) {
            text += std::to_string(n) + ",";
        }
        text += ";";
    }
    return text;
}

// Uses only non-fatal checks, so a single run reports every part of the game that was not put
// back. The boards go through Cells and are compared as text.
void ExpectSameGame(const GameSnapshot& a, const GameSnapshot& b) {
    EXPECT_EQ(Cells(a.board), Cells(b.board)) << "the grid";
    EXPECT_EQ(Cells(a.backup), Cells(b.backup)) << "the backup";
    EXPECT_EQ(a.descriptor.m_seed, b.descriptor.m_seed);
    EXPECT_EQ(a.descriptor.m_level, b.descriptor.m_level);
    EXPECT_EQ(a.descriptor.m_point, b.descriptor.m_point);
    EXPECT_EQ(a.descriptor.m_quad, b.descriptor.m_quad);
    EXPECT_EQ(a.historyCount, b.historyCount);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.timing, b.timing);
    EXPECT_EQ(a.scoring, b.scoring);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.elapsed, b.elapsed);
    EXPECT_EQ(a.running, b.running);
    EXPECT_EQ(a.greaterLess, b.greaterLess) << "the board keeps its variant";
}

// Hands over what the worker finishes until the daily batch ends.
void RunDailyBatch(GameFixture& f) {
    // The deadline turns a batch that never ends into a failed check instead of an endless loop.
    // It is looked at only between two waits, so it does not shorten a wait already begun.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (f.flow.DailyBatchRunning() && std::chrono::steady_clock::now() < until) {
        // One wait is not enough: handing over one level starts the next, so the loop goes on
        // until the flow itself says the batch has ended.
        f.board.Job().WaitWhileBusy();
    }
    // A fatal failure here leaves only this helper; the calling test carries on with its own
    // checks.
    ASSERT_FALSE(f.flow.DailyBatchRunning());
}

// Requests made from this fixture ask for quad symmetry without point symmetry, which is why the
// failure message below names quad symmetry. The destructor sets the run limit to 0 even when a
// fatal check leaves the test early.
struct FailedRequest : GameFixture {
    FailedRequest() {
        options.m_quadSymmetry = 1;
        options.m_pointSymmetry = 0;
    }
    ~FailedRequest() { board.Job().SetRunLimit(0); }
};

TEST(GeneratorJobFailedRequest, TheGameIsPutBackAsItWasAndThePlayerIsTold) {
    struct Case {
        const char* name;
        bool fromPlay;
        bool greaterLess;
    };
    const Case cases[] = {
        {"Setup, after the level button", false, false},
        {"Play, with a move, a score and the clock", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailedRequest f;
        f.StartPuzzle();
        // The failing request uses seed 1 at Extreme. In the play case, a descriptor left with the
        // request's values would therefore differ from 4711 and Medium.
        f.board.Descriptor().m_seed = 4711;
        f.board.Descriptor().m_level = PuzzleDescriptor::kMedium;
        if (c.fromPlay) {
            // The move must be accepted, or the play case would have no history entry to lose and
            // would prove less than its name says.
            ASSERT_EQ(f.flow.PlaceNumber(2, 0, f.Solution(2, 0)), 1);
            // The score and the clock are set away from zero so that a reset that was not undone
            // can be told from a game put back.
            f.play.m_score = 42;
            GameClock::Instance().SetElapsed(5000);
        } else {
            f.flow.NewGameAtLevel(PuzzleDescriptor::kExtreme);
        }
        f.screen.m_messages.clear();
        // Taken after all the preparation and before the request, because the request resets the
        // board at once.
        const GameSnapshot before = GameSnapshot::Of(f);

        // The test rests on a bound of 50 being too small for seed 1 at Extreme. If the generator
        // ever finds that board sooner, the checks after the wait fail.
        f.board.Job().SetRunLimit(50);
        ASSERT_TRUE(f.flow.GenerateBoard(1, PuzzleDescriptor::kExtreme, c.greaterLess));
        // The worker may already be done here, but its result reaches the game only through
        // WaitWhileBusy. These checks therefore see the searching state however fast the thread
        // is.
        EXPECT_TRUE(f.screen.m_markersShown);
        EXPECT_EQ(f.Empties(), 81) << "the board is reset while the worker searches";
        EXPECT_EQ(CVxApplication::FrameRate(), 3);
        f.board.Job().WaitWhileBusy();

        ExpectSameGame(GameSnapshot::Of(f), before);
        EXPECT_FALSE(f.screen.m_markersShown);
        EXPECT_EQ(CVxApplication::FrameRate(), 15) << "the normal frame rate";
        EXPECT_EQ(f.play.m_deferredStart, 0) << "nothing waits to start";
        // Fatal, because the next lines index the first message.
        ASSERT_EQ(f.screen.m_messages.size(), 1u);
        EXPECT_EQ(f.screen.m_messages[0].colour, kErrorColour);
        EXPECT_EQ(f.screen.m_messages[0].text,
                  "\r\r\r\rNo board found\r\rNo Extreme board with quad symmetry was found "
                  "from seed 000001.\r\rTry another seed or symmetry.");
        EXPECT_EQ(f.board.PendingRestore(), nullptr);
    }
}

// A request the job refuses changes nothing: no reset board, no markers, the same variant. One
// whose worker cannot be started is told, with the error sound; a dropped one is not.
TEST(GeneratorJobFailedRequest, ARefusedRequestNeverLeavesAResetBoard) {
    using Failure = GeneratorJob::StartFailure;
    struct Case {
        const char* name;
        int32_t level;
        bool cancelled;
        bool busy;
        // The default lets the first three cases leave the field out; they are refused before a
        // thread matters.
        Failure start = Failure::kNone;
    };
    // Apart from the first case each uses level 1, so the level cannot be the reason for those
    // refusals.
    const Case cases[] = {
        {"level out of range", 7, false, false},
        {"job cancelled", 1, true, false},
        {"a generation runs", 1, false, true},
        {"no worker thread", 1, false, false, Failure::kNoThread},
        {"no memory for the worker", 1, false, false, Failure::kNoMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailedRequest f;
        f.StartPuzzle();
        // The game as played. It differs from the later snapshot in the busy case, where the first
        // request has already emptied the grid.
        const GameSnapshot played = GameSnapshot::Of(f);
        if (c.busy) {
            // The second request must meet a busy job. A minimum count of 9 everywhere makes the
            // search hard to satisfy, and the limit is 0 instead of the small bound that ends a
            // search early in the test above.
            f.board.Job().SetRunLimit(0);
            std::fill(std::begin(f.options.m_minimumCounts), std::end(f.options.m_minimumCounts),
                      9);
            ASSERT_TRUE(f.flow.GenerateBoard(1, PuzzleDescriptor::kExtreme, false));
        }
        if (c.cancelled) {
            f.board.Job().Cancel();
        }
        // Taken after the first request or the cancel, so that their effects are not blamed on the
        // refused request.
        const GameSnapshot before = GameSnapshot::Of(f);
        const int markers = f.screen.m_markers;
        // The running generation's restore point must survive the refusal. One taken anew at this
        // moment would hold the emptied board, and the played game would be lost.
        const GameBoard::RestorePoint* restore = f.board.PendingRestore();
        f.screen.m_messages.clear();
        f.screen.m_sounds.clear();
        {
            // The guard lives only for this one request, so stopping the job further down runs
            // with normal thread starts.
            const FailingThreadStarts failing(c.start);
            EXPECT_FALSE(f.flow.GenerateBoard(9, c.level, true));
        }
        ExpectSameGame(GameSnapshot::Of(f), before);
        EXPECT_EQ(f.screen.m_markers, markers);
        EXPECT_EQ(f.board.PendingRestore(), restore);
        // Both start failures give the same text and one error sound; the three other refusals are
        // silent.
        if (c.start != Failure::kNone) {
            ASSERT_EQ(f.screen.m_messages.size(), 1u);
            EXPECT_EQ(f.screen.m_messages[0].colour, kErrorColour);
            EXPECT_EQ(f.screen.m_messages[0].text, "\r\r\r\rThe puzzle could not be generated.\r"
                                                   "The system is short of memory.");
            EXPECT_EQ(f.screen.m_sounds, std::vector<GameSound>{GameSound::kError});
        } else {
            EXPECT_TRUE(f.screen.m_messages.empty());
            EXPECT_TRUE(f.screen.m_sounds.empty());
        }
        // Closing the game while the search runs keeps the game, not the empty board.
        f.board.StopGeneration();
        // Compared with the played game, not with the state just before the refusal. In the busy
        // case this proves that stopping restores the grid; in the others, that stopping an idle
        // job changes nothing.
        ExpectSameGame(GameSnapshot::Of(f), played);
    }
}

// A batch whose worker cannot be started stops at once and says so.
TEST(GeneratorJobDailyBatch, ABatchWithoutAWorkerStopsAndTellsThePlayer) {
    GameFixture f;
    f.play.m_mode = kSetupMode;
    f.screen.m_sounds.clear();
    {
        const FailingThreadStarts failing;
        EXPECT_FALSE(f.flow.GenerateDailyBoards(612345));
    }
    // There is no wait before this check: the batch has to be over by the time the call returns.
    EXPECT_FALSE(f.flow.DailyBatchRunning());
    EXPECT_FALSE(f.screen.m_markersShown);
    ASSERT_EQ(f.screen.m_messages.size(), 1u);
    EXPECT_EQ(f.screen.m_messages[0].text,
              "\r\r\r\rThe puzzle could not be generated.\rThe system is short of memory.");
    EXPECT_EQ(f.screen.m_sounds, std::vector<GameSound>{GameSound::kError});
}

// With a bound the harder levels cannot meet, those levels are reported in one message and
// the last board made stays on the grid.
TEST(GeneratorJobDailyBatch, LevelsWithoutABoardAreReportedAndTheBoardsMadeKept) {
    // Each level gets its own seed: the last five digits stay and the first becomes the level less
    // one. From 612345, level 1 uses 012345 and level 3 uses 212345.
    constexpr int32_t kSeed = 612345;
    constexpr int32_t kLimit = 60;
    std::vector<int32_t> made;
    std::vector<int32_t> failed;
    // A trial run on this thread finds out which levels succeed within the bound, so the test
    // holds no fixed list. Seed, level, symmetry, purity and limit must match what the batch uses,
    // or the two would disagree.
    for (int32_t level = 1; level <= 5; ++level) {
        GeneratorTask task;
        task.m_request.m_seed = 12345 + (level - 1) * 100000;
        task.m_request.m_level = level;
        task.m_request.m_point = 1;
        task.m_request.m_pure = 1;
        PuzzleGenerator generator;
        generator.Generate(task, nullptr, kLimit);
        (task.m_outcome == GeneratorTask::Outcome::kGenerated ? made : failed).push_back(level);
    }
    // With either list empty the test would prove nothing, and made.back() below needs at least
    // one element.
    ASSERT_FALSE(made.empty());
    ASSERT_FALSE(failed.empty());

    GameFixture f;
    f.play.m_mode = kSetupMode;
    f.board.Job().SetRunLimit(kLimit);
    ASSERT_TRUE(f.flow.GenerateDailyBoards(kSeed));
    RunDailyBatch(f);
    f.board.Job().SetRunLimit(0);

    // Levels are tried in rising order, so the last entry is the highest level made. If levels 1
    // and 2 succeed and the rest fail, level 2 with seed 112345 must remain.
    EXPECT_EQ(f.board.Descriptor().m_level, made.back()) << "the last board made stays";
    EXPECT_EQ(f.board.Descriptor().m_seed, 12345 + (made.back() - 1) * 100000);
    int givens = 0;
    for (int i = 0; i < 81; ++i) {
        givens += f.board.Grid().m_givens[i];
    }
    // A sudoku with one solution needs at least 17 givens, and 81 would be a finished grid, so the
    // range tells a real puzzle from an empty or solved board.
    EXPECT_GT(givens, 16);
    EXPECT_LT(givens, 81);
    ASSERT_EQ(f.screen.m_messages.size(), 1u);
    const std::string& text = f.screen.m_messages[0].text;
    // Indexed by level; the empty first entry only fills index 0.
    static const char* const kNames[] = {"", "Easy", "Regular", "Medium", "Hard", "Extreme"};
    for (int32_t level : failed) {
        EXPECT_NE(text.find(std::string("No ") + kNames[level] + " board with point symmetry"),
                  std::string::npos)
            << text;
    }
    for (int32_t level : made) {
        // The shorter phrase with its trailing space also catches a made level reported with some
        // other symmetry.
        EXPECT_EQ(text.find(std::string("No ") + kNames[level] + " "), std::string::npos) << text;
    }
    EXPECT_FALSE(f.screen.m_markersShown);
}

} // namespace
