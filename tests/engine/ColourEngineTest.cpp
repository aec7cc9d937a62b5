// Colouring on crafted candidate grids: links and chains, the four tests with their records
// and exact eliminations, colour names, and grids with more chains than the relation table.
#include "engine/ColourEngine.h"

#include "engine/LogicSolver.h"
#include "foundation/String.h"
#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace solvertest;

constexpr int kRow = StepNode::kRow;
constexpr int kColumn = StepNode::kColumn;
constexpr int kBox = StepNode::kBox;

// Number n left only in the listed cells of a row, column or box.
struct Confined {
    int kind, unit;
    Cells keep;
};

// Cells are (x, y) pairs, so row u fixes y and column u fixes x. Boxes run left to right and then
// down: box 5 starts at x = 5 % 3 * 3 = 6 and y = 5 / 3 * 3 = 3.
Cells UnitCells(int kind, int u) {
    Cells cells;
    for (int k = 0; k < 9; ++k) {
        if (kind == kRow) {
            cells.insert({k, u});
        } else if (kind == kColumn) {
            cells.insert({u, k});
        } else {
            cells.insert({(u % 3) * 3 + k % 3, (u / 3) * 3 + k / 3});
        }
    }
    return cells;
}

// Exclusions add up over the units. A cell kept by one unit is still lost if another listed unit
// contains it and does not keep it, so crossing units must agree on their shared cells.
void Confine(SolverMasks& m, int n, const std::vector<Confined>& units) {
    for (const Confined& c : units) {
        for (const Cell& cell : UnitCells(c.kind, c.unit)) {
            if (!c.keep.count(cell)) {
                m.Exclude(cell.first, cell.second, n);
            }
        }
    }
}

// Number n left only in the listed cells of the whole grid.
void PlacesOnly(SolverMasks& m, int n, const Cells& keep) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (!keep.count({x, y})) {
                m.Exclude(x, y, n);
            }
        }
    }
}

// The engine gets the four working views of the same candidates and writes its eliminations into
// them, so the masks may differ after the call.
bool RunEngine(ColourEngine& engine, SolverMasks& m, int n, StepNode& record) {
    return engine.Run(m.m_workingBoxMasks, m.m_workingRowMasks, m.m_workingColumnMasks,
                      m.m_workingCellMasks, n, &record);
}

// A flat copy of a link, with the comparison and printing that let whole lists be checked and
// shown on failure.
struct LinkRow {
    int kind;
    int ax, ay, aChain, aState;
    int bx, by, bChain, bState;
};

// The engine's order is kept, so expected lists must follow it: rows, then columns, then boxes.
std::vector<LinkRow> Links(const ColourEngine& e) {
    std::vector<LinkRow> rows;
    for (int i = 0; i < e.LinkCount(); ++i) {
        const ColourLink& l = e.Link(i);
        rows.push_back({l.m_kind, l.m_a.m_x, l.m_a.m_y, l.m_a.m_chain, l.m_a.m_state, l.m_b.m_x,
                        l.m_b.m_y, l.m_b.m_chain, l.m_b.m_state});
    }
    return rows;
}

bool operator==(const LinkRow& a, const LinkRow& b) {
    return a.kind == b.kind && a.ax == b.ax && a.ay == b.ay && a.aChain == b.aChain &&
           a.aState == b.aState && a.bx == b.bx && a.by == b.by && a.bChain == b.bChain &&
           a.bState == b.bState;
}

std::ostream& operator<<(std::ostream& os, const LinkRow& l) {
    return os << "{" << l.kind << " (" << l.ax << "," << l.ay << ") " << l.aChain << "/" << l.aState
              << " (" << l.bx << "," << l.by << ") " << l.bChain << "/" << l.bState << "}";
}

