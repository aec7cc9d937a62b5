// The solver's state operations: reset, the ELIMINATION steps, placing and applying.
#include "engine/LogicSolver.h"

#include "engine/CellState.h"
#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace {

using namespace solvertest;

// Boards are 81 characters read row by row, with '.' for an empty cell.
const std::string kEmpty(81, '.');

// Cells are (column, row) pairs while the text runs row by row, so a '3' at (4,1) goes to
// character 1 * 9 + 4 = 13. Coordinates must lie in 0 to 8, as nothing here checks them, and a
// cell named twice keeps its last digit.
std::string WithGivens(std::initializer_list<std::pair<Cell, char>> givens) {
    std::string rows = kEmpty;
    for (const auto& [cell, digit] : givens) {
        rows[cell.second * 9 + cell.first] = digit;
    }
    return rows;
}

// Position k runs left to right, then down, which is also how the box masks in these tests number
// their bits. Box 5 with k 7 gives column 6 + 1 = 7 and row 3 + 2 = 5.
Cells BoxCells(int b) {
    Cells cells;
    for (int k = 0; k < 9; ++k) {
        cells.insert({(b % 3) * 3 + k % 3, (b / 3) * 3 + k / 3});
    }
    return cells;
}

// The fields of an ELIMINATION record: b1 is the unit, number is the digit minus one, and a1 is a
// nine-bit mask whose one clear bit is the filled cell's position in that unit. The marks are the
// cells that lose the number.
struct Expected {
    uint32_t type;
    int kind;
    int b1;
    int a1;
    int number;
    Cells marks;
};

// EXPECT rather than ASSERT lets one wrong field be reported together with the others. The label
// tells which record failed, since the reported line is in this helper for all callers.
void ExpectRecord(const StepNode& r, const Expected& e, const char* what) {
    EXPECT_EQ(r.m_type, e.type) << what;
    EXPECT_EQ(r.m_kind, e.kind) << what;
    EXPECT_EQ(r.m_b1, e.b1) << what;
    EXPECT_EQ(r.m_a1, e.a1) << what;
    EXPECT_EQ(r.m_number, e.number) << what;
    EXPECT_EQ(Marked(r), e.marks) << what;
}

TEST(LogicSolverState, ResetOfAnEmptyBoardLeavesEveryMaskClear) {
    OwnSolver s;
    LoadBoard(s.state, kEmpty);
    // Dirty bytes make Reset clear the masks itself; memory that happened to be zero already would
    // hide one it missed.
    std::memset(&s.masks, 0x55, sizeof s.masks);
    s.solver.Reset();
    const SolverMasks zero{};
    // Comparing the whole object also covers masks that no test names.
    EXPECT_EQ(std::memcmp(&s.masks, &zero, sizeof zero), 0);
    EXPECT_EQ(s.pool.Count(), 0);
}

