// The hint base: what it copies when it is made, and the pieces texts are built from.
#include "engine/Hint.h"

#include "engine/StepNode.h"
#include "tests/engine/HintTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace hinttest;

// Carries no row marks, so the tests that pass it see only what the value and mask arrays give the
// hint.
const StepNode kBlank{};

// A 4 at (1,1) and a 7 at (3,4); every other cell empty.
const std::string kBoard = "........."
                           ".4......."
                           "........."
                           "........."
                           "...7....."
                           "........."
                           "........."
                           "........."
                           ".........";

struct PieceCase {
    const char* name;
    unsigned mask;
    std::u16string text;
};

TEST(Hint, EmitCellAndEmitNumbers) {
    const CandidateGrid grid = Grid(kBoard);
    Hint hint(Hint::kIncorrect, kBlank, grid.m_values, grid.m_masks);
    const struct {
        // Coordinates go in 0-based, column first, and come out 1-based: (8,2) must read (9,3).
        int x, y;
        std::u16string text;
    } cells[] = {{0, 0, u"(1,1)"}, {8, 2, u"(9,3)"}};
    for (const auto& c : cells) {
        String out;
        hint.EmitCell(out, c.x, c.y);
        EXPECT_TRUE(out.Equals(c.text.c_str())) << Ascii(c.text);
    }
    // A set bit n excludes the number n + 1, and EmitNumbers writes those left over: 511 - 2 - 64
    // has bits 1 and 6 clear, which gives 2 and 7.
    const PieceCase numbers[] = {
        {"two numbers, no trailing blank", 511 - 2 - 64, u"2 7"},
        {"one number", 511 - 256, u"9"},
        {"all nine", 0, u"1 2 3 4 5 6 7 8 9"},
        {"none leaves the output alone", 511, u""},
    };
    for (const PieceCase& c : numbers) {
        // The text already in the output must stay in front, so a call that assigned instead of
        // appending would fail here, even for the mask that emits nothing.
        String out(u"x:");
        hint.EmitNumbers(out, c.mask);
        EXPECT_TRUE(out.Equals((u"x:" + c.text).c_str())) << c.name;
    }
}
TEST(Hint, CandidatesComeFromTheCopyTakenWhenTheHintWasMade) {
    CandidateGrid grid = Grid(kBoard);
    Hint hint(Hint::kIncorrect, kBlank, grid.m_values, grid.m_masks);
    // Excludes all nine numbers in the caller's array after the hint exists; a hint reading that
    // array would count 0 at (0,0) below instead of 8.
    grid.m_masks[0] = 511;
    EXPECT_EQ(hint.CandidateCount(3, 4), 0) << "a filled cell";
    EXPECT_EQ(hint.CandidateCount(8, 8), 9) << "an empty cell far from the givens";
    EXPECT_EQ(hint.CandidateCount(0, 0), 8) << "the 4 in its box";
    EXPECT_TRUE(hint.IsCandidate(0, 0, 5));
    // The number is the digit itself, not a 0-based index: 4 is ruled out by the given at (1,1),
    // while 5 is still open.
    EXPECT_FALSE(hint.IsCandidate(0, 0, 4));
    EXPECT_TRUE(hint.IsRelevant(0, 0, 4));
}
TEST(Hint, TakesTheRowMarksOfItsStepRecord) {
    const CandidateGrid grid = Grid(kBoard);
    StepNode step{};
    // The flag has to be 0 before the first MarkCell. Zeroing it afterwards disowns the marks, as
    // the next test shows.
    step.m_highlightReady = 0;
    step.MarkCell(6, 2);
    step.MarkCell(0, 8);
    Hint hint(Hint::kElimination, step, grid.m_values, grid.m_masks);
    EXPECT_TRUE(hint.Highlights(6, 2));
    EXPECT_TRUE(hint.Highlights(0, 8));
    // The mirrored cell catches a swap of x and y.
    EXPECT_FALSE(hint.Highlights(2, 6));
    EXPECT_EQ(hint.MarkCell(4, 4), 1);
    EXPECT_TRUE(hint.Highlights(4, 4));
}

TEST(Hint, StaleMarksOfAStepRecordNotYetMarkedAreNotTaken) {
    const CandidateGrid grid = Grid(kBoard);
    StepNode reused{};
    reused.MarkCell(6, 2);
    reused.m_highlightReady = 0;
    Hint hint(Hint::kElimination, reused, grid.m_values, grid.m_masks);
    EXPECT_FALSE(hint.Highlights(6, 2));
}

TEST(Hint, TheBaseMarksNothing) {
    ResetCells();
    const CandidateGrid grid = Grid(kBoard);
    StepNode step{};
    step.m_highlightReady = 0;
    step.MarkCell(6, 2);
    Hint hint(Hint::kElimination, step, grid.m_values, grid.m_masks);
    String out(u"kept");
    // The step record does mark (6,2), yet these calls on the base class leave both the text and
    // the display records as they were.
    hint.Show(&out);
    hint.MarkEliminations(true);
    hint.Highlight();
    EXPECT_TRUE(out.Equals(u"kept"));
    for (const CellState& cell : g_cellStates) {
        EXPECT_EQ(cell.m_displayState, 0);
        EXPECT_EQ(cell.m_redCurrent, 0);
    }
    // Records are stored column by column, x * 9 + y, so (3,4) is record 31.
    EXPECT_EQ(&hint.CellStateAt(3, 4), &g_cellStates[3 * 9 + 4]);
}

} // namespace