TEST(ColourEngine, LinksAndChains) {
    struct Case {
        const char* name;
        std::vector<Confined> units;
        std::vector<LinkRow> links;
        int chains;
    };
    // A pair held by two units is expected once, under the kind that comes first: as a row in the
    // second case and as a column in the third.
    const Case cases[] = {
        {"no unit with two places", {}, {}, 0},
        {"a pair of a row and its box held once",
         {{kRow, 0, {{0, 0}, {1, 0}}}, {kBox, 0, {{0, 0}, {1, 0}}}},
         {{kRow, 0, 0, 1, 0, 1, 0, 1, 1}},
         1},
        // Column 1's pair doubles box 0's; it is dropped while box 1's link, later in the
        // list, is being spread, and neither box 1's link nor box 8's may be lost.
        {"a duplicate dropped deep in a spread",
         {{kRow, 1, {{4, 1}, {7, 1}}},
          {kRow, 2, {{1, 2}, {5, 2}}},
          {kColumn, 1, {{1, 0}, {1, 2}}},
          {kBox, 0, {{1, 0}, {1, 2}}},
          {kBox, 1, {{4, 1}, {5, 2}}},
          {kBox, 8, {{6, 6}, {8, 8}}}},
         {{kRow, 4, 1, 1, 0, 7, 1, 1, 1},
          {kRow, 1, 2, 1, 0, 5, 2, 1, 1},
          {kColumn, 1, 0, 1, 1, 1, 2, 1, 0},
          {kBox, 4, 1, 1, 0, 5, 2, 1, 1},
          {kBox, 6, 6, 2, 0, 8, 8, 2, 1}},
         2},
    };
    for (const Case& k : cases) {
        Crafted c;
        Confine(c.s.masks, 0, k.units);
        ColourEngine engine;
        StepNode record;
        // The return value does not matter here. The links, the chain numbers and the record's
        // type, number and colour map are expected whether or not a test finds anything.
        RunEngine(engine, c.s.masks, 0, record);
        EXPECT_EQ(Links(engine), k.links) << k.name;
        EXPECT_EQ(engine.ChainCount(), k.chains) << k.name;
        EXPECT_EQ(record.m_type, StepNode::kColours) << k.name;
        EXPECT_EQ(record.m_number, 0) << k.name;
        for (const LinkRow& l : k.links) {
            // Each chain takes two consecutive colours, so chain 1 has 1 and 2, and chain 2 has 3
            // and 4. In the last case (8, 8), chain 2 in state 1, gets 4.
            EXPECT_EQ(record.m_colourMap[l.ax * 9 + l.ay], 2 * l.aChain - 1 + l.aState) << k.name;
            EXPECT_EQ(record.m_colourMap[l.bx * 9 + l.by], 2 * l.bChain - 1 + l.bState) << k.name;
        }
    }
}

TEST(ColourEngine, NoLinksNoFinding) {
    Crafted c;
    c.Snapshot();
    EXPECT_FALSE(c.s.solver.FindColours());
    EXPECT_EQ(c.s.pool.Count(), 0);
    EXPECT_TRUE(c.Removals().empty());
}

TEST(ColourEngine, FourTestsThroughTheSolver) {
    struct Case {
        const char* name;
        std::vector<Confined> units;
        uint32_t result;
        // Each pair is a chain and a state. The second pair is 0 and 0 for the strong
        // contradiction, which concerns a single state of a single chain.
        int a1, b1, a2, b2;
        Cells removed;
    };
    Cells rowZero;
    for (int x : {1, 2, 3, 4, 5, 7, 8}) {
        rowZero.insert({x, 0});
    }
    // States alternate from the first link in the list. In the first case that is row 4, so (0, 4)
    // has state 0 and (6, 4) state 1. That gives (0, 0) state 1, (7, 3) state 0 and (7, 0) state
    // 1, and all three cells of state 1 are removed.
    const Case cases[] = {
        // State 1 holds (0,0) and (7,0), which share row 0.
        {"strong contradiction",
         {{kColumn, 0, {{0, 0}, {0, 4}}},
          {kRow, 4, {{0, 4}, {6, 4}}},
          {kBox, 5, {{6, 4}, {7, 3}}},
          {kColumn, 7, {{7, 0}, {7, 3}}}},
         ColourEngine::kStrongContradiction,
         1,
         1,
         0,
         0,
         {{0, 0}, {6, 4}, {7, 0}}},
        // (0,0) and (6,0) hold the two states of one chain: the rest of row 0 sees both.
        {"strong intersection",
         {{kColumn, 0, {{0, 0}, {0, 4}}},
          {kRow, 4, {{0, 4}, {6, 4}}},
          {kColumn, 6, {{6, 0}, {6, 4}}}},
         ColourEngine::kStrongIntersection,
         1,
         0,
         1,
         1,
         rowZero},
        // Chain 2's state 1 sees (0,0) through box 0 and (4,0) through column 4.
        {"weak contradiction",
         {{kRow, 0, {{0, 0}, {4, 0}}}, {kRow, 6, {{1, 6}, {4, 6}}}, {kColumn, 1, {{1, 1}, {1, 6}}}},
         ColourEngine::kWeakContradiction,
         2,
         1,
         1,
         0,
         {{1, 1}, {4, 6}}},
        // (0,0) and (1,1) cannot both hold it, so (4,0) or (1,6) does.
        {"weak intersection",
         {{kRow, 0, {{0, 0}, {4, 0}}}, {kColumn, 1, {{1, 1}, {1, 6}}}},
         ColourEngine::kWeakIntersection,
         1,
         1,
         2,
         1,
         {{4, 6}}},
    };
    for (const Case& k : cases) {
        Crafted c;
        Confine(c.s.masks, 0, k.units);
        // Taken after the confining, so that the removals list only what the solver excludes and
        // not the set-up.
        c.Snapshot();
        ASSERT_TRUE(c.s.solver.FindColours()) << k.name;
        const StepNode* r = c.s.pool.Head();
        EXPECT_EQ(c.s.pool.Count(), 1) << k.name;
        EXPECT_EQ(r->m_type, StepNode::kColours) << k.name;
        EXPECT_EQ(r->m_number, 0) << k.name;
        EXPECT_EQ(r->m_resultKind, k.result) << k.name;
        EXPECT_EQ(r->m_a1, k.a1) << k.name;
        EXPECT_EQ(r->m_b1, k.b1) << k.name;
        EXPECT_EQ(r->m_a2, k.a2) << k.name;
        EXPECT_EQ(r->m_b2, k.b2) << k.name;
        EXPECT_EQ(c.Removals(), (Removed{{0, k.removed}})) << k.name;
        // The cells marked in the record must be the ones really removed.
        EXPECT_EQ(Marked(*r), k.removed) << k.name;
        std::string why;
        // The box, row, column and cell views hold the same candidates, so an elimination made in
        // only some of them would show here.
        EXPECT_TRUE(WorkingViewsAgree(c.s.masks, &why)) << k.name << ": " << why;
    }
}

