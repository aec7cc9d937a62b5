// SINGLE, hidden singles in boxes, REDUCTION, naked singles and PROJECTION on small crafted
// boards: the step records they leave and the exact candidates they remove.
#include "engine/LogicSolver.h"

#include "engine/CellState.h"
#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace solvertest;

const std::string kEmpty(81, '.');

// Builds a board of 81 characters in row order, y * 9 + x. A short text leaves the rest of its row
// empty; one of more than nine characters would run on into the next row.
std::string Board(std::initializer_list<std::pair<int, const char*>> rows) {
    std::string board = kEmpty;
    for (const auto& [y, text] : rows) {
        for (int x = 0; text[x] != 0; ++x) {
            board[y * 9 + x] = text[x];
        }
    }
    return board;
}

// Expected placement. n is zero-based; hidden is compared with the record's flag; kind is 1 for a
// row, 2 for a column and 3 for a box or a naked single.
struct Placement {
    int x, y, n;
    int hidden;
    int kind;
};

void ExpectPlacement(const StepNode* r, const Placement& p, const char* what) {
    ASSERT_NE(r, nullptr) << what;
    EXPECT_EQ(r->m_type, StepNode::kPlacement) << what;
    EXPECT_EQ(r->m_b1, 3 * (p.y / 3) + p.x / 3) << what;
    EXPECT_EQ(r->m_a1, 511 - (1 << (3 * (p.y % 3) + p.x % 3))) << what;
    EXPECT_EQ(r->m_number, p.n) << what;
    EXPECT_EQ(r->m_flag, p.hidden) << what;
    EXPECT_EQ(r->m_kind, p.kind) << what;
}

TEST(FindSingles, FillsTheOneGapOfABoxRowOrColumn) {
    struct Case {
        const char* name;
        std::string board;
        Placement placement;
        // Expected fields of the SINGLE record: unit type, unit index and a mask with the gap
        // open. 255 is 511 - 256, since each gap here is position 8 of its unit.
        int kind, b1, a1;
    };
    // The last two boards have two gaps each, and the case says which comes first: box 0 before
    // row 8, column 0 before row 1.
    const Case cases[] = {
        {"row with eight values", Board({{0, "12345678."}}), {8, 0, 8, 1, 1}, 1, 0, 255},
        {"box gap before any line",
         Board({{0, "123"}, {1, "456"}, {2, "78."}, {8, "1234567.9"}}),
         {2, 2, 8, 1, 3},
         3,
         0,
         255},
        {"column 0 before row 1",
         Board({{0, "1"},
                {1, "24513678."},
                {2, "3"},
                {3, "4"},
                {4, "5"},
                {5, "6"},
                {6, "7"},
                {7, "8"}}),
         {0, 8, 8, 1, 2},
         2,
         0,
         255},
    };
    for (const Case& c : cases) {
        OwnSolver s;
        LoadBoard(s.state, c.board);
        s.solver.Reset();
        ASSERT_TRUE(s.solver.FindSingles()) << c.name;
        ExpectPlacement(s.pool.Head(), c.placement, c.name);
        // The reason is recorded before its placement, so the newest record is the placement and
        // the SINGLE lies one step back.
        const StepNode* single = s.pool.Head()->m_back;
        EXPECT_EQ(single->m_type, StepNode::kSingle) << c.name;
        EXPECT_EQ(single->m_kind, c.kind) << c.name;
        EXPECT_EQ(single->m_b1, c.b1) << c.name;
        EXPECT_EQ(single->m_a1, c.a1) << c.name;
        EXPECT_EQ(single->m_number, c.placement.n) << c.name;
        // The values are indexed column first, x * 9 + y, and run from 1 to 9, whereas records
        // number from 0. The row case checks index 72 for a 9.
        EXPECT_EQ(s.state.m_values[c.placement.x * 9 + c.placement.y], c.placement.n + 1) << c.name;
    }
}

TEST(FindSingles, AGapWithoutOneMissingNumberIsPassedOver) {
    // Row 0 repeats a 1, so both 2 and 9 are missing: nothing can be placed there, and the
    // search goes on to row 4.
    OwnSolver s;
    // Column 0 also holds a 1 from row 0, yet the 1 missing from row 4 is still expected at (0,
    // 4): the result does not depend on the crossing column.
    LoadBoard(s.state, Board({{0, "11345678."}, {4, ".23456789"}}));
    s.solver.Reset();
    ASSERT_TRUE(s.solver.FindSingles());
    ExpectPlacement(s.pool.Head(), {0, 4, 0, 1, 1}, "row 4");
    EXPECT_EQ(s.state.m_values[8 * 9 + 0], 0);
}