// Active lists the newest record first, so the expected order reads backwards: the box step at
// index 2 was recorded before the row and column steps.
TEST(LogicSolverState, ResetRecordsBoxStepsBeforeLineSteps) {
    OwnSolver s;
    LoadBoard(s.state, WithGivens({{{0, 0}, '5'}}));
    s.solver.Reset();
    const std::vector<StepNode*> records = Active(s.pool);
    ASSERT_EQ(records.size(), 3u);
    Cells box = BoxCells(0);
    box.erase({0, 0});
    // 510 is 511 - 1, so the clear bit is position 0, the given's row in column 0, and number 4
    // stands for the digit 5. Rows 1 and 2 are not marked because the box step had already taken 5
    // from them.
    ExpectRecord(*records[0],
                 {StepNode::kElimination,
                  StepNode::kColumn,
                  0,
                  510,
                  4,
                  {{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}}},
                 "column");
    ExpectRecord(*records[1],
                 {StepNode::kElimination,
                  StepNode::kRow,
                  0,
                  510,
                  4,
                  {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
                 "row");
    ExpectRecord(*records[2], {StepNode::kElimination, StepNode::kBox, 0, 510, 4, box}, "box");
}

TEST(LogicSolverState, LineStepsHoldOnlyCellsTheBoxStepsLeft) {
    // 5 at (0,0) and 3 at (4,1): all four box steps come first, then each given's row and
    // column; a line step leaves out cells that a box step or a given already covers.
    OwnSolver s;
    LoadBoard(s.state, WithGivens({{{0, 0}, '5'}, {{4, 1}, '3'}}));
    s.solver.Reset();
    const std::vector<StepNode*> r = Active(s.pool);
    ASSERT_EQ(r.size(), 6u);
    Cells box1 = BoxCells(1);
    box1.erase({4, 1});
    // 511 - 2 leaves bit 1 clear, for row 1 of column 4. Rows 0 to 2 of that column lie in box 1,
    // whose step came first.
    ExpectRecord(*r[0],
                 {StepNode::kElimination,
                  StepNode::kColumn,
                  4,
                  511 - 2,
                  2,
                  {{4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}},
                 "column of 3");
    // In a row mask the bits are columns, so 16 is column 4. Columns 3 to 5 lie in box 1 and are
    // left out.
    ExpectRecord(*r[1],
                 {StepNode::kElimination,
                  StepNode::kRow,
                  1,
                  511 - 16,
                  2,
                  {{0, 1}, {1, 1}, {2, 1}, {6, 1}, {7, 1}, {8, 1}}},
                 "row of 3");
    EXPECT_EQ(r[2]->m_kind, StepNode::kColumn);
    EXPECT_EQ(Marked(*r[3]).size(), 6u); // row of 5: (4,1) is filled, not a cell to mark
    // The 3 is at column 1, row 1 inside its box, so its position is 1 * 3 + 1 = 4. That gives the
    // same 16 as the row step, though here it counts box positions.
    ExpectRecord(*r[4], {StepNode::kElimination, StepNode::kBox, 1, 511 - 16, 2, box1}, "box of 3");
    // The oldest record is the box step of the 5, so the boxes were handled in ascending order
    // before either given's lines.
    EXPECT_EQ(r[5]->m_b1, 0);
}

TEST(LogicSolverState, ResetBuildsAgreeingBaseAndWorkingViews) {
    OwnSolver s;
    LoadBoard(s.state,
              "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79");
    s.solver.Reset();
    std::string why;
    EXPECT_TRUE(WorkingViewsAgree(s.masks, &why)) << why;
    // No technique has run since Reset, so nothing may have set the working cell masks apart from
    // the base ones.
    EXPECT_EQ(std::memcmp(s.masks.m_baseCellMasks, s.masks.m_workingCellMasks,
                          sizeof s.masks.m_baseCellMasks),
              0);
    // Every candidate the masks exclude is a number a given in its units holds.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (s.state.m_values[x * 9 + y] != 0) {
                // A filled cell has all nine numbers closed, its own included, so it offers no
                // candidate.
                EXPECT_EQ(s.masks.m_baseCellMasks[x * 9 + y], 511);
                continue;
            }
            int seen = 0;
            for (int k = 0; k < 9; ++k) {
                // One k walks the row, the column and the box together. For cell (4,7) and k 5 the
                // box entry is column 3 + 2 = 5, row 6 + 1 = 7.
                const int v[3] = {s.state.m_values[k * 9 + y], s.state.m_values[x * 9 + k],
                                  s.state.m_values[(x / 3 * 3 + k % 3) * 9 + y / 3 * 3 + k / 3]};
                for (int d : v) {
                    if (d != 0) {
                        seen |= 1 << (d - 1);
                    }
                }
            }
            // Equality catches a missing exclusion as well as one too many. A digit met through
            // two units sets the same bit, so repeats do no harm.
            EXPECT_EQ(s.masks.m_baseCellMasks[x * 9 + y], seen) << x << "," << y;
        }
    }
}

