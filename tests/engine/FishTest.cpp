// XWING, SWORDFISH and JELLYFISH on crafted candidate grids: search order, records and the
// exact eliminations.
#include "engine/LogicSolver.h"

#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace solvertest;

constexpr int kRow = StepNode::kRow;
constexpr int kColumn = StepNode::kColumn;

// Number n left only at the given positions of one line.
struct Confined {
    // Numbers are zero-based here: n = 8 is the number 9. A position is the coordinate across the
    // line, so a column for a row and a row for a column.
    int n, kind, line;
    std::vector<int> positions;
};

// The cells of the given cross positions in every line of a kind except the fish's lines.
Cells CrossCells(int kind, const std::vector<int>& skip, const std::vector<int>& cross) {
    Cells cells;
    for (int line = 0; line < 9; ++line) {
        bool skipped = false;
        for (int s : skip) {
            skipped |= s == line;
        }
        for (int c : cross) {
            if (!skipped) {
                // A Cell is written column first, so the line number goes second for a row and
                // first for a column. With rows 0 and 1 skipped and cross positions 0 and 3, the
                // result is 7 rows times 2 columns, 14 cells.
                cells.insert(kind == kRow ? Cell{c, line} : Cell{line, c});
            }
        }
    }
    return cells;
}

// The masks mark what is excluded, so the open positions are the clear bits among the low nine:
// Mask({0, 3}) is 511 - 1 - 8 = 502.
uint16_t Mask(const std::vector<int>& positions) {
    uint16_t mask = 511;
    for (int p : positions) {
        mask &= ~(1 << p);
    }
    return mask;
}

TEST(FindXWing, TwoLinesWithTheSameTwoPositions) {
    struct Case {
        const char* name;
        std::vector<Confined> lines;
        bool rows; // FindXWingRows, else FindXWingColumns
        bool found;
        int kind = 0, n = 0, b1 = 0, b2 = 0;
        std::vector<int> cross = {};
    };
    // The second case has the shape of the first, but its four corners lie in one box; the finder
    // must pass it over even though columns 0 and 1 are not confined further down.
    const Case cases[] = {
        {"rows in columns 0 and 3",
         {{0, kRow, 0, {0, 3}}, {0, kRow, 1, {0, 3}}},
         true,
         true,
         kRow,
         0,
         0,
         1,
         {0, 3}},
        {"four corners in box 0", {{0, kRow, 0, {0, 1}}, {0, kRow, 1, {0, 1}}}, true, false},
        {"columns in rows 2 and 7",
         {{4, kColumn, 1, {2, 7}}, {4, kColumn, 5, {2, 7}}},
         false,
         true,
         kColumn,
         4,
         1,
         5,
         {2, 7}},
        {"different positions", {{0, kRow, 0, {0, 3}}, {0, kRow, 4, {0, 4}}}, true, false},
        {"rows do not see a column wing",
         {{0, kColumn, 0, {0, 4}}, {0, kColumn, 4, {0, 4}}},
         true,
         false},
        {"row wing of number 9 before anything of columns",
         {{0, kColumn, 0, {0, 4}},
          {0, kColumn, 4, {0, 4}},
          {8, kRow, 2, {1, 7}},
          {8, kRow, 6, {1, 7}}},
         true,
         true,
         kRow,
         8,
         2,
         6,
         {1, 7}},
    };
    for (const Case& k : cases) {
        Crafted c;
        for (const Confined& l : k.lines) {
            ConfineToLine(c.s.masks, l.n, l.kind, l.line, l.positions);
        }
        // The snapshot has to follow the confining: Removals() is expected to hold just what the
        // finder took out, not the candidates cleared to build the case.
        c.Snapshot();
        const bool found = k.rows ? c.s.solver.FindXWingRows() : c.s.solver.FindXWingColumns();
        // A fatal check, because the code below reads the head record, which is there only after a
        // find.
        ASSERT_EQ(found, k.found) << k.name;
        if (!found) {
            EXPECT_TRUE(c.Removals().empty()) << k.name;
            EXPECT_EQ(c.s.pool.Count(), 0) << k.name;
            continue;
        }
        const StepNode* r = c.s.pool.Head();
        EXPECT_EQ(r->m_type, StepNode::kXWing) << k.name;
        EXPECT_EQ(r->m_kind, k.kind) << k.name;
        EXPECT_EQ(r->m_a1, Mask(k.cross)) << k.name;
        EXPECT_EQ(r->m_b1, k.b1) << k.name;
        EXPECT_EQ(r->m_b2, k.b2) << k.name;
        EXPECT_EQ(r->m_number, k.n) << k.name;
        const Cells removed = CrossCells(k.kind, {k.b1, k.b2}, k.cross);
        EXPECT_EQ(c.Removals(), (Removed{{k.n, removed}})) << k.name;
        EXPECT_EQ(Marked(*r), removed) << k.name;
        std::string why;
        // The candidates are kept in several working views, by row and by column among them; an
        // elimination that reached only some of them would mislead later searches.
        EXPECT_TRUE(WorkingViewsAgree(c.s.masks, &why)) << k.name << ": " << why;
    }
}

