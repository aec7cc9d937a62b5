// SolutionCounter: the bitboard count of unlimited counts against the cell-by-cell search that
// counts under a work limit, on known-counts.txt, the public puzzle sets (where they are at
// hand) and random grids with no, one and many solutions, with masks of their own and broken
// ones: the same Load verdicts, the same counts for several caps, the same sole solution, and
// every solution written a solution of its grid.
#include "engine/SolutionCounter.h"

#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/SolverTestSupport.h"

#ifndef ORV_BENCH_DATA_DIR
#define ORV_BENCH_DATA_DIR ""
#endif

namespace {

using solvertest::GridOf;
using solvertest::kSparse;
using solvertest::kSparseSixAtR7C4;
using solvertest::Peers;
using solvertest::ValuesOfRows;

using Values = std::array<int16_t, 81>;
using Solution = std::array<int16_t, 81>;

// Far beyond any count here, yet a limit: the count runs the cell-by-cell search.
constexpr int64_t kReferenceLimit = int64_t{1} << 50;
constexpr int kCaps[] = {1, 2, 10};

std::string Text(const CandidateGrid& grid) {
    std::string s;
    for (int i = 0; i < 81; ++i) {
        const int c = (i % 9) * 9 + i / 9;
        s += grid.m_values[c] == 0 ? '.' : static_cast<char>('0' + grid.m_values[c]);
    }
    for (int c = 0; c < 81; ++c) {
        s += ' ' + std::to_string(grid.m_masks[c]);
    }
    return s;
}

// A full grid that keeps the grid's givens and uses only numbers its masks leave.
bool SolvesGrid(const Solution& s, const CandidateGrid& grid) {
    for (int c = 0; c < 81; ++c) {
        const int v = s[c];
        if (v < 1 || v > 9 || (grid.m_values[c] != 0 && grid.m_values[c] != v) ||
            (grid.m_values[c] == 0 && (grid.m_masks[c] >> (v - 1) & 1))) {
            return false;
        }
        for (int p = 0; p < 81; ++p) {
            if (p != c && Peers(p, c) && s[p] == v) {
                return false;
            }
        }
    }
    return true;
}

struct Verdict {
    bool loaded = false;
    int counts[3] = {};
    // Written by the count of cap 2 when it found one solution alone.
    Solution sole{};
    bool operator==(const Verdict&) const = default;
};

// Both searches on one grid; the first solution of every count must solve the grid.
Verdict Check(const CandidateGrid& grid, bool limited) {
    SolutionCounter counter;
    if (limited) {
        counter.SetWorkLimit(kReferenceLimit);
    }
    Verdict v;
    v.loaded = counter.Load(grid);
    if (!v.loaded) {
        return v;
    }
    Solution untouched;
    untouched.fill(-1);
    for (int k = 0; k < 3; ++k) {
        Solution s = untouched;
        v.counts[k] = counter.Count(kCaps[k], s.data());
        EXPECT_FALSE(counter.OutOfWork());
        if (v.counts[k] > 0) {
            EXPECT_TRUE(SolvesGrid(s, grid)) << Text(grid) << " cap " << kCaps[k];
        } else {
            EXPECT_EQ(s, untouched) << "nothing is written without a solution";
        }
        if (kCaps[k] == 2 && v.counts[k] == 1) {
            v.sole = s;
        }
    }
    return v;
}

// The two searches agree on the grid; returns the count up to 10 (-1 when not loaded).
int Agree(const CandidateGrid& grid) {
    const Verdict fast = Check(grid, false);
    const Verdict reference = Check(grid, true);
    EXPECT_EQ(fast, reference) << Text(grid);
    return fast.loaded ? fast.counts[2] : -1;
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= 81) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(SolutionCounter, KnownCountsAgree) {
    const std::vector<std::string> lines = Lines(ORV_TEST_DATA_DIR "/known-counts.txt");
    ASSERT_GT(lines.size(), 40u);
    for (const std::string& line : lines) {
        const int known = std::stoi(line.substr(82));
        const CandidateGrid grid = GridOf(ValuesOfRows(line));
        SolutionCounter counter;
        ASSERT_TRUE(counter.Load(grid)) << line;
        for (const int cap : kCaps) {
            EXPECT_EQ(counter.Count(cap, nullptr), std::min(known, cap)) << line;
        }
        Agree(grid);
    }
}

TEST(SolutionCounter, PublicSetsAgree) {
    const std::string dir = ORV_BENCH_DATA_DIR;
    std::vector<std::string> lines = Lines(dir + "/hard-20.txt");
    const std::vector<std::string> clues = Lines(dir + "/17-clue.txt");
    if (lines.empty() || clues.empty()) {
        GTEST_SKIP() << "the public puzzle sets are not in " ORV_BENCH_DATA_DIR;
    }
    // Every 16th board: spread over the whole set, easy and hard alike.
    for (size_t i = 0; i < clues.size(); i += 16) {
        lines.push_back(clues[i]);
    }
    for (const std::string& line : lines) {
        ASSERT_EQ(Agree(GridOf(ValuesOfRows(line))), 1) << line;
    }
}

// Random grids from the known solutions: relabelled, cut to 0..60 givens, some with numbers
// excluded beyond the givens' (which may exclude the solution), some with a stray given, and
// some broken for Load: a given whose mask is not full, an empty cell whose mask lets a
// number its givens take, a number outside 1..9.
TEST(SolutionCounter, RandomGridsAgree) {
    std::vector<Values> solutions;
    for (const std::string& line : Lines(ORV_TEST_DATA_DIR "/known-counts.txt")) {
        if (line.size() > 84 && line[line.size() - 82] == ':') {
            solutions.push_back(ValuesOfRows(line.substr(line.size() - 81)));
        }
    }
    ASSERT_FALSE(solutions.empty());
    std::mt19937 random(20261216);
    int kinds[4] = {}; // refused, no solution, one, several
    for (int round = 0; round < 4000; ++round) {
        Values board = solutions[random() % solutions.size()];
        std::array<int16_t, 10> relabel{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(relabel.begin() + 1, relabel.end(), random);
        for (int16_t& v : board) {
            v = relabel[v];
        }
        std::array<int, 81> order;
        for (int i = 0; i < 81; ++i) {
            order[i] = i;
        }
        std::shuffle(order.begin(), order.end(), random);
        const int givens = static_cast<int>(random() % 61);
        for (int i = givens; i < 81; ++i) {
            board[order[i]] = 0;
        }
        if (random() % 5 == 0) {
            board[order[80]] = static_cast<int16_t>(1 + random() % 9);
        }
        CandidateGrid grid = GridOf(board);
        const int extra = static_cast<int>(random() % 3);
        for (int k = 0; k < extra * 12; ++k) {
            const int c = static_cast<int>(random() % 81);
            if (grid.m_values[c] == 0) {
                grid.m_masks[c] = static_cast<uint16_t>(grid.m_masks[c] | 1u << (random() % 9));
            }
        }
        const int cell = static_cast<int>(random() % 81);
        switch (random() % 16) {
        case 0:
            grid.m_masks[cell] =
                static_cast<uint16_t>(grid.m_masks[cell] & ~(1u << (random() % 9)));
            break;
        case 1:
            grid.m_values[cell] = static_cast<int16_t>(random() % 2 == 0 ? 10 : -1);
            grid.m_masks[cell] = 511;
            break;
        case 2:
            // Bits above the nine numbers say nothing.
            grid.m_masks[cell] = static_cast<uint16_t>(grid.m_masks[cell] | 0xFE00);
            break;
        default:
            break;
        }
        const int count = Agree(grid);
        ++kinds[count < 0 ? 0 : count == 0 ? 1 : count == 1 ? 2 : 3];
    }
    // The set must hold grids of every kind for the comparison to mean something.
    for (const int kind : kinds) {
        EXPECT_GT(kind, 150);
    }
}

// The grid of values alone loads as the grid that places them does, and counts the same.
TEST(SolutionCounter, LoadValuesIsLoadOfThePlacedGrid) {
    std::mt19937 random(5);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Values values{};
        const int givens = static_cast<int>(random() % 30);
        for (int k = 0; k < givens; ++k) {
            values[random() % 81] = static_cast<int16_t>(1 + random() % 9);
        }
        if (random() % 8 == 0) {
            values[random() % 81] = static_cast<int16_t>(random() % 2 == 0 ? 10 : -3);
        }
        // What the backtracking search makes of them: refused at a number outside 0..9 or one
        // its row, column or box already has.
        CandidateGrid grid{};
        bool placed = true;
        for (int c = 0; c < 81 && placed; ++c) {
            const int v = values[c];
            if (v != 0) {
                placed = v >= 1 && v <= 9 && !(grid.m_masks[c] >> (v - 1) & 1) &&
                         grid.PlaceDigit(c / 9, c % 9, v);
            }
        }
        SolutionCounter byValues;
        SolutionCounter byGrid;
        const bool loaded = byValues.LoadValues(values.data());
        ASSERT_EQ(loaded, placed && byGrid.Load(grid)) << round;
        refused += !loaded;
        if (loaded) {
            Solution a{};
            Solution b{};
            ASSERT_EQ(byValues.Count(2, a.data()), byGrid.Count(2, b.data())) << round;
            EXPECT_EQ(a, b);
        }
    }
    EXPECT_GT(refused, 300);
    EXPECT_LT(refused, 2700);
}

// The work of a limited count is its set-up, each cell it solves, each sweep for hidden
// singles and each branch point, so that its limit bounds the time whichever step a grid makes
// it repeat. A full grid takes one sweep to find nothing left; the 5/7 rectangle of two
// solutions takes one branch point, and each branch solves its four cells and sweeps once. The
// cells of an assignment that fails are charged as well: in a grid of masks alone, (0, 0) may
// hold only 1, (1, 0) in its row 1 or 2, and (1, 1) in its column only 2, so solving (0, 0)
// solves (1, 0), which empties (1, 1).
TEST(SolutionCounter, ALimitedCountChargesEveryStep) {
    const std::string full =
        "652483917978162435314975628825736149791824563436519872269348751547291386183657294";
    const std::string oneEmpty = "." + full.substr(1);
    const std::string rectangle =
        "6.248391.9.816243.314975628825736149791824563436519872269348751547291386183657294";
    constexpr int64_t kSetup = SolutionCounter::kSetupWork;
    constexpr int64_t kCell = SolutionCounter::kSolvedCellWork;
    constexpr int64_t kSweep = SolutionCounter::kSweepWork;
    constexpr int64_t kBranch = SolutionCounter::kBranchWork;
    CandidateGrid failing{};
    failing.m_masks[0] = 511 & ~1;
    failing.m_masks[9] = 511 & ~3;
    failing.m_masks[10] = 511 & ~2;
    const struct {
        const char* name;
        CandidateGrid grid;
        int cap;
        int found;
        int64_t work;
    } cases[] = {
        {"a full grid", GridOf(ValuesOfRows(full)), 1, 1, kSetup + kSweep},
        {"one cell to solve", GridOf(ValuesOfRows(oneEmpty)), 1, 1, kSetup + kCell + kSweep},
        {"the first of two solutions", GridOf(ValuesOfRows(rectangle)), 1, 1,
         kSetup + kSweep + kBranch + 4 * kCell + kSweep},
        {"both solutions", GridOf(ValuesOfRows(rectangle)), 2, 2,
         kSetup + kSweep + kBranch + 2 * (4 * kCell + kSweep)},
        {"an assignment that fails after two cells", failing, 1, 0, kSetup + 2 * kCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolutionCounter counter;
        counter.SetWorkLimit(kReferenceLimit);
        ASSERT_TRUE(counter.Load(c.grid));
        EXPECT_EQ(counter.Count(c.cap, nullptr), c.found);
        EXPECT_EQ(counter.WorkDone(), c.work);
        EXPECT_FALSE(counter.OutOfWork());
    }
}

// The probes spare a sparse grid the long branches of the fixed order, and their waits double,
// so that they take no more than a share of a count that only the main search ends. In kSparse
// the first branches lead into a part without a solution that takes either search hundreds of
// thousands of branches to exhaust; the probes find two solutions within a few thousand. With
// a 6 at r7c4 and an 8 at r5c2 it has no solution, which takes the main search some 9,000
// branch points (the cell-by-cell search some 200,000 units) to show. The limited count is
// limited to its bound, so that one past it stops there.
TEST(SolutionCounter, ProbesSpareTheLongBranchesOfASparseGridAndTakeAShare) {
    Values none = ValuesOfRows(kSparseSixAtR7C4);
    none[1 * 9 + 4] = 8;
    const struct {
        const char* name;
        Values values;
        int found;
        // Branch points of the unlimited count, units of the limited one.
        int64_t unlimitedWork;
        int64_t limitedWork;
    } cases[] = {
        {"two of many solutions", ValuesOfRows(kSparse), 2, 10000, 100000},
        {"no solution", none, 0, 15000, 300000},
    };
    for (const auto& c : cases) {
        for (const bool limited : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (limited ? ", limited" : ""));
            SolutionCounter counter;
            if (limited) {
                counter.SetWorkLimit(c.limitedWork);
            }
            ASSERT_TRUE(counter.LoadValues(c.values.data()));
            EXPECT_EQ(counter.Count(2, nullptr), c.found);
            EXPECT_FALSE(counter.OutOfWork());
            EXPECT_LE(counter.WorkDone(), limited ? c.limitedWork : c.unlimitedWork);
        }
    }
}

// A counter without a grid, never loaded or after a refused load, finds nothing and writes
// nothing, in either search; its storage is filled with a pattern first, as a counter on the
// stack may find it.
TEST(SolutionCounter, WithoutALoadedGridNothingIsCounted) {
    Values repeated{};
    repeated[0] = repeated[1] = 5;
    const struct {
        const char* name;
        bool loadFirst;
    } cases[] = {
        {"never loaded", false},
        {"a grid loaded, then one refused", true},
    };
    for (const auto& c : cases) {
        for (const int64_t limit : {std::numeric_limits<int64_t>::max(), kReferenceLimit}) {
            SCOPED_TRACE(c.name);
            alignas(SolutionCounter) unsigned char storage[sizeof(SolutionCounter)];
            std::memset(storage, 0x5A, sizeof storage);
            auto* counter = new (storage) SolutionCounter;
            counter->SetWorkLimit(limit);
            if (c.loadFirst) {
                ASSERT_TRUE(counter->LoadValues(Values{}.data()));
                ASSERT_FALSE(counter->LoadValues(repeated.data()));
            }
            Solution solution{};
            EXPECT_EQ(counter->Count(10, solution.data()), 0);
            EXPECT_EQ(solution, Solution{});
            counter->~SolutionCounter();
        }
    }
}

} // namespace
