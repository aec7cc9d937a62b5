// Every hint kind's explanation, character for character, on crafted positions.
#include "engine/Board.h"
#include "engine/BoxHint.h"
#include "engine/BrokenHint.h"
#include "engine/CellHint.h"
#include "engine/ColoursHint.h"
#include "engine/EliminationHint.h"
#include "engine/GLDirectHint.h"
#include "engine/GLIndirectHint.h"
#include "engine/GLSingleHint.h"
#include "engine/IncorrectHint.h"
#include "engine/JellyfishHint.h"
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

// One crafted hint with the exact text it must give. The object that make returns belongs to the
// caller, and the tests build the same case again for each display state, so a lambda must not
// depend on what an earlier call left behind.
struct TextCase {
    const char* name;
    // The grid comes in by reference and its arrays go on to the hint, so the grid has to outlive
    // the returned object.
    std::function<Hint*(const CandidateGrid&)> make;
    // Keeps the carriage returns as Show writes them; the tests turn them into '|' on both sides
    // before comparing.
    std::u16string text;
};

// Serves the constructors that want a step record. It carries no details of a step, so whatever a
// text names has to come from the other arguments or from the grid.
const StepNode kBlank{};

// A COLOURS record for number 6 naming (c1, s1) and (c2, s2).
StepNode ColoursStep(uint32_t kind, int c1, int s1, int c2, int s2) {
    // Value initialisation gives the fields not set below their defaults, so a case differs from
    // another only in what the parameters put in.
    StepNode step{};
    step.m_type = StepNode::kColours;
    // Stored counting from zero: 5 is printed as number 6 in the no-result text.
    step.m_number = 5;
    step.m_resultKind = kind;
    // The a fields carry a chain and the b fields a state within it. Chain 1 with state 1 reads as
    // 'green' of 'red-green', and chain 2 with state 0 as 'blue' of 'blue-yellow'.
    step.m_a1 = static_cast<int16_t>(c1);
    step.m_b1 = static_cast<int16_t>(s1);
    step.m_a2 = static_cast<int16_t>(c2);
    step.m_b2 = static_cast<int16_t>(s2);
    return step;
}

// Returns the pointer it was given, so a lambda can build, alter and hand over the hint in one
// expression. Ownership passes through unchanged.
CellHint* HiddenTechnique(CellHint* hint) {
    hint->HideTechnique();
    return hint;
}

