// The game board: the rules of a cell entry in Setup and Play, the generator's hand-over on the
// draining thread, the stored record in versions 1 and 2, puzzle files and the solver requests.
#include "game/GameBoard.h"

#include "engine/CellState.h"
#include "engine/Hint.h"
#include "foundation/FilePath.h"
#include "foundation/String.h"
#include "game/PuzzleFile.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/support/ScratchFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using Bytes = std::vector<uint8_t>;

// (2, 0) is empty: 4 is its number, 1 and 2 are still candidates, 9 is excluded.
constexpr int kX = 2;
constexpr int kY = 0;
// Cells are stored column by column, x * 9 + y, so (2, 0) is index 18 and not 2. The masks,
// givens, pencil marks and solution use the same index.
constexpr int kCell = kX * 9 + kY;

// Each row sets up a new board with one number in (2, 0), makes one entry and checks the return
// value together with its side effects: the stored number, the undo record, the hint, the score
// call and the masks. A refused entry has to leave the number and the history alone, so those
// columns matter as much as the result.
TEST(GameBoard, SetCellByUserAppliesTheRulesOfSetupAndPlay) {
    enum Mode { kPlay, kSetup };
    const struct {
        const char* name;
        Mode mode;
        // The number written into (2, 0) before the entry. It goes there even in the row that then
        // enters at column 0, which aims at the given 5 in the corner.
        int before;
        uint8_t obvious, incorrect, scramble, scoring;
        // The entry is made at (x, 0). A digit of 0 erases, and -1 and 10 probe just outside the
        // accepted range of 0 to 9.
        int x, digit;
        // scored: the calls of ScorePlacement, which every placement in Play makes.
        int result, after, recorded, incorrectHints, scored;
    } cases[] = {
        {"the same number changes nothing", kPlay, 0, 1, 1, 0, 0, kX, 0, 0, 0, 0, 0, 0},
        {"Setup enters any number as a given", kSetup, 0, 1, 1, 0, 0, kX, 9, 1, 9, 0, 0, 0},
        {"Setup erases", kSetup, 3, 1, 1, 0, 0, kX, 0, 1, 0, 0, 0, 0},
        {"a given cannot be changed in Play", kPlay, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 0},
        {"the right number is stored", kPlay, 0, 1, 1, 0, 0, kX, 4, 1, 4, 1, 0, 1},
        {"a wrong candidate is stored with no check on", kPlay, 0, 0, 0, 0, 0, kX, 1, 1, 1, 1, 0,
         1},
        {"a wrong candidate passes the obvious check", kPlay, 0, 1, 0, 0, 0, kX, 1, 1, 1, 1, 0, 1},
        {"an excluded number fails the obvious check", kPlay, 0, 1, 0, 0, 0, kX, 9, 0, 0, 0, 1, 0},
        {"an excluded number is stored with no check on", kPlay, 0, 0, 0, 0, 0, kX, 9, 1, 9, 1, 0,
         1},
        {"a wrong number fails the incorrect check", kPlay, 0, 0, 1, 0, 0, kX, 1, 0, 0, 0, 1, 0},
        {"Scramble rejects a wrong number and scores it", kPlay, 0, 0, 0, 1, 1, kX, 2, 0, 0, 0, 1,
         1},
        {"Scramble scores the right number", kPlay, 0, 0, 0, 1, 1, kX, 4, 1, 4, 1, 0, 1},
        {"erasing while Scramble scores changes nothing", kPlay, 4, 0, 0, 1, 1, kX, 0, 1, 4, 0, 0,
         0},
        {"erasing in Scramble without scoring erases", kPlay, 4, 0, 0, 1, 0, kX, 0, 1, 0, 1, 0, 0},
        {"erasing in Play is recorded", kPlay, 1, 1, 1, 0, 0, kX, 0, 1, 0, 1, 0, 0},
        {"a digit above 9 is refused", kPlay, 0, 0, 0, 0, 0, kX, 10, 0, 0, 0, 0, 0},
        {"a digit below 0 is refused", kPlay, 0, 0, 0, 0, 0, kX, -1, 0, 0, 0, 0, 0},
    };
    // What the row, column and box of (2, 0) exclude while it is empty.
    Board empty;
    // A mask has bit d - 1 set when the number d is excluded, so 511 means that none of the nine
    // is left. An occupied cell also has 511, which is why the empty cell's own mask must differ
    // from it: otherwise the last check of the loop could not tell a stored number from an erased
    // one.
    LoadPuzzle(empty);
    empty.m_values[kCell] = 0;
    empty.RebuildMasks();
    const uint16_t emptyMask = empty.m_masks[kCell];
    ASSERT_NE(emptyMask, 511);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        LoadPuzzle(f.board.Grid());
        f.board.Grid().m_values[kCell] = static_cast<int16_t>(c.before);
        // The number was written straight into the grid, past SetCellByUser, so the masks still
        // describe the puzzle as loaded. Without the rebuild the obvious check would start from
        // stale exclusions.
        f.board.Grid().RebuildMasks();
        f.play.m_editMode = c.mode == kSetup ? 1 : 0;
        f.options.m_highlightObvious = c.obvious;
        f.options.m_highlightIncorrect = c.incorrect;
        f.play.m_scrambleActive = c.scramble;
        f.play.m_scoringActive = c.scoring;
        const int cell = c.x * 9 + kY;
        // A result of 1 does not prove that the cell changed: erasing while Scramble scores
        // returns 1, yet the 4 stays and nothing is recorded. A result of 0 covers both a refusal
        // and an entry equal to the number already there.
        EXPECT_EQ(f.board.SetCellByUser(c.x, kY, c.digit), c.result);
        EXPECT_EQ(f.board.Grid().m_values[cell], c.after);
        EXPECT_EQ(f.board.History().Count(), c.recorded);
        EXPECT_EQ(HintsOfType(Hint::kIncorrect), c.incorrectHints);
        EXPECT_EQ(static_cast<int>(f.events.m_scored.size()), c.scored);
        if (c.scored == 1) {
            // The flag passed for scoring follows the acceptance of the entry, not the solution.
            // With no check on, the wrong candidate 1 is stored where 4 belongs and is still
            // scored as correct; when Scramble rejects 2, the flag is false.
            EXPECT_EQ(f.events.m_scored[0].correct, c.result == 1);
        }
        EXPECT_EQ(f.board.Grid().m_masks[cell], c.after != 0 ? 511 : emptyMask)
            << "masks follow the values";
    }
}

