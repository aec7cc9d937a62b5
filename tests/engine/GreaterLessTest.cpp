// GL SINGLE, GL DIRECT and GL INDIRECT on crafted boards with greater/less keys: search
// order, records and exact removals, and sources that must bound nothing.
#include "engine/LogicSolver.h"

#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace solvertest;

// A greater/less key for the cell in column x and row y. Neighbours are compared by key, and just
// within the same group, which is 0 unless given.
struct Key {
    int x, y, key, group = 0;
};

// The solver's arrays run column by column: the key of (4, 3) goes to index 4 * 9 + 3 = 39. Cells
// not listed are left as they are.
void SetKeys(SolverState& st, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        st.m_glKeys[k.x * 9 + k.y] = static_cast<int16_t>(k.key);
        st.m_glGroups[k.x * 9 + k.y] = static_cast<uint8_t>(k.group);
    }
}

// One GL SINGLE record: its cell, the counts of smaller and greater neighbours and the set.
struct Single {
    // In set, bit n stands for the number n + 1: 15 is 1 to 4, and 256 is 9.
    int x, y, smaller, greater, set;
};

// Lets whole lists of findings be compared at once; the printer below makes a mismatch readable.
bool operator==(const Single& a, const Single& b) {
    return a.x == b.x && a.y == b.y && a.smaller == b.smaller && a.greater == b.greater &&
           a.set == b.set;
}

std::ostream& operator<<(std::ostream& os, const Single& s) {
    return os << "{(" << s.x << "," << s.y << ") " << s.smaller << "<" << s.greater << " " << s.set
              << "}";
}

// A cell with s smaller neighbours cannot hold the s lowest numbers, and one with g greater
// neighbours cannot hold the g highest. Four smaller ones exclude 1 to 4 (15); two greater ones
// exclude 8 and 9 (128 + 256 = 384). Neighbours count if they share the box and the group and have
// a key that differs. Findings come row by row, left to right within a row.
TEST(FindGLSingle, FindingsInRowOrderUntilNothingIsLeft) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<Single> findings;
    };
    const Case cases[] = {
        {"centre of a box above four smaller neighbours",
         {{4, 4, 5}, {4, 3, 1}, {3, 4, 2}, {5, 4, 3}, {4, 5, 4}},
         {{4, 3, 0, 1, 256},
          {3, 4, 0, 1, 256},
          {4, 4, 4, 0, 15},
          {5, 4, 0, 1, 256},
          {4, 5, 0, 1, 256}}},
        {"box corner with one smaller and one greater neighbour",
         {{0, 0, 5}, {1, 0, 2}, {0, 1, 8}},
         {{0, 0, 1, 1, 1 | 256}, {1, 0, 0, 1, 256}, {0, 1, 1, 0, 1}}},
        {"two greater neighbours",
         {{1, 1, 1}, {0, 1, 2}, {1, 2, 3}},
         {{0, 1, 1, 0, 1}, {1, 1, 0, 2, 384}, {1, 2, 1, 0, 1}}},
        {"neighbours across a box edge", {{2, 4, 1}, {3, 4, 2}}, {}},
        {"a neighbour with an equal key is neither smaller nor greater",
         {{0, 0, 5}, {1, 0, 5}, {0, 1, 8}},
         {{0, 0, 0, 1, 256}, {0, 1, 1, 0, 1}}},
        {"different groups", {{0, 0, 1, 1}, {1, 0, 2, 2}}, {}},
        {"a neighbour without a key", {{0, 0, 1}, {1, 0, 0}}, {}},
    };
    for (const Case& k : cases) {
        Crafted c;
        SetKeys(c.s.state, k.keys);
        c.Snapshot();
        std::vector<Single> found;
        // Each call reports one cell and must remove its candidates, or the next call would find
        // the same cell again. The cap of 10 ends the loop in that case; the longest expected list
        // has five entries.
        while (found.size() < 10 && c.s.solver.FindGLSingle()) {
            const StepNode* r = c.s.pool.Head();
            EXPECT_EQ(r->m_type, StepNode::kGLSingle) << k.name;
            EXPECT_EQ(r->m_kind, 0) << k.name;
            // Records number cells row by row, unlike the key arrays: (4, 3) is 3 * 9 + 4 = 31
            // here.
            const int x = r->m_b1 % 9;
            const int y = r->m_b1 / 9;
            EXPECT_EQ(Marked(*r), (Cells{{x, y}})) << k.name;
            found.push_back({x, y, r->m_b2, r->m_b3, r->m_number});
        }
        // Equality of the lists also proves that the search stopped after the last expected
        // finding.
        EXPECT_EQ(found, k.findings) << k.name;
        std::string why;
        EXPECT_TRUE(WorkingViewsAgree(c.s.masks, &why)) << k.name << ": " << why;
    }
}

TEST(FindGLSingle, RemovesTheSetFromTheCellOnly) {
    Crafted c;
    SetKeys(c.s.state, {{4, 4, 5}, {4, 3, 1}, {3, 4, 2}, {5, 4, 3}, {4, 5, 4}});
    // Uses up the findings of (4, 3) and (3, 4), which come before the centre in row order. The
    // snapshot that follows then leaves just the centre's removals to compare.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(c.s.solver.FindGLSingle());
    }
    c.Snapshot();
    ASSERT_TRUE(c.s.solver.FindGLSingle());
    EXPECT_EQ(c.s.pool.Head()->m_a1, 0);
    // Numbers count from 0 here, so 0 to 3 are the numbers 1 to 4 that set 15 stands for.
    EXPECT_EQ(c.Removals(), Everything({{4, 4}}, {0, 1, 2, 3}));
}