// Cells are given column first and counted from zero, while the texts count from one. Units are 1
// for a row, 2 for a column and 3 for a box. The positions are crafted rather than solved, so they
// need not fit kBoard: the projection over (4,5) and (6,5) names a cell that already holds the 7.
const TextCase kCases[] = {
    {"hidden single in a row",
     [](const CandidateGrid& g) {
         // Column 2, row 5 and number 6 print as cell (3,6) and number 7. The flag selects the
         // hidden wording, and the last argument chooses the unit that the sentence names.
         return new CellHint(kBlank, g.m_values, g.m_masks, 2, 5, 6, true, 1);
     },
     u"HIDDEN SINGLE:\rThe only remaining cell left for number 7 in the row is (3,6)."},
    {"hidden single in a column",
     [](const CandidateGrid& g) {
         return new CellHint(kBlank, g.m_values, g.m_masks, 2, 5, 6, true, 2);
     },
     u"HIDDEN SINGLE:\rThe only remaining cell left for number 7 in the column is (3,6)."},
    {"hidden single in a box",
     [](const CandidateGrid& g) {
         return new CellHint(kBlank, g.m_values, g.m_masks, 2, 5, 6, true, 3);
     },
     u"HIDDEN SINGLE:\rThe only remaining cell left for number 7 in the 3x3 grid is (3,6)."},
    {"naked single",
     [](const CandidateGrid& g) {
         // With the flag false the wording is that of a naked single. The unit 3 is still passed
         // but leaves no trace in the text, while number 0 prints as 1.
         return new CellHint(kBlank, g.m_values, g.m_masks, 0, 8, 0, false, 3);
     },
     u"NAKED SINGLE:\rThe number 1 must go in cell (1,9).\rAll other candidates have been "
     u"eliminated."},
    {"cell hint",
     [](const CandidateGrid& g) {
         // The arguments equal those of the hidden single in a row, so the different text is due
         // to HideTechnique alone: neither the number nor the unit may be given away, only the
         // cell.
         return HiddenTechnique(new CellHint(kBlank, g.m_values, g.m_masks, 2, 5, 6, true, 1));
     },
     u"CELL HINT:\rThe next solution found is in cell (3,6)."},
    {"single in a column",
     [](const CandidateGrid& g) {
         // This text names the unit and nothing else, so a wrong cell or number in the arguments
         // would not show up here.
         return new SingleHint(kBlank, g.m_values, g.m_masks, 3, 3, 2, 6);
     },
     u"SINGLE:\rAll but one numbers in the column are complete."},
    {"single in a box",
     [](const CandidateGrid& g) {
         return new SingleHint(kBlank, g.m_values, g.m_masks, 3, 3, 3, 6);
     },
     u"SINGLE:\rAll but one numbers in the 3x3 grid are complete."},
    {"elimination in a row",
     [](const CandidateGrid& g) {
         // The number is passed as it is printed, 4 for 4, unlike the zero-based numbers of the
         // cell hints. The row and column wordings have a space after the colon where the box
         // wording has a carriage return, and the comparison holds each of them to that.
         return new EliminationHint(kBlank, g.m_values, g.m_masks, 1, 1, 4, 1, 1);
     },
     u"ELIMINATION: The number 4 at (2,2) excludes it from other cells in the row."},
    {"elimination in a column",
     [](const CandidateGrid& g) {
         return new EliminationHint(kBlank, g.m_values, g.m_masks, 1, 1, 4, 2, 1);
     },
     u"ELIMINATION: The number 4 at (2,2) excludes it from other cells in the column."},
    {"elimination in a box names the cell holding the number",
     [](const CandidateGrid& g) {
         // The cell passed is (0,0), which is empty on kBoard. The text must name (2,2) instead,
         // the cell of the same box where the board has its 4.
         return new EliminationHint(kBlank, g.m_values, g.m_masks, 0, 0, 4, 3, 0);
     },
     u"ELIMINATION:\rThe number 4 at (2,2) excludes it from other cells in the 3x3 grid."},
    {"reduction in a row",
     [](const CandidateGrid& g) {
         // The unit decides which coordinate is printed: the row case uses the second one, 2, as
         // row 3, and the column case below uses the first one, 4, as column 5.
         return new ReductionHint(kBlank, g.m_values, g.m_masks, 4, 2, 8, 1);
     },
     u"REDUCTION:\rAll but one possible positions for the number 9 in row 3 have been "
     u"eliminated."},
    {"reduction in a column",
     [](const CandidateGrid& g) {
         return new ReductionHint(kBlank, g.m_values, g.m_masks, 4, 2, 8, 2);
     },
     u"REDUCTION:\rAll but one possible positions for the number 9 in column 5 have been "
     u"eliminated."},
    {"projection in a row formation",
     [](const CandidateGrid& g) {
         // The mask has nine bits for the cells of a box, row by row, and a cleared bit marks a
         // possible cell. Bits 3 and 5 are the left and right cells of the middle row, which in
         // the centre box are (4,5) and (6,5).
         return new ProjectionHint(kBlank, g.m_values, g.m_masks, true, 4, 3, 2,
                                   511 - (1 << 3) - (1 << 5));
     },
     u"PROJECTION:\rThe number 3 is only possible in cells (4,5)(6,5) within the 3x3 grid in a "
     u"row formation, eliminating it from all other cells along the row."},
    {"projection in a column formation",
     [](const CandidateGrid& g) {
         // In a column formation the first number is the column: 7 prints as 8. Cleared bits 1 and
         // 7 are the top and bottom cells of the box's middle column, giving (8,1) and (8,3).
         return new ProjectionHint(kBlank, g.m_values, g.m_masks, false, 7, 0, 2,
                                   511 - (1 << 1) - (1 << 7));
     },
     u"PROJECTION:\rThe number 3 is only possible in cells (8,1)(8,3) within the 3x3 grid in a "
     u"column formation, eliminating it from all other cells within the column."},
    {"projection of a box row",
     [](const CandidateGrid& g) {
         // With -1 as the line, the next argument is a box index counted row by row. Box 5 starts
         // at column 6, row 3, so cleared bits 0 and 2 give (7,4) and (9,4), and the text speaks
         // of the row those cells share.
         return new ProjectionHint(kBlank, g.m_values, g.m_masks, true, -1, 5, 2,
                                   511 - (1 << 0) - (1 << 2));
     },
     u"PROJECTION:\rThe number 3 is only possible in cells (7,4)(9,4) in row 4, eliminating it "
     u"from all other cells in the grid."},
    {"projection of a box column",
     [](const CandidateGrid& g) {
         // The flag is still true although the cells form a column. In this box form the wording
         // has to follow the mask: bits 1 and 7 lie in column 8.
         return new ProjectionHint(kBlank, g.m_values, g.m_masks, true, -1, 5, 2,
                                   511 - (1 << 1) - (1 << 7));
     },
     u"PROJECTION:\rThe number 3 is only possible in cells (8,4)(8,6) in column 8, eliminating "
     u"it from all other cells in the grid."},
    {"nrule pair in a row",
     [](const CandidateGrid& g) {
         // Unlike the projection masks, a set bit here means a member. Positions 0x44 are bits 2
         // and 6, columns 3 and 7 of row 4; numbers 0x11 are bits 0 and 4, so 1 and 5. The
         // eliminated numbers are the seven that remain.
         return new NRuleHint(kBlank, g.m_values, g.m_masks, 0, 3, 0x44, 1, 0x11);
     },
     u"NRULE PAIR:\r2 numbers - 1 5 - are constrained within 2 cells in a row at positions "
     u"(3,4)(7,4). They must somehow fully occupy these cells, so candidate numbers 2 3 4 6 7 8 "
     u"9 are eliminated."},
    {"nrule triple in a column",
     [](const CandidateGrid& g) {
         // For a column the position bits count rows: 0x103 has bits 0, 1 and 8, hence rows 1, 2
         // and 9 of column 6. The number mask 0x106 gives 2, 3 and 9.
         return new NRuleHint(kBlank, g.m_values, g.m_masks, 5, 0, 0x103, 2, 0x106);
     },
     u"NRULE TRIPLE:\r3 numbers - 2 3 9 - are constrained within 3 cells in a column at "
     u"positions (6,1)(6,2)(6,9). They must somehow fully occupy these cells, so candidate "
     u"numbers 1 4 5 6 7 8 are eliminated."},
    {"nrule of five numbers in a box",
     [](const CandidateGrid& g) {
         // For a box the bits run row by row from its first cell (3,6): 0x117 has bits 0, 1, 2, 4
         // and 8, and bit 4 is the centre cell (5,8). Five members have no title of their own, so
         // the count is put in brackets.
         return new NRuleHint(kBlank, g.m_values, g.m_masks, 3, 6, 0x117, 3, 0x1f);
     },
     u"NRULE QUADx(5):\r5 numbers - 1 2 3 4 5 - are constrained within 5 cells in a 3x3 grid "
     u"at positions (4,7)(5,7)(6,7)(5,8)(6,9). They must somehow fully occupy these cells, so "
     u"candidate numbers 6 7 8 9 are eliminated."},
    {"xwing in two rows",
     [](const CandidateGrid& g) {
         // The corners are (1,2) and (6,7), printed as columns 2 and 7 and rows 3 and 8. The
         // number is not shifted: 5 prints as 5.
         return new XWingHint(kBlank, g.m_values, g.m_masks, 1, 2, 6, 7, 5, true);
     },
     u"XWING:\rOnly two positions remain for number 5 in two rows (3 and 8) occurring in the "
     u"same columns.\rRegardless of which opposing corners the number 5 will occupy, it will "
     u"not be possible to place this number in any other cells in columns 2 and 7."},
    {"xwing in two columns",
     [](const CandidateGrid& g) {
         // Same corners with the flag turned over: the two lines now are the columns, and the
         // eliminations move to the rows.
         return new XWingHint(kBlank, g.m_values, g.m_masks, 1, 2, 6, 7, 5, false);
     },
     u"XWING:\rOnly two positions remain for number 5 in columns 2 and 7 occurring in the same "
     u"rows.\rRegardless of which opposing corners the number 5 will occupy, it will not be "
     u"possible to place this number in any other cells in rows 3 and 8."},
    {"swordfish in columns",
     [](const CandidateGrid& g) {
         // Both arrays are locals of the lambda and are gone before Show is called, so the
         // constructor has to take what it needs from them while it runs.
         const int16_t lines[3] = {1, 4, 7};
         // A cleared bit is an open position. The three lines have rows 1 and 5, rows 5 and 9, and
         // rows 1 and 9; the combined mask passed below clears bits 0, 4 and 8, which the text
         // prints as rows 1 5 9.
         const uint16_t positions[3] = {511 - 1 - 16, 511 - 16 - 256, 511 - 1 - 256};
         return new SwordfishHint(kBlank, g.m_values, g.m_masks, 2, 3, 511 - 1 - 16 - 256, lines,
                                  positions);
     },
     u"SWORDFISH:\rOnly two or three positions are available for number 4 in three columns 2, "
     u"5, 8 covering exactly three rows 1 5 9.\rThis formation indicates that the number 4 "
     u"cannot occupy the remaining cells in the covered rows."},
    {"swordfish in rows",
     [](const CandidateGrid& g) {
         const int16_t lines[3] = {1, 4, 7};
         const uint16_t positions[3] = {511 - 1 - 16, 511 - 16 - 256, 511 - 1 - 256};
         // The only change from the column case is the first argument after the masks, 1 instead
         // of 2, which swaps the words for lines and covered lines. Number 3 is counted from zero
         // and prints as 4.
         return new SwordfishHint(kBlank, g.m_values, g.m_masks, 1, 3, 511 - 1 - 16 - 256, lines,
                                  positions);
     },
     u"SWORDFISH:\rOnly two or three positions are available for number 4 in three rows 2, 5, "
     u"8 covering exactly three columns 1 5 9.\rThis formation indicates that the number 4 "
     u"cannot occupy the remaining cells in the covered columns."},
    {"jellyfish in columns",
     [](const CandidateGrid& g) {
         const int16_t lines[4] = {0, 2, 5, 8};
         // Each line has two open positions out of the bits 1, 3, 4 and 6. Together they cover
         // rows 2, 4, 5 and 7, the same four bits that the combined mask clears.
         const uint16_t positions[4] = {511 - 2 - 8, 511 - 8 - 16, 511 - 16 - 64, 511 - 2 - 64};
         // Number 6 prints as 6 here, whereas the swordfish prints its 3 as 4. Keep the two
         // conventions apart when adding a case.
         return new JellyfishHint(kBlank, g.m_values, g.m_masks, 2, 6, 511 - 2 - 8 - 16 - 64, lines,
                                  positions);
     },
     u"JELLYFISH:\rOnly two, three or four positions are available for number 6 in four "
     u"columns 1, 3, 6, 9 covering exactly four rows 2 4 5 7.\rThis formation indicates that "
     u"the number 6 cannot occupy the remaining cells in the covered rows."},
    {"jellyfish in rows",
     [](const CandidateGrid& g) {
         const int16_t lines[4] = {0, 2, 5, 8};
         const uint16_t positions[4] = {511 - 2 - 8, 511 - 8 - 16, 511 - 16 - 64, 511 - 2 - 64};
         return new JellyfishHint(kBlank, g.m_values, g.m_masks, 1, 6, 511 - 2 - 8 - 16 - 64, lines,
                                  positions);
     },
     u"JELLYFISH:\rOnly two, three or four positions are available for number 6 in four rows "
     u"1, 3, 6, 9 covering exactly four columns 2 4 5 7.\rThis formation indicates that the "
     u"number 6 cannot occupy the remaining cells in the covered columns."},
    {"xywing",
     [](const CandidateGrid& g) {
         // The cells are given row first, against the habit of the other cases: 0, 1 is (2,1),
         // then 5, 1 is (2,6) and 0, 4 is (5,1). The leading 8 is the number z, printed unshifted.
         return new XYWingHint(kBlank, g.m_values, g.m_masks, 8, 0, 1, 5, 1, 0, 4, 0x0203);
     },
     u"XYWING:\rThere is an xy-xz-yz candidate configuration in cells (2,1)(2,6)(5,1).\rThis "
     u"formation indicates that the number z(8) cannot occupy the intersection of the cells "
     u"containing candidate number 8."},
    {"stuck", [](const CandidateGrid& g) { return new StuckHint(g.m_values, g.m_masks); },
     u"The next step or cell cannot be solved.\rFor the solve-a-cell feature, other cells "
     u"should be completed first, otherwise the cells with the fewest possible candidates are "
     u"shown."},
    {"broken",
     [](const CandidateGrid& g) { return new BrokenHint(g.m_values, g.m_masks, g.m_values); },
     u"BROKEN:\rThe numbers in the highlighted cells are incorrect."},
    {"colours strong contradiction",
     [](const CandidateGrid& g) {
         return new ColoursHint(ColoursStep(2, 1, 1, 0, 0), g.m_values, g.m_masks);
     },
     u"COLOURS:\rStrong Contradiction - the 'green' state of the 'red-green' colour chain would "
     u"eliminate itself, hence it cannot be true."},
    {"colours strong intersection",
     [](const CandidateGrid& g) {
         return new ColoursHint(ColoursStep(3, 3, 0, 3, 1), g.m_values, g.m_masks);
     },
     u"COLOURS: Strong Intersection - one of the truth states of the 'pink-cyan' colour chain "
     u"must be true. Any candidate which would eliminate both truth states of the colour chain "
     u"(at the intersection of 'pink' and 'cyan') cannot be true."},
    {"colours weak contradiction",
     [](const CandidateGrid& g) {
         return new ColoursHint(ColoursStep(4, 2, 0, 4, 0), g.m_values, g.m_masks);
     },
     u"COLOURS: Weak Contradiction - the 'blue' state of the 'blue-yellow' colour chain would "
     u"eliminate both truth states of the 'orange-purple' colour chain, hence it cannot be "
     u"true."},
    {"colours weak intersection, chains past the fifth undefined",
     [](const CandidateGrid& g) {
         // In this kind the recorded states are those of the intersection: state 1 of chain 5 is
         // 'light', and the text links the chains through the opposite state, 'dark'. Chain 6 has
         // no colour names, so its chain and both its states must read 'undefined'.
         return new ColoursHint(ColoursStep(5, 5, 1, 6, 0), g.m_values, g.m_masks);
     },
     u"COLOURS: Weak Intersection - the 'dark-light' and 'undefined-undefined' colour chains "
     u"are weakly linked through truth states 'dark' and 'undefined'. Both states cannot both "
     u"be true, so any candidate which would eliminate both opposing truth states of each "
     u"colour chain (at the intersection of 'light' and 'undefined') cannot be true."},
    {"colours with no result",
     [](const CandidateGrid& g) {
         return new ColoursHint(ColoursStep(0, 0, 0, 0, 0), g.m_values, g.m_masks);
     },
     u"COLOURS: Colouring revealed no solutions for candidate number 6."},
    {"gl single greater than some",
     [](const CandidateGrid& g) {
         // The mask 0x3 holds the removed numbers 1 and 2. The two counts after it are the
         // neighbours the cell must exceed and those it must stay below; a count of zero drops its
         // half of the sentence.
         return new GLSingleHint(kBlank, g.m_values, g.m_masks, 4, 4, 0x3, 2, 0, 0);
     },
     u"GL SINGLE:\rThe number in cell (5,5) must be greater than 2 surrounding cells. The "
     u"numbers 1 2 are eliminated."},
    {"gl single only less than some",
     [](const CandidateGrid& g) {
         return new GLSingleHint(kBlank, g.m_values, g.m_masks, 4, 4, 0x100, 0, 1, 0);
     },
     u"GL SINGLE:\rThe number in cell (5,5) must be less than 1 surrounding cells. The number "
     u"9 is eliminated."},
    {"gl single names only what it newly removes",
     [](const CandidateGrid& g) {
         // 0x181 covers 1, 8 and 9, but the last argument says that 9 was already gone, so the
         // text lists 1 and 8.
         return new GLSingleHint(kBlank, g.m_values, g.m_masks, 4, 4, 0x181, 1, 2, 0x100);
     },
     u"GL SINGLE:\rThe number in cell (5,5) must be greater than 1 and less than 2 surrounding "
     u"cells. The numbers 1 8 are eliminated."},
    {"gl direct less than",
     [](const CandidateGrid& g) {
         // The source (3,4) is the cell with the 7 on kBoard, and the text takes that number from
         // there. Direction 0 points to the right neighbour, (5,5).
         return new GLDirectHint(kBlank, g.m_values, g.m_masks, 3, 4, 0x1c0, 0, 0);
     },
     u"GL DIRECT:\rThe number in cell (5,5) must be less than the number 7 in cell (4,5). The "
     u"numbers 7 8 9 are eliminated."},
    {"gl direct greater than",
     [](const CandidateGrid& g) {
         // Direction 3 points to the cell above, (4,4). The step excludes 1 to 7, and 1 and 2 were
         // excluded before, which leaves 3 to 7 to report.
         return new GLDirectHint(kBlank, g.m_values, g.m_masks, 3, 4, 0x7f, 3, 0x3);
     },
     u"GL DIRECT:\rThe number in cell (4,4) must be greater than the number 7 in cell (4,5). "
     u"The numbers 3 4 5 6 7 are eliminated."},
    {"gl indirect greater names the bound the step used",
     [](const CandidateGrid& g) {
         // Direction 1 is the cell below. The bound is the highest number of the removed range:
         // 0x7 covers 1 to 3, so the smallest candidate of the source was 3.
         return new GLIndirectHint(kBlank, g.m_values, g.m_masks, 6, 6, 0x7, 1, 0);
     },
     u"GL INDIRECT:\rThe number in cell (7,8) must be greater than the smallest candidate 3 in "
     u"cell (7,7). The numbers 1 2 3 are eliminated."},
    {"gl indirect less names the bound the step used",
     [](const CandidateGrid& g) {
         // Direction 2 is the cell to the left. The bound is the lowest number of 0x180, which is
         // 8; the 9 was removed earlier and is left out of the list without moving the bound.
         return new GLIndirectHint(kBlank, g.m_values, g.m_masks, 6, 6, 0x180, 2, 0x100);
     },
     u"GL INDIRECT:\rThe number in cell (6,7) must be less than the largest candidate 8 in cell "
     u"(7,7). The number 8 is eliminated."},
    {"3x3 hint", [](const CandidateGrid& g) { return new BoxHint(g.m_values, g.m_masks, 4, 4, 2); },
     u"3x3 HINT:\rThe next solution found is contained within the highlighted 3x3 grid."},
    {"next number",
     [](const CandidateGrid& g) {
         return new NumberHint(Hint::kNextNumber, g.m_values, g.m_masks, 4, 4, 4);
     },
     u"NUMBER HINT:\rThe number 5 may be placed next somewhere on the board."},
    {"placed number",
     [](const CandidateGrid& g) {
         return new NumberHint(Hint::kPlacedNumber, g.m_values, g.m_masks, -1, -1, 6);
     },
     u"NUMBER HINT:\rAll the placed number 7's are highlighted."},
    {"selected numbers",
     [](const CandidateGrid& g) {
         return new NumberHint(Hint::kSelectedNumbers, g.m_values, g.m_masks, -1, -1, 0x41);
     },
     u"NUMBER HINT:\rAll the selected candidate numbers are highlighted."},
    {"incorrect",
     [](const CandidateGrid& g) { return new IncorrectHint(g.m_values, g.m_masks, 2, 3); },
     u"INCORRECT:\rThe number in cell (3,4) is incorrect."},
    {"pencil",
     [](const CandidateGrid& g) {
         // Static, so that the board still exists when the hint is shown after the lambda has
         // returned.
         static const Board grid;
         return new PencilHint(g.m_values, g.m_masks, g.m_masks, grid);
     },
     u"PENCIL HINT:\rThe possible candidates for each cell are shown. Red candidates may be "
     u"eliminated."},
};

