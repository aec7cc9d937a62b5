// Boards from outside whose search is bounded: crafted greater/less keys in a puzzle file and in
// a stored board record come back refused or restored (the time they take is measured in
// BoundedSearchBench), and every board the game writes, also a custom board whose givens repeat
// a number or have no solution, loads back whole and plays as it did before it was saved.
#include "game/GameBoard.h"
#include "game/PuzzleFile.h"

#include "tests/game/GameBoardTestSupport.h"
#include "tests/support/ScratchFolders.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;

// Keys that snake through boxes 0 and 2 in one order: both boxes must hold the same numbers in
// the same rows (1 twice in row 0, 9 twice in row 2). The search of the past ran minutes on
// them.
const std::string kForcedTwice = ORV_TEST_DATA_DIR "/crafted-forced-twice.mvn";
// Keys and groups whose contradictions only a deep search finds: the search runs out of work.
const std::string kExhausting = ORV_TEST_DATA_DIR "/crafted-exhausting.mvn";
// A Hard board of the variant as the generator made it (seed 7, point symmetry), and its
// solution row by row.
const std::string kGenerated = ORV_TEST_DATA_DIR "/generated-hard.mvn";
const std::string kGeneratedSolution =
    "384691572715842369962735184596284713123579648478163925239417856857326491641958237";

bool Read(const std::string& path, bool greaterLess, Board& board, PuzzleDescriptor& descriptor) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    EXPECT_NE(in, nullptr) << path;
    if (in == nullptr) {
        return false;
    }
    const bool read = PuzzleFile::Read(board, descriptor, greaterLess, in);
    std::fclose(in);
    return read;
}

bool NoSolution(const Board& board) {
    return Rows(board.m_solution) == std::string(81, '0');
}

TEST(BoundedBoard, CraftedFilesComeBackRefusedOrWithoutASolution) {
    const struct {
        const char* name;
        const std::string& path;
        bool greaterLess;
        bool loads;
        bool solved;
    } cases[] = {
        {"keys forcing a number twice: no solution", kForcedTwice, true, true, false},
        {"the same keys, the variant off: an empty grid", kForcedTwice, false, true, true},
        {"keys the search cannot settle: invalid", kExhausting, true, false, false},
        {"the same keys, the variant off: one given", kExhausting, false, true, true},
        {"a generated board of the variant", kGenerated, true, true, true},
        {"the generated board, the variant off", kGenerated, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        LoadPuzzle(board);
        const Board before = board;
        PuzzleDescriptor descriptor{777, 3, 0, 0, 0, 1, 0};
        ASSERT_EQ(Read(c.path, c.greaterLess, board, descriptor), c.loads);
        if (!c.loads) {
            EXPECT_EQ(Rows(board.m_values), Rows(before.m_values)) << "nothing changes";
            EXPECT_EQ(Rows(board.m_solution), Rows(before.m_solution));
            EXPECT_EQ(descriptor.m_seed, 777);
            continue;
        }
        EXPECT_EQ(NoSolution(board), !c.solved);
        if (c.path == kGenerated) {
            // Its keys are its solution, and under them the solution is the sole one.
            EXPECT_EQ(Rows(board.m_glKeys), kGeneratedSolution);
            if (c.greaterLess) {
                EXPECT_EQ(Rows(board.m_solution), kGeneratedSolution);
            }
            EXPECT_EQ(descriptor.m_seed, 7);
            continue;
        }
        EXPECT_EQ(descriptor.m_level, PuzzleDescriptor::kCustom);
        EXPECT_EQ(board.m_glKeys[0], c.path == kForcedTwice ? 1 : 4) << "the keys are read";
    }
}

// The stored board record of version 2 keeps no solution, so reading one computes it: with the
// crafted keys the search settles (no solution) or reports that it did not.
TEST(BoundedBoard, StoredBoardsWithCraftedKeysSettleOrSayTheyDidNot) {
    const struct {
        const char* name;
        const std::string& path;
        bool settled;
    } cases[] = {
        {"keys forcing a number twice", kForcedTwice, true},
        {"keys the search cannot settle", kExhausting, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read with the variant off, the file settles at once and keeps its keys.
        Board crafted;
        PuzzleDescriptor descriptor;
        ASSERT_TRUE(Read(c.path, false, crafted, descriptor));
        // A version 2 record: per cell marker, value, given, pencil, key and group; then the
        // masks, each with an unused word.
        std::vector<uint8_t> bytes(4096);
        MemoryArchive out;
        out.BeginSave(bytes.data(), bytes.size());
        out.Write16(2);
        for (int i = 0; i < 81; ++i) {
            out.Write16(2);
            out.Write16(static_cast<uint16_t>(crafted.m_values[i]));
            out.Write8(crafted.m_givens[i]);
            out.Write16(crafted.m_pencil[i]);
            out.Write16(static_cast<uint16_t>(crafted.m_glKeys[i]));
            out.Write8(crafted.m_glGroups[i]);
        }
        for (int i = 0; i < 81; ++i) {
            out.Write16(crafted.m_masks[i]);
            out.Write16(0);
        }
        ASSERT_FALSE(out.Failed());
        MemoryArchive in;
        in.BeginLoad(bytes.data(), out.Size());
        Board board;
        ASSERT_TRUE(board.Serialize(in, true));
        EXPECT_NE(board.m_glKeys[0], 0) << "the keys are read";
        EXPECT_EQ(board.ComputeSolution(true, true), c.settled);
        EXPECT_TRUE(NoSolution(board));
    }
}

class BoundedBoardFiles : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folders.Data() / "Puzzles"); }
    static void Point(FilePath& path, const char16_t* name) {
        path.Set(String(name), String(u"\\Puzzles\\"));
    }
    ScratchFolders m_folders;
};