TEST(FindSingles, TargetCellModePassesOverOtherGaps) {
    OwnSolver s;
    LoadBoard(s.state, Board({{0, "12345678."}, {4, ".23456789"}}));
    s.solver.Reset();
    // Without this mode row 0 would be filled first, as in the row case above; now only the gap at
    // (0, 4) counts.
    s.state.m_targetCellMode = 1;
    s.state.m_targetX = 0;
    s.state.m_targetY = 4;
    ASSERT_TRUE(s.solver.FindSingles());
    ExpectPlacement(s.pool.Head(), {0, 4, 0, 1, 1}, "row 4");
    EXPECT_EQ(s.state.m_values[8 * 9 + 0], 0);
}

TEST(FindHiddenSingleInBox, PlacesTheOnlyPositionLeftWithoutARecordOfItsOwn) {
    // 1s in rows 0 and 1 and in columns 0 and 1 leave box 0 only (2,2).
    OwnSolver s;
    LoadBoard(s.state, Board({{0, "...1"}, {1, "......1"}, {3, ".1"}, {5, "1"}}));
    s.solver.Reset();
    EXPECT_FALSE(s.solver.FindSingles());
    ASSERT_TRUE(s.solver.FindHiddenSingleInBox(s.masks.m_baseBoxMasks));
    ExpectPlacement(s.pool.Head(), {2, 2, 0, 1, 3}, "hidden single");
    EXPECT_EQ(s.pool.Head()->m_back->m_type, StepNode::kElimination);
}

