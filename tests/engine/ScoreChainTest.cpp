// The dependency walk: which older records a placement rests on, what it counts and scores.
#include "engine/RatingRecord.h"
#include "engine/StepNodePool.h"

#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using solvertest::Cell;

// One record of a crafted step list. For a placement, cells holds its one cell.
struct RecordRow {
    uint32_t type;
    // Zero-based number, but a set of bits for NRULE and GL records: 0b0110 stands for numbers 1
    // and 2.
    int number;
    // Unit in which the record works: 1 is a row, 2 a column, 3 a box. A naked placement carries 3
    // too, so flag is what separates it from a hidden single in a box.
    int kind = 0;
    // Index of that unit for eliminations, projections, reductions and NRULEs. What a placement
    // row gives here is replaced in MakeRecords.
    int b1 = 0;
    std::vector<Cell> cells = {};
    // On a placement, 1 means a hidden single and 0 a naked one; the walk picks different older
    // records for the two.
    int flag = 0;
    bool used = false; // expected after the walk
    int a1 = 0;        // greater/less records: the target's mask before the step
};

constexpr uint32_t P = StepNode::kPlacement;
constexpr uint32_t E = StepNode::kElimination;
constexpr uint32_t S = StepNode::kSingle;
constexpr uint32_t R = StepNode::kReduction;
constexpr uint32_t J = StepNode::kProjection;
constexpr uint32_t N = StepNode::kNRule;
constexpr uint32_t XW = StepNode::kXWing;
constexpr uint32_t XY = StepNode::kXYWing;
constexpr uint32_t GS = StepNode::kGLSingle;
constexpr uint32_t GD = StepNode::kGLDirect;
constexpr uint32_t GI = StepNode::kGLIndirect;

// The records of a crafted step list, oldest first, in a pool of their own.
std::vector<StepNode*> MakeRecords(StepNodePool& pool, const std::vector<RecordRow>& rows) {
    std::vector<StepNode*> made;
    for (const RecordRow& row : rows) {
        // Allocation order sets age: the walk sees the first row as the oldest record, so this
        // loop must keep the order of the rows.
        StepNode* r = pool.Allocate();
        r->m_type = row.type;
        r->m_number = static_cast<int16_t>(row.number);
        r->m_kind = row.kind;
        r->m_b1 = static_cast<int16_t>(row.b1);
        r->m_a1 = static_cast<int16_t>(row.a1);
        r->m_flag = static_cast<uint8_t>(row.flag);
        // A placement names its cell through b1 and a1 and gets no MarkCell, while the other types
        // mark each cell they touch.
        if (row.type == StepNode::kPlacement) {
            const auto [x, y] = row.cells[0];
            // Box index: cell (5, 4) gives 3 * 1 + 1 = 4.
            r->m_b1 = static_cast<int16_t>(3 * (y / 3) + x / 3);
            // Every position of the box is set except the cell's own. For (5, 4) the position is 3
            // * 1 + 2 = 5, so the mask is 511 - 32 = 479.
            r->m_a1 = static_cast<int16_t>(511 - (1 << (3 * (y % 3) + x % 3)));
        } else {
            // A SINGLE or REDUCTION row lists no cells and so marks none.
            for (const auto& [x, y] : row.cells) {
                r->MarkCell(x, y);
            }
        }
        made.push_back(r);
    }
    return made;
}

// Expected RatingRecord totals, filled by position: ten counters, then flags, then the three GL
// counters. Values left out are zero, so an empty brace list expects a walk that counted nothing.
struct Counts {
    int singles, eliminations, isolations, reductions, projections, pairs, triples, quadPlus, xWing,
        xyWing;
    uint16_t flags;
    // GL SINGLE has a counter but no flag in the expected masks: the case that counts one GL
    // SINGLE alone expects flags of 0.
    int glSingle = 0, glDirect = 0, glIndirect = 0;
};