// Custom boards entered in Setup, saved through the game and loaded back.
TEST_F(BoundedBoardFiles, EveryBoardTheGameWritesLoadsBack) {
    const struct {
        const char* name;
        const char* givens;
        bool greaterLess;
        bool solvable;
    } cases[] = {
        {"a puzzle", kPuzzle, false, true},
        {"a puzzle of the variant", kPuzzle, true, true},
        {"givens that repeat a number", // 5 twice in row 0
         "530070005600195000098000060800060003400803001700020006060000280000419005000080079", false,
         false},
        {"givens without a solution", // 1 at (2, 0), where the sole solution holds 4
         "531070000600195000098000060800060003400803001700020006060000280000419005000080079", true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture saved;
        saved.options.m_greaterLess = c.greaterLess ? 1 : 0;
        saved.play.m_editMode = 1;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const int v = At(c.givens, x, y);
                if (v != 0) {
                    ASSERT_EQ(saved.board.SetCellByUser(x, y, v), 1);
                }
            }
        }
        saved.play.m_editMode = 0;
        Board& grid = saved.board.Grid();
        grid.ComputeSolution(c.greaterLess);
        // The player's own numbers and marks, and keys with groups.
        const int empty = static_cast<int>(std::string(c.givens).find('0'));
        const int cell = empty % 9 * 9 + empty / 9;
        grid.m_values[cell] = 2;
        grid.m_pencil[cell + 1] = static_cast<uint16_t>(511 & ~(1 << 4));
        // Keys of the solution where there is one; without the variant none are written.
        for (int i = 0; i < 81; ++i) {
            if (c.greaterLess) {
                grid.m_glKeys[i] =
                    c.solvable ? grid.m_solution[i] : static_cast<int16_t>((i * 7) % 9 + 1);
                grid.m_glGroups[i] = static_cast<uint8_t>(i % 3 == 0);
            }
        }
        grid.RebuildMasks();
        FilePath path;
        Point(path, u"custom.mvn");
        ASSERT_TRUE(PuzzleFile::Save(grid, saved.board.Descriptor(), c.greaterLess, path));

        BoardFixture loaded;
        loaded.options.m_greaterLess = c.greaterLess ? 1 : 0;
        FilePath again;
        Point(again, u"custom.mvn");
        ASSERT_TRUE(loaded.board.LoadFromFile(again));
        const Board& back = loaded.board.Grid();
        EXPECT_EQ(Rows(back.m_values), Rows(grid.m_values));
        EXPECT_EQ(std::vector<uint8_t>(back.m_givens, back.m_givens + 81),
                  std::vector<uint8_t>(grid.m_givens, grid.m_givens + 81));
        EXPECT_EQ(std::vector<uint16_t>(back.m_pencil, back.m_pencil + 81),
                  std::vector<uint16_t>(grid.m_pencil, grid.m_pencil + 81));
        EXPECT_EQ(Rows(back.m_glKeys), Rows(grid.m_glKeys));
        EXPECT_EQ(std::vector<uint8_t>(back.m_glGroups, back.m_glGroups + 81),
                  std::vector<uint8_t>(grid.m_glGroups, grid.m_glGroups + 81));
        String before;
        String after;
        saved.board.Descriptor().WriteSeedLine(before);
        loaded.board.Descriptor().WriteSeedLine(after);
        EXPECT_TRUE(before.Equals(after.Buffer())) << "the seed line";
        EXPECT_EQ(NoSolution(back), !c.solvable);
        if (c.solvable) {
            EXPECT_EQ(Rows(back.m_solution), Rows(grid.m_solution));
        }
    }
}

// With "Highlight incorrect answer" on, a number is judged against the solution; a board
// without one takes any number that is still a candidate, and shows no broken board.
TEST(BoundedBoard, ABoardWithoutASolutionJudgesNoNumberWrong) {
    for (const bool solvable : {true, false}) {
        SCOPED_TRACE(solvable ? "with a solution" : "without one");
        BoardFixture f;
        f.options.m_highlightIncorrect = 1;
        LoadPuzzle(f.board.Grid());
        if (!solvable) {
            std::fill_n(f.board.Grid().m_solution, 81, 0);
        }
        // The solution holds 4 at (2, 0); 1 is still a candidate there.
        EXPECT_EQ(f.board.SetCellByUser(2, 0, 1), solvable ? 0 : 1);
        EXPECT_EQ(HintsOfType(Hint::kIncorrect), solvable ? 1 : 0);
        EXPECT_EQ(f.board.Grid().m_values[2 * 9], solvable ? 0 : 1);
        if (solvable) {
            EXPECT_EQ(f.board.SetCellByUser(2, 0, 4), 1) << "the right number is taken";
        }
    }
}

} // namespace
