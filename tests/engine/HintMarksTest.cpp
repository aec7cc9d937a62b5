// What the hints leave on the 81 global display records, alone and where the marks of two
// hints of one list meet.
#include "engine/Board.h"
#include "engine/BoxHint.h"
#include "engine/BrokenHint.h"
#include "engine/CellHint.h"
#include "engine/ColoursHint.h"
#include "engine/EliminationHint.h"
#include "engine/NRuleHint.h"
#include "engine/NumberHint.h"
#include "engine/PencilHint.h"
#include "engine/ProjectionHint.h"
#include "engine/ReductionHint.h"
#include "engine/SingleHint.h"
#include "engine/StepNode.h"
#include "engine/StuckHint.h"
#include "engine/SwordfishHint.h"
#include "engine/XWingHint.h"
#include "engine/XYWingHint.h"
#include "tests/engine/HintTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace hinttest;
using Picture = std::vector<std::string>;

// Lives at namespace scope, so a hint returned from a case's function never refers to a step
// record that is gone.
const StepNode kBlank{};
const std::string kEmpty(81, '.');

// 4s at (1,1) and (5,4), a 7 at (3,4).
const std::string kBoard = "........."
                           ".4......."
                           "........."
                           "........."
                           "...7.4..."
                           "........."
                           "........."
                           "........."
                           ".........";

// The hint is made by a function and not stored ready-made, because it needs the grid of its own
// board, which exists only inside the test loop. The caller owns the pointer it returns. The
// picture has one string per row, with a dot where the state was left alone.
struct MarkCase {
    const char* name;
    std::string board;
    std::function<Hint*(const CandidateGrid&)> make;
    Picture states;
};

// Where a hint below takes a kind of unit, 1 is a row, 2 a column and 3 a box, as the pictures
// show.
const MarkCase kSingleHintCases[] = {
    {"single covers the box but the last empty cell",
     kEmpty,
     [](const CandidateGrid& g) {
         return new SingleHint(kBlank, g.m_values, g.m_masks, 4, 4, 3, 1);
     },
     {".........", ".........", ".........", "...333...", "...3.3...", "...333...", ".........",
      ".........", "........."}},
    {"box elimination marks only the cell holding the number",
     kBoard,
     [](const CandidateGrid& g) {
         // (3,3) only picks out the box. The marked cell is the one inside it that holds the 4, at
         // (5,4).
         return new EliminationHint(kBlank, g.m_values, g.m_masks, 3, 3, 4, 3, 0);
     },
     {".........", ".........", ".........", ".........", ".....5...", ".........", ".........",
      ".........", "........."}},
    {"row elimination: key cell and the covered row",
     kBoard,
     [](const CandidateGrid& g) {
         // Here the cell is given directly: (3,4) holds the 7, and the rest of row 4 is covered,
         // including the filled cell (5,4).
         return new EliminationHint(kBlank, g.m_values, g.m_masks, 3, 4, 7, 1, 1);
     },
     {".........", ".........", ".........", ".........", "333533333", ".........", ".........",
      ".........", "........."}},
    {"column reduction covers the column but the position",
     kEmpty,
     [](const CandidateGrid& g) {
         // Column 2 is covered from top to bottom except row 6, the position that was passed in.
         return new ReductionHint(kBlank, g.m_values, g.m_masks, 2, 6, 0, 2);
     },
     {"..3......", "..3......", "..3......", "..3......", "..3......", "..3......", ".........",
      "..3......", "..3......"}},
    {"3x3 hint marks its whole box",
     kEmpty,
     [](const CandidateGrid& g) { return new BoxHint(g.m_values, g.m_masks, 7, 1, 0); },
     {"......222", "......222", "......222", ".........", ".........", ".........", ".........",
      ".........", "........."}},
    {"next-number hint marks the number's other cells",
     kBoard,
     [](const CandidateGrid& g) {
         // Index 3 is the number 4. Its cell (1,1) is passed in and stays unmarked; the other 4 on
         // the board, at (5,4), gets the mark.
         return new NumberHint(Hint::kNextNumber, g.m_values, g.m_masks, 1, 1, 3);
     },
     {".........", ".........", ".........", ".........", ".....5...", ".........", ".........",
      ".........", "........."}},
    {"selected-numbers hint marks the empty cells where one is possible",
     "123456789"
     "456789123"
     "789123456"
     "2345678.."
     "5678912.."
     "8912345.."
     "345678912"
     "678912345"
     "912345678",
     [](const CandidateGrid& g) {
         // Here a set bit selects a number, the reverse of the exclusion masks: 4 and 9. Row 3
         // lacks 1 and 9, and column 7 still needs the 9, so (7,3) is marked; row 4 lacks 3 and 4,
         // and column 8 still needs the 4, which marks (8,4).
         return new NumberHint(Hint::kSelectedNumbers, g.m_values, g.m_masks, -1, -1,
                               (1 << 3) | (1 << 8));
     },
     {".........", ".........", ".........", ".......5.", "........5", ".........", ".........",
      ".........", "........."}},
    {"broken marks the filled cells that differ from the solution",
     kBoard,
     [](const CandidateGrid& g) {
         // Static, because the hint is applied after this function has returned and the array must
         // still exist then.
         static int16_t solution[81];
         std::copy(g.m_values, g.m_values + 81, solution);
         // The solution agrees with the board except here, 2 against the 7 on the board, so both
         // 4s must stay unmarked.
         solution[3 * 9 + 4] = 2;
         return new BrokenHint(g.m_values, g.m_masks, solution);
     },
     {".........", ".........", ".........", ".........", "...3.....", ".........", ".........",
      ".........", "........."}},
    {"stuck marks the cells with the fewest candidates",
     "12345678." + std::string(72, '.'),
     [](const CandidateGrid& g) { return new StuckHint(g.m_values, g.m_masks); },
     {"........6", ".........", ".........", ".........", ".........", ".........", ".........",
      ".........", "........."}},
    {"stuck with no candidate anywhere marks nothing",
     kEmpty,
     [](const CandidateGrid& g) {
         // All nine bits set excludes each number in each cell, so the fewest candidates would be
         // none at all, and that must not count as a find.
         static uint16_t none[81];
         std::fill(none, none + 81, 511);
         return new StuckHint(g.m_values, none);
     },
     {".........", ".........", ".........", ".........", ".........", ".........", ".........",
      ".........", "........."}},
};

