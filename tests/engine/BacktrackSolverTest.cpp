// BacktrackSolver: counts and solutions on a table of boards, the published counts of
// known-counts.txt, the fixed order of the first solution, the greater/less relations, and the
// fast counter agreeing with the literal search on thousands of random boards and grids.
#include "engine/BacktrackSolver.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/SolverTestSupport.h"

#include "engine/Board.h"
#include "engine/SolutionCounter.h"

namespace {

using solvertest::GridOf;
using solvertest::kSparse;
using solvertest::Peers;
using solvertest::ValuesOfRows;

using Values = std::array<int16_t, 81>;
using Method = BacktrackSolver::Method;
constexpr Method kMethods[] = {Method::kFastest, Method::kLiteral};

const char* Name(Method m) {
    return m == Method::kFastest ? "fastest" : "literal";
}

std::string Text(const Values& v) {
    std::string s(81, '.');
    for (int i = 0; i < 81; ++i) {
        const int n = v[(i % 9) * 9 + i / 9];
        s[i] = n == 0 ? '.' : static_cast<char>('0' + n);
    }
    return s;
}

struct Outcome {
    bool result;
    int counter;
    Values out;
    bool operator==(const Outcome&) const = default;
};

Outcome Count(Method method, const Values& values, bool countAll, int limit, int counter = 0,
              const int16_t* keys = nullptr, const uint8_t* groups = nullptr, bool useGL = false) {
    BacktrackSolver solver(method);
    Outcome o{false, counter, {}};
    o.out.fill(-7);
    o.result =
        solver.Solve(o.out.data(), values.data(), keys, groups, useGL, countAll, &o.counter, limit);
    return o;
}

bool IsSolutionOf(const Values& solution, const Values& puzzle) {
    for (int i = 0; i < 81; ++i) {
        if (solution[i] < 1 || solution[i] > 9 || (puzzle[i] != 0 && puzzle[i] != solution[i])) {
            return false;
        }
    }
    for (int a = 0; a < 81; ++a) {
        for (int b = a + 1; b < 81; ++b) {
            if (Peers(a, b) && solution[a] == solution[b]) {
                return false;
            }
        }
    }
    return true;
}

const std::string kUnique =
    ".5..83.17...1..4..3.4..56.8....3...9.9.8245....6....7...9....5...729..861.36.72.4";
const std::string kUniqueSolution =
    "652483917978162435314975628825736149791824563436519872269348751547291386183657294";
// kUniqueSolution less a 5/7 rectangle in rows 1 and 2, columns 2 and 9: the two numbers swap.
const std::string kTwo =
    "6.248391.9.816243.314975628825736149791824563436519872269348751547291386183657294";
// The other solution of kTwo.
const std::string kOther =
    "672483915958162437314975628825736149791824563436519872269348751547291386183657294";
const std::string kThree =
    "8.........95.......67.........472968...913245...856137....9.716...6.8492......583";
const std::string kNone =
    "1...5.2.9..7.......6.......2...........5.1..2....2.39.3.4.9...15...1...3...8...4.";
const std::string kEmpty(81, '.');

TEST(BacktrackSolver, CountsTable) {
    const struct {
        const char* name;
        const std::string& board;
        int limit;
        int counted;
        bool stopped;
    } cases[] = {
        {"no solution", kNone, 1000, 0, false},
        {"one solution", kUnique, 1000, 1, false},
        {"one solution, limit 2", kUnique, 2, 1, false},
        {"full grid", kUniqueSolution, 2, 1, false},
        {"two solutions", kTwo, 1000, 2, false},
        {"two solutions stop at limit 2", kTwo, 2, 2, true},
        {"three solutions", kThree, 1000, 3, false},
        {"three solutions, limit 2", kThree, 2, 2, true},
        {"empty grid stops at the limit", kEmpty, 1000, 1000, true},
    };
    for (const auto& c : cases) {
        for (Method m : kMethods) {
            const Outcome o = Count(m, ValuesOfRows(c.board), true, c.limit);
            EXPECT_EQ(o.counter, c.counted) << c.name << " " << Name(m);
            EXPECT_EQ(o.result, c.stopped) << c.name << " " << Name(m);
            if (c.counted > 0) {
                EXPECT_TRUE(IsSolutionOf(o.out, ValuesOfRows(c.board))) << c.name << " " << Name(m);
            } else {
                EXPECT_EQ(o.out, Values{}) << c.name << ": out holds the zeroed scratch";
            }
        }
    }
}

TEST(BacktrackSolver, CounterStartsWhereTheCallerLeftIt) {
    for (Method m : kMethods) {
        // One solution more reaches the limit of 2.
        const Outcome o = Count(m, ValuesOfRows(kThree), true, 2, 1);
        EXPECT_EQ(o.counter, 2) << Name(m);
        EXPECT_TRUE(o.result) << Name(m);
        // Past the limit the counter never equals it: every solution is counted.
        const Outcome past = Count(m, ValuesOfRows(kThree), true, 2, 5);
        EXPECT_EQ(past.counter, 8) << Name(m);
        EXPECT_FALSE(past.result) << Name(m);
    }
}

TEST(BacktrackSolver, BadGivensReturnAtOnce) {
    Values repeatedInRow = ValuesOfRows(kUnique);
    repeatedInRow[0] = 5; // row 0 holds a 5 at (1, 0)
    Values repeatedInBox = ValuesOfRows(kEmpty);
    repeatedInBox[0] = 4;
    repeatedInBox[10] = 4;
    Values outOfRange = ValuesOfRows(kEmpty);
    outOfRange[40] = 10;
    const struct {
        const char* name;
        Values values;
    } cases[] = {
        {"repeated in a row", repeatedInRow},
        {"repeated in a box", repeatedInBox},
        {"number 10", outOfRange},
    };
    for (const auto& c : cases) {
        for (Method m : kMethods) {
            for (bool countAll : {true, false}) {
                const Outcome o = Count(m, c.values, countAll, 2, 0);
                EXPECT_FALSE(o.result) << c.name;
                EXPECT_EQ(o.counter, 0) << c.name;
                EXPECT_EQ(o.out[0], -7) << c.name << ": out must stay untouched";
            }
        }
    }
}

TEST(BacktrackSolver, FirstSolutionOfTheEmptyGridIsFixed) {
    const Outcome first = Count(Method::kLiteral, ValuesOfRows(kEmpty), false, 2);
    ASSERT_TRUE(first.result);
    EXPECT_TRUE(IsSolutionOf(first.out, ValuesOfRows(kEmpty)));
    EXPECT_EQ(first.out[0], 1);
    EXPECT_EQ(first.counter, 0) << "first-solution mode counts nothing";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Count(Method::kFastest, ValuesOfRows(kEmpty), false, 2), first) << i;
        EXPECT_EQ(Count(Method::kLiteral, ValuesOfRows(kEmpty), false, 2), first) << i;
    }
    // Generated boards grow from this order: it must never change.
    EXPECT_EQ(Text(first.out).substr(0, 27), "147286359258379146369154728");
}