TEST(FindGLRelation, BoundsAnEmptyNeighbour) {
    struct Case {
        const char* name;
        std::string board;
        std::vector<Key> keys;
        // An empty (x, y) keeps only these numbers; no numbers: none at all.
        std::vector<std::pair<Cell, std::vector<int>>> candidates;
        // False takes the bound from a filled source cell, true from the candidates of an empty
        // one.
        bool indirect;
        bool found;
        // The fields from here on describe the expected record and removals; cases that find
        // nothing leave them at their defaults, and the loop does not read them.
        uint32_t type = 0;
        int a1 = 0, b1 = 0, b2 = 0, set = 0;
        Cell target = {};
        std::vector<int> removed = {};
    };
    // Ten empty cells and then a 7, which puts it at index 10, the cell (1, 1).
    const std::string seven = std::string(9, '.') + ".7";
    // A direct record holds the source's number as a bit in a1 (64 for 7); an indirect one holds
    // 0. b1 is the source cell and b2 the side of the target: 0 right, 1 below, 2 left. The set
    // for a smaller neighbour of 7 is 448, that is 7 to 9, yet just 8 and 9 are removed, as the
    // placed 7 has already ruled itself out there. With candidates 3, 5 and 8, a greater neighbour
    // loses 1 to 3 (7) and a smaller one loses 8 and 9 (384).
    const Case cases[] = {
        {"direct: key 7 above a smaller neighbour",
         seven,
         {{1, 1, 7}, {0, 1, 3}},
         {},
         false,
         true,
         StepNode::kGLDirect,
         64,
         10,
         2,
         448,
         {0, 1},
         {7, 8}},
        {"direct: key 7 below a greater neighbour",
         seven,
         {{1, 1, 7}, {1, 2, 9}},
         {},
         false,
         true,
         StepNode::kGLDirect,
         64,
         10,
         1,
         127,
         {1, 2},
         {0, 1, 2, 3, 4, 5}},
        {"indirect: candidates 3, 5, 8 below a greater neighbour",
         "",
         {{4, 4, 4}, {5, 4, 6}},
         {{{4, 4}, {2, 4, 7}}},
         true,
         true,
         StepNode::kGLIndirect,
         0,
         40,
         0,
         7,
         {5, 4},
         {0, 1, 2}},
        {"indirect: the left neighbour before the right",
         "",
         {{4, 4, 4}, {3, 4, 2}, {5, 4, 6}},
         {{{4, 4}, {2, 4, 7}}},
         true,
         true,
         StepNode::kGLIndirect,
         0,
         40,
         2,
         384,
         {3, 4},
         {7, 8}},
        {"direct sources are filled cells",
         "",
         {{4, 4, 4}, {5, 4, 6}},
         {{{4, 4}, {2, 4, 7}}},
         false,
         false},
        {"indirect: an empty source without candidates bounds nothing",
         "",
         {{4, 4, 4}, {5, 4, 6}},
         {{{4, 4}, {}}},
         true,
         false},
        {"direct: a key above 9 bounds nothing", seven, {{1, 1, 10}, {0, 1, 3}}, {}, false, false},
        {"direct: a negative key bounds nothing", seven, {{1, 1, -2}, {0, 1, 3}}, {}, false, false},
        {"different groups", seven, {{1, 1, 7, 1}, {0, 1, 3, 0}}, {}, false, false},
    };
    for (const Case& k : cases) {
        Crafted c(k.board);
        SetKeys(c.s.state, k.keys);
        for (const auto& [cell, numbers] : k.candidates) {
            // Done before the snapshot, so that thinning out the source does not count as a
            // removal by the solver.
            LeaveNumbers(c.s.masks, cell.first, cell.second, numbers);
        }
        c.Snapshot();
        // Lets the cases without a finding show that no record was added either.
        const int records = c.s.pool.Count();
        // An assertion, because the checks below read the newest record and would be meaningless
        // if the search had gone the other way.
        ASSERT_EQ(c.s.solver.FindGLRelation(k.indirect), k.found) << k.name;
        if (!k.found) {
            EXPECT_TRUE(c.Removals().empty()) << k.name;
            EXPECT_EQ(c.s.pool.Count(), records) << k.name;
            continue;
        }
        const StepNode* r = c.s.pool.Head();
        EXPECT_EQ(r->m_type, k.type) << k.name;
        EXPECT_EQ(r->m_kind, 0) << k.name;
        EXPECT_EQ(r->m_a1, k.a1) << k.name;
        EXPECT_EQ(r->m_b1, k.b1) << k.name;
        EXPECT_EQ(r->m_b2, k.b2) << k.name;
        EXPECT_EQ(r->m_number, k.set) << k.name;
        EXPECT_EQ(Marked(*r), (Cells{k.target})) << k.name;
        Removed removed;
        for (int n : k.removed) {
            removed[n] = {k.target};
        }
        // The match is exact, so a removal from another cell or of another number fails as well.
        EXPECT_EQ(c.Removals(), removed) << k.name;
        std::string why;
        EXPECT_TRUE(WorkingViewsAgree(c.s.masks, &why)) << k.name << ": " << why;
    }
}

} // namespace
