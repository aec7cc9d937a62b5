// Every generated board, for a few seeds of each level, symmetry and variant: one solution
// (under the relations for greater/less), givens that agree with it, a pattern that keeps its
// symmetry, fewer givens than the level allows, and the level's verdict when it is rated again.
// The seeds are ones that generate quickly.
#include "engine/PuzzleGenerator.h"

#include "engine/BacktrackSolver.h"
#include "tests/engine/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace generatortest;

// One entry is one test, and its seeds run in turn inside it; the trace set for each seed tells
// which one failed.
struct Config {
    int level;
    int sym;
    bool gl;
    std::vector<int> seeds;
};

// The 50 combinations of five levels, five symmetries and two variants appear once each, which
// also keeps the test names distinct.
const Config kConfigs[] = {
    {1, kPoint, false, {7, 23}},      {2, kPoint, false, {12, 23}},
    {3, kPoint, false, {12, 18}},     {4, kPoint, false, {28, 7}},
    {5, kPoint, false, {6, 7}},       {1, kVertical, false, {6, 8}},
    {2, kVertical, false, {8, 17}},   {3, kVertical, false, {6, 8}},
    {4, kVertical, false, {15, 21}},  {5, kVertical, false, {17, 27}},
    {1, kHorizontal, false, {7, 13}}, {2, kHorizontal, false, {5, 17}},
    {3, kHorizontal, false, {8, 14}}, {4, kHorizontal, false, {14, 26}},
    {5, kHorizontal, false, {9, 13}}, {1, kQuad, false, {8, 4}},
    {2, kQuad, false, {2, 26}},       {3, kQuad, false, {1, 25}},
    {4, kQuad, false, {8, 17}},       {5, kQuad, false, {11}},
    {1, kNone, false, {24, 4}},       {2, kNone, false, {24, 19}},
    {3, kNone, false, {24, 17}},      {4, kNone, false, {27, 24}},
    {5, kNone, false, {20, 2}},       {1, kPoint, true, {7, 14}},
    {2, kPoint, true, {21, 12}},      {3, kPoint, true, {14, 15}},
    {4, kPoint, true, {15, 14}},      {5, kPoint, true, {20, 3}},
    {1, kVertical, true, {29, 24}},   {2, kVertical, true, {9, 17}},
    {3, kVertical, true, {24, 2}},    {4, kVertical, true, {9, 20}},
    {5, kVertical, true, {17, 13}},   {1, kHorizontal, true, {6, 2}},
    {2, kHorizontal, true, {14, 25}}, {3, kHorizontal, true, {24, 2}},
    {4, kHorizontal, true, {24, 2}},  {5, kHorizontal, true, {17, 9}},
    {1, kQuad, true, {25, 8}},        {2, kQuad, true, {13, 23}},
    {3, kQuad, true, {15, 8}},        {4, kQuad, true, {15, 30}},
    {5, kQuad, true, {13, 1}},        {1, kNone, true, {11, 25}},
    {2, kNone, true, {25, 26}},       {3, kNone, true, {16, 6}},
    {4, kNone, true, {16, 25}},       {5, kNone, true, {25, 12}},
};

// Givens must stay below these, Easy to eXtreme.
const int kStandardLimit[6] = {0, 37, 34, 31, 30, 30};
// Indexed by level, so entry 0 is a filler. The limit itself is excluded: a greater/less board of
// level 5 may have at most 11 givens.
const int kGlLimit[6] = {0, 32, 24, 20, 16, 12};

bool IsValidSolution(const int16_t s[81]) {
    for (int u = 0; u < 9; ++u) {
        int row = 0, column = 0, box = 0;
        for (int k = 0; k < 9; ++k) {
            // Row u, column u and box u are gathered in the same pass, with k as the place within
            // each. For u = 4 and k = 5 the box cell is bx = 3 + 2 = 5, by = 3 + 1 = 4.
            const int bx = u % 3 * 3 + k % 3, by = u / 3 * 3 + k / 3;
            for (int v : {static_cast<int>(s[k * 9 + u]), static_cast<int>(s[u * 9 + k])}) {
                if (v < 1 || v > 9) {
                    return false;
                }
            }
            row |= 1 << s[k * 9 + u];
            column |= 1 << s[u * 9 + k];
            box |= 1 << s[bx * 9 + by];
        }
        // Bits 1 to 9 make 0x3FE. Nine cells fill nine bits only when no value repeats: a box with
        // two 5s and no 6 gives 0x3BE and fails.
        if (row != 0x3FE || column != 0x3FE || box != 0x3FE) {
            return false;
        }
    }
    return true;
}

// Whether the pattern of givens maps onto itself under the symmetry.
bool KeepsSymmetry(const uint8_t givens[81], int sym) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int g = givens[x * 9 + y];
            // The flag at (0, 2), index 2, is held against index 78 for the half turn, 6 across y
            // and 74 across x.
            const bool point = givens[(8 - x) * 9 + 8 - y] == g;
            const bool acrossY = givens[x * 9 + 8 - y] == g;
            const bool acrossX = givens[(8 - x) * 9 + y] == g;
            // kQuad asks for both mirror images, from which the half turn follows. For kNone no
            // clause applies, so every pattern passes.
            if ((sym == kPoint && !point) || (sym == kVertical && !acrossY) ||
                (sym == kHorizontal && !acrossX) || (sym == kQuad && !(acrossX && acrossY))) {
                return false;
            }
        }
    }
    return true;
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Config; without it a failure would show the struct as raw bytes.
void PrintTo(const Config& c, std::ostream* out) {
    *out << (c.gl ? "greater/less" : "standard") << " level " << c.level << ' ' << SymName(c.sym);
}