TEST(BacktrackSolver, KnownCounts) {
    std::ifstream in(ORV_TEST_DATA_DIR "/known-counts.txt");
    ASSERT_TRUE(in) << "known-counts.txt is missing";
    std::string line;
    int boards = 0;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        // Boards without a solution end after their count.
        size_t second = line.find(':', colon + 1);
        if (second == std::string::npos) {
            second = line.size();
        }
        const Values puzzle = ValuesOfRows(line.substr(0, 81));
        const int expected = std::stoi(line.substr(colon + 1, second - colon - 1));
        const std::string solution = second < line.size() ? line.substr(second + 1) : "";
        for (Method m : kMethods) {
            const Outcome o = Count(m, puzzle, true, 1000);
            EXPECT_EQ(o.counter, expected) << Name(m) << " " << line;
            if (expected == 1) {
                EXPECT_EQ(Text(o.out), solution) << Name(m) << " " << line;
            }
        }
        ++boards;
    }
    EXPECT_EQ(boards, 43);
}

// Keys from a solution: every in-box pair of orthogonal neighbours is related, all in group 0.
struct Relations {
    std::array<int16_t, 81> keys{};
    std::array<uint8_t, 81> groups{};
};

Relations KeysFrom(const std::string& solution, bool reversed = false) {
    Relations r;
    const Values v = ValuesOfRows(solution);
    for (int i = 0; i < 81; ++i) {
        r.keys[i] = static_cast<int16_t>(reversed ? 10 - v[i] : v[i]);
    }
    return r;
}