TEST(FindReduction, RowBeforeColumnAndNumberBeforeUnit) {
    struct Line {
        bool row;
        int n, u, position;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        Placement placement;
    };
    // Each case offers two lines, and the expected one shows the search order: numbers first, then
    // unit index, then row before column. Column 2 therefore beats row 3 for number 0.
    const Case cases[] = {
        {"number 0 in column 8 before number 1 in row 0",
         {{true, 1, 0, 4}, {false, 0, 8, 2}},
         {8, 2, 0, 1, 2}},
        {"row before column of the same unit",
         {{false, 0, 3, 6}, {true, 0, 3, 5}},
         {5, 3, 0, 1, 1}},
        {"column 2 before row 3", {{true, 0, 3, 0}, {false, 0, 2, 1}}, {2, 1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        OwnSolver s;
        LoadBoard(s.state, kEmpty);
        s.solver.Reset();
        uint16_t rows[81], columns[81];
        // A mask of 511 has every position excluded, so only the lines crafted below can match.
        std::fill(rows, rows + 81, 511);
        std::fill(columns, columns + 81, 511);
        // Indexed by number, then unit. Number 0 in column 8 at position 2 sets columns[8] to 511
        // - 4 = 507, which means cell (8, 2).
        for (const Line& l : c.lines) {
            (l.row ? rows : columns)[l.n * 9 + l.u] =
                static_cast<uint16_t>(511 - (1 << l.position));
        }
        ASSERT_TRUE(s.solver.FindReduction(rows, columns)) << c.name;
        ExpectPlacement(s.pool.Head(), c.placement, c.name);
        const StepNode* r = s.pool.Head()->m_back;
        EXPECT_EQ(r->m_type, StepNode::kReduction) << c.name;
        EXPECT_EQ(r->m_kind, c.placement.kind) << c.name;
        const bool row = c.placement.kind == 1;
        EXPECT_EQ(r->m_b1, row ? c.placement.y : c.placement.x) << c.name;
        EXPECT_EQ(r->m_a1, 511 - (1 << (row ? c.placement.x : c.placement.y))) << c.name;
    }
}

// Two cells have one candidate left, (3, 8) and (5, 0), and the cases vary which of them the
// search may take or only rate.
TEST(FindNakedSingle, CellFilters) {
    struct Case {
        const char* name;
        bool targetMode;
        bool ratingMode;
        int scoredTier; // tier already held by (3,8)
        bool found;
        int x, y;
        // Placements counted in rating mode, where the search goes on past each one and returns
        // false.
        int rated;
    };
    const Case cases[] = {
        {"first in x-major order", false, false, 0, true, 3, 8, 0},
        {"target cell only", true, false, 0, true, 5, 0, 0},
        {"rating declines both and goes on", false, true, 1, false, -1, -1, 2},
        {"rating skips a scored cell", false, true, 2, false, -1, -1, 1},
    };
    for (const Case& c : cases) {
        OwnSolver s;
        CellState cells[81];
        // A tier of 1 at (3, 8) still lets it be rated, giving 2 in all; a tier of 2 makes the
        // search skip it, leaving 1.
        cells[3 * 9 + 8].m_tier = c.scoredTier;
        s.solver.SetScrambleCells(cells);
        LoadBoard(s.state, kEmpty);
        s.solver.Reset();
        s.masks.m_workingCellMasks[5 * 9 + 0] = 511 - (1 << 6);
        s.masks.m_workingCellMasks[3 * 9 + 8] = 511 - (1 << 2);
        s.state.m_targetCellMode = c.targetMode;
        s.state.m_targetX = 5;
        s.state.m_targetY = 0;
        s.state.m_ratingMode = c.ratingMode;
        EXPECT_EQ(s.solver.FindNakedSingle(), c.found) << c.name;
        EXPECT_EQ(s.state.m_ratedPlacements, c.rated) << c.name;
        if (c.found) {
            ExpectPlacement(s.pool.Head(), {c.x, c.y, c.x == 3 ? 2 : 6, 0, 3}, c.name);
        }
    }
}

TEST(FindProjection, BoxLinesAndLineBoxes) {
    struct Case {
        const char* name;
        int n;
        Cells excluded; // crafted beforehand
        bool found;
        // The kind and b1 name the unit that loses candidates. a1 leaves open the positions of the
        // pattern within its box, even when a line claims the box: for column 7, cells (7, 6) and
        // (7, 8) are box positions 1 and 7, giving 511 - 2 - 128 = 381.
        int kind, a1, b1;
        Cells removed;
    };
    auto row = [](int y, std::initializer_list<int> xs) {
        Cells cells;
        for (int x : xs) {
            cells.insert({x, y});
        }
        return cells;
    };
    auto column = [](int x, std::initializer_list<int> ys) {
        Cells cells;
        for (int y : ys) {
            cells.insert({x, y});
        }
        return cells;
    };
    auto join = [](Cells a, const Cells& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"box positions 0 and 2 project on row 0", 0,
         join(row(0, {1}), join(row(1, {0, 1, 2}), row(2, {0, 1, 2}))), true, 1, 506, 0,
         row(0, {3, 4, 5, 6, 7, 8})},
        {"box positions 0 and 4 project nowhere",
         0,
         join(row(0, {1, 2}), join(row(1, {0, 2}), row(2, {0, 1, 2}))),
         false,
         0,
         0,
         0,
         {}},
        {"box column 1 of box 4 projects on column 4", 1,
         join(row(3, {3, 5}), join(row(4, {3, 4, 5}), row(5, {3, 5}))), true, 2, 381, 4,
         column(4, {0, 1, 2, 6, 7, 8})},
        {"row 4 with positions 3 and 5 claims box 4", 2, row(4, {0, 1, 2, 4, 6, 7, 8}), true, 3,
         471, 4, join(row(3, {3, 4, 5}), row(5, {3, 4, 5}))},
        {"column 7 with rows 6 and 8 claims box 8", 3, column(7, {0, 1, 2, 3, 4, 5, 7}), true, 3,
         381, 8, join(column(6, {6, 7, 8}), column(8, {6, 7, 8}))},
    };
    for (const Case& c : cases) {
        OwnSolver s;
        LoadBoard(s.state, kEmpty);
        s.solver.Reset();
        for (const Cell& cell : c.excluded) {
            // Goes through Exclude instead of writing one mask, since the working views are
            // checked against each other after the search.
            s.masks.Exclude(cell.first, cell.second, c.n);
        }
        uint16_t before[81];
        // Taken after the crafted exclusions, so the later comparison shows only what
        // FindProjection removed.
        std::memcpy(before, s.masks.m_workingCellMasks, sizeof before);
        EXPECT_EQ(s.solver.FindProjection(), c.found) << c.name;
        EXPECT_EQ(NewlyExcluded(before, s.masks.m_workingCellMasks, c.n), c.removed) << c.name;
        std::string why;
        EXPECT_TRUE(WorkingViewsAgree(s.masks, &why)) << c.name << ": " << why;
        if (!c.found) {
            // A failed search must leave no record, and there is then no head to examine.
            EXPECT_EQ(s.pool.Count(), 0) << c.name;
            continue;
        }
        const StepNode* r = s.pool.Head();
        EXPECT_EQ(r->m_type, StepNode::kProjection) << c.name;
        EXPECT_EQ(r->m_kind, c.kind) << c.name;
        EXPECT_EQ(r->m_a1, c.a1) << c.name;
        EXPECT_EQ(r->m_b1, c.b1) << c.name;
        EXPECT_EQ(r->m_number, c.n) << c.name;
        // The marks must match the removals exactly, because the dependency walk finds records
        // through their marked cells.
        EXPECT_EQ(Marked(*r), c.removed) << c.name;
    }
}

} // namespace
