// DigitPatterns: the proofs it finds on a table of grids, that a proof is only ever of a grid
// without a solution (against the counter on thousands of random grids, and on grids with one
// solution whose numbers' lists run into their second word), and that it keeps to its limit of
// work.
#include "engine/DigitPatterns.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SolutionCounter.h"
#include "tests/engine/SolverTestSupport.h"

namespace {

using solvertest::GridOfRows;
using solvertest::kSparse;
using solvertest::kSparseSixAtR7C4;
using solvertest::ValuesOfRows;

// The solutions of the public set's boards, x*9 + y.
std::vector<std::array<int16_t, 81>> KnownSolutions() {
    std::vector<std::array<int16_t, 81>> solutions;
    std::ifstream in(ORV_TEST_DATA_DIR "/known-counts.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 84 && line[line.size() - 82] == ':') {
            solutions.push_back(ValuesOfRows(line.substr(line.size() - 81)));
        }
    }
    return solutions;
}

// The patterns of number n in the grid, listed as the proof lists them (column by column, the
// rows rising in each): how many there are (the listing stops past `most`), and where the
// solution's own pattern of n stands in the list (-1 when it is not listed).
struct Listing {
    int m_count = 0;
    int m_solutionAt = -1;
};

Listing ListPlainly(const CandidateGrid& grid, const std::array<int16_t, 81>& solution, int n,
                    int most) {
    Listing listing;
    int rows[9];
    const auto place = [&](auto&& self, int x, unsigned usedRows) -> void {
        if (listing.m_count > most) {
            return;
        }
        if (x == 9) {
            bool isSolution = true;
            for (int c = 0; c < 9; ++c) {
                isSolution = isSolution && solution[c * 9 + rows[c]] == n;
            }
            if (isSolution) {
                listing.m_solutionAt = listing.m_count;
            }
            ++listing.m_count;
            return;
        }
        for (int y = 0; y < 9; ++y) {
            const int c = x * 9 + y;
            const bool open =
                grid.m_values[c] != 0 ? grid.m_values[c] == n : !(grid.m_masks[c] >> (n - 1) & 1);
            bool sharesABox = false;
            for (int b = x - x % 3; b < x; ++b) {
                sharesABox = sharesABox || rows[b] / 3 == y / 3;
            }
            if (open && !(usedRows >> y & 1) && !sharesABox) {
                rows[x] = y;
                self(self, x + 1, usedRows | 1u << y);
            }
        }
    };
    place(place, 0, 0);
    return listing;
}

const std::string kUnique =
    ".5..83.17...1..4..3.4..56.8....3...9.9.8245....6....7...9....5...729..861.36.72.4";
// The solution 147265389 258139647 ... less its 9s and 32 more numbers. Its 9s lie on the last
// pattern of the listing order (in each column the highest row left), and the empty cells give
// the 9s 129 patterns, one more than a list holds; without the last one the other numbers
// leave the 9s no pattern, so a list cut short would prove this grid with a solution dead.
const std::string kNinesPastTheList =
    "14.26.38.25.1...4.36...8.254..35....582...4.....784..1714..3.6..2..16....3.8475.2";