bool KeepsRelations(const Values& v, const Relations& r) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int a = x * 9 + y;
            const int right = x % 3 < 2 ? a + 9 : -1;
            const int below = y % 3 < 2 ? a + 1 : -1;
            for (int b : {right, below}) {
                if (b < 0 || r.keys[a] == 0 || r.keys[b] == 0 || r.groups[a] != r.groups[b]) {
                    continue;
                }
                if ((r.keys[a] < r.keys[b]) != (v[a] < v[b])) {
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(BacktrackSolver, GreaterLessRelations) {
    const Relations matching = KeysFrom(kUniqueSolution);
    const Relations reversed = KeysFrom(kUniqueSolution, true);
    Relations otherGroups = matching;
    // Each cell of the rectangle in a group of its own: related to none of its neighbours.
    otherGroups.groups[1 * 9 + 0] = 1;
    otherGroups.groups[1 * 9 + 1] = 2;
    otherGroups.groups[8 * 9 + 0] = 3;
    otherGroups.groups[8 * 9 + 1] = 4;
    const struct {
        const char* name;
        const std::string& board;
        const Relations& relations;
        bool useGL;
        int limit;
        int counted;
    } cases[] = {
        {"relations off: two solutions", kTwo, matching, false, 1000, 2},
        {"relations pick one of the two", kTwo, matching, true, 1000, 1},
        {"different groups relate nothing", kTwo, otherGroups, true, 1000, 2},
        {"relations the only solution breaks", kUnique, reversed, true, 1000, 0},
        {"relations the only solution keeps", kUnique, matching, true, 1000, 1},
    };
    for (const auto& c : cases) {
        const Outcome o = Count(Method::kFastest, ValuesOfRows(c.board), true, c.limit, 0,
                                c.relations.keys.data(), c.relations.groups.data(), c.useGL);
        EXPECT_EQ(o.counter, c.counted) << c.name;
        if (o.counter > 0) {
            EXPECT_TRUE(IsSolutionOf(o.out, ValuesOfRows(c.board))) << c.name;
            if (c.useGL) {
                EXPECT_TRUE(KeepsRelations(o.out, c.relations)) << c.name;
            }
        }
        if (c.counted == 1) {
            EXPECT_EQ(Text(o.out), kUniqueSolution) << c.name;
        }
    }
}

TEST(BacktrackSolver, BoardComputeSolution) {
    const struct {
        const char* name;
        const std::string& board;
        const std::string& keys;
        bool greaterLess;
        std::string solution;
    } cases[] = {
        {"unique board", kUnique, kOther, false, kUniqueSolution},
        // The search meets (1, 0) first and tries 5 before 7 there.
        {"first of two in the fixed order", kTwo, kOther, false, kUniqueSolution},
        {"keys pick the other solution", kTwo, kOther, true, kOther},
        {"keys of the first keep it", kTwo, kUniqueSolution, true, kUniqueSolution},
        {"no solution leaves zeros", kNone, kOther, false, Text(Values{})},
    };
    for (const auto& c : cases) {
        Board board;
        const Values givens = ValuesOfRows(c.board);
        const Relations keys = KeysFrom(c.keys);
        for (int i = 0; i < 81; ++i) {
            board.m_values[i] = givens[i];
            board.m_givens[i] = givens[i] != 0;
            board.m_glKeys[i] = keys.keys[i];
        }
        // An entry of the player's that repeats a given of its column must not count.
        for (int i = 0; i < 81; ++i) {
            if (board.m_values[i] == 0) {
                for (int y = 0; y < 9; ++y) {
                    board.m_values[i] = std::max(board.m_values[i], givens[i / 9 * 9 + y]);
                }
                break;
            }
        }
        board.ComputeSolution(c.greaterLess);
        Values solution;
        std::copy(board.m_solution, board.m_solution + 81, solution.begin());
        EXPECT_EQ(Text(solution), c.solution) << c.name;
    }
}

// A budget stops the search where it runs out and says so; a budget the search fits in, to the
// placement, changes nothing. Each row runs once without a budget to learn the work it needs.
TEST(BacktrackSolver, WorkBudgetStopsTheSearchAndSaysSo) {
    const Relations matching = KeysFrom(kUniqueSolution);
    const Relations none{};
    const struct {
        const char* name;
        const std::string& board;
        const Relations& relations;
        bool useGL;
        bool countAll;
        int limit;
    } searches[] = {
        {"first solution of the empty grid", kEmpty, none, false, false, 2},
        {"count of the empty grid to 50", kEmpty, none, false, true, 50},
        {"no solution", kNone, none, false, true, 2},
        {"relations pick one of two", kTwo, matching, true, true, 1000},
        {"first solution under relations", kUnique, matching, true, false, 2},
    };
    for (const auto& c : searches) {
        SCOPED_TRACE(c.name);
        const Values board = ValuesOfRows(c.board);
        const int16_t* keys = c.relations.keys.data();
        const uint8_t* groups = c.relations.groups.data();
        BacktrackSolver solver(Method::kLiteral);
        auto run = [&](int64_t budget) {
            solver.SetWorkBudget(budget);
            Outcome o{false, 0, {}};
            o.result = solver.Solve(o.out.data(), board.data(), keys, groups, c.useGL, c.countAll,
                                    &o.counter, c.limit);
            return o;
        };
        const Outcome free = run(BacktrackSolver::kUnlimited);
        const int64_t needed = solver.WorkDone();
        ASSERT_FALSE(solver.OutOfWork());
        ASSERT_GT(needed, 1);
        EXPECT_EQ(free,
                  Count(Method::kLiteral, board, c.countAll, c.limit, 0, keys, groups, c.useGL))
            << "an unlimited budget is no budget";

        EXPECT_EQ(run(needed), free) << "a budget of exactly the work needed";
        EXPECT_FALSE(solver.OutOfWork());

        const Outcome cut = run(needed - 1);
        EXPECT_TRUE(solver.OutOfWork());
        EXPECT_FALSE(cut.result);
        EXPECT_EQ(Text(cut.out), Text(Values{})) << "no solution is claimed";
        EXPECT_LE(cut.counter, free.counter);
        EXPECT_LE(solver.WorkDone(), needed);

        EXPECT_EQ(run(BacktrackSolver::kUnlimited), free) << "the solver is reused";
        EXPECT_FALSE(solver.OutOfWork());
    }
}

// Where the fast counter answers for a bounded search, its work is the search's, and running
// out there is the search's own: never a verdict on the board. The budget holds the count of
// the puzzle (83 units) but not that of the empty grid, which stops within a branch of it.
TEST(BacktrackSolver, WorkBudgetCasesWithoutASearch) {
    constexpr int64_t kBudget = 100;
    Values repeated = ValuesOfRows(kUnique);
    repeated[0] = repeated[1] = 5;
    const Relations none{};
    // (0, 0) above (0, 1) in box 0: the one relation sends the search past the fast counter.
    Relations one{};
    one.keys[0] = 1;
    one.keys[1] = 2;
    const struct {
        const char* name;
        Method method;
        Values board;
        const Relations& relations;
        bool result;
        int counter;
        bool outOfWork;
    } cases[] = {
        {"givens that repeat a number", Method::kLiteral, repeated, none, false, 0, false},
        {"a board the fast counter settles within the budget", Method::kFastest,
         ValuesOfRows(kUnique), none, false, 1, false},
        {"the fast counter keeps to the budget", Method::kFastest, ValuesOfRows(kEmpty), none,
         false, 0, true},
        {"so does its check under relations", Method::kFastest, ValuesOfRows(kEmpty), one, false, 0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BacktrackSolver solver(c.method);
        solver.SetWorkBudget(kBudget);
        int counter = 0;
        EXPECT_EQ(solver.Solve(nullptr, c.board.data(), c.relations.keys.data(),
                               c.relations.groups.data(), true, true, &counter, 2),
                  c.result);
        EXPECT_EQ(counter, c.counter);
        EXPECT_EQ(solver.OutOfWork(), c.outOfWork);
        EXPECT_LE(solver.WorkDone(), c.outOfWork ? 2 * kBudget : kBudget);
    }
}

// However small the budget, a search that says it settled gives the answer of the search
// without one. The empty grid with one relation runs out, at some budgets, in the check of its
// first level, which must not read as "no solution".
TEST(BacktrackSolver, RunningOutIsNeverAnAnswer) {
    Relations one{};
    one.keys[0] = 1;
    one.keys[1] = 2;
    const Values empty = ValuesOfRows(kEmpty);
    for (const bool countAll : {false, true}) {
        SCOPED_TRACE(countAll ? "count to 50" : "first solution");
        const Outcome free = Count(Method::kFastest, empty, countAll, 50, 0, one.keys.data(),
                                   one.groups.data(), true);
        ASSERT_TRUE(free.result);
        // The budgets up to 300 reach past the first level's check; the last one is ample.
        std::vector<int64_t> budgets(300);
        std::iota(budgets.begin(), budgets.end(), 1);
        budgets.push_back(int64_t{1} << 40);
        int settled = 0;
        int ranOut = 0;
        for (const int64_t budget : budgets) {
            BacktrackSolver solver;
            solver.SetWorkBudget(budget);
            Outcome o{false, 0, {}};
            o.result = solver.Solve(o.out.data(), empty.data(), one.keys.data(), one.groups.data(),
                                    true, countAll, &o.counter, 50);
            if (solver.OutOfWork()) {
                ++ranOut;
                EXPECT_FALSE(o.result) << budget;
                EXPECT_EQ(Text(o.out), Text(Values{})) << budget;
            } else {
                ++settled;
                EXPECT_EQ(o, free) << budget;
            }
        }
        EXPECT_GT(ranOut, 0);
        EXPECT_GT(settled, 0);
    }
}

// A search's work is its placements and its narrowing passes at their weights, and in a bounded
// search the fast counter's counts as well, so a budget bounds the time whichever of them a
// board makes it repeat. Keys that snake through boxes 0 and 2 in one order force the same
// numbers into the same rows of both: the narrowing finds the first level hopeless in two
// passes (the bounds fix both boxes, then row 0 holds 1 twice), with nothing placed. The two
// solutions of kTwo, where a solution is wanted, take the counter's count of both, the first
// level's plain count of one before it branches, and eight placements.
TEST(BacktrackSolver, WorkIsEveryPlacementNarrowingPassAndCount) {
    Relations snake{};
    snake.keys = KeysFrom("123...123654...654789...789" + std::string(54, '.')).keys;
    const Relations none{};
    SolutionCounter counter;
    counter.SetWorkLimit(int64_t{1} << 40);
    ASSERT_TRUE(counter.LoadValues(ValuesOfRows(kTwo).data()));
    counter.Count(2, nullptr);
    const int64_t countOfBoth = counter.WorkDone();
    counter.Count(1, nullptr);
    const int64_t countOfOne = counter.WorkDone();
    const struct {
        const char* name;
        Method method;
        Values board;
        const Relations& relations;
        int counter;
        int64_t work;
    } cases[] = {
        {"one forced placement", Method::kLiteral, ValuesOfRows("." + kUniqueSolution.substr(1)),
         none, 1, BacktrackSolver::kPlacementWork},
        {"relations the narrowing alone proves hopeless", Method::kLiteral, ValuesOfRows(kEmpty),
         snake, 0, 2 * BacktrackSolver::kNarrowingWork},
        {"a bounded count with a level counted plainly", Method::kFastest, ValuesOfRows(kTwo), none,
         2, countOfBoth + countOfOne + 8 * BacktrackSolver::kPlacementWork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BacktrackSolver solver(c.method);
        solver.SetWorkBudget(int64_t{1} << 40);
        Values out{};
        int found = 0;
        solver.Solve(out.data(), c.board.data(), c.relations.keys.data(), c.relations.groups.data(),
                     true, true, &found, 2);
        EXPECT_EQ(found, c.counter);
        EXPECT_EQ(solver.WorkDone(), c.work);
    }
}

// Givens with several solutions whose first in the search's order takes millions of
// placements to reach without the checks that spare branches without a solution.
const std::string kSlow =
    "53..7....6..195....98....6.8...6...5........1....................................";

// Keys and groups, row by row, whose contradictions only a deep search finds, with one given.
const std::string kExhaustingGiven =
    "......4..........................................................................";
const std::string kExhaustingKeys =
    "429619000367656000581443000529748688676531246175692845529414545619447385589496515";
const std::string kExhaustingGroups =
    "000000000100100000000000000000110010100100001000100011000000001100100000000010100";

TEST(BacktrackSolver, BoardComputeSolutionFromOutsideKeepsToTheBudget) {
    const Relations keys = KeysFrom(kUniqueSolution);
    const Relations none{};
    Relations exhausting = KeysFrom(kExhaustingKeys);
    for (int i = 0; i < 81; ++i) {
        exhausting.groups[(i % 9) * 9 + i / 9] = static_cast<uint8_t>(kExhaustingGroups[i] - '0');
    }
    // The first solution as the search without a budget finds it.
    const Outcome slow = Count(Method::kLiteral, ValuesOfRows(kSlow), false, 2);
    ASSERT_TRUE(slow.result);
    const struct {
        const char* name;
        std::string board;
        const Relations& relations;
        bool greaterLess;
        bool settled;
        std::string solution;
    } cases[] = {
        {"a real puzzle", kUnique, none, false, true, kUniqueSolution},
        {"a real puzzle under relations", kUnique, keys, true, true, kUniqueSolution},
        {"the first of two", kTwo, none, false, true, kUniqueSolution},
        {"slow givens settle on the same first solution", kSlow, none, false, true, Text(slow.out)},
        {"slow givens, the variant on but nothing related", kSlow, none, true, true,
         Text(slow.out)},
        {"no solution", kNone, none, false, true, Text(Values{})},
        {"givens that repeat a number", "55" + kUnique.substr(2), none, false, true,
         Text(Values{})},
        {"keys the search cannot settle", kExhaustingGiven, exhausting, true, false,
         Text(Values{})},
    };
    for (const auto& c : cases) {
        Board board;
        const Values givens = ValuesOfRows(c.board);
        for (int i = 0; i < 81; ++i) {
            board.m_values[i] = givens[i];
            board.m_givens[i] = givens[i] != 0;
            board.m_glKeys[i] = c.relations.keys[i];
            board.m_glGroups[i] = c.relations.groups[i];
            board.m_solution[i] = 7;
        }
        EXPECT_EQ(board.ComputeSolution(c.greaterLess, true), c.settled) << c.name;
        Values solution;
        std::copy(board.m_solution, board.m_solution + 81, solution.begin());
        EXPECT_EQ(Text(solution), c.solution) << c.name;
    }
}

// The search as it was before it spared hopeless branches: the fixed order alone. The checks
// may only cut branches without a solution, so the solver must agree with it on the first
// solution and on every count.
struct PlainSearch {
    const int16_t* keys;
    const uint8_t* groups;
    bool countAll;
    int limit;
    int counter = 0;
    Values out{};

    static bool Related(const int16_t* k, const uint8_t* g, int a, int b) {
        return k[a] != 0 && k[b] != 0 && g[a] == g[b];
    }
    void Exclude(CandidateGrid& grid, int x, int y) const {
        const int cell = x * 9 + y;
        if (keys[cell] == 0) {
            return;
        }
        const int dx[4] = {-1, 1, 0, 0};
        const int dy[4] = {0, 0, -1, 1};
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d];
            const int ny = y + dy[d];
            if (nx < 0 || nx > 8 || ny < 0 || ny > 8 || nx / 3 != x / 3 || ny / 3 != y / 3) {
                continue;
            }
            const int other = nx * 9 + ny;
            const int w = grid.m_values[other];
            if (w == 0 || !Related(keys, groups, cell, other)) {
                continue;
            }
            for (int n = 1; n <= 9; ++n) {
                if (keys[cell] < keys[other] ? n >= w : n <= w) {
                    grid.m_masks[cell] = static_cast<uint16_t>(grid.m_masks[cell] | 1 << (n - 1));
                }
            }
        }
    }
    void Place(CandidateGrid& grid, int x, int y, int n) const {
        grid.PlaceDigit(x, y, n);
        const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : around) {
            if (nx >= 0 && nx <= 8 && ny >= 0 && ny <= 8) {
                Exclude(grid, nx, ny);
            }
        }
    }
    bool Search(CandidateGrid grid) {
        for (;;) {
            int x = 0;
            int y = 0;
            int count = 0;
            if (!grid.FindMostConstrainedCell(x, y, count)) {
                return false;
            }
            if (count == 10) {
                std::copy(grid.m_values, grid.m_values + 81, out.begin());
                return !countAll || ++counter == limit;
            }
            const int cell = x * 9 + y;
            for (int n = 1; n <= 9; ++n) {
                if (grid.m_masks[cell] >> (n - 1) & 1) {
                    continue;
                }
                if (count == 1) {
                    Place(grid, x, y, n);
                    break;
                }
                CandidateGrid next = grid;
                Place(next, x, y, n);
                if (Search(next)) {
                    return true;
                }
            }
            if (count != 1) {
                return false;
            }
        }
    }
};

TEST(BacktrackSolver, SparingHopelessBranchesKeepsTheFirstSolutionAndTheCounts) {
    std::mt19937 random(2112);
    const Values full = ValuesOfRows(kUniqueSolution);
    // Boards by their count up to 50: none, one, several, and 50 or more.
    int found[4] = {};
    for (int trial = 0; trial < 300; ++trial) {
        // The solution's numbers as keys, half of them dropped, groups at random, and a few
        // keys swapped so that some boards have no solution; 18 to 30 givens.
        Relations r = KeysFrom(kUniqueSolution);
        for (int i = 0; i < 81; ++i) {
            r.groups[i] = static_cast<uint8_t>(random() % 2);
            if (random() % 2 == 0) {
                r.keys[i] = 0;
            }
        }
        for (int swaps = static_cast<int>(random() % 3); swaps > 0; --swaps) {
            std::swap(r.keys[random() % 81], r.keys[random() % 81]);
        }
        Values givens{};
        for (int n = 18 + static_cast<int>(random() % 13); n > 0; --n) {
            const int cell = static_cast<int>(random() % 81);
            givens[cell] = full[cell];
        }
        CandidateGrid grid{};
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                if (givens[x * 9 + y] != 0) {
                    grid.PlaceDigit(x, y, givens[x * 9 + y]);
                }
            }
        }
        for (const bool countAll : {false, true}) {
            PlainSearch reference{r.keys.data(), r.groups.data(), countAll, 50};
            CandidateGrid start = grid;
            for (int x = 0; x < 9; ++x) {
                for (int y = 0; y < 9; ++y) {
                    reference.Exclude(start, x, y);
                }
            }
            const bool stopped = reference.Search(start);
            if (countAll) {
                ++found[reference.counter == 0   ? 0
                        : reference.counter == 1 ? 1
                        : reference.counter < 50 ? 2
                                                 : 3];
            }
            for (const Method m : kMethods) {
                for (const int64_t budget : {BacktrackSolver::kUnlimited, int64_t{1} << 40}) {
                    BacktrackSolver solver(m);
                    solver.SetWorkBudget(budget);
                    Outcome o{false, 0, {}};
                    o.result = solver.Solve(o.out.data(), givens.data(), r.keys.data(),
                                            r.groups.data(), true, countAll, &o.counter, 50);
                    SCOPED_TRACE(::testing::Message() << "trial " << trial << " " << Name(m)
                                                      << " count all " << countAll);
                    EXPECT_EQ(o.result, stopped);
                    EXPECT_EQ(o.counter, reference.counter);
                    // Counting, the last solution found comes last in the same order too.
                    if (stopped || reference.counter > 0) {
                        EXPECT_EQ(Text(o.out), Text(reference.out));
                    }
                }
            }
        }
    }
    // The trials reach every kind of board, the hopeless ones above all.
    EXPECT_GT(found[0], 0) << "no board without a solution";
    EXPECT_GT(found[1], 0) << "no board with one solution";
    EXPECT_GT(found[2], 0) << "no board with several solutions";
    EXPECT_GT(found[3], 0) << "no board that reaches the count's limit";
}