// Each case builds a list, walks back from its last record and compares the score, the totals and
// the used mark of every record, including the ones that must stay untouched.
TEST(ScoreChain, ScoresAndCountsWhatAPlacementRestsOn) {
    struct Case {
        const char* name;
        std::vector<RecordRow> records; // oldest first; the last one is the placement walked
        // Sum over the older records reached; the placement itself adds nothing, as the first case
        // shows with 0.
        int score;
        Counts counts;
    };
    // The rows fix the weights by addition: SINGLE 5, elimination 10, isolation 50, REDUCTION 110,
    // PROJECTION 150, XYWING 800. So 210 in the double-counting case is 10 + 50 + 150, the same
    // elimination being charged once by the placement as an isolation and once by the PROJECTION
    // as an elimination. The first reduction case is 110 + 2 * 10 = 130.
    const Case cases[] = {
        {"placement alone", {{P, 0, 3, 0, {{4, 4}}, 0, true}}, 0, {}},
        {"naked single: one isolation per other number removed",
         {{E, 1, 3, 4, {{4, 4}}, 0, true},
          {E, 2, 1, 4, {{4, 4}, {5, 4}}, 0, true},
          {E, 0, 2, 4, {{4, 4}}, 0, false},
          {E, 3, 2, 0, {{0, 4}}, 0, false},
          {P, 0, 3, 0, {{4, 4}}, 0, true}},
         100,
         {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, RatingRecord::kIsolations}},
        {"hidden single: eliminations of its number in its box",
         {{E, 0, 1, 1, {{0, 1}}, 0, true},
          {E, 0, 1, 5, {{5, 5}}, 0, false},
          {E, 1, 1, 1, {{1, 1}}, 0, false},
          {P, 0, 3, 0, {{2, 2}}, 1, true}},
         10,
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, RatingRecord::kEliminations}},
        {"hidden single stops at its SINGLE",
         {{E, 0, 1, 1, {{1, 1}}, 0, false},
          {S, 0, 3, 0, {}, 0, true},
          {P, 0, 3, 0, {{2, 2}}, 1, true}},
         5,
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, RatingRecord::kSingles}},
        {"XYWING reached twice adds its 800 once",
         {{XY, 6, 0, 0, {{4, 4}, {3, 3}}, 0, true},
          {J, 5, 1, 4, {{4, 4}}, 0, true},
          {P, 0, 3, 0, {{4, 4}}, 0, true}},
         950,
         {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, RatingRecord::kProjections | RatingRecord::kXYWing}},
        {"an elimination counts as isolation and as elimination in one walk",
         {{E, 5, 3, 4, {{4, 4}}, 0, true},
          {J, 5, 3, 4, {{4, 4}}, 0, true},
          {P, 0, 3, 0, {{4, 4}}, 0, true}},
         210,
         {0, 1, 1, 0, 1, 0, 0, 0, 0, 0,
          RatingRecord::kEliminations | RatingRecord::kIsolations | RatingRecord::kProjections}},
        {"an NRULE of four numbers is Quad+",
         {{N, 0b1111, 3, 4, {{3, 3}}, 0, true}, {P, 5, 3, 0, {{4, 4}}, 0, true}},
         1000,
         {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, RatingRecord::kQuadPlus}},
        {"a pair resting on a triple",
         {{N, 0b1110, 2, 4, {{4, 4}}, 0, true},
          {N, 0b0110, 1, 4, {{4, 4}}, 0, true},
          {P, 0, 3, 0, {{4, 4}}, 0, true}},
         500,
         {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, RatingRecord::kPairs | RatingRecord::kTriples}},
        {"NRULE holding the placed number is passed over",
         {{N, 0b0011, 1, 4, {{4, 4}}, 0, false}, {P, 0, 3, 0, {{4, 4}}, 0, true}},
         0,
         {}},
        {"reduction: cross-line and box eliminations of its number",
         {{E, 0, 2, 7, {{7, 4}}, 0, true},
          {E, 0, 1, 4, {{2, 4}}, 0, false},
          {E, 0, 3, 3, {{1, 4}}, 0, true},
          {E, 0, 2, 6, {{6, 3}}, 0, false},
          {R, 0, 1, 4, {}, 0, true},
          {P, 0, 1, 0, {{5, 4}}, 1, true}},
         130,
         {0, 2, 0, 1, 0, 0, 0, 0, 0, 0, RatingRecord::kEliminations | RatingRecord::kReductions}},
        {"fish rest on every older record of their number",
         {{E, 2, 1, 0, {{0, 0}}, 0, true},
          {E, 3, 1, 1, {{0, 1}}, 0, false},
          {N, 0b1100, 1, 8, {{0, 8}, {1, 8}}, 0, false},
          {N, 0b0011, 1, 7, {{0, 7}, {1, 7}}, 0, true},
          {XW, 2, 1, 0, {{4, 4}}, 0, true},
          {P, 5, 3, 0, {{4, 4}}, 0, true}},
         710,
         {0, 1, 0, 0, 0, 1, 0, 0, 1, 0,
          RatingRecord::kEliminations | RatingRecord::kPairs | RatingRecord::kXWing}},
        // The greater/less clauses: which GL records a naked and a hidden placement walk, and
        // which a REDUCTION and a PROJECTION count inline (GL SINGLE 40, GL DIRECT 80) or walk.
        // GL sets hold the numbers the record removed; a1 is the target's mask before the step.
        {"naked single: GL records that did not remove its number, on its row and column",
         {{GI, 0b1000, 0, 4 * 9 + 0, {{4, 0}}, 0, false},
          {GD, 0b0001, 0, 0, {{4, 4}}, 0, false},
          {GS, 0b0110, 0, 4 * 9 + 4, {{4, 4}}, 0, true},
          {P, 0, 3, 0, {{4, 4}}, 0, true}},
         40,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"hidden single in a row: GL records that removed its number there and then",
         {{GS, 0b0100, 0, 0, {{4, 7}}, 0, false},
          {GS, 0b0100, 0, 0, {{1, 4}}, 0, false, 0b0100},
          {GD, 0b0100, 0, 0, {{7, 4}}, 0, true},
          {P, 2, 1, 0, {{4, 4}}, 1, true}},
         80,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, RatingRecord::kGLDirect, 0, 1, 0}},
        {"reduction of a row: GL SINGLE and GL DIRECT inline, GL INDIRECT walked",
         {{GI, 0b1000, 0, 4 * 9 + 7, {{6, 4}}, 0, true},
          {GI, 0b1000, 0, 4 * 9 + 2, {{3, 4}}, 0, false, 0b1000},
          {GD, 0b0001, 0, 0, {{2, 4}}, 0, false},
          {GS, 0b0001, 0, 0, {{1, 4}}, 0, false},
          {GS, 0b1000, 0, 0, {{4, 5}}, 0, false},
          {GD, 0b1000, 0, 0, {{8, 4}}, 0, true},
          {GS, 0b1000, 0, 0, {{0, 4}}, 0, true},
          {R, 3, 1, 4, {}, 0, true},
          {P, 3, 1, 0, {{5, 4}}, 1, true}},
         110 + 80 + 40 + 200,
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
          RatingRecord::kReductions | RatingRecord::kGLDirect | RatingRecord::kGLIndirect, 1, 1,
          1}},
        {"projection: GL SINGLE and GL DIRECT of its number in its box, GL INDIRECT skipped",
         {{GI, 0b1000, 0, 3 * 9 + 4, {{4, 3}}, 0, false},
          {GD, 0b0100, 0, 0, {{3, 5}}, 0, false},
          {GS, 0b1000, 0, 0, {{0, 0}}, 0, false},
          {GD, 0b1000, 0, 0, {{5, 5}}, 0, true},
          {GS, 0b1000, 0, 0, {{3, 3}}, 0, true},
          {J, 3, 3, 4, {{4, 4}}, 0, true},
          {P, 0, 3, 0, {{4, 4}}, 0, true}},
         150 + 80 + 40,
         {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, RatingRecord::kProjections | RatingRecord::kGLDirect, 1, 1,
          0}},
    };
    for (const Case& c : cases) {
        // A pool per case keeps the records and their used marks from leaking into the next case's
        // walk.
        auto pool = std::make_unique<StepNodePool>();
        const std::vector<StepNode*> made = MakeRecords(*pool, c.records);
        RatingRecord rating;
        // This first walk fills rating and sets the used marks, so it has to come before all the
        // checks below.
        EXPECT_EQ(made.back()->ScoreChain(rating), c.score) << c.name;
        const Counts& k = c.counts;
        EXPECT_EQ(rating.m_singles, k.singles) << c.name;
        EXPECT_EQ(rating.m_eliminations, k.eliminations) << c.name;
        EXPECT_EQ(rating.m_isolations, k.isolations) << c.name;
        EXPECT_EQ(rating.m_reductions, k.reductions) << c.name;
        EXPECT_EQ(rating.m_projections, k.projections) << c.name;
        EXPECT_EQ(rating.m_pairs, k.pairs) << c.name;
        EXPECT_EQ(rating.m_triples, k.triples) << c.name;
        EXPECT_EQ(rating.m_quadPlus, k.quadPlus) << c.name;
        EXPECT_EQ(rating.m_xWing, k.xWing) << c.name;
        EXPECT_EQ(rating.m_xyWing, k.xyWing) << c.name;
        EXPECT_EQ(rating.m_flags, k.flags) << c.name;
        EXPECT_EQ(rating.m_glSingle, k.glSingle) << c.name;
        EXPECT_EQ(rating.m_glDirect, k.glDirect) << c.name;
        EXPECT_EQ(rating.m_glIndirect, k.glIndirect) << c.name;
        // The two lists run in parallel, so index i names the same row in both. Rows expected
        // unused catch a walk that reaches too far.
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->m_used != 0, c.records[i].used) << c.name << ", record " << i;
        }
        // A second walk of the same placement adds nothing: everything it reached is visited.
        EXPECT_EQ(made.back()->ScoreChain(rating), 0) << c.name;
    }
}