// Numbers are passed zero-based, so 0 is the digit 1. Row, column and box masks are indexed by
// number * 9 + unit, and a set bit is a position where the number can no longer go.
TEST(LogicSolverState, MarkPlacedClosesTheNumberAroundTheCell) {
    OwnSolver s;
    LoadBoard(s.state, kEmpty);
    s.solver.Reset();
    s.solver.MarkPlaced(4, 4, 0);
    const SolverMasks& m = s.masks;
    EXPECT_EQ(m.m_baseRowMasks[4], 511);
    EXPECT_EQ(m.m_baseColumnMasks[4], 511);
    EXPECT_EQ(m.m_baseBoxMasks[4], 511);
    // Row 3 crosses the cell's box at columns 3 to 5, which is 0x38. The cell's own column, 0x10,
    // already lies within those; row 0 is outside the box and loses that column alone.
    EXPECT_EQ(m.m_baseRowMasks[3], 0x38 | 0x10);
    EXPECT_EQ(m.m_baseRowMasks[5], 0x38 | 0x10);
    EXPECT_EQ(m.m_baseRowMasks[0], 0x10);
    // Positions 1, 4 and 7 give 2 + 16 + 128 = 0x92.
    EXPECT_EQ(m.m_baseBoxMasks[1], 0x92) << "box above: its middle column";
    EXPECT_EQ(m.m_baseBoxMasks[3], 0x38) << "box left: its middle row";
    // Box 0 shares no row or column with (4,4), so nothing closes there.
    EXPECT_EQ(m.m_baseBoxMasks[0], 0);
    // Other numbers lose only the filled position.
    EXPECT_EQ(m.m_baseRowMasks[1 * 9 + 4], 0x10);
    EXPECT_EQ(m.m_baseBoxMasks[8 * 9 + 4], 0x10);
    // The fill masks have no number in their index: there is one per unit, telling which of its
    // cells are taken.
    EXPECT_EQ(m.m_rowFill[4], 0x10);
    EXPECT_EQ(m.m_columnFill[4], 0x10);
    EXPECT_EQ(m.m_boxFill[4], 0x10);
    EXPECT_EQ(m.m_baseCellMasks[4 * 9 + 4], 511);
}

TEST(LogicSolverState, PlaceValueRecordsAndWritesWithoutTouchingMasks) {
    OwnSolver s;
    LoadBoard(s.state, kEmpty);
    s.solver.Reset();
    // The masks must stay as they were until ApplyPlacement runs, because they show which cells
    // still have the number to lose.
    const SolverMasks before = s.masks;
    ASSERT_TRUE(s.solver.PlaceValue(7, 5, 2, true, StepNode::kRow));
    StepNode* r = s.pool.LastPlacement();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, s.pool.Head());
    EXPECT_EQ(r->m_type, StepNode::kPlacement);
    // Cell (7,5) is in box 5 at column 1, row 2 of the box, so its position is 7 and the mask is
    // 511 - 128 = 383.
    EXPECT_EQ(r->m_a1, 511 - (1 << (3 * 2 + 1)));
    EXPECT_EQ(r->m_b1, 5);
    EXPECT_EQ(r->m_flag, 1);
    EXPECT_EQ(r->m_kind, StepNode::kRow);
    EXPECT_EQ(r->m_number, 2);
    // The record keeps the number zero-based, while the board stores the digit itself, 2 + 1 = 3.
    EXPECT_EQ(s.state.m_values[7 * 9 + 5], 3);
    EXPECT_EQ(std::memcmp(&before, &s.masks, sizeof before), 0);
}