// Sparse boards the bounded searches used to run out on, with the answers the search gave for
// them before with a budget many times the outside one: kSparse (more than 1000 solutions, a
// first solution past a large subtree without one), and generated greater/less givens less
// seven under their relations (510 solutions).
const std::string kSparseRelated =
    "..................83...........2.......8.........7.....6.........................";
const std::string kSparseKeys =
    "724968531956312784831457296475629813312845679698173425263581947589734162147296358";
const std::string kSparseGroups =
    "101110110011000111111101001011000111000000110011000011011000000001000101100100100";

TEST(BacktrackSolver, SparseBoardsSettleWithinTheOutsideBudget) {
    const Relations none{};
    Relations related = KeysFrom(kSparseKeys);
    for (int i = 0; i < 81; ++i) {
        related.groups[(i % 9) * 9 + i / 9] = static_cast<uint8_t>(kSparseGroups[i] - '0');
    }
    const struct {
        const char* name;
        const std::string& board;
        const Relations& relations;
        bool countAll;
        int limit;
        bool result;
        int counter;
        std::string out;
    } cases[] = {
        {"first solution", kSparse, none, false, 2, true, 0,
         "813746925574289163926351847642593781387124596195678432451832679738965214269417358"},
        {"count to 2", kSparse, none, true, 2, true, 2,
         "813746925574291863926583147642359781387124596195678432451832679738965214269417358"},
        {"count to 1000", kSparse, none, true, 1000, true, 1000,
         "514796328987243165326581947692354781143678592875129436451832679738965214269417853"},
        {"first solution under relations", kSparseRelated, related, false, 2, true, 0,
         "725968431946713582831245796674329815319856274582471369163582947297634158458197623"},
        {"count to 2 under relations", kSparseRelated, related, true, 2, true, 2,
         "925768431647312895831954267374529618219836574586471923462183759793645182158297346"},
        {"count under relations, the last solution", kSparseRelated, related, true, 1000, false,
         510, "471968532659312784832457196743629815215834679986571423164283957398745261527196348"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Values board = ValuesOfRows(c.board);
        BacktrackSolver solver;
        solver.SetWorkBudget(Board::kOutsideWorkBudget);
        Outcome o{false, 0, {}};
        o.result = solver.Solve(o.out.data(), board.data(), c.relations.keys.data(),
                                c.relations.groups.data(), true, c.countAll, &o.counter, c.limit);
        EXPECT_FALSE(solver.OutOfWork());
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.counter, c.counter);
        EXPECT_EQ(Text(o.out), c.out);
    }
    int16_t sole[81] = {};
    EXPECT_EQ(BacktrackSolver::CountUpToTwo(sole, ValuesOfRows(kSparse).data()), 2);
}