// Builds and shows each case over clean display records. The expectations do not abort, so one
// wrong text does not keep the later cases from being checked.
TEST(HintText, EveryKindWritesItsExplanation) {
    const CandidateGrid grid = Grid(kBoard);
    for (const TextCase& c : kCases) {
        // Show also marks the global display records, so without this a case would start from the
        // marks of the one before it.
        ResetCells();
        std::unique_ptr<Hint> hint(c.make(grid));
        EXPECT_EQ(Ascii(TextOf(*hint)), Ascii(c.text)) << c.name;
    }
}

// Marks left by hints shown before this one (earlier in the list, or older steps in the step
// browser) decide which cells take this hint's marks, never which cells its text names.
TEST(HintText, EarlierMarksLeaveTheTextWhole) {
    const CandidateGrid grid = Grid(kBoard);
    // Each of these states fills the whole board in turn, so whichever cells a hint names, they
    // already carry a mark when it is shown.
    for (const int16_t state : {CellState::kAnswer, CellState::kCovered, CellState::kKey,
                                CellState::kFewest, CellState::kSubset, CellState::kFormation}) {
        for (const TextCase& c : kCases) {
            ResetCells();
            for (CellState& cell : g_cellStates) {
                cell.m_displayState = state;
            }
            // Built after the marks are in place, so both the constructor and Show run against the
            // occupied records.
            std::unique_ptr<Hint> hint(c.make(grid));
            EXPECT_EQ(Ascii(TextOf(*hint)), Ascii(c.text)) << c.name << ", over state " << state;
        }
    }
    // The records are global and outlive this test; the last hint's marks must not reach the next
    // one.
    ResetCells();
}