TEST(LogicSolverState, ApplyPlacementAddsTheEliminationStepsAfterThePlacement) {
    OwnSolver s;
    LoadBoard(s.state, WithGivens({{{0, 0}, '5'}}));
    s.solver.Reset();
    RatingRecord rating;
    // FullPoolPlacementStillApplies also gets 0 after a placement that was applied, so this result
    // alone does not tell the two situations apart.
    EXPECT_EQ(s.solver.ApplyPlacement(rating), 0) << "no placement yet";

    s.solver.PlaceValue(8, 8, 4, false, StepNode::kBox);
    StepNode* placement = s.pool.LastPlacement();
    s.solver.ApplyPlacement(rating);
    const std::vector<StepNode*> r = Active(s.pool);
    // Three records come from Reset, one is the placement, and three are the new steps, which
    // stand before it in this newest-first list.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[3], placement);
    EXPECT_EQ(r[0]->m_kind, StepNode::kColumn);
    EXPECT_EQ(r[1]->m_kind, StepNode::kRow);
    EXPECT_EQ(r[2]->m_kind, StepNode::kBox);
    EXPECT_EQ(r[2]->m_b1, 8);
    // The placed cell's own base mask becomes 511 only after its ELIMINATION steps.
    EXPECT_EQ(Marked(*r[2]), BoxCells(8));
    // (8,0) and (0,8) had already lost 5 to the given's row and column.
    EXPECT_EQ(Marked(*r[1]).size(), 5u);
    // Six cells of each line lie outside box 8, so one that is already closed leaves five.
    EXPECT_EQ(Marked(*r[0]).size(), 5u);
    EXPECT_EQ(s.masks.m_boxFill[8], 1 << 8);
    EXPECT_EQ(s.masks.m_baseRowMasks[4 * 9 + 8], 511);
}

// A placement's ELIMINATION steps read from the unit masks must be those the cell masks give,
// placement after placement, also where a number is placed where it was no longer allowed.
TEST(LogicSolverState, EliminatePlacedMakesTheStepsOfTheCellMasks) {
    std::vector<std::string> boards = LoadCorpus();
    // Taking the smaller size matters because resize would pad a corpus of fewer than 30 boards
    // with empty strings.
    boards.resize(std::min<size_t>(boards.size(), 30));
    boards.push_back(std::string(81, '.'));
    for (size_t i = 0; i < boards.size(); ++i) {
        // Both solvers get the same board and the same placements, so a difference can only come
        // from how the ELIMINATION steps were found.
        OwnSolver byCells;
        OwnSolver byUnits;
        LoadBoard(byCells.state, boards[i]);
        LoadBoard(byUnits.state, boards[i]);
        byCells.solver.Reset();
        byUnits.solver.Reset();
        for (int c = 0; c < 81; ++c) {
            const int x = c % 9;
            const int y = c / 9;
            if (byCells.state.m_values[x * 9 + y] != 0) {
                continue;
            }
            // The smallest number the cell still allows; every seventh cell one it does not.
            const unsigned allowed = ~byCells.masks.m_baseCellMasks[x * 9 + y] & 511;
            // A fully closed cell must be caught first, since countr_zero of 0 is 32 and no valid
            // number. Cell 7 gets 35 % 9 = 8 whatever its mask says.
            const int n = allowed == 0 || c % 7 == 0 ? (c * 5) % 9 : std::countr_zero(allowed);
            // The steps must be made before MarkPlaced, which closes the number throughout the
            // three units and would leave them nothing to record.
            byCells.solver.EliminateInBox(x, y, n);
            byCells.solver.EliminateInLines(x, y, n);
            byCells.solver.MarkPlaced(x, y, n);
            byUnits.solver.EliminatePlaced(x, y, n);
            byUnits.solver.MarkPlaced(x, y, n);
            SCOPED_TRACE("board " + std::to_string(i) + ", cell " + std::to_string(c));
            // The masks carry over from one placement to the next, so the test stops at the first
            // difference instead of reporting all that follow from it.
            ASSERT_EQ(std::memcmp(&byCells.masks, &byUnits.masks, sizeof byCells.masks), 0);
            const std::vector<StepNode*> a = Active(byCells.pool);
            const std::vector<StepNode*> b = Active(byUnits.pool);
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k) {
                ASSERT_EQ(a[k]->m_kind, b[k]->m_kind) << k;
                ASSERT_EQ(a[k]->m_b1, b[k]->m_b1) << k;
                ASSERT_EQ(a[k]->m_a1, b[k]->m_a1) << k;
                ASSERT_EQ(a[k]->m_number, b[k]->m_number) << k;
                ASSERT_EQ(Marked(*a[k]), Marked(*b[k])) << k;
            }
        }
    }
}