// A grid of masks whose count's last solution the search finds itself, after levels it counted
// whole. S is kUniqueSolution and T the same with each number one less (9 for 1). From (0, 0)
// on, a cell joins once a cell that joined before holds, in S, its number in T in a row, column
// or box it shares; it allows its numbers in S and T, and the S numbers of the cells of its
// column that joined before it. So the 6 of S at (0, 0) settles every cell on S by singles,
// while the 5 of T there leaves a sparse part with 63 solutions.
CandidateGrid SettledByTheCornersSix() {
    const Values s = ValuesOfRows(kUniqueSolution);
    auto inT = [&](int c) { return s[c] == 1 ? 9 : s[c] - 1; };
    auto bit = [](int n) { return 1u << (n - 1); };
    std::vector<int> joined{0};
    unsigned allowed[81] = {bit(s[0]) | bit(inT(0))};
    for (bool grew = true; grew;) {
        grew = false;
        for (int c = 1; c < 81 && !grew; ++c) {
            const bool ready = allowed[c] == 0 &&
                               std::any_of(joined.begin(), joined.end(),
                                           [&](int d) { return Peers(c, d) && s[d] == inT(c); });
            if (!ready) {
                continue;
            }
            allowed[c] = bit(s[c]) | bit(inT(c));
            for (const int d : joined) {
                allowed[c] |= d / 9 == c / 9 ? bit(s[d]) : 0;
            }
            joined.push_back(c);
            grew = true;
        }
    }
    EXPECT_EQ(joined.size(), 81u);
    CandidateGrid grid{};
    for (int c = 0; c < 81; ++c) {
        grid.m_masks[c] = static_cast<uint16_t>(511 & ~allowed[c]);
    }
    return grid;
}