TEST(FindFish, SwordfishAndJellyfish) {
    struct Case {
        const char* name;
        std::vector<Confined> lines;
        int size; // 3 FindSwordfish, 4 FindJellyfish
        bool found;
        int kind = 0, n = 0;
        std::vector<int> fishLines = {}, cross = {};
    };
    // No row holds all three columns, but together they cover 0, 1 and 2, so the other six rows
    // lose the number there: 18 cells.
    const std::vector<Confined> rowFish = {
        {0, kRow, 0, {0, 1}}, {0, kRow, 3, {1, 2}}, {0, kRow, 6, {0, 2}}};
    const std::vector<Confined> columnFish = {
        {0, kColumn, 0, {0, 1}}, {0, kColumn, 3, {1, 2}}, {0, kColumn, 6, {0, 2}}};
    const std::vector<Confined> columnFishOf1 = {
        {1, kColumn, 2, {0, 5, 8}}, {1, kColumn, 4, {0, 5}}, {1, kColumn, 7, {5, 8}}};
    auto join = [](std::vector<Confined> a, const std::vector<Confined>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Two cases fix the search order: with both kinds present for one number the column fish is
    // reported, yet number 0 in rows comes before number 1 in columns. The number decides first,
    // the kind second. In both cases the fish found is the one listed last, so the order of
    // listing does not help it.
    const Case cases[] = {
        {"three lines of two positions each", rowFish, 3, true, kRow, 0, {0, 3, 6}, {0, 1, 2}},
        {"columns before rows of the same number",
         join(rowFish, {{0, kColumn, 4, {1, 2}}, {0, kColumn, 5, {2, 4}}, {0, kColumn, 8, {1, 4}}}),
         3,
         true,
         kColumn,
         0,
         {4, 5, 8},
         {1, 2, 4}},
        {"number 0 in rows before number 1 in columns",
         join(columnFishOf1, rowFish),
         3,
         true,
         kRow,
         0,
         {0, 3, 6},
         {0, 1, 2}},
        {"a line of three positions", columnFishOf1, 3, true, kColumn, 1, {2, 4, 7}, {0, 5, 8}},
        {"jellyfish of four lines",
         {{6, kRow, 0, {0, 1}}, {6, kRow, 2, {1, 5}}, {6, kRow, 4, {5, 8}}, {6, kRow, 7, {8, 0}}},
         4,
         true,
         kRow,
         6,
         {0, 2, 4, 7},
         {0, 1, 5, 8}},
        {"jellyfish needs four eligible lines",
         {{6, kRow, 0, {0, 1}}, {6, kRow, 2, {1, 5}}, {6, kRow, 4, {5, 8}}},
         4,
         false},
    };
    for (const Case& k : cases) {
        Crafted c;
        for (const Confined& l : k.lines) {
            ConfineToLine(c.s.masks, l.n, l.kind, l.line, l.positions);
        }
        c.Snapshot();
        const bool found = k.size == 3 ? c.s.solver.FindSwordfish() : c.s.solver.FindJellyfish();
        ASSERT_EQ(found, k.found) << k.name;
        if (!found) {
            EXPECT_TRUE(c.Removals().empty()) << k.name;
            EXPECT_EQ(c.s.pool.Count(), 0) << k.name;
            continue;
        }
        const StepNode* r = c.s.pool.Head();
        EXPECT_EQ(r->m_type, k.size == 3 ? StepNode::kSwordfish : StepNode::kJellyfish) << k.name;
        EXPECT_EQ(r->m_kind, k.kind) << k.name;
        EXPECT_EQ(r->m_number, k.n) << k.name;
        // With excluded positions as set bits, the union of the open positions is the AND of the
        // line masks: for {0, 1}, {1, 2} and {0, 2} that is 508 & 505 & 506 = 504, the same as
        // Mask({0, 1, 2}).
        EXPECT_EQ(r->m_union, Mask(k.cross)) << k.name;
        const int16_t fields[4][2] = {
            {r->m_a1, r->m_b1}, {r->m_a2, r->m_b2}, {r->m_a3, r->m_b3}, {r->m_a4, r->m_b4}};
        const uint16_t* lines =
            k.kind == kRow ? c.s.masks.m_workingRowMasks : c.s.masks.m_workingColumnMasks;
        for (int i = 0; i < k.size; ++i) {
            EXPECT_EQ(fields[i][1], k.fishLines[i]) << k.name << " line " << i;
            EXPECT_EQ(fields[i][0], lines[k.n * 9 + k.fishLines[i]]) << k.name << " line " << i;
        }
        const Cells removed = CrossCells(k.kind, k.fishLines, k.cross);
        EXPECT_EQ(c.Removals(), (Removed{{k.n, removed}})) << k.name;
        EXPECT_EQ(Marked(*r), removed) << k.name;
        std::string why;
        EXPECT_TRUE(WorkingViewsAgree(c.s.masks, &why)) << k.name << ": " << why;
    }
}

TEST(FindFish, AFruitlessFishGivesUpItsLastLinesOtherChoices) {
    // Rows 0-2 squeeze number 0 into columns 0 and 1 (a broken grid, the only kind where
    // this shows): rows 0-3 cover columns 0-3 and remove nothing, so rows 0, 1, 2 with row 4
    // (columns 0, 1, 4, 5, still open in rows 5-8) are never tried.
    Crafted c;
    for (int y : {0, 1, 2}) {
        ConfineToLine(c.s.masks, 0, kRow, y, {0, 1});
    }
    ConfineToLine(c.s.masks, 0, kRow, 3, {2, 3});
    ConfineToLine(c.s.masks, 0, kRow, 4, {4, 5});
    // Five open positions are one more than a jellyfish line may have, so these rows cannot join a
    // fish, but their candidates in columns 4 and 5 are what the untried fish would remove.
    for (int y = 5; y < 9; ++y) {
        ConfineToLine(c.s.masks, 0, kRow, y, {4, 5, 6, 7, 8});
    }
    c.Snapshot();
    // A complete fish that removes nothing counts as no find and must leave no record.
    EXPECT_FALSE(c.s.solver.FindJellyfish());
    EXPECT_TRUE(c.Removals().empty());
    EXPECT_EQ(c.s.pool.Count(), 0);
}

} // namespace