// The points that the scoring event gives for a placement go into the undo entry beside the old
// and new number, so the move and its points stay together in the history.
TEST(GameBoard, ScrambleRecordsThePointsOfAPlacement) {
    BoardFixture f;
    LoadPuzzle(f.board.Grid());
    f.play.m_scrambleActive = 1;
    f.play.m_scoringActive = 1;
    f.events.m_points = 300;
    ASSERT_EQ(f.board.SetCellByUser(kX, kY, 4), 1);
    const UndoEntry& entry = f.board.History().Entry(0);
    EXPECT_EQ(entry.m_old, 0);
    EXPECT_EQ(entry.m_new, 4);
    EXPECT_EQ(entry.m_extra, 300);
}

// An entry in Setup turns a generated board into one that its seed no longer describes, so the
// seed falls to 0 and the level to custom. Both start at other values here to make that change
// visible.
TEST(GameBoard, SetupEntriesBecomeGivensOfACustomBoard) {
    BoardFixture f;
    f.play.m_editMode = 1;
    f.board.Descriptor().m_seed = 4711;
    f.board.Descriptor().m_level = PuzzleDescriptor::kHard;
    ASSERT_EQ(f.board.SetCellByUser(3, 4, 5), 1);
    EXPECT_EQ(f.board.Grid().m_givens[3 * 9 + 4], 1);
    EXPECT_EQ(f.board.Grid().m_values[3 * 9 + 4], 5);
    EXPECT_EQ(f.board.Grid().m_masks[3 * 9 + 4], 511);
    EXPECT_EQ(f.board.Grid().m_masks[3 * 9 + 0], 1u << 4) << "5 is excluded in its column";
    // The entry at (3, 4) fills index 31, whose mask becomes 511, and excludes 5 in its column:
    // index 27, the top cell of that column, gets bit 4, which is 16, and no other bit on this
    // otherwise empty grid.
    EXPECT_EQ(f.board.Descriptor().m_seed, 0);
    EXPECT_EQ(f.board.Descriptor().m_level, PuzzleDescriptor::kCustom);
    ASSERT_EQ(f.events.m_shown.size(), 1u);
    EXPECT_EQ(f.events.m_shown[0].m_level, PuzzleDescriptor::kCustom);

    // Erasing in Setup has to take back the given mark along with the number; a mark left behind
    // would lock an empty cell in Play.
    ASSERT_EQ(f.board.SetCellByUser(3, 4, 0), 1);
    EXPECT_EQ(f.board.Grid().m_givens[3 * 9 + 4], 0);
    EXPECT_EQ(f.board.Grid().m_values[3 * 9 + 4], 0);
    EXPECT_EQ(f.board.History().Count(), 0) << "Setup records nothing";
}