class HintMarks : public testing::Test {
protected:
    void SetUp() override { ResetCells(); }
    void TearDown() override { ResetCells(); }

    CandidateGrid m_grid = Grid(kEmpty);
};

TEST_F(HintMarks, EachKindMarksItsCells) {
    for (const MarkCase& c : kSingleHintCases) {
        // The records are global, and the marks of one case would show up in the picture of the
        // next.
        ResetCells();
        const CandidateGrid grid = Grid(c.board);
        // The hint does not go into the list, so the test has to delete it.
        std::unique_ptr<Hint> hint(c.make(grid));
        ApplyAlone(*hint);
        EXPECT_EQ(States(), c.states) << c.name;
        for (int i = 0; i < 81; ++i) {
            const CellState& cell = g_cellStates[i];
            if (cell.m_displayState == CellState::kKey) {
                // Records are stored by column, so i / 9 is x and i % 9 is y.
                EXPECT_TRUE(cell.m_drawFlags & CellState::kKeyMark)
                    << c.name << ": a key cell without its mark at " << i / 9 << "," << i % 9;
            }
        }
    }
}

TEST_F(HintMarks, StuckShowsEveryCellsCandidates) {
    ResetCells();
    const CandidateGrid grid = Grid("12345678." + std::string(72, '.'));
    StuckHint hint(grid.m_values, grid.m_masks);
    // The highlighting is part of Show, and it happens even when there is no text to fill in.
    hint.Show(nullptr);
    // Highlight bits have the opposite sense of mask bits: set means possible. Only the 9 is left
    // at (8,0), hence bit 8 alone.
    EXPECT_EQ(At(8, 0).m_highlighted, 1 << 8);
    EXPECT_EQ(At(8, 0).m_drawFlags, CellState::kMarked);
    EXPECT_EQ(At(0, 0).m_highlighted, 0) << "a filled cell";
    EXPECT_EQ(At(8, 5).m_highlighted, 511);
    EXPECT_EQ(At(4, 4).m_highlighted, 511 - (1 << 4)) << "the 5 above it";
}

TEST_F(HintMarks, MarkEliminationsOutsideTheListUsesTheOtherHintsMask) {
    StepNode step{};
    step.m_highlightReady = 0;
    step.MarkCell(6, 2);
    EliminationHint hint(step, m_grid.m_values, m_grid.m_masks, 0, 2, 8, 1, 1);
    // The argument picks the mask: false writes to m_redOther and leaves m_redCurrent alone. The
    // step record supplies the cell (6,2) and the hint the number, where the digit 8 is bit 7.
    hint.MarkEliminations(false);
    EXPECT_EQ(At(6, 2).m_redOther, 1 << 7);
    EXPECT_EQ(At(6, 2).m_redCurrent, 0);
}

