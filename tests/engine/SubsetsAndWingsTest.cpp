// NRULE subsets and XYWING on crafted candidate grids: records and exact eliminations.
#include "engine/LogicSolver.h"

#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace solvertest;

// The cells of box b as (x, y), boxes counted row by row. k is the position in the box, across
// first: for b = 5 and k = 7, x is 2*3 + 1 = 7 and y is 1*3 + 2 = 5.
Cells BoxCells(int b) {
    Cells cells;
    for (int k = 0; k < 9; ++k) {
        cells.insert({(b % 3) * 3 + k % 3, (b / 3) * 3 + k / 3});
    }
    return cells;
}

// Leaves number n only in the given cells of box b.
void ConfineToBox(SolverMasks& m, int n, int b, const Cells& keep) {
    // Only cells of the box are touched, so the number stays open in the rest of the rows and
    // columns that cross it. With an empty keep it would lose every place in the box.
    for (const Cell& c : BoxCells(b)) {
        if (!keep.count(c)) {
            m.Exclude(c.first, c.second, n);
        }
    }
}

TEST(FindNRule, HiddenPairInABoxClearsItsTwoCells) {
    Crafted c;
    // Two numbers with the same two places in a box must fill them, so any other number can leave
    // those cells.
    ConfineToBox(c.s.masks, 0, 0, {{0, 0}, {1, 0}});
    ConfineToBox(c.s.masks, 1, 0, {{0, 0}, {1, 0}});
    // Taken after the shaping, so that Removals() shows only what the finder itself excluded.
    c.Snapshot();
    ASSERT_TRUE(c.s.solver.FindNRule(2, 2));
    const StepNode* r = c.s.pool.Head();
    EXPECT_EQ(r->m_type, StepNode::kNRule);
    EXPECT_EQ(r->m_kind, StepNode::kBox);
    EXPECT_EQ(r->m_b1, 0);
    // Bits are positions in the box: 0 and 1 are the cells (0,0) and (1,0). m_number is a mask as
    // well, here of the numbers 0 and 1.
    EXPECT_EQ(r->m_a1, 0b11);
    EXPECT_EQ(r->m_number, 0b11);
    EXPECT_EQ(c.Removals(), Everything({{0, 0}, {1, 0}}, {2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Marked(*r), (Cells{{0, 0}, {1, 0}}));
    std::string why;
    EXPECT_TRUE(WorkingViewsAgree(c.s.masks, &why)) << why;
}

TEST(FindNRule, ASubsetThatRemovesNothingIsPassedOver) {
    // {0,1} already own (0,0) and (1,0) alone; {2,3} confined to (0,1) and (1,1) still
    // share them with every other number.
    Crafted c;
    ConfineToBox(c.s.masks, 0, 0, {{0, 0}, {1, 0}});
    ConfineToBox(c.s.masks, 1, 0, {{0, 0}, {1, 0}});
    // With these cells down to 0 and 1, the first pair is still a valid subset but has nothing
    // left to remove, so the search has to go on to the next.
    LeaveNumbers(c.s.masks, 0, 0, {0, 1});
    LeaveNumbers(c.s.masks, 1, 0, {0, 1});
    ConfineToBox(c.s.masks, 2, 0, {{0, 1}, {1, 1}});
    ConfineToBox(c.s.masks, 3, 0, {{0, 1}, {1, 1}});
    c.Snapshot();
    ASSERT_TRUE(c.s.solver.FindNRule(2, 2));
    EXPECT_EQ(c.s.pool.Head()->m_number, 0b1100);
    // The cells (0,1) and (1,1) are positions 3 and 4 of the box. Numbers 0 and 1 are missing from
    // the removals below because they had already been confined to the box's top row.
    EXPECT_EQ(c.s.pool.Head()->m_a1, 0b11000);
    EXPECT_EQ(c.Removals(), Everything({{0, 1}, {1, 1}}, {4, 5, 6, 7, 8}));
}

TEST(FindNRule, SearchLimits) {
    struct Case {
        const char* name;
        int min, max;
        bool found;
        int numbers;
    };
    // Numbers 0, 1, 2 confined to box 0's cells (0,0), (1,0), (2,0) in pairs.
    const Case cases[] = {
        {"triple of two-position numbers", 3, 3, true, 0b111},
        {"no pair among them", 2, 2, false, 0},
        {"sizes from four miss a triple", 4, 6, false, 0},
    };
    for (const Case& k : cases) {
        Crafted c;
        // Each number has two places, but any two of them cover three cells, so no pair exists.
        // All three together also cover just three cells, which makes the triple.
        ConfineToBox(c.s.masks, 0, 0, {{0, 0}, {1, 0}});
        ConfineToBox(c.s.masks, 1, 0, {{1, 0}, {2, 0}});
        ConfineToBox(c.s.masks, 2, 0, {{0, 0}, {2, 0}});
        c.Snapshot();
        EXPECT_EQ(c.s.solver.FindNRule(k.min, k.max), k.found) << k.name;
        if (k.found) {
            EXPECT_EQ(c.s.pool.Head()->m_number, k.numbers) << k.name;
            EXPECT_EQ(c.Removals(), Everything({{0, 0}, {1, 0}, {2, 0}}, {3, 4, 5, 6, 7, 8}))
                << k.name;
        } else {
            // A search without a finding must leave the working masks as they were.
            EXPECT_TRUE(c.Removals().empty()) << k.name;
        }
    }
}

TEST(FindNRule, BoxesBeforeRowsAndAUnitWithTwoGapsIsNotSearched) {
    // Row 0 holds 1..7; its two gaps are a pair for 8 and 9 but too small to search. A pair
    // in box 8 is found instead, although rows come earlier in number order.
    Crafted c("1234567..");
    // The row's pair for numbers 7 and 8 would be met if short units were searched. This one, in
    // the last box, shows which unit the finder really takes.
    ConfineToBox(c.s.masks, 0, 8, {{6, 6}, {7, 6}});
    ConfineToBox(c.s.masks, 1, 8, {{6, 6}, {7, 6}});
    c.Snapshot();
    ASSERT_TRUE(c.s.solver.FindNRule(2, 2));
    EXPECT_EQ(c.s.pool.Head()->m_kind, StepNode::kBox);
    EXPECT_EQ(c.s.pool.Head()->m_b1, 8);

    // The same board without the pair in box 8 gives no finding at all, so the row's two gaps are
    // passed over and not merely found later.
    Crafted bare("1234567..");
    EXPECT_FALSE(bare.s.solver.FindNRule(2, 2));
}

TEST(FindXYWing, RemovesTheSharedNumberFromCellsSeeingBothWings) {
    struct Wing {
        int x, y;
        std::vector<int> numbers;
    };
    struct Case {
        const char* name;
        // The first cell is the pivot with numbers 0 and 1, and the two wings follow, each sharing
        // one number with it and both holding 2.
        std::vector<Wing> cells;
        bool found;
        // Expected places of the wings. In the found cases a4 is the number the pivot shares with
        // the second wing, and number is the one both wings hold.
        int a2, b2, a3, b3, a4, number;
        Cells removed;
    };
    // In the first case, if (0,0) is 0 then (5,0) must be 2, and if it is 1 then (0,5) must be 2.
    // Either way (5,5), which sees both wings, cannot be 2. In the second, the wings at (5,0) and
    // (2,2) are seen together by cells of row 0 in the first box and of row 2 in the next.
    const Case cases[] = {
        {"row wing, column wing",
         {{0, 0, {0, 1}}, {5, 0, {0, 2}}, {0, 5, {1, 2}}},
         true,
         5,
         0,
         0,
         5,
         1,
         2,
         {{5, 5}}},
        {"row wing, second wing in the box's last row",
         {{0, 0, {0, 1}}, {5, 0, {0, 2}}, {2, 2, {1, 2}}},
         true,
         5,
         0,
         2,
         2,
         1,
         2,
         {{1, 0}, {2, 0}, {3, 2}, {4, 2}, {5, 2}}},
        {"both wings in one box",
         {{0, 0, {0, 1}}, {1, 0, {0, 2}}, {2, 1, {1, 2}}},
         false,
         0,
         0,
         0,
         0,
         0,
         0,
         {}},
        {"column wing, column wing: not searched",
         {{0, 0, {0, 1}}, {0, 5, {0, 2}}, {0, 7, {1, 2}}},
         false,
         0,
         0,
         0,
         0,
         0,
         0,
         {}},
    };
    for (const Case& k : cases) {
        Crafted c;
        for (const Wing& w : k.cells) {
            LeaveNumbers(c.s.masks, w.x, w.y, w.numbers);
        }
        c.Snapshot();
        EXPECT_EQ(c.s.solver.FindXYWing(), k.found) << k.name;
        if (!k.found) {
            // No finding means no removal and no record either. The continue is needed because
            // Head() is null with an empty pool.
            EXPECT_TRUE(c.Removals().empty()) << k.name;
            EXPECT_EQ(c.s.pool.Count(), 0) << k.name;
            continue;
        }
        const StepNode* r = c.s.pool.Head();
        EXPECT_EQ(r->m_type, StepNode::kXYWing) << k.name;
        // The pivot is at (0,0) in every case, so its place is not part of the table.
        EXPECT_EQ(r->m_a1, 0) << k.name;
        EXPECT_EQ(r->m_b1, 0) << k.name;
        EXPECT_EQ(r->m_a2, k.a2) << k.name;
        EXPECT_EQ(r->m_b2, k.b2) << k.name;
        EXPECT_EQ(r->m_a3, k.a3) << k.name;
        EXPECT_EQ(r->m_b3, k.b3) << k.name;
        EXPECT_EQ(r->m_a4, k.a4) << k.name;
        EXPECT_EQ(r->m_number, k.number) << k.name;
        EXPECT_EQ(c.Removals(), (Removed{{k.number, k.removed}})) << k.name;
        // The marks are the cells that lose the number, not the pivot or the wings.
        EXPECT_EQ(Marked(*r), k.removed) << k.name;
        std::string why;
        EXPECT_TRUE(WorkingViewsAgree(c.s.masks, &why)) << k.name << ": " << why;
    }
}

} // namespace