// Counting under a relation both S and T keep, the search counts the levels of T's part whole
// and then finds S at its last branch: S, not the last solution of a level counted before, is
// the count's last solution, as in the search that counts every level through.
TEST(BacktrackSolver, ASolutionAfterALevelCountedWholeIsTheLast) {
    const CandidateGrid grid = SettledByTheCornersSix();
    Relations one{};
    one.keys[1] = 2;
    one.keys[2] = 1;
    for (const Method m : kMethods) {
        SCOPED_TRACE(Name(m));
        BacktrackSolver solver(m);
        solver.SetWorkBudget(Board::kOutsideWorkBudget);
        Values out{};
        int counter = 0;
        EXPECT_FALSE(solver.PrepareBacktrack(out.data(), grid, one.keys.data(), one.groups.data(),
                                             true, true, &counter, 1000));
        EXPECT_FALSE(solver.OutOfWork());
        EXPECT_EQ(counter, 64);
        EXPECT_EQ(Text(out), kUniqueSolution);
    }
}

TEST(BacktrackSolver, RelationsThatCannotMatterLeaveTheAnswerToTheFastCounter) {
    Relations unrelated = KeysFrom(kUniqueSolution);
    // Keys in a checkerboard of groups: no two neighbours share one.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            unrelated.groups[x * 9 + y] = static_cast<uint8_t>((x + y) % 2);
        }
    }
    const Relations none{};
    const struct {
        const char* name;
        const std::string& board;
        const Relations& relations;
        bool related;
        int counted;
    } cases[] = {
        {"no keys", kEmpty, none, false, 2},
        {"keys in groups of their own", kEmpty, unrelated, false, 2},
        {"related keys", kTwo, KeysFrom(kUniqueSolution), true, 1},
        {"a plain board without a solution", kNone, KeysFrom(kUniqueSolution), true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BacktrackSolver::HasRelation(c.relations.keys.data(), c.relations.groups.data()),
                  c.related)
            << c.name;
        const Values board = ValuesOfRows(c.board);
        const Outcome fast = Count(Method::kFastest, board, true, 2, 0, c.relations.keys.data(),
                                   c.relations.groups.data(), true);
        const Outcome literal = Count(Method::kLiteral, board, true, 2, 0, c.relations.keys.data(),
                                      c.relations.groups.data(), true);
        EXPECT_EQ(fast, literal) << c.name;
        EXPECT_EQ(fast.counter, c.counted) << c.name;
    }
}