class GeneratedBoard : public testing::TestWithParam<Config> {};

TEST_P(GeneratedBoard, FitsItsRequest) {
    const Config& c = GetParam();
    for (int seed : c.seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GeneratorTask t = Generate(Request(seed, c.level, c.sym, c.gl));
        // Without a board the checks below would mean nothing; a failure here also skips the
        // remaining seeds of the entry.
        ASSERT_EQ(t.m_outcome, GeneratorTask::Outcome::kGenerated);

        int givens = 0;
        for (int i = 0; i < 81; ++i) {
            const int v = t.m_grid.m_values[i];
            EXPECT_EQ(t.m_givens[i], v != 0 ? 1 : 0) << "cell " << i;
            EXPECT_TRUE(v == 0 || v == t.m_solution[i]) << "cell " << i;
            givens += v != 0;
        }
        EXPECT_TRUE(IsValidSolution(t.m_solution));
        EXPECT_TRUE(KeepsSymmetry(t.m_givens, c.sym));
        EXPECT_EQ(givens, t.m_givensLeft);
        EXPECT_LT(givens, (c.gl ? kGlLimit : kStandardLimit)[c.level]);
        // The masks are rebuilt from the values on a copy, so an exclusion left over from the
        // search, beyond what the givens imply, shows up as a difference.
        CandidateGrid masks = t.m_grid;
        masks.RebuildMasks();
        EXPECT_EQ(0, std::memcmp(masks.m_masks, t.m_grid.m_masks, sizeof masks.m_masks));

        int count = 0;
        int16_t found[81];
        BacktrackSolver::SolveGrid(found, t.m_grid.m_values, t.m_glKeys, t.m_glGroups, c.gl, true,
                                   &count, 2);
        EXPECT_EQ(count, 1);
        // A count of one is not enough: the solution found must also be the one stored with the
        // board.
        EXPECT_EQ(Rows(found), Rows(t.m_solution));

        // Rated again at its level, alone, the board gets the same counters and the verdict.
        auto context = std::make_unique<SolverContext>();
        // A fresh context for each seed keeps the state of an earlier board out of this rating.
        LogicSolver solver(*context);
        const uint8_t glOption = c.gl ? 1 : 0;
        solver.SetGreaterLessOption(&glOption);
        SolverState& s = solver.State();
        std::memcpy(s.m_values, t.m_grid.m_values, sizeof s.m_values);
        std::memcpy(s.m_solution, t.m_solution, sizeof s.m_solution);
        std::memcpy(s.m_glKeys, t.m_glKeys, sizeof s.m_glKeys);
        std::memcpy(s.m_glGroups, t.m_glGroups, sizeof s.m_glGroups);
        EXPECT_GT(solver.Run(c.level, c.gl), 0);
        EXPECT_EQ(s.m_solutions, 1);
        EXPECT_EQ(Rows(s.m_solution), Rows(t.m_solution));
        RatingRecord& r = s.m_rating;
        // The count of givens is entered here by the test, so the comparison of m_cells below
        // checks the number the generator stored.
        r.m_cells = static_cast<int16_t>(givens);
        EXPECT_EQ(r.m_flags, t.m_rating.m_flags);
        EXPECT_EQ(r.m_cells, t.m_rating.m_cells);
        EXPECT_EQ(r.m_singles, t.m_rating.m_singles);
        EXPECT_EQ(r.m_colours, t.m_rating.m_colours);
        // Not compared for equality: the generator's count covers its whole search, while the
        // board is rated here in a single run.
        EXPECT_GE(t.m_rating.m_runs, 1);
        // The marks left are not handed over; 0 leaves the greater/less eXtreme rule to the rest.
        EXPECT_EQ(
            PuzzleGenerator::Judge(c.level, c.gl, r.Level(c.gl), givens, 0, r, GeneratorOptions()),
            PuzzleGenerator::Verdict::kAccepted);
    }
}

// GoogleTest needs names that are unique and made of letters, digits and underscores. A
// greater/less entry of level 4 starts with GLHard, followed by its symmetry.
std::string ConfigName(const testing::TestParamInfo<Config>& info) {
    static const char* const levels[] = {"", "Easy", "Regular", "Medium", "Hard", "Extreme"};
    const Config& c = info.param;
    std::string symmetry = SymName(c.sym);
    // Relies on a name that begins with a lower-case ASCII letter: 'p' - 'a' + 'A' is 'P'.
    symmetry[0] = static_cast<char>(symmetry[0] - 'a' + 'A');
    return std::string(c.gl ? "GL" : "Standard") + levels[c.level] + symmetry;
}

INSTANTIATE_TEST_SUITE_P(EveryLevelSymmetryAndVariant, GeneratedBoard, testing::ValuesIn(kConfigs),
                         ConfigName);

} // namespace
