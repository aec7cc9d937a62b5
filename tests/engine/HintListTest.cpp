// The hint list: its filters by request mode and by the player's switches, its removals, and
// the display records after it is applied.
#include "engine/HintList.h"

#include "engine/Board.h"
#include "engine/CellHint.h"
#include "engine/EliminationHint.h"
#include "engine/IncorrectHint.h"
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

#include <vector>

namespace {

using namespace hinttest;
using Picture = std::vector<std::string>;

// The hint list is a single shared instance and the display records are global, so both would
// carry over from one test to the next. Emptying them before and after keeps a test independent of
// the order they run in. Hints go into the list as bare new pointers and no test deletes them
// itself; DeleteAll takes them out.
class HintListTest : public testing::Test {
protected:
    void SetUp() override { Empty(); }
    // Runs while the fixture's members still exist, so the hints leave the list before the grid
    // and board they were built from go away. This matters for a PencilHint, which reads its board
    // again when it is applied.
    void TearDown() override { Empty(); }
    void Empty() {
        m_list.DeleteAll();
        ResetCells();
    }

    // The list's types in order.
    std::vector<int> Types() {
        std::vector<int> types;
        for (int i = 0; i < m_list.Count(); ++i) {
            types.push_back(m_list.At(i)->Type());
        }
        return types;
    }
    // The number is a 0-based index: Placement(2, 3, 4) puts a 5 at column 2, row 3.
    CellHint* Placement(int x, int y, int number) {
        return new CellHint(m_none, m_grid.m_values, m_grid.m_masks, x, y, number, true, 1);
    }
    // One bit per number of the subset, so the count of set bits is its size: 0x3 is a pair, 0x7 a
    // triple, 0x1f five numbers.
    Hint* NRule(uint16_t numbers) {
        return new NRuleHint(m_none, m_grid.m_values, m_grid.m_masks, 0, 0, 3, 1, numbers);
    }
    Hint* Projection() {
        return new ProjectionHint(m_none, m_grid.m_values, m_grid.m_masks, true, 0, 0, 0, 510);
    }
    Hint* XWing() {
        return new XWingHint(m_none, m_grid.m_values, m_grid.m_masks, 0, 0, 1, 1, 1, true);
    }
    Hint* XYWing() {
        return new XYWingHint(m_none, m_grid.m_values, m_grid.m_masks, 1, 0, 0, 0, 1, 1, 0, 0);
    }
    Hint* Swordfish() {
        const int16_t lines[3] = {0, 1, 2};
        // With no bit set, no position is excluded on the three lines, which is enough for a test
        // that looks only at the type.
        const uint16_t positions[3] = {0, 0, 0};
        return new SwordfishHint(m_none, m_grid.m_values, m_grid.m_masks, 1, 0, 0, lines,
                                 positions);
    }
    Hint* Reduction() {
        return new ReductionHint(m_none, m_grid.m_values, m_grid.m_masks, 0, 0, 0, 1);
    }
    Hint* Pencil() {
        return new PencilHint(m_grid.m_values, m_grid.m_masks, m_grid.m_masks, m_board);
    }