TEST(ColourEngine, ChainsBeyondNineStayOutOfTheRelationTable) {
    // Ten separate links: rows 0-4 (chains 1-5) and columns 4-8 (chains 6-10). Chain 10's
    // (8,8) sees chain 9's (7,8); the table has no room for it, and nothing reads past it.
    Cells places = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {0, 2}, {2, 2}, {1, 3}, {3, 3}, {0, 4}, {3, 4},
                    {4, 5}, {4, 6}, {5, 7}, {5, 8}, {6, 6}, {6, 7}, {7, 6}, {7, 8}, {8, 5}, {8, 8}};
    // These sixteen places give rows 5 to 8 and columns 0 to 3 more than two places each. Without
    // them row 7 would hold just (5, 7) and (6, 7), a link that would join chains 7 and 8.
    for (int x = 0; x < 4; ++x) {
        for (int y = 5; y < 9; ++y) {
            places.insert({x, y});
        }
    }
    Crafted c;
    PlacesOnly(c.s.masks, 0, places);
    c.Snapshot();
    ColourEngine engine;
    StepNode record;
    // Chain 7's two cells share box 7, whose column-3 cells see both states.
    EXPECT_TRUE(RunEngine(engine, c.s.masks, 0, record));
    EXPECT_EQ(engine.ChainCount(), 10);
    // The last chains that fit: (6, 6) and (7, 6), both in state 0, share row 6.
    EXPECT_TRUE(engine.Related(8, 0, 9, 0));
    for (int s1 = 0; s1 < 2; ++s1) {
        for (int s2 = 0; s2 < 2; ++s2) {
            EXPECT_FALSE(engine.Related(9, s1, 10, s2));
        }
    }
    EXPECT_EQ(record.m_resultKind, ColourEngine::kStrongIntersection);
    EXPECT_EQ(record.m_a1, 7);
    // (4, 6) lies in box 7 as well but belongs to chain 6, and it stays. In the same way chain 1
    // has both its cells in box 0 yet yields nothing, as the other places there all belong to
    // chains 2 and 3.
    EXPECT_EQ(c.Removals(), (Removed{{0, {{3, 6}, {3, 7}, {3, 8}}}}));
    // The colour map is not bound by the relation table: 2 * 10 - 1 gives 19, and the other state
    // 20.
    EXPECT_EQ(record.m_colourMap[8 * 9 + 5], 19);
    EXPECT_EQ(record.m_colourMap[8 * 9 + 8], 20);
}

TEST(ColourEngine, ColourNames) {
    struct Case {
        int chain, state;
        std::u16string name;
    };
    // Chains count from 1 and five of them have names, so chain 0 and chain 6 both fall outside.
    const Case cases[] = {
        {1, 0, u"red"},       {1, 1, u"green"}, {2, 0, u"blue"},      {2, 1, u"yellow"},
        {3, 0, u"pink"},      {3, 1, u"cyan"},  {4, 0, u"orange"},    {4, 1, u"purple"},
        {5, 0, u"dark"},      {5, 1, u"light"}, {6, 0, u"undefined"}, {0, 1, u"undefined"},
        {0, 0, u"undefined"},
    };
    for (const Case& k : cases) {
        String text;
        ColourEngine::FormatColourName(text, k.chain, k.state);
        EXPECT_EQ(std::u16string(text.Buffer()), k.name) << k.chain << "/" << k.state;
    }
}

} // namespace