TEST_F(HintMarks, ColoursPaintTheMapAndHighlightTheNumberWhereItIsNotRed) {
    CandidateGrid grid = Grid(kBoard);
    StepNode step{};
    step.m_type = StepNode::kColours;
    // Index 3 stands for the number 4, and the colour map is indexed x * 9 + y like the records.
    step.m_number = 3;
    step.m_colourMap[2 * 9 + 2] = 1;
    step.m_colourMap[6 * 9 + 2] = 2;
    step.m_highlightReady = 0;
    // No 4 on the board reaches (4,2), so the number is possible there and only the red mark keeps
    // it from being highlighted.
    step.MarkCell(4, 2);
    ColoursHint hint(step, grid.m_values, grid.m_masks);
    ApplyAlone(hint);
    EXPECT_EQ(At(2, 2).m_colour, 1);
    EXPECT_EQ(At(6, 2).m_colour, 2);
    EXPECT_EQ(At(4, 2).m_redCurrent, 1 << 3);
    EXPECT_EQ(At(4, 2).m_highlighted, 0) << "red, so not highlighted";
    EXPECT_EQ(At(6, 2).m_highlighted, 1 << 3);
    EXPECT_EQ(At(2, 2).m_highlighted, 0) << "the 4 at (1,1) excludes it";
    EXPECT_EQ(At(1, 1).m_highlighted, 0) << "a filled cell";
}

TEST_F(HintMarks, XYWingWingsGainTheirPairs) {
    StepNode none{};
    // After the digit 8 the cells come row first: pivot (1,0), then the wings (1,5) and (4,0).
    // 0x0102 packs the pivot's two number indices: 1 in the high byte, shared with the first wing,
    // and 2 in the low byte, shared with the second. Both wings also hold the 8, which is bit 7.
    XYWingHint hint(none, m_grid.m_values, m_grid.m_masks, 8, 0, 1, 5, 1, 0, 4, 0x0102);
    ApplyAlone(hint);
    EXPECT_EQ(At(1, 5).m_highlighted, (1 << 7) | (1 << 1));
    EXPECT_EQ(At(4, 0).m_highlighted, (1 << 2) | (1 << 7));
    EXPECT_EQ(At(4, 0).m_drawFlags, CellState::kXYWingFrame);
}

TEST_F(HintMarks, SwordfishFramesItsCellsAndCoversTheCrossLines) {
    StepNode none{};
    const int16_t lines[3] = {1, 4, 7};
    // Clear bits are the open rows: column 1 has 0 and 4, column 4 has 4 and 8, column 7 has 0 and
    // 8. Together they use rows 0, 4 and 8, the combined mask passed to the hint.
    const uint16_t positions[3] = {511 - 1 - 16, 511 - 16 - 256, 511 - 1 - 256};
    SwordfishHint hint(none, m_grid.m_values, m_grid.m_masks, 2, 3, 511 - 1 - 16 - 256, lines,
                       positions);
    ApplyAlone(hint);
    // Three columns and three rows cross in nine cells. The six open ones stay blank and get a
    // frame; the other three, such as (4,0), are covered like the rest of their row.
    EXPECT_EQ(States(), (Picture{"3.33333.3", ".........", ".........", ".........", "3.33.3333",
                                 ".........", ".........", ".........", "3333.33.3"}));
    EXPECT_EQ(At(1, 0).m_drawFlags, CellState::kSwordfishFrame);
    EXPECT_EQ(At(1, 0).m_highlighted, 1 << 3);
    EXPECT_EQ(At(4, 0).m_drawFlags, CellState::kRowBand) << "excluded on its line: covered";
    EXPECT_EQ(At(0, 8).m_drawFlags, CellState::kRowBand);
}

TEST_F(HintMarks, PencilRedsThePencilledNumbersTheCandidatesRuleOut) {
    Board grid;
    // Without this 5 the cell would have a number to turn red: its 1 is pencilled and its
    // candidates rule out all nine.
    grid.m_values[0] = 5;
    grid.RebuildMasks();
    grid.m_pencil[0] = 511 - 1;
    // Clear bits are the pencilled numbers, 1, 2 and 3. The candidate mask of the same cell
    // excludes 2 and 4, and a number turns red only if it is in both groups, which leaves the 2.
    grid.m_pencil[1] = 511 - 1 - 2 - 4;
    uint16_t candidates[81] = {};
    candidates[0] = 511;
    candidates[1] = 2 | 8;
    PencilHint hint(grid.m_values, candidates, candidates, grid);
    ApplyAlone(hint);
    EXPECT_EQ(At(0, 0).m_redCurrent, 0) << "a filled cell";
    EXPECT_EQ(At(0, 1).m_redCurrent, 2) << "pencilled 1 2 3, 2 and 4 ruled out";
    // The highlight follows the candidates, not the pencil marks: everything but 2 and 4.
    EXPECT_EQ(At(0, 1).m_highlighted, 511 - 2 - 8);
    // The marks follow the grid as it changes.
    grid.m_pencil[1] = 511;
    // With all nine bits set nothing is pencilled any more, and this second run has to end without
    // the red bit of the first.
    ApplyAlone(hint);
    EXPECT_EQ(At(0, 1).m_redCurrent, 0);
}

} // namespace