// Random boards from the known solutions: relabelled, then cut to a random number of givens,
// some with a stray number that may break them.
std::vector<Values> RandomBoards(int count) {
    std::vector<Values> solutions;
    std::ifstream in(ORV_TEST_DATA_DIR "/known-counts.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 84 && line[line.size() - 82] == ':') {
            solutions.push_back(ValuesOfRows(line.substr(line.size() - 81)));
        }
    }
    std::mt19937 random(20261215);
    std::vector<Values> boards;
    while (static_cast<int>(boards.size()) < count) {
        Values board = solutions[random() % solutions.size()];
        std::array<int16_t, 10> relabel{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(relabel.begin() + 1, relabel.end(), random);
        for (int16_t& v : board) {
            v = relabel[v];
        }
        const int givens = 22 + static_cast<int>(random() % 40);
        std::array<int, 81> order;
        for (int i = 0; i < 81; ++i) {
            order[i] = i;
        }
        std::shuffle(order.begin(), order.end(), random);
        for (int i = givens; i < 81; ++i) {
            board[order[i]] = 0;
        }
        if (random() % 4 == 0) {
            board[order[80]] = static_cast<int16_t>(1 + random() % 9);
        }
        boards.push_back(board);
    }
    return boards;
}

TEST(BacktrackSolver, FastCounterAgreesWithTheLiteralSearch) {
    const std::vector<Values> boards = RandomBoards(3000);
    int counts[3] = {};
    for (const Values& board : boards) {
        const struct {
            bool countAll;
            int limit;
        } modes[] = {{true, 2}, {true, 20}, {false, 2}};
        for (const auto& mode : modes) {
            const Outcome fast = Count(Method::kFastest, board, mode.countAll, mode.limit);
            const Outcome literal = Count(Method::kLiteral, board, mode.countAll, mode.limit);
            ASSERT_EQ(fast, literal) << Text(board) << " limit " << mode.limit;
        }
        // Without an output only the answer and the count are asked for.
        int fastCount = 0;
        int literalCount = 0;
        BacktrackSolver fast(Method::kFastest);
        BacktrackSolver literal(Method::kLiteral);
        ASSERT_EQ(
            fast.Solve(nullptr, board.data(), nullptr, nullptr, false, true, &fastCount, 2),
            literal.Solve(nullptr, board.data(), nullptr, nullptr, false, true, &literalCount, 2));
        ASSERT_EQ(fastCount, literalCount) << Text(board);
        ++counts[literalCount];
    }
    // The set must hold boards of every kind for the comparison to mean something.
    EXPECT_GT(counts[0], 100);
    EXPECT_GT(counts[1], 100);
    EXPECT_GT(counts[2], 100);
}