// Backup(true) puts the grid aside and shows the solution in its values; Backup(false) brings the
// kept grid back. The calls work as a pair, in this order.
TEST(GameBoard, BackupKeepsThePlayersGridWhileTheSolutionIsShown) {
    BoardFixture f;
    LoadPuzzle(f.board.Grid());
    // A wrong 1 in (2, 0) differs from the puzzle's empty cell and from the solution's 4, so its
    // return proves that the player's own grid came back. The pencil mark shows that more than the
    // values is kept.
    f.board.Grid().m_values[kCell] = 1;
    f.board.Grid().m_pencil[0] = 3;
    f.board.Backup(true);
    EXPECT_EQ(Rows(f.board.Grid().m_values), kSolution);
    f.board.Backup(false);
    EXPECT_EQ(f.board.Grid().m_values[kCell], 1);
    EXPECT_EQ(f.board.Grid().m_pencil[0], 3);
}

TEST(GameBoard, CountSolutionsStopsAtTheLimit) {
    const struct {
        const char* name;
        bool puzzle;
        int expected;
    } cases[] = {
        {"a proper puzzle has one", true, 1},
        {"an empty grid reaches the limit", false, GameBoard::kSolutionLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        if (c.puzzle) {
            LoadPuzzle(f.board.Grid());
            // Wiping the loaded solution makes the later comparison prove that the count itself
            // stores the solution it finds.
            std::memset(f.board.Grid().m_solution, 0, sizeof f.board.Grid().m_solution);
        }
        EXPECT_EQ(f.board.CountSolutions(), c.expected);
        if (c.puzzle) {
            EXPECT_EQ(Rows(f.board.Grid().m_solution), kSolution);
        }
    }
}

// The player's count keeps to the work bound of a board from outside. Crafted keys that leave
// no solution are settled at once; random keys in every box, which the count once gave up on,
// count to the limit; keys whose contradictions only a deep search finds run out, and say so
// with no solution kept (the other crafted-count files are measured in BoundedSearchBench);
// the boards the game makes count as they always have.
TEST(GameBoard, CountSolutionsOfCraftedKeysSettlesOrSaysItRanOut) {
    const struct {
        const char* name;
        const char* file;
        // Says whether the relations apply to the count. The bottom right file appears with both
        // settings: its keys leave no solution, while the same empty grid without them reaches the
        // limit.
        bool greaterLess;
        int expected;
    } cases[] = {
        {"bottom right boxes that need their 9 in one row", "crafted-count-bottom-right.mvn", true,
         0},
        {"the same in the bottom left boxes", "crafted-count-bottom-left.mvn", true, 0},
        {"those keys with the variant off: the empty grid", "crafted-count-bottom-right.mvn", false,
         GameBoard::kSolutionLimit},
        {"random keys in every box", "crafted-count-keys.mvn", true, GameBoard::kSolutionLimit},
        {"keys that exhaust the search", "crafted-exhausting.mvn", true, GameBoard::kCountRanOut},
        {"a generated board of the variant", "generated-hard.mvn", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        const std::string path = std::string(ORV_TEST_DATA_DIR "/") + c.file;
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        Board& grid = f.board.Grid();
        // Read with the variant off, every file loads with its keys.
        const bool read = PuzzleFile::Read(grid, f.board.Descriptor(), false, in);
        // Closed before the assertion, since a failed ASSERT leaves the test at once and would
        // leave the file open.
        std::fclose(in);
        ASSERT_TRUE(read);
        // The option is set after the file is read because the count looks at it when it runs:
        // keys held by the grid have no effect while the variant is off.
        f.options.m_greaterLess = c.greaterLess ? 1 : 0;
        EXPECT_EQ(f.board.CountSolutions(), c.expected);
        // Running out is a result of its own, to be told apart from a count of 0. In both cases
        // the solution must read as 81 zeros, so that a partly searched grid is not taken for an
        // answer.
        if (c.expected == GameBoard::kCountRanOut || c.expected == 0) {
            EXPECT_EQ(Rows(grid.m_solution), std::string(81, '0')) << "no solution is claimed";
        }
    }
}

// The real boards that take the count the most work of those measured (BoundedSearchBench)
// count to their end within the budget: two 17-given puzzles of the public set less three
// givens (line 245 less r7c2, r7c3 and r8c5; line 24728 less r4c3, r8c4 and r8c6), which have
// more than the limit, and a Medium board of the variant (seed 999997, point symmetry) less
// seven givens, read as File > Load reads it, under its relations.
TEST(GameBoard, CountSolutionsCountsSparseRealBoardsToTheEnd) {
    const struct {
        const char* name;
        // A row gives its board either as text or as a file; the other pointer is null and picks
        // the branch below.
        const char* rows;
        const char* file;
        int expected;
    } cases[] = {
        {"17-given line 245 less three",
         "000000031800060000000000000600000470000100600500200000000500000000000800010000000",
         nullptr, GameBoard::kSolutionLimit},
        {"17-given line 24728 less three",
         "096050000000000087000000000100200000400000600000030900050700300000000000000000000",
         nullptr, GameBoard::kSolutionLimit},
        {"a Medium board of the variant less seven", nullptr, "generated-medium-emptied.mvn", 764},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        Board& grid = f.board.Grid();
        if (c.file != nullptr) {
            // The variant has to be on for the count as well as for the read, which takes it as
            // its own argument; with the relations ignored, the seven missing givens would be
            // counted under weaker rules.
            f.options.m_greaterLess = 1;
            const std::string path = std::string(ORV_TEST_DATA_DIR "/") + c.file;
            std::FILE* in = std::fopen(path.c_str(), "rb");
            ASSERT_NE(in, nullptr);
            const bool read = PuzzleFile::Read(grid, f.board.Descriptor(), true, in);
            std::fclose(in);
            ASSERT_TRUE(read);
        } else {
            for (int x = 0; x < 9; ++x) {
                for (int y = 0; y < 9; ++y) {
                    // Only the values are filled: no cell is marked as a given and no masks are
                    // rebuilt, so the count has to work from the numbers alone.
                    grid.m_values[x * 9 + y] = static_cast<int16_t>(At(c.rows, x, y));
                }
            }
        }
        EXPECT_EQ(f.board.CountSolutions(), c.expected);
    }
}

// The published counts, as the player's count gives them.
TEST(GameBoard, CountSolutionsGivesTheKnownCounts) {
    // A line holds the 81 cells row by row, with a dot for an empty one, then a colon and the
    // number of solutions.
    std::ifstream known(ORV_TEST_DATA_DIR "/known-counts.txt");
    ASSERT_TRUE(known);
    int boards = 0;
    for (std::string line; std::getline(known, line); ++boards) {
        BoardFixture f;
        Board& grid = f.board.Grid();
        for (int i = 0; i < 81; ++i) {
            const char c = line[static_cast<size_t>(i)];
            // Turns the text's row order into the grid's column order: character 11 is column 2 of
            // row 1 and goes to index 2 * 9 + 1 = 19.
            grid.m_values[(i % 9) * 9 + i / 9] = static_cast<int16_t>(c == '.' ? 0 : c - '0');
        }
        const size_t colon = line.find(':');
        const int expected = std::stoi(line.substr(colon + 1));
        // The count stops at the limit, so a larger published number is cut down to it before the
        // two are compared.
        EXPECT_EQ(f.board.CountSolutions(), std::min(expected, GameBoard::kSolutionLimit)) << line;
    }
    // Guards against a shortened or empty data file, which would otherwise pass with few boards or
    // none checked.
    EXPECT_EQ(boards, 43);
}

// The same call switches the hint on and off. With sticky pencil on, showing it also copies the
// exclusion masks into the pencil marks, which works because both use a clear bit for a number
// that remains.
TEST(GameBoard, PencilHintShowsAndThenHides) {
    BoardFixture f;
    LoadPuzzle(f.board.Grid());
    f.options.m_stickyPencil = 1;
    f.board.ShowPencilHint();
    EXPECT_EQ(HintsOfType(Hint::kPencil), 1);
    EXPECT_EQ(f.board.Grid().m_pencil[kCell], f.board.Grid().m_masks[kCell])
        << "sticky pencil takes the candidates";
    f.board.ShowPencilHint();
    EXPECT_EQ(HintsOfType(Hint::kPencil), 0);
}

TEST(GameBoard, MarkedCandidatesJoinPencilMarksAndHighlights) {
    BoardFixture f;
    // The cell states are global and outlive the fixture, so marks left by another test are
    // cleared first, and this test clears its own at the end.
    for (CellState& cell : g_cellStates) {
        cell.Clear(true);
    }
    // Pencil marks and highlights have opposite senses: a pencilled number is a clear bit, a
    // highlighted one a set bit. The result uses clear bits for both, so 1 pencilled and 3
    // highlighted give 511 - 5 = 506. The bit worth 512 in the second cell lies above the nine
    // numbers and must not disturb its 511.
    f.board.Grid().m_pencil[0] = 511 - 0b1;        // 1 pencilled
    g_cellStates[0].m_highlighted = 0b100;         // 3 highlighted
    g_cellStates[1].m_highlighted = 0b1000000000u; // outside the nine numbers
    uint16_t masks[81];
    f.board.MarkedCandidateMasks(masks);
    EXPECT_EQ(masks[0], 511 - 0b101);
    EXPECT_EQ(masks[1], 511);
    EXPECT_EQ(masks[2], 511);
    g_cellStates[0].Clear(true);
    g_cellStates[1].Clear(true);
}

// A generation is started, finished on the worker and taken over by Drain on this thread.
TEST(GeneratorJobHandOver, GameBoardTakesTheGeneratedBoardThroughDrain) {
    BoardFixture f;
    // An old move, there so that the empty history after the hand-over shows that taking the new
    // board discards it.
    f.board.History().Record(0, 0, 0, 1, 0);
    f.options.m_statsAfterGeneration = 0;
    PuzzleDescriptor request;
    request.m_seed = 7;
    request.m_level = PuzzleDescriptor::kEasy;
    request.m_point = 1;
    request.m_pure = 1;
    ASSERT_TRUE(f.board.StartGeneration(request, false));
    // The board reset and the new descriptor are announced by the start itself, while the worker
    // may still be busy; the grid, the history and the deferred start follow with the hand-over.
    EXPECT_EQ(f.events.m_resetBoard, 1);
    ASSERT_EQ(f.events.m_shown.size(), 1u);
    EXPECT_EQ(f.events.m_shown[0].m_seed, 7);
    EXPECT_EQ(f.play.m_deferredStart, 0) << "nothing is taken before the drain";

    // Waiting also performs the hand-over: once this returns, the new board is in the grid with no
    // further call from the test.
    f.board.Job().WaitWhileBusy();
    const Board& grid = f.board.Grid();
    int givens = 0;
    for (int i = 0; i < 81; ++i) {
        givens += grid.m_givens[i];
        // A new board has numbers in its givens only, and each agrees with a solution that covers
        // every cell.
        EXPECT_EQ(grid.m_values[i] != 0, grid.m_givens[i] != 0);
        EXPECT_GE(grid.m_solution[i], 1);
        if (grid.m_givens[i] != 0) {
            EXPECT_EQ(grid.m_values[i], grid.m_solution[i]);
        }
    }
    // The accepted range is 17 to 36 givens, both ends included.
    EXPECT_GT(givens, 16);
    EXPECT_LT(givens, 37);
    EXPECT_EQ(f.board.History().Count(), 0);
    EXPECT_EQ(f.board.Descriptor().m_seed, 7);
    EXPECT_EQ(f.board.Descriptor().m_level, PuzzleDescriptor::kEasy);
    EXPECT_EQ(f.play.m_deferredStart, 1);
    EXPECT_EQ(f.events.m_stats, std::vector<bool>{true}) << "closes at once with the option off";
    EXPECT_TRUE(f.events.m_taken.empty());
}

TEST(GeneratorJobHandOver, AQuietBoardGoesToTheDailyBatchAndLeavesTheGridAlone) {
    BoardFixture f;
    LoadPuzzle(f.board.Grid());
    PuzzleDescriptor request;
    request.m_seed = 8;
    request.m_level = PuzzleDescriptor::kEasy;
    request.m_point = 1;
    request.m_pure = 1;
    // The second argument makes the generation quiet: no reset, no descriptor shown and no
    // deferred start. The finished board goes out through the event, and the player's grid stays
    // as it was.
    ASSERT_TRUE(f.board.StartGeneration(request, true));
    f.board.Job().WaitWhileBusy();
    EXPECT_EQ(f.events.m_resetBoard, 0);
    EXPECT_TRUE(f.events.m_shown.empty());
    ASSERT_EQ(f.events.m_taken.size(), 1u);
    EXPECT_EQ(f.events.m_taken[0].m_request.m_seed, 8);
    EXPECT_EQ(Rows(f.board.Grid().m_values), kPuzzle);
    EXPECT_EQ(f.play.m_deferredStart, 0);
}

// One Serialize serves both directions, and BeginSave or BeginLoad decides which. The buffer is
// cut to the size written, so the tests that shorten a record count from its real end.
Bytes Save(GameBoard& board) {
    Bytes bytes(4096, 0);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(board.Serialize(out));
    bytes.resize(out.Size());
    return bytes;
}

bool Load(GameBoard& board, const Bytes& bytes) {
    MemoryArchive in;
    in.BeginLoad(bytes.data(), bytes.size());
    return board.Serialize(in);
}

// A game board record of an older layout around a board record of version 1 or 2, which
// stores no solution: the known puzzle without greater/less data, or the given board with it
// (board version 2 only).
Bytes OldRecord(uint16_t version, uint16_t boardVersion, int16_t level,
                const Board* greaterLess = nullptr) {
    Board board;
    LoadPuzzle(board);
    // Matches the single move recorded below, from empty to 4 in (2, 0), so the stored grid and
    // its history agree.
    board.m_values[kCell] = 4;
    if (greaterLess != nullptr) {
        board = *greaterLess;
    }
    board.RebuildMasks();
    Bytes bytes(4096, 0);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    out.Write16(version);
    out.Write32(123456);
    out.Write16(static_cast<uint16_t>(level));
    out.Write8(1); // point
    // The three symmetry flags exist from version 2 on and stand between the point and pure flags.
    // A reader that ignored the version would take the pure flag of a version 1 record for one of
    // them.
    if (version == 2) {
        out.Write8(1);
        out.Write8(1);
        out.Write8(1);
    }
    out.Write8(1); // pure
    WriteOldBoardRecord(out, board, boardVersion, greaterLess != nullptr);
    UndoHistory history;
    history.Record(kX, kY, 0, 4, 0);
    history.Serialize(out);
    EXPECT_FALSE(out.Failed());
    bytes.resize(out.Size());
    return bytes;
}

TEST(GameBoard, RecordRoundTrips) {
    BoardFixture saved;
    LoadPuzzle(saved.board.Grid());
    ASSERT_EQ(saved.board.SetCellByUser(kX, kY, 4), 1);
    saved.board.Grid().m_pencil[5] = 100;
    // Point and vertical get different values, so a reader that swapped the two would be caught.
    saved.board.Descriptor() = PuzzleDescriptor{4711, PuzzleDescriptor::kMedium, 0, 1, 0, 0, 1};
    const Bytes bytes = Save(saved.board);

    BoardFixture loaded;
    ASSERT_TRUE(Load(loaded.board, bytes));
    const Board& grid = loaded.board.Grid();
    EXPECT_EQ(Rows(grid.m_values), Rows(saved.board.Grid().m_values));
    EXPECT_EQ(Rows(grid.m_solution), kSolution);
    EXPECT_EQ(grid.m_pencil[5], 100);
    EXPECT_EQ(std::memcmp(grid.m_givens, saved.board.Grid().m_givens, 81), 0);
    EXPECT_EQ(loaded.board.Descriptor().m_seed, 4711);
    EXPECT_EQ(loaded.board.Descriptor().m_level, PuzzleDescriptor::kMedium);
    EXPECT_EQ(loaded.board.Descriptor().m_vertical, 1);
    EXPECT_EQ(loaded.board.Descriptor().m_point, 0);
    EXPECT_EQ(loaded.board.History().Count(), 1);
    // Loading refreshes the backup too; one left from the former board would come back at the next
    // Backup(false).
    EXPECT_EQ(Rows(loaded.board.BackupGrid().m_values), Rows(grid.m_values));
}

TEST(GameBoard, ReadsOlderRecordsAndComputesTheirSolution) {
    const struct {
        const char* name;
        uint16_t version, boardVersion;
        int16_t level;
        // Levels 3 and 4 come back as stored, while 0 and 7 leave the new board at custom: a level
        // outside the known ones does not make the record fail.
        int32_t expectedLevel;
        // Serves for the quad flag as well. The version 2 record stores both as 1; version 1 has
        // neither, so they must come out as 0.
        uint8_t expectedVertical;
    } cases[] = {
        {"version 1 clears the newer symmetry flags", 1, 1, 4, 4, 0},
        {"version 2 around a board record of version 2", 2, 2, 3, 3, 1},
        {"version 2 with level 7 keeps the level", 2, 1, 7, PuzzleDescriptor::kCustom, 1},
        {"version 1 with level 0 keeps the level", 1, 2, 0, PuzzleDescriptor::kCustom, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        ASSERT_TRUE(Load(f.board, OldRecord(c.version, c.boardVersion, c.level)));
        EXPECT_EQ(f.board.Descriptor().m_seed, 123456);
        EXPECT_EQ(f.board.Descriptor().m_level, c.expectedLevel);
        EXPECT_EQ(f.board.Descriptor().m_point, 1);
        EXPECT_EQ(f.board.Descriptor().m_vertical, c.expectedVertical);
        EXPECT_EQ(f.board.Descriptor().m_quad, c.expectedVertical);
        EXPECT_EQ(f.board.Grid().m_values[kCell], 4);
        EXPECT_EQ(Rows(f.board.Grid().m_solution), kSolution) << "computed from the givens";
        EXPECT_EQ(f.board.History().Count(), 1);
        EXPECT_EQ(Rows(f.board.BackupGrid().m_solution), kSolution);

        // A restored game in Play judges entries against that solution.
        f.options.m_highlightIncorrect = 1;
        // The solution has 6 at (3, 0), so 8 is refused and 6 accepted. The incorrect check has to
        // be on, since without it a wrong candidate would be stored.
        EXPECT_EQ(f.board.SetCellByUser(3, 0, 8), 0);
        EXPECT_EQ(f.board.SetCellByUser(3, 0, 6), 1);
    }
}

// Givens found by fuzzing a puzzle file: they have several solutions, and the first in the
// search's order once took a minute to reach. A record that holds them loads at once, with that
// first solution.
TEST(GameBoard, OlderRecordsOfSparseGivensLoadWithTheFirstSolution) {
    const Board slow = SlowGivens();
    BoardFixture f;
    f.options.m_greaterLess = 1;
    ASSERT_TRUE(Load(f.board, OldRecord(2, 2, 3, &slow)));
    EXPECT_EQ(Rows(f.board.Grid().m_values), Rows(slow.m_values));
    // These givens allow several solutions, so the exact text pins the order of the search: a
    // solver that tries numbers in another order can fail here with a valid grid.
    EXPECT_EQ(Rows(f.board.Grid().m_solution),
              "534678192627195438198234567812763945349582671756941823263819754471356289985427316");
}

TEST(GameBoard, RefusedRecordsLeaveTheBoardAsItWas) {
    // The same record loads in the test of older records, so each refusal below comes from the one
    // thing spoiled in its copy.
    Bytes good = OldRecord(2, 2, 3);
    Bytes otherVersion = good;
    otherVersion[0] = 3;
    Bytes badValue = good;
    badValue[16 + 2 + 2] = 10; // the first cell's value
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"another version", otherVersion},
        {"cut inside the descriptor", Bytes(good.begin(), good.begin() + 9)},
        {"cut inside the board", Bytes(good.begin(), good.begin() + 400)},
        {"cut inside the history", Bytes(good.begin(), good.end() - 10)},
        {"a value above 9", badValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        LoadPuzzle(f.board.Grid());
        f.board.Descriptor().m_seed = 99;
        // The cut in the history is met after the descriptor and the board have been read, so
        // nothing read may reach the live board until the whole record has proved good.
        EXPECT_FALSE(Load(f.board, c.bytes));
        EXPECT_EQ(Rows(f.board.Grid().m_values), kPuzzle);
        EXPECT_EQ(Rows(f.board.Grid().m_solution), kSolution);
        EXPECT_EQ(f.board.Descriptor().m_seed, 99);
        EXPECT_EQ(Rows(f.board.BackupGrid().m_values), kPuzzle) << "the backup is refreshed";
    }
}

class GameBoardFiles : public ::testing::Test {
protected:
    // The scratch folders are a member and so exist before SetUp runs; the puzzle folder is made
    // inside them, where the device path of Point leads.
    void SetUp() override { std::filesystem::create_directories(m_folders.Data() / "Puzzles"); }
    static void Point(FilePath& path, const char16_t* name) {
        path.Set(String(name), String(u"\\Puzzles\\"));
    }
    ScratchFolders m_folders;
};

TEST_F(GameBoardFiles, LoadingAFileEmptiesTheUndoHistory) {
    Board puzzle;
    LoadPuzzle(puzzle);
    FilePath path;
    Point(path, u"known.sdk");
    ASSERT_TRUE(PuzzleFile::Save(puzzle, PuzzleDescriptor{321, 2, 1, 0, 0, 0, 1}, false, path));

    BoardFixture f;
    // The puzzle has a given 5 in this corner, so the 1 must be gone after the load, and the
    // recorded move with it.
    f.board.Grid().m_values[0] = 1;
    f.board.History().Record(0, 0, 0, 1, 0);
    FilePath again;
    Point(again, u"known.sdk");
    ASSERT_TRUE(f.board.LoadFromFile(again));
    EXPECT_EQ(Rows(f.board.Grid().m_values), kPuzzle);
    EXPECT_EQ(Rows(f.board.Grid().m_solution), kSolution);
    EXPECT_EQ(f.board.Descriptor().m_seed, 321);
    EXPECT_EQ(f.board.History().Count(), 0) << "the old moves belong to another board";
    EXPECT_EQ(f.events.m_resetHints, 1);
}

TEST_F(GameBoardFiles, AnInvalidFileChangesNothing) {
    // Eight characters, far short of the 81 cells of a board, make the file fail while it is read;
    // the other name has no file at all and fails on opening. Both are tried on one board, so what
    // the first failure leaves is checked again after the second.
    ScratchFolders::Write(m_folders.Data() / "Puzzles" / "broken.sdk", "53007000");
    BoardFixture f;
    LoadPuzzle(f.board.Grid());
    f.board.History().Record(kX, kY, 0, 4, 0);
    for (const char16_t* name : {u"broken.sdk", u"missing.sdk"}) {
        FilePath path;
        Point(path, name);
        EXPECT_FALSE(f.board.LoadFromFile(path));
        EXPECT_EQ(Rows(f.board.Grid().m_values), kPuzzle);
        EXPECT_EQ(f.board.History().Count(), 1);
    }
}

} // namespace