    StepNode m_none{};
    CandidateGrid m_grid = Grid(std::string(81, '.'));
    Board m_board;
    HintList& m_list = HintList::Instance();
};

TEST_F(HintListTest, NumberModeKeepsThePlacementsAndTurnsTheFirstIntoANumberHint) {
    m_list.Add(Projection());
    m_list.Add(Placement(2, 3, 4));
    m_list.Add(Reduction());
    m_list.Add(Placement(5, 6, 7));
    m_list.Add(Placement(8, 0, 1));
    m_list.FilterByMode(2);
    // The first placement, (2,3), leaves the front and its number comes back as a hint at the end
    // of the list, while the other two placements stay in order. So index 0 is now the one at
    // (5,6), and the number index 4 of the first reads as 5 in the text.
    EXPECT_EQ(Types(), (std::vector<int>{Hint::kCell, Hint::kCell, Hint::kNextNumber}));
    EXPECT_EQ(static_cast<CellHint*>(m_list.At(0))->X(), 5);
    String text;
    m_list.At(2)->Show(&text);
    EXPECT_TRUE(text.Equals(u"NUMBER HINT:\rThe number 5 may be placed next somewhere on the "
                            u"board."));
}

TEST_F(HintListTest, ModesCutTheListDown) {
    struct Case {
        const char* name;
        int mode;
        std::vector<int> types;
    };
    // One list of five kinds goes through each mode. Modes 2, 3 and 5 reduce it to a single hint
    // of a kind that was not added, mode 4 leaves all five, and mode 6 keeps only the projection
    // and the XY-wing, dropping the reduction along with the placement and the stuck hint.
    const Case cases[] = {
        {"number hint", 2, {Hint::kNextNumber}},
        {"cell hint", 3, {Hint::kCellOnly}},
        {"solve a step changes nothing",
         4,
         {Hint::kProjection, Hint::kCell, Hint::kReduction, Hint::kXYWing, Hint::kStuck}},
        {"3x3 hint", 5, {Hint::kBox}},
        {"technique hints", 6, {Hint::kProjection, Hint::kXYWing}},
    };
    for (const Case& c : cases) {
        // FilterByMode changes the list in place, so it is built anew for each mode.
        m_list.DeleteAll();
        m_list.Add(Projection());
        m_list.Add(Placement(2, 3, 4));
        m_list.Add(Reduction());
        m_list.Add(XYWing());
        m_list.Add(new StuckHint(m_grid.m_values, m_grid.m_masks));
        m_list.FilterByMode(c.mode);
        EXPECT_EQ(Types(), c.types) << c.name;
    }
}

TEST_F(HintListTest, NumberModeWithoutAPlacementLeavesTheListEmpty) {
    m_list.Add(Projection());
    m_list.Add(XWing());
    // There is no placement to take a number from, and the technique hints are dropped all the
    // same, so nothing is left.
    m_list.FilterByMode(2);
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(HintListTest, FindPlacementTakesTheFirstPlacementOnly) {
    m_list.Add(Projection());
    EXPECT_FALSE(m_list.FindPlacement());
    m_list.Add(Placement(2, 3, 4));
    m_list.Add(Placement(5, 6, 7));
    EXPECT_TRUE(m_list.FindPlacement());
    // The list order decides, not the position on the board: (2,3) was added first. The number is
    // stored as the same 0-based index the hint was made with.
    EXPECT_EQ(m_list.m_placementX, 2);
    EXPECT_EQ(m_list.m_placementY, 3);
    EXPECT_EQ(m_list.m_placementNumber, 4);
    // Two placements are in the list here. Mode 3 may not leave the second one behind, as mode 2
    // does, or FindPlacement would return true below.
    m_list.FilterByMode(3);
    EXPECT_FALSE(m_list.FindPlacement()) << "a cell hint is no placement";
    // A failed search leaves the last find in place, so the return value has to be checked before
    // these fields are used.
    EXPECT_EQ(m_list.m_placementX, 2) << "kept when none is found";
}

TEST_F(HintListTest, FilterByOptionsDropsTheKindsSwitchedOff) {
    struct Case {
        const char* name;
        HintSwitches::Switch off;
        std::vector<int> types;
    };
    const std::vector<int> all = {Hint::kProjection, Hint::kNRule,    Hint::kNRule,
                                  Hint::kNRule,      Hint::kXWing,    Hint::kXYWing,
                                  Hint::kSwordfish,  Hint::kReduction};
    // The type alone does not tell a pair from a larger subset, so switching off pairs and
    // switching off quads give the same expected list here, one NRule fewer. The next test looks
    // at the sizes.
    const Case cases[] = {
        {"projection",
         HintSwitches::kProjection,
         {Hint::kNRule, Hint::kNRule, Hint::kNRule, Hint::kXWing, Hint::kXYWing, Hint::kSwordfish,
          Hint::kReduction}},
        {"pairs",
         HintSwitches::kPairs,
         {Hint::kProjection, Hint::kNRule, Hint::kNRule, Hint::kXWing, Hint::kXYWing,
          Hint::kSwordfish, Hint::kReduction}},
        {"quads take five numbers too",
         HintSwitches::kQuads,
         {Hint::kProjection, Hint::kNRule, Hint::kNRule, Hint::kXWing, Hint::kXYWing,
          Hint::kSwordfish, Hint::kReduction}},
        {"xywing",
         HintSwitches::kXYWing,
         {Hint::kProjection, Hint::kNRule, Hint::kNRule, Hint::kNRule, Hint::kXWing,
          Hint::kSwordfish, Hint::kReduction}},
        {"jellyfish: none in the list", HintSwitches::kJellyfish, all},
        {"everything on", HintSwitches::kCount, all},
    };
    for (const Case& c : cases) {
        m_list.DeleteAll();
        m_list.Add(Projection());
        m_list.Add(NRule(0x3));
        m_list.Add(NRule(0x7));
        m_list.Add(NRule(0x1f));
        m_list.Add(XWing());
        m_list.Add(XYWing());
        m_list.Add(Swordfish());
        m_list.Add(Reduction());
        // A new HintSwitches has these kinds switched on; the last case relies on that.
        HintSwitches switches;
        // kCount serves as the case that turns nothing off, so it must not be used as an index
        // into m_on.
        if (c.off != HintSwitches::kCount) {
            switches.m_on[c.off] = 0;
        }
        m_list.FilterByOptions(switches);
        EXPECT_EQ(Types(), c.types) << c.name;
    }
}

TEST_F(HintListTest, QuadSwitchRemovesOnlyTheLargeSubsets) {
    m_list.Add(NRule(0x3));
    m_list.Add(NRule(0xf));
    m_list.Add(NRule(0x1f));
    HintSwitches switches;
    switches.m_on[HintSwitches::kQuads] = 0;
    m_list.FilterByOptions(switches);
    // The quad switch takes both the four numbers of 0xf and the five of 0x1f. The count of 2
    // proves that the hint left over is the pair.
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(static_cast<NRuleHint*>(m_list.At(0))->NumberCount(), 2);
}

TEST_F(HintListTest, RemovalsKeepWhatTheySay) {
    // Pencil hints stand between the others, so a hint taken out of the middle has a neighbour on
    // both sides that must stay and keep its place.
    m_list.Add(Pencil());
    m_list.Add(Placement(0, 0, 0));
    m_list.Add(Pencil());
    m_list.Add(new IncorrectHint(m_grid.m_values, m_grid.m_masks, 1, 1));
    m_list.Add(Pencil());
    m_list.RemoveType(Hint::kIncorrect);
    EXPECT_EQ(Types(),
              (std::vector<int>{Hint::kPencil, Hint::kCell, Hint::kPencil, Hint::kPencil}));
    m_list.ClearKeepPencil();
    EXPECT_EQ(Types(), (std::vector<int>{Hint::kPencil, Hint::kPencil, Hint::kPencil}));
    // Three matching hints now stand side by side. A loop that moved on after taking one out would
    // step over the middle one and leave it behind.
    m_list.RemoveType(Hint::kPencil);
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(HintListTest, ApplyAllOnAnEmptyListOnlyClearsTheRecords) {
    // The records are filled first, since cleared ones would let a call that does nothing pass.
    for (CellState& cell : g_cellStates) {
        cell.m_displayState = CellState::kKey;
        cell.m_redCurrent = 3;
    }
    m_list.ApplyAll(false);
    for (const CellState& cell : g_cellStates) {
        EXPECT_EQ(cell.m_displayState, 0);
        EXPECT_EQ(cell.m_redCurrent, 0);
    }
}

TEST_F(HintListTest, ApplyAllKeepsEveryHint) {
    m_list.Add(Placement(4, 4, 2));
    m_list.Add(Projection());
    m_list.Add(Pencil());
    // Putting the marks on the records must not use up the hints. No call to FindPlacement is
    // needed first: ApplyAll fills the placement fields itself.
    m_list.ApplyAll(true);
    EXPECT_EQ(m_list.Count(), 3);
    EXPECT_EQ(m_list.m_placementX, 4) << "the placement was looked up";
}

// Lists whose hints' marks meet on some cells: the list order decides which display state stays.
class MeetingMarks : public testing::Test {
protected:
    void SetUp() override { Empty(); }
    void TearDown() override { Empty(); }
    void Empty() {
        m_list.DeleteAll();
        ResetCells();
    }

    CandidateGrid m_grid = Grid(std::string(81, '.'));
    HintList& m_list = HintList::Instance();
};

TEST_F(MeetingMarks, SubsetCellsSurviveALaterSingle) {
    StepNode none{};
    // 0x44 has bits 2 and 6 set, the columns of the two subset cells in row 4; 0x11 has bits 0 and
    // 4, the numbers 1 and 5. The single that follows covers the same row except its own cell
    // (0,4).
    m_list.Add(new NRuleHint(none, m_grid.m_values, m_grid.m_masks, 0, 4, 0x44, 1, 0x11));
    m_list.Add(new SingleHint(none, m_grid.m_values, m_grid.m_masks, 0, 4, 1, 5));
    m_list.ApplyAll(true);
    // The covering reaches columns 1 to 8 but stops at the 7s of the subset, and it adds no flag
    // there either: (2,4) has kMarked alone, whereas the covered (1,4) has kKeyMark.
    EXPECT_EQ(States(), (Picture{".........", ".........", ".........", ".........", ".37333733",
                                 ".........", ".........", ".........", "........."}));
    EXPECT_EQ(At(2, 4).m_drawFlags, CellState::kMarked);
    EXPECT_EQ(At(2, 4).m_highlighted, 0x11);
    EXPECT_EQ(At(2, 4).m_redCurrent, 511 - 0x11) << "the subset removes every other number";
    EXPECT_EQ(At(2, 4).m_redOther, 0);
    EXPECT_EQ(At(1, 4).m_drawFlags, CellState::kKeyMark);
    EXPECT_EQ(At(0, 4).m_drawFlags, 0) << "the last empty cell";
}
TEST_F(MeetingMarks, FormationCellsSurviveALaterXWing) {
    StepNode projectionStep{};
    projectionStep.m_highlightReady = 0;
    projectionStep.MarkCell(0, 4);
    StepNode xwingStep{};
    xwingStep.m_highlightReady = 0;
    xwingStep.MarkCell(3, 0);
    xwingStep.MarkCell(5, 4);
    // The number is the index 2 here, so the 3 is highlighted as 1 << 2, and the mask leaves
    // positions 3 and 5 of row 4 open. The XWingHint below takes the digit itself: its 5 shows up
    // as 1 << 4.
    m_list.Add(new ProjectionHint(projectionStep, m_grid.m_values, m_grid.m_masks, true, 4, 3, 2,
                                  511 - (1 << 3) - (1 << 5)));
    m_list.Add(new XWingHint(xwingStep, m_grid.m_values, m_grid.m_masks, 3, 1, 5, 7, 5, true));
    m_list.ApplyAll(true);
    // The X-wing covers columns 3 and 5 apart from its corners in rows 1 and 7, which stay blank
    // and get a frame flag instead. Where the columns cross row 4, the 8s of the projection stay.
    EXPECT_EQ(States(), (Picture{"...3.3...", ".........", "...3.3...", "...3.3...", "333838333",
                                 "...3.3...", "...3.3...", ".........", "...3.3..."}));
    EXPECT_EQ(At(3, 4).m_drawFlags, CellState::kRowBand | CellState::kMarked);
    EXPECT_EQ(At(3, 4).m_highlighted, 1 << 2);
    EXPECT_EQ(At(3, 1).m_drawFlags, CellState::kCornerFrame);
    EXPECT_EQ(At(3, 1).m_highlighted, 1 << 4);
    EXPECT_EQ(At(3, 0).m_drawFlags, CellState::kColumnBand);
    EXPECT_EQ(At(0, 4).m_redCurrent, 1 << 2) << "the projection's elimination";
    EXPECT_EQ(At(3, 0).m_redCurrent, 1 << 4) << "the xwing's elimination";
    // Red bits do not depend on the display state: the X-wing's step marked (5,4), so its 5 turns
    // red although the projection's state stays on the cell.
    EXPECT_EQ(At(5, 4).m_redCurrent, 1 << 4) << "red even on a formation cell";
}
TEST_F(MeetingMarks, AnAnswerCellIsCoveredByALaterReductionButNotByAnElimination) {
    StepNode none{};
    // Order matters in this list. The reduction over row 4 comes after the answer at (4,4) and
    // turns it into a covered cell, a 3 in the picture. The column elimination comes after the
    // answer at (4,0) and leaves it a 2; its own key cell (4,6) shows as 5.
    m_list.Add(new CellHint(none, m_grid.m_values, m_grid.m_masks, 4, 4, 0, false, 3));
    m_list.Add(new ReductionHint(none, m_grid.m_values, m_grid.m_masks, 8, 4, 0, 1));
    m_list.Add(new CellHint(none, m_grid.m_values, m_grid.m_masks, 4, 0, 0, true, 2));
    m_list.Add(new EliminationHint(none, m_grid.m_values, m_grid.m_masks, 4, 6, 1, 2, 1));
    m_list.ApplyAll(true);
    EXPECT_EQ(States(), (Picture{"....2....", "....3....", "....3....", "....3....", "33333333.",
                                 "....3....", "....5....", "....3....", "....3...."}));
    // Covering changes the state but keeps the answer's own flags, and the band of the column
    // elimination is added to them.
    EXPECT_EQ(At(4, 4).m_drawFlags,
              CellState::kNakedMark | CellState::kMarked | CellState::kColumnBand);
    EXPECT_EQ(At(4, 0).m_drawFlags, CellState::kKeyMark);
}
TEST_F(MeetingMarks, CoveredCellsTakeALaterAnswer) {
    StepNode none{};
    m_list.Add(new SingleHint(none, m_grid.m_values, m_grid.m_masks, 0, 0, 1, 5));
    // The single has already covered (3,0) by now. Unlike a subset cell, a covered one gives way,
    // so the answer turns the 3 into a 2.
    m_list.Add(new CellHint(none, m_grid.m_values, m_grid.m_masks, 3, 0, 0, true, 3));
    m_list.ApplyAll(true);
    EXPECT_EQ(States()[0], ".33233333");
    EXPECT_EQ(At(3, 0).m_drawFlags, CellState::kKeyMark);
}
TEST_F(MeetingMarks, ApplyAllStartsFromClearedRecordsAndKeepsColourOnRequest) {
    // Record 10 is cell (1,1). With false the state goes and the colour stays; true clears the
    // colour as well. The tier outlasts both calls.
    g_cellStates[10].m_displayState = CellState::kCovered;
    g_cellStates[10].m_colour = 4;
    g_cellStates[10].m_tier = 3;
    m_list.ApplyAll(false);
    EXPECT_EQ(g_cellStates[10].m_displayState, 0);
    EXPECT_EQ(g_cellStates[10].m_colour, 4);
    EXPECT_EQ(g_cellStates[10].m_tier, 3);
    m_list.ApplyAll(true);
    EXPECT_EQ(g_cellStates[10].m_colour, 0);
    EXPECT_EQ(g_cellStates[10].m_tier, 3);
}
TEST_F(MeetingMarks, XYWingSetsThePivotsPairAndAddsToTheWings) {
    StepNode step{};
    step.m_highlightReady = 0;
    step.MarkCell(4, 4);
    // The stuck hint first highlights every candidate of every cell.
    m_list.Add(new StuckHint(m_grid.m_values, m_grid.m_masks));
    // Pivot (1,0) holds {2, 3}: 3 (index 2) is shared with the second wing, 2 with the first.
    m_list.Add(new XYWingHint(step, m_grid.m_values, m_grid.m_masks, 8, 0, 1, 5, 1, 0, 4, 0x0102));
    m_list.ApplyAll(true);
    // The stuck hint left 511 here. The pivot's pair replaces it, giving 6, while the wing below
    // only gets bits added: 511 with bits 1 and 7 added is still 511.
    EXPECT_EQ(At(1, 0).m_highlighted, (1 << 2) | (1 << 1));
    EXPECT_EQ(At(1, 5).m_highlighted, 511);
    EXPECT_NE(At(4, 0).m_drawFlags & CellState::kXYWingFrame, 0);
    // The first number passed to the hint is the digit 8, so bit 7 turns red in the cell the step
    // marked.
    EXPECT_EQ(At(4, 4).m_redCurrent, 1 << 7);
}
} // namespace