// The formation of a projection over an earlier subset's cells: the text names both cells while
// the subset's marks stay.
TEST(HintText, ProjectionOverASubsetNamesTheCellsItLeavesMarked) {
    const CandidateGrid grid = Grid(kBoard);
    ResetCells();
    // Positions 0x28 are bits 3 and 5 of the centre box, the very cells (4,5) and (6,5) that the
    // projection below names.
    NRuleHint subset(kBlank, grid.m_values, grid.m_masks, 3, 3, 0x28, 3, 0x11);
    // A null output still marks the cells, which is all that is wanted from the subset here.
    subset.Show(nullptr);
    ProjectionHint projection(kBlank, grid.m_values, grid.m_masks, true, 4, 3, 2,
                              511 - (1 << 3) - (1 << 5));
    EXPECT_EQ(Ascii(TextOf(projection)),
              "PROJECTION:|The number 3 is only possible in cells (4,5)(6,5) within the 3x3 grid "
              "in a row formation, eliminating it from all other cells along the row.");
    // Row 4 is read after TextOf because that call lets the projection mark its cells. The 7s at
    // columns 3 and 5 are the subset's; the other seven cells show 3.
    EXPECT_EQ(States()[4], "333737333") << "the subset keeps its cells";
    ResetCells();
}

TEST(HintText, ShowAppendsToWhatTheOutputHolds) {
    const CandidateGrid grid = Grid(kBoard);
    IncorrectHint hint(grid.m_values, grid.m_masks, 0, 0);
    String out(u"> ");
    hint.Show(&out);
    // Compared without Ascii, so the carriage return itself is checked. The two characters put in
    // beforehand must still lead the text.
    EXPECT_TRUE(out.Equals(u"> INCORRECT:\rThe number in cell (1,1) is incorrect."));
}

TEST(HintText, IndirectBoundComesFromTheStepNotFromTheCopiedCandidates) {
    // The copied masks leave every number possible in the empty source, so they would name 1
    // and 9; the step used the working candidates {3, 5, 8}.
    const CandidateGrid grid = Grid(kBoard);
    // A mask bit stands for an excluded number, so zero means that nothing is excluded in the
    // source cell. Without this the test would not tell the two possible origins of the bound
    // apart.
    ASSERT_EQ(grid.m_masks[6 * 9 + 6], 0);
    // The bounds follow from the removed ranges alone: 0x7 ends at 3, and 0x180 begins at 8.
    GLIndirectHint greater(kBlank, grid.m_values, grid.m_masks, 6, 6, 0x7, 0, 0);
    GLIndirectHint less(kBlank, grid.m_values, grid.m_masks, 6, 6, 0x180, 0, 0);
    EXPECT_NE(TextOf(greater).find(u"smallest candidate 3 in"), std::u16string::npos);
    EXPECT_NE(TextOf(less).find(u"largest candidate 8 in"), std::u16string::npos);
}

} // namespace