// The walk starts at the XYWING itself instead of a placement. Both eliminations share number 7,
// so the cells they mark are what tells them apart.
TEST(ScoreChain, XYWingCellTestWalksRecordsMarkingItsCells) {
    auto pool = std::make_unique<StepNodePool>();
    StepNode* far = pool->Allocate();
    far->m_type = StepNode::kElimination;
    far->m_number = 7;
    far->MarkCell(8, 8);
    StepNode* wing = pool->Allocate();
    wing->m_type = StepNode::kElimination;
    wing->m_number = 7;
    wing->MarkCell(5, 0);
    wing->MarkCell(0, 0); // marks the pivot and a wing: walked once
    StepNode* xy = pool->Allocate();
    xy->m_type = StepNode::kXYWing;
    // For an XYWING the a and b fields are the column and row of its three cells, not a position
    // mask and a unit index.
    xy->m_a1 = 0; // pivot (0, 0)
    xy->m_b1 = 0;
    xy->m_a2 = 5; // first wing (5, 0)
    xy->m_b2 = 0;
    xy->m_a3 = 0; // second wing (0, 5)
    xy->m_b3 = 5;
    RatingRecord rating;
    // 800 for the XYWING and 10 for one elimination. Counting the wing record once for each marked
    // cell would give 820.
    EXPECT_EQ(xy->ScoreChain(rating), 810);
    EXPECT_EQ(rating.m_eliminations, 1);
    EXPECT_FALSE(far->m_used);
}

} // namespace