// Grids with masks of their own, as the generator hands them over: extra exclusions narrow the
// search, and a mask that misses a placed number makes the fast counter step aside.
TEST(BacktrackSolver, PreparedGridsAgree) {
    std::mt19937 random(7);
    const std::vector<Values> boards = RandomBoards(600);
    for (const Values& board : boards) {
        CandidateGrid grid = GridOf(board);
        const int cell = static_cast<int>(random() % 81);
        if (grid.m_values[cell] == 0) {
            if (random() % 3 == 0) {
                grid.m_masks[cell] = 0; // forgets the numbers of its units
            } else {
                grid.m_masks[cell] |= static_cast<uint16_t>(1u << (random() % 9));
            }
        }
        for (bool countAll : {true, false}) {
            Values fastOut{};
            Values literalOut{};
            int fastCount = 0;
            int literalCount = 0;
            BacktrackSolver fast(Method::kFastest);
            BacktrackSolver literal(Method::kLiteral);
            const bool f = fast.PrepareBacktrack(fastOut.data(), grid, nullptr, nullptr, false,
                                                 countAll, &fastCount, 5);
            const bool l = literal.PrepareBacktrack(literalOut.data(), grid, nullptr, nullptr,
                                                    false, countAll, &literalCount, 5);
            ASSERT_EQ(f, l) << Text(board);
            ASSERT_EQ(fastCount, literalCount) << Text(board);
            ASSERT_EQ(fastOut, literalOut) << Text(board);
        }
    }
}

} // namespace