// The four-at-a-time scan finds the masks a scan one by one finds: every mask in every lane, and
// every start of arrays where single openings are rare, common or at the very end.
TEST(LogicSolverState, NextSingleOpeningFindsWhatAMaskByMaskScanFinds) {
    // open & (open - 1) drops the lowest open position, so zero means at most one was open, and
    // the first test rules out none. Mask 510 gives 1 & 0 = 0 and passes; 508 gives 3 & 2 = 2 and
    // does not.
    const auto single = [](unsigned m) {
        const unsigned open = ~m & 511u;
        return open != 0 && (open & (open - 1)) == 0;
    };
    for (unsigned m = 0; m < 512; ++m) {
        for (int lane = 0; lane < 4; ++lane) {
            // Closed neighbours should report nothing, so a bit in another lane would mean that
            // lanes influence each other.
            uint16_t masks[4] = {511, 511, 511, 511};
            masks[lane] = static_cast<uint16_t>(m);
            uint64_t lanes;
            std::memcpy(&lanes, masks, sizeof lanes);
            // A hit shows in the lowest bit of its 16-bit lane. Expecting masks[0] in the low lane
            // relies on the little-endian byte order in which memcpy fills the integer.
            ASSERT_EQ(SingleOpenLanes(lanes), single(m) ? uint64_t{1} << (16 * lane) : 0)
                << "mask " << m << ", lane " << lane;
        }
    }
    // The fixed seed gives the same masks in each run, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned overflow wraps, which serves as the generator's modulus. Its lowest bits repeat
        // in short cycles, so the shift drops eight of them.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        uint16_t masks[81];
        for (uint16_t& m : masks) {
            // Mostly closed, two open or none open; a single opening one time in (round % 40 + 2).
            const unsigned pick = next();
            // Round 0 divides by 2, making about half the masks single openings; round 39 divides
            // by 41. Clearing the two low bits in the second branch leaves at least two positions
            // open, so it cannot make a single by accident.
            m = pick % (round % 40 + 2) == 0 ? static_cast<uint16_t>(511 & ~(1u << (pick % 9)))
                : pick % 3 == 0              ? static_cast<uint16_t>(pick % 512 & ~3u)
                                             : uint16_t{511};
        }
        if (round % 7 == 0) {
            // Only index 80 can now hold a single opening. With count 81 the scan has to cross the
            // whole closed run, and with a smaller count it must return -1 even if one waits just
            // past the end.
            std::fill(masks, masks + 80, uint16_t{511});
        }
        // Groups of four leave one mask over for 81 and 5 and none for 80, while 3 does not fill a
        // single group.
        for (int count : {81, 80, 5, 3}) {
            // Starting at count itself is an empty range, which must give -1.
            for (int from = 0; from <= count; ++from) {
                int expected = -1;
                for (int i = from; i < count; ++i) {
                    if (single(masks[i])) {
                        expected = i;
                        break;
                    }
                }
                ASSERT_EQ(NextSingleOpening(masks, from, count), expected)
                    << "round " << round << ", count " << count << ", from " << from;
            }
        }
    }
}

