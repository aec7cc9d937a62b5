// The shared grid operations: the most constrained cell, placing a digit, rebuilding masks.
#include "engine/CandidateGrid.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Zero means no values and nothing excluded. Clearing the object as a whole also lets the tests
// below compare grids with memcmp.
CandidateGrid EmptyGrid() {
    CandidateGrid grid;
    std::memset(&grid, 0, sizeof grid);
    return grid;
}

// An empty cell whose mask leaves `remaining` candidates (the low ones).
void LeaveCandidates(CandidateGrid& grid, int x, int y, int remaining) {
    // For 2 remaining, (1 << 2) - 1 is 3 and the mask becomes 508, which leaves the numbers 1 and
    // 2. For 0 it is 511, a dead cell.
    grid.m_masks[x * 9 + y] = static_cast<uint16_t>(511 & ~((1 << remaining) - 1));
}

TEST(CandidateGrid, GivensFromValuesFlagsEveryFilledCell) {
    CandidateGrid grid = EmptyGrid();
    grid.m_values[0] = 5;
    grid.m_values[40] = 1;
    grid.m_values[80] = 9;
    uint8_t givens[81];
    // The array starts non-zero so that empty cells must be written as 0 and not merely skipped.
    std::memset(givens, 7, sizeof givens);
    CandidateGrid::GivensFromValues(givens, grid.m_values);
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(givens[i], (i == 0 || i == 40 || i == 80) ? 1 : 0) << i;
    }
}

TEST(CandidateGrid, FindMostConstrainedCell) {
    // Every row sets up a grid in which all cells start full (mask 511, value 1) and then
    // the listed empty cells with their candidate counts (0 means a dead cell).
    struct Empty {
        int x, y, remaining;
    };
    struct Case {
        const char* name;
        std::vector<Empty> empties;
        bool result;
        int x, y, count;
    };
    // A count of 10 is one more than a cell can have and so means that no empty cell was found. A
    // dead cell sets the count to -1 but leaves x and y at the best cell so far, here (0, 0), or
    // untouched if there was none.
    const Case cases[] = {
        {"full grid: count 10, cell untouched", {}, true, -1, -1, 10},
        {"single empty cell", {{3, 4, 5}}, true, 3, 4, 5},
        {"fewest wins", {{0, 0, 4}, {2, 7, 2}, {8, 8, 3}}, true, 2, 7, 2},
        {"first of equals in x-major order", {{5, 0, 2}, {0, 8, 2}}, true, 0, 8, 2},
        {"x-major: (0,1) comes before (1,0)", {{1, 0, 3}, {0, 1, 3}}, true, 0, 1, 3},
        {"dead cell fails when reached", {{0, 0, 3}, {4, 4, 0}}, false, 0, 0, -1},
        {"single candidate ends the walk before a dead cell",
         {{1, 1, 1}, {4, 4, 0}},
         true,
         1,
         1,
         1},
        {"dead cell first fails", {{0, 2, 0}, {1, 1, 1}}, false, -1, -1, -1},
        {"first single wins over a later single", {{6, 6, 1}, {2, 2, 1}}, true, 2, 2, 1},
    };
    for (const Case& c : cases) {
        CandidateGrid grid = EmptyGrid();
        // A filled cell has the same mask as a dead one, so the search has to look at the value
        // before it judges the mask.
        for (int i = 0; i < 81; ++i) {
            grid.m_values[i] = 1;
            grid.m_masks[i] = 511;
        }
        for (const Empty& e : c.empties) {
            grid.m_values[e.x * 9 + e.y] = 0;
            LeaveCandidates(grid, e.x, e.y, e.remaining);
        }
        int x = -1, y = -1, count = -1;
        EXPECT_EQ(grid.FindMostConstrainedCell(x, y, count), c.result) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(CandidateGrid, PlaceDigitExcludesFromRowColumnAndBox) {
    CandidateGrid grid = EmptyGrid();
    ASSERT_TRUE(grid.PlaceDigit(4, 4, 5));
    EXPECT_EQ(grid.m_values[4 * 9 + 4], 5);
    // The placed cell excludes everything for itself, not just the 5.
    EXPECT_EQ(grid.m_masks[4 * 9 + 4], 511);
    int touched = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (x == 4 && y == 4) {
                continue;
            }
            const bool sees = x == 4 || y == 4 || (x / 3 == 1 && y / 3 == 1);
            EXPECT_EQ(grid.m_masks[x * 9 + y], sees ? 1 << 4 : 0) << x << "," << y;
            touched += sees;
            EXPECT_EQ(grid.m_values[x * 9 + y], 0);
        }
    }
    // Eight cells in the row, eight in the column and the four others of the box that lie in
    // neither.
    EXPECT_EQ(touched, 20);
}

TEST(CandidateGrid, PlaceDigitRefusesNumbersOutsideOneToNine) {
    const int refused[] = {0, -1, 10, 16, 512, -32768};
    for (int n : refused) {
        CandidateGrid grid = EmptyGrid();
        // The target cell starts with a mask of its own, so a refusal that filled or reset it
        // would be caught by the comparison.
        grid.m_masks[3] = 6;
        const CandidateGrid before = grid;
        EXPECT_FALSE(grid.PlaceDigit(0, 3, n)) << n;
        EXPECT_EQ(std::memcmp(&grid, &before, sizeof grid), 0) << n;
    }
    CandidateGrid grid = EmptyGrid();
    EXPECT_TRUE(grid.PlaceDigit(8, 8, 9));
    EXPECT_TRUE(grid.PlaceDigit(0, 0, 1));
    // The 9 uses bit 8, the highest allowed, so a shift by the number itself would give 512 and
    // fail here.
    for (uint16_t mask : grid.m_masks) {
        EXPECT_LE(mask, 511);
    }
}

TEST(CandidateGrid, RebuildMasksMatchesPlacingEveryValue) {
    CandidateGrid grid = EmptyGrid();
    grid.m_values[0 * 9 + 0] = 5;
    grid.m_values[4 * 9 + 1] = 3;
    grid.m_values[8 * 9 + 8] = 9;
    grid.m_values[2 * 9 + 6] = 5;
    for (uint16_t& mask : grid.m_masks) {
        // Old bits have to be dropped. A rebuild that only added exclusions would keep these in
        // cells that no value sees.
        mask = 0x1AA; // stale
    }
    CandidateGrid expected = EmptyGrid();
    expected.PlaceDigit(0, 0, 5);
    expected.PlaceDigit(2, 6, 5);
    expected.PlaceDigit(4, 1, 3);
    expected.PlaceDigit(8, 8, 9);
    grid.RebuildMasks();
    // The comparison takes in the values too, so rebuilding must leave them as they were.
    EXPECT_EQ(std::memcmp(&grid, &expected, sizeof grid), 0);
}

TEST(CandidateGrid, RebuildMasksSkipsValuesOutOfRange) {
    CandidateGrid grid = EmptyGrid();
    grid.m_values[10] = 12; // a damaged value must not write bits beyond the ninth
    grid.m_values[20] = 4;
    grid.RebuildMasks();
    for (uint16_t mask : grid.m_masks) {
        EXPECT_LE(mask, 511);
    }
    // The damaged value comes first in index order, so this shows that the rebuild carries on past
    // it to the valid 4.
    EXPECT_EQ(grid.m_masks[20], 511);
}

} // namespace
