// The candidate tables against plain reference loops and the examples the solver relies on.
#include "engine/CandidateTables.h"

#include <gtest/gtest.h>

namespace {

const CandidateTables& T = g_candidateTables;

// Remaining members of a mask, low to high, counted the slow way.
std::vector<int> Remaining(int mask) {
    // A set bit means excluded, so the members are the clear bits, counted from 0. Mask 6 gives 0
    // and 3 to 8, which are the numbers 1 and 4 to 9.
    std::vector<int> members;
    for (int k = 0; k < 9; ++k) {
        if (!(mask & (1 << k))) {
            members.push_back(k);
        }
    }
    return members;
}

// Clear positions from a list: all nine bits set except those named.
int MaskLeaving(std::initializer_list<int> positions) {
    // For positions 3 and 5 this is 511 - 8 - 32 = 471.
    int mask = 511;
    for (int p : positions) {
        mask &= ~(1 << p);
    }
    return mask;
}

TEST(CandidateTables, CountsAndExtremesMatchAReferenceLoopForEveryMask) {
    for (int m = 0; m < 512; ++m) {
        const std::vector<int> r = Remaining(m);
        SCOPED_TRACE(m);
        EXPECT_EQ(T.RemainingCount(m), static_cast<int>(r.size()));
        // This lookup answers with a zero-based position and uses -1 for none or several, whereas
        // the lowest and highest lookups answer with a number from 1 to 9 and use 0 for none. For
        // mask 510 they give 0, 1 and 1.
        EXPECT_EQ(T.OnlyRemaining(m), r.size() == 1 ? r[0] : -1);
        EXPECT_EQ(T.LowestRemaining(m), r.empty() ? 0 : r.front() + 1);
        EXPECT_EQ(T.HighestRemaining(m), r.empty() ? 0 : r.back() + 1);
    }
}

TEST(CandidateTables, BoxLinePatternFollowsItsRuleForEveryMask) {
    for (int m = 0; m < 512; ++m) {
        const std::vector<int> r = Remaining(m);
        // A single position would lie in a row and a column at once, so at least two are required.
        // With no positions the loop below does not run and r[0] is never read.
        bool sameRow = r.size() >= 2;
        bool sameColumn = r.size() >= 2;
        for (int p : r) {
            sameRow = sameRow && p / 3 == r[0] / 3;
            sameColumn = sameColumn && p % 3 == r[0] % 3;
        }
        const CandidateTables::BoxLine& got = T.BoxLinePattern(m);
        SCOPED_TRACE(m);
        // Two different positions cannot share both their row and their column, so at most one
        // flag is set and the order of these branches does not matter.
        if (sameRow) {
            EXPECT_EQ(got.m_kind, 1);
            EXPECT_EQ(got.m_columnOffset, 0);
            EXPECT_EQ(got.m_rowOffset, r[0] / 3);
        } else if (sameColumn) {
            EXPECT_EQ(got.m_kind, 2);
            EXPECT_EQ(got.m_columnOffset, r[0] % 3);
            EXPECT_EQ(got.m_rowOffset, 0);
        } else {
            // The offsets are left unchecked when there is no line; readers should look at the
            // kind first.
            EXPECT_EQ(got.m_kind, 0);
        }
    }
}

TEST(CandidateTables, LineThirdPatternFollowsItsRuleForEveryMask) {
    for (int m = 0; m < 512; ++m) {
        const std::vector<int> r = Remaining(m);
        // A third holds three positions, so larger sets cannot fit in one. A lone position is left
        // out because it is a single and not a pattern.
        bool oneThird = r.size() == 2 || r.size() == 3;
        for (int p : r) {
            oneThird = oneThird && p / 3 == r[0] / 3;
        }
        const CandidateTables::LineThird& got = T.LineThirdPattern(m);
        SCOPED_TRACE(m);
        if (oneThird) {
            EXPECT_EQ(got.m_kind, 3);
            // The start is the first position of the third, so positions 7 and 8 give 7 / 3 * 3 =
            // 6.
            EXPECT_EQ(got.m_start, r[0] / 3 * 3);
            EXPECT_EQ(got.m_startAgain, got.m_start);
        } else {
            EXPECT_EQ(got.m_kind, 0);
        }
    }
}

TEST(CandidateTables, SingleReadExamples) {
    struct Case {
        const char* name;
        int got;
        int expected;
    };
    const Case cases[] = {
        {"count of all excluded", T.RemainingCount(511), 0},
        {"count of none excluded", T.RemainingCount(0), 9},
        {"only number 1 left", T.OnlyRemaining(510), 0},
        {"only number 9 left", T.OnlyRemaining(255), 8},
        {"nine left is not one", T.OnlyRemaining(0), -1},
        {"lowest of all excluded", T.LowestRemaining(511), 0},
        {"highest of all excluded", T.HighestRemaining(511), 0},
        {"lowest with 2 and 3 excluded", T.LowestRemaining(6), 1},
        {"highest of none excluded", T.HighestRemaining(0), 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
}

TEST(CandidateTables, PatternExamples) {
    // Both lists use this type. For boxes, first and second are the column and row offsets; for
    // lines they are the start and its repeat.
    struct Case {
        const char* name;
        int mask;
        int kind;
        int first;
        int second;
    };
    const Case boxCases[] = {
        {"positions 3 and 5: box row 1", MaskLeaving({3, 5}), 1, 0, 1},
        {"positions 1 and 7: box column 1", MaskLeaving({1, 7}), 2, 1, 0},
        {"one position is no line", MaskLeaving({4}), 0, 0, 0},
        {"diagonal 0 and 4 is no line", MaskLeaving({0, 4}), 0, 0, 0},
        {"whole box row 2", MaskLeaving({6, 7, 8}), 1, 0, 2},
    };
    for (const Case& c : boxCases) {
        const CandidateTables::BoxLine& got = T.BoxLinePattern(c.mask);
        EXPECT_EQ(got.m_kind, c.kind) << c.name;
        EXPECT_EQ(got.m_columnOffset, c.first) << c.name;
        EXPECT_EQ(got.m_rowOffset, c.second) << c.name;
    }
    const Case lineCases[] = {
        {"positions 6 and 8: last third", MaskLeaving({6, 8}), 3, 6, 6},
        {"positions 2 and 3 span two thirds", MaskLeaving({2, 3}), 0, 0, 0},
        {"nine positions", 0, 0, 0, 0},
        {"positions 3 4 5: middle third", MaskLeaving({3, 4, 5}), 3, 3, 3},
        {"one position", MaskLeaving({1}), 0, 0, 0},
    };
    for (const Case& c : lineCases) {
        const CandidateTables::LineThird& got = T.LineThirdPattern(c.mask);
        EXPECT_EQ(got.m_kind, c.kind) << c.name;
        EXPECT_EQ(got.m_start, c.first) << c.name;
        EXPECT_EQ(got.m_startAgain, c.second) << c.name;
    }
}

TEST(CandidateTables, BoundMasksAndIndexTables) {
    // The set bits are the numbers that meet the bound, and the bound itself is among them. For v
    // = 4 the masks are 504 (bits 3 to 8) and 15 (bits 0 to 3), which share bit 3.
    const int atLeast[] = {511, 510, 508, 504, 496, 480, 448, 384, 256};
    const int atMost[] = {1, 3, 7, 15, 31, 63, 127, 255, 511};
    for (int v = 1; v <= 9; ++v) {
        EXPECT_EQ(T.AtLeastMask(v), atLeast[v - 1]) << v;
        EXPECT_EQ(T.AtMostMask(v), atMost[v - 1]) << v;
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(T.Mod3(i), i % 3);
        EXPECT_EQ(T.Div3(i), i / 3);
        // Evaluated from left to right: 7 gives 7 % 3 * 3 = 3 here and 7 / 3 * 3 = 6 below.
        EXPECT_EQ(T.Mod3x3(i), i % 3 * 3);
        EXPECT_EQ(T.Div3x3(i), i / 3 * 3);
    }
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(T.Mod9(i), i % 9);
        EXPECT_EQ(T.Div9(i), i / 9);
    }
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(T.Mod5(i), i % 5);
        EXPECT_EQ(T.Div5(i), i / 5);
    }
}

// A static constructor elsewhere may read the tables before main: constant initialisation
// makes them ready before any dynamic initialiser runs.
const int g_readDuringStaticConstruction = g_candidateTables.RemainingCount(0);

TEST(CandidateTables, ReadyForStaticConstructors) {
    // An empty mask leaves all nine numbers. A table still zero-filled at that point would have
    // given 0.
    EXPECT_EQ(g_readDuringStaticConstruction, 9);
}

} // namespace