TEST(DigitPatterns, ProofsOnATableOfGrids) {
    // No place left for a 1 in the first column.
    CandidateGrid noPlace = GridOfRows(std::string(81, '.'));
    for (int y = 0; y < 9; ++y) {
        noPlace.m_masks[y] |= 1;
    }
    const struct {
        const char* name;
        CandidateGrid grid;
        bool proved;
        int64_t mostWork;
    } cases[] = {
        {"the empty grid", GridOfRows(std::string(81, '.')), false, 1000},
        {"a puzzle with one solution", GridOfRows(kUnique), false, 2000},
        {"a sparse grid with solutions", GridOfRows(kSparse), false, 20000},
        {"a sparse grid without one", GridOfRows(kSparseSixAtR7C4), true, 2000},
        {"a number with no place in a column", noPlace, true, 20},
        {"a number with more patterns than a list holds is left out", GridOfRows(kNinesPastTheList),
         false, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t work = 0;
        EXPECT_EQ(DigitPatterns::NoSolution(c.grid, work, int64_t{1} << 40), c.proved);
        EXPECT_GT(work, 0);
        EXPECT_LE(work, c.mostWork);
    }
}

TEST(DigitPatterns, KeepsToItsLimit) {
    const CandidateGrid grid = GridOfRows(kSparseSixAtR7C4);
    int64_t needed = 0;
    ASSERT_TRUE(DigitPatterns::NoSolution(grid, needed, int64_t{1} << 40));
    for (const int64_t start : {int64_t{0}, int64_t{1000}}) {
        int64_t work = start;
        EXPECT_TRUE(DigitPatterns::NoSolution(grid, work, start + needed)) << "exactly enough";
        EXPECT_EQ(work, start + needed);
        work = start;
        EXPECT_FALSE(DigitPatterns::NoSolution(grid, work, start + needed - 1))
            << "a limit short of the proof proves nothing";
    }
}

// Sparse grids cut from known solutions, with random numbers excluded so that many have no
// solution: every proof is of a grid the counter finds no solution of, and the proofs reach a
// good share of those grids.
TEST(DigitPatterns, AProofIsOnlyOfAGridWithoutASolution) {
    const std::vector<std::array<int16_t, 81>> solutions = KnownSolutions();
    ASSERT_FALSE(solutions.empty());
    std::mt19937 random(2026);
    int without = 0;
    int proved = 0;
    for (int round = 0; round < 5000; ++round) {
        const auto& solution = solutions[random() % solutions.size()];
        CandidateGrid grid{};
        const int givens = 10 + static_cast<int>(random() % 20);
        for (int k = 0; k < givens; ++k) {
            const int c = static_cast<int>(random() % 81);
            grid.m_values[c] = solution[c];
        }
        grid.RebuildMasks();
        for (int k = static_cast<int>(random() % 40); k > 0; --k) {
            const int c = static_cast<int>(random() % 81);
            if (grid.m_values[c] == 0) {
                grid.m_masks[c] = static_cast<uint16_t>(grid.m_masks[c] | 1u << (random() % 9));
            }
        }
        SolutionCounter counter;
        ASSERT_TRUE(counter.Load(grid));
        const bool none = counter.Count(1, nullptr) == 0;
        int64_t work = 0;
        const bool proof = DigitPatterns::NoSolution(grid, work, int64_t{1} << 40);
        ASSERT_TRUE(!proof || none) << "round " << round;
        without += none ? 1 : 0;
        proved += proof ? 1 : 0;
    }
    EXPECT_GT(without, 200);
    EXPECT_GT(proved, without / 2);
}

// Known solutions emptied cell by cell in a random order, a cell staying empty while the grid
// keeps its one solution and every number at most a list's worth of patterns. Every number then
// takes part in the proof, many with a list past its first word, and a pattern the proof lost
// would cost such a grid its only solution: none may be proved dead. The solutions' own
// patterns come to stand at most places of the lists, the last of the first word and the first
// of the second among them.
TEST(DigitPatterns, NoProofOfAGridWithASolutionWhoseListsAreLong) {
    const std::vector<std::array<int16_t, 81>> solutions = KnownSolutions();
    ASSERT_FALSE(solutions.empty());
    std::mt19937 random(45);
    std::set<int> solutionPlaces;
    int grids = 0;
    for (int round = 0; round < 20; ++round) {
        for (const auto& solution : solutions) {
            std::array<int16_t, 81> values = solution;
            std::array<int, 81> order;
            for (int c = 0; c < 81; ++c) {
                order[c] = c;
            }
            std::shuffle(order.begin(), order.end(), random);
            for (const int c : order) {
                values[c] = 0;
                const CandidateGrid grid = solvertest::GridOf(values);
                Listing listings[9];
                bool fits = true;
                bool longList = false;
                for (int n = 1; n <= 9 && fits; ++n) {
                    listings[n - 1] = ListPlainly(grid, solution, n, DigitPatterns::kMostPatterns);
                    fits = listings[n - 1].m_count <= DigitPatterns::kMostPatterns;
                    longList = longList || listings[n - 1].m_count >= 64;
                }
                if (!fits) {
                    values[c] = solution[c];
                    continue;
                }
                SolutionCounter counter;
                ASSERT_TRUE(counter.Load(grid));
                if (counter.Count(2, nullptr) != 1) {
                    values[c] = solution[c];
                    continue;
                }
                int64_t work = 0;
                ASSERT_FALSE(DigitPatterns::NoSolution(grid, work, int64_t{1} << 40))
                    << "a grid with one solution proved to have none, round " << round;
                if (longList) {
                    ++grids;
                    for (const Listing& l : listings) {
                        if (l.m_count >= 64) {
                            solutionPlaces.insert(l.m_solutionAt);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(grids, 1000);
    EXPECT_GE(solutionPlaces.size(), 100u) << "the solutions stand at few places of the lists";
    for (const int place : {63, 64}) {
        EXPECT_EQ(1u, solutionPlaces.count(place))
            << "no grid has a number's solution at place " << place << " of its list";
    }
}

} // namespace