TEST(LogicSolverState, RatingModeScoresTheCellByTheHardestTechniqueSoFar) {
    // The pointer to member lets one loop body raise a different counter for each row; nullptr
    // raises none.
    struct Case {
        const char* name;
        uint16_t RatingRecord::*counter;
        int tier;
        int points;
        bool accepted;
    };
    const Case cases[] = {
        {"colours", &RatingRecord::m_colours, 9, 1500, true},
        {"jellyfish", &RatingRecord::m_jellyfish, 9, 1200, true},
        {"swordfish", &RatingRecord::m_swordfish, 9, 1000, true},
        {"quad+", &RatingRecord::m_quadPlus, 9, 1000, true},
        {"xwing", &RatingRecord::m_xWing, 8, 500, false},
        {"xywing", &RatingRecord::m_xyWing, 8, 500, false},
        {"triples", &RatingRecord::m_triples, 7, 300, false},
        {"reductions", &RatingRecord::m_reductions, 6, 200, false},
        {"pairs", &RatingRecord::m_pairs, 5, 100, false},
        {"projections", &RatingRecord::m_projections, 5, 100, false},
        {"isolations", &RatingRecord::m_isolations, 4, 50, false},
        {"eliminations", &RatingRecord::m_eliminations, 3, 20, false},
        {"singles", &RatingRecord::m_singles, 2, 10, false},
        {"none: tier stays", nullptr, 1, 7, false},
    };
    for (const Case& c : cases) {
        OwnSolver s;
        CellState cells[81];
        // No technique row expects tier 1 or 7 points, so the last row can show that the old score
        // was kept.
        cells[2 * 9 + 3].m_tier = 1;
        cells[2 * 9 + 3].m_points = 7;
        s.solver.SetScrambleCells(cells);
        LoadBoard(s.state, kEmpty);
        s.solver.Reset();
        // The mode and the counter are set last, so neither LoadBoard nor Reset can overwrite
        // them.
        s.state.m_ratingMode = 1;
        if (c.counter != nullptr) {
            s.state.m_rating.*c.counter = 1;
        }
        EXPECT_EQ(s.solver.PlaceValue(2, 3, 6, false, StepNode::kBox), c.accepted) << c.name;
        EXPECT_EQ(cells[2 * 9 + 3].m_tier, c.tier) << c.name;
        EXPECT_EQ(cells[2 * 9 + 3].m_points, c.points) << c.name;
        EXPECT_EQ(s.state.m_values[2 * 9 + 3], 0) << c.name << ": rating never writes";
        // The attempt is counted whether or not it was accepted.
        EXPECT_EQ(s.state.m_ratedPlacements, 1) << c.name;
        // An accepted placement leaves its record even though the board stays empty.
        EXPECT_EQ(s.pool.Count(), c.accepted ? 1 : 0) << c.name;
    }
}

TEST(LogicSolverState, RatingModeScoresIntoTheGlobalDisplayRecordsByDefault) {
    OwnSolver s;
    LoadBoard(s.state, kEmpty);
    s.solver.Reset();
    s.state.m_ratingMode = 1;
    s.state.m_rating.m_singles = 1;
    s.solver.PlaceValue(4, 7, 2, false, StepNode::kRow);
    EXPECT_EQ(g_cellStates[4 * 9 + 7].m_tier, 2);
    EXPECT_EQ(g_cellStates[4 * 9 + 7].m_points, 10);
    // The global records outlive this test, so the score is removed before another test can see
    // it.
    g_cellStates[4 * 9 + 7].ClearScore();
}

TEST(LogicSolverState, DeclinedPlacementReleasesSinglesAndReductionsOnly) {
    OwnSolver s;
    LoadBoard(s.state, WithGivens({{{0, 0}, '5'}}));
    s.solver.Reset();
    s.state.m_ratingMode = 1;
    const uint32_t types[] = {StepNode::kSingle, StepNode::kProjection, StepNode::kReduction,
                              StepNode::kNRule, StepNode::kSingle};
    for (uint32_t t : types) {
        // These five go on top of the three ELIMINATION records from Reset. No rating counter is
        // raised, so the placement below is declined.
        s.pool.Allocate()->m_type = t;
    }
    EXPECT_FALSE(s.solver.PlaceValue(4, 4, 1, true, StepNode::kBox));
    std::vector<uint32_t> left;
    for (StepNode* r : Active(s.pool)) {
        left.push_back(r->m_type);
    }
    // Before the call the list read single, NRule, reduction, projection, single and three
    // eliminations. The records that stay keep their order.
    EXPECT_EQ(left, (std::vector<uint32_t>{StepNode::kNRule, StepNode::kProjection,
                                           StepNode::kElimination, StepNode::kElimination,
                                           StepNode::kElimination}));
    EXPECT_EQ(s.pool.LastPlacement(), nullptr);
}

TEST(LogicSolverState, SolversOnSeparateContextsDoNotShareRecords) {
    OwnSolver a;
    OwnSolver b;
    LoadBoard(a.state, WithGivens({{{0, 0}, '5'}}));
    LoadBoard(b.state, kEmpty);
    a.solver.Reset();
    b.solver.Reset();
    EXPECT_EQ(a.pool.Count(), 3);
    EXPECT_EQ(b.pool.Count(), 0);
    // A solver built without a context works on the shared one, so two such solvers would see each
    // other's records.
    LogicSolver shared;
    EXPECT_EQ(&shared.Context(), &SolverContext::Shared());
}

} // namespace

namespace {

using namespace solvertest;

// Fills the pool until every circulating record is active, the newest an ELIMINATION.
StepNode* FillPool(StepNodePool& pool) {
    StepNode* newest = nullptr;
    while (pool.Count() < StepNodePool::kSize - 1) {
        newest = pool.Allocate();
        newest->m_type = StepNode::kElimination;
    }
    return newest;
}

TEST(LogicSolverState, FullPoolTechniquesFindingNothingKeepTheNewestRecord) {
    OwnSolver s;
    LoadBoard(s.state, std::string(81, '.'));
    s.solver.Reset();
    StepNode* newest = FillPool(s.pool);
    // Both searches run while the board's masks are still untouched, so neither has a pattern to
    // find. Giving back its unused record must not push out the newest active one.
    EXPECT_FALSE(s.solver.FindProjection());
    EXPECT_FALSE(s.solver.FindNRule(2, 2));
    s.solver.EliminateInBox(0, 0, 3); // excludes something: kept on the unlinked spare
    s.solver.EliminateInBox(0, 0, 3); // nothing left to exclude: the spare goes back
    EXPECT_EQ(s.pool.Head(), newest);
    EXPECT_EQ(s.pool.Count(), StepNodePool::kSize - 1);
}

TEST(LogicSolverState, FullPoolPlacementStillApplies) {
    OwnSolver s;
    LoadBoard(s.state, std::string(81, '.'));
    s.solver.Reset();
    StepNode* newest = FillPool(s.pool);
    ASSERT_TRUE(s.solver.PlaceValue(4, 4, 2, false, StepNode::kBox));
    // With no free record the placement is held on the spare, outside the active list, yet
    // LastPlacement still has to return it for ApplyPlacement.
    EXPECT_TRUE(s.pool.IsSpare(s.pool.LastPlacement()));
    RatingRecord rating;
    EXPECT_EQ(s.solver.ApplyPlacement(rating), 0);
    EXPECT_EQ(s.state.m_values[4 * 9 + 4], 3);
    EXPECT_EQ(s.masks.m_boxFill[4], 1 << 4);
    EXPECT_EQ(s.masks.m_baseRowMasks[2 * 9 + 4], 511);
    // Neither the placement nor its ELIMINATION steps may displace a linked record.
    EXPECT_EQ(s.pool.Head(), newest);
}

} // namespace
