// Helpers shared by the solver tests: loading boards, listing step records and their marks.
#pragma once

#include "engine/CandidateGrid.h"
#include "engine/LogicSolver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace solvertest {

using Cell = std::pair<int, int>; // (x, y)
using Cells = std::set<Cell>;

// A board written row by row, 81 characters, '.' or '0' for an empty cell.
inline void LoadBoard(SolverState& state, const std::string& rows) {
    for (int i = 0; i < 81; ++i) {
        const char c = rows[i];
        state.m_values[(i % 9) * 9 + i / 9] =
            static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
    }
}

// The same board as values, x*9 + y.
inline std::array<int16_t, 81> ValuesOfRows(const std::string& rows) {
    std::array<int16_t, 81> values{};
    for (int i = 0; i < 81; ++i) {
        const char c = rows[i];
        values[(i % 9) * 9 + i / 9] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
    }
    return values;
}

// The grid of the values: each number placed, so excluded from its row, column and box.
inline CandidateGrid GridOf(const std::array<int16_t, 81>& values) {
    CandidateGrid grid{};
    std::copy(values.begin(), values.end(), grid.m_values);
    grid.RebuildMasks();
    return grid;
}

// Whether cells a and b (x*9 + y) share a row, column or box.
inline bool Peers(int a, int b) {
    return a / 9 == b / 9 || a % 9 == b % 9 || (a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3);
}

inline CandidateGrid GridOfRows(const std::string& rows) {
    return GridOf(ValuesOfRows(rows));
}

// 17 givens of a public set less three, with more than 1000 solutions; the first branches of
// the fixed order lead into a part without one that takes a search by cells hundreds of
// thousands of branches to exhaust. With a 6 at r7c4 it has none, which such a search takes
// some 300,000 branches to show.
inline const std::string kSparse =
    "...7.6......2............4.6.2...7..................3.45..3....7.....2......1....";
inline const std::string kSparseSixAtR7C4 =
    "...7.6......2............4.6.2...7..................3.45.63....7.....2......1....";

// The active records, newest first.
inline std::vector<StepNode*> Active(const StepNodePool& pool) {
    std::vector<StepNode*> records;
    for (StepNode* r = pool.Head(); r != nullptr; r = r->m_back) {
        records.push_back(r);
    }
    return records;
}

inline Cells Marked(const StepNode& r) {
    Cells cells;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (r.Marks(x, y)) {
                cells.insert({x, y});
            }
        }
    }
    return cells;
}

// Every (x, y) whose working cell mask excludes number n but did not in `before`.
inline Cells NewlyExcluded(const uint16_t before[81], const uint16_t after[81], int n) {
    Cells cells;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (!((before[x * 9 + y] >> n) & 1) && ((after[x * 9 + y] >> n) & 1)) {
                cells.insert({x, y});
            }
        }
    }
    return cells;
}

// Whether the four working views say the same about every cell and number.
inline bool WorkingViewsAgree(const SolverMasks& m, std::string* why = nullptr) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int b = 3 * (y / 3) + x / 3;
            const int p = 3 * (y % 3) + x % 3;
            for (int n = 0; n < 9; ++n) {
                const bool cell = (m.m_workingCellMasks[x * 9 + y] >> n) & 1;
                const bool row = (m.m_workingRowMasks[n * 9 + y] >> x) & 1;
                const bool column = (m.m_workingColumnMasks[n * 9 + x] >> y) & 1;
                const bool box = (m.m_workingBoxMasks[n * 9 + b] >> p) & 1;
                if (cell != row || cell != column || cell != box) {
                    if (why != nullptr) {
                        *why = "cell (" + std::to_string(x) + "," + std::to_string(y) +
                               ") number " + std::to_string(n);
                    }
                    return false;
                }
            }
        }
    }
    return true;
}

// A solver with a context of its own, so tests never share step records.
struct OwnSolver {
    std::unique_ptr<SolverContext> context = std::make_unique<SolverContext>();
    LogicSolver solver{*context};
    SolverState& state = solver.State();
    SolverMasks& masks = solver.Masks();
    StepNodePool& pool = solver.Pool();
};

// Leaves (x, y) only the listed numbers (0..8).
inline void LeaveNumbers(SolverMasks& m, int x, int y, const std::vector<int>& numbers) {
    int keep = 0;
    for (int n : numbers) {
        keep |= 1 << n;
    }
    for (int n = 0; n < 9; ++n) {
        if (!(keep & (1 << n))) {
            m.Exclude(x, y, n);
        }
    }
}

// Leaves number n only at the listed positions of row y (kind 1) or column x (kind 2).
inline void ConfineToLine(SolverMasks& m, int n, int kind, int line,
                          const std::vector<int>& positions) {
    for (int p = 0; p < 9; ++p) {
        bool keep = false;
        for (int q : positions) {
            keep |= q == p;
        }
        if (!keep) {
            m.Exclude(kind == 1 ? p : line, kind == 1 ? line : p, n);
        }
    }
}

// All eliminations a call made, per number.
using Removed = std::map<int, Cells>;

inline Removed Diff(const uint16_t before[81], const uint16_t after[81]) {
    Removed removed;
    for (int n = 0; n < 9; ++n) {
        Cells cells = NewlyExcluded(before, after, n);
        if (!cells.empty()) {
            removed[n] = cells;
        }
    }
    return removed;
}

inline Removed Everything(const Cells& cells, std::initializer_list<int> numbers) {
    Removed removed;
    for (int n : numbers) {
        removed[n] = cells;
    }
    return removed;
}

// A solver reset from a board (by default empty) whose working masks a test then shapes.
struct Crafted {
    OwnSolver s;
    uint16_t before[81];
    // The board's first rows; the rest stays empty.
    explicit Crafted(std::string board = std::string(81, '.')) {
        board.resize(81, '.');
        LoadBoard(s.state, board);
        s.solver.Reset();
    }
    void Snapshot() { std::memcpy(before, s.masks.m_workingCellMasks, sizeof before); }
    Removed Removals() const { return Diff(before, s.masks.m_workingCellMasks); }
};

// The soundness corpus: boards row by row, 81 characters each.
inline std::vector<std::string> LoadCorpus() {
    std::ifstream in(ORV_TEST_DATA_DIR "/solver-corpus.txt");
    std::vector<std::string> boards;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= 81 && line[0] != '#') {
            boards.push_back(line.substr(0, 81));
        }
    }
    return boards;
}

// The test's own brute force: fewest candidates first, row-major values.
inline bool BruteForce(int* g, int* rows, int* columns, int* boxes) {
    int best = -1, bestCount = 10, bestFree = 0;
    for (int i = 0; i < 81 && bestCount > 1; ++i) {
        if (g[i] != 0) {
            continue;
        }
        const int free = ~(rows[i / 9] | columns[i % 9] | boxes[i / 27 * 3 + i % 9 / 3]) & 0x3FE;
        const int count = __builtin_popcount(free);
        if (count < bestCount) {
            best = i;
            bestCount = count;
            bestFree = free;
        }
    }
    if (best < 0) {
        return true;
    }
    const int r = best / 9, c = best % 9, b = best / 27 * 3 + best % 9 / 3;
    for (int v = 1; v <= 9; ++v) {
        if (!(bestFree & (1 << v))) {
            continue;
        }
        g[best] = v;
        rows[r] |= 1 << v;
        columns[c] |= 1 << v;
        boxes[b] |= 1 << v;
        if (BruteForce(g, rows, columns, boxes)) {
            return true;
        }
        rows[r] &= ~(1 << v);
        columns[c] &= ~(1 << v);
        boxes[b] &= ~(1 << v);
    }
    g[best] = 0;
    return false;
}

// The solution as x*9 + y values, all 0 when there is none.
inline std::vector<int> Solve(const std::string& board) {
    int g[81], rows[9] = {}, columns[9] = {}, boxes[9] = {};
    for (int i = 0; i < 81; ++i) {
        g[i] = board[i] >= '1' && board[i] <= '9' ? board[i] - '0' : 0;
        if (g[i] != 0) {
            rows[i / 9] |= 1 << g[i];
            columns[i % 9] |= 1 << g[i];
            boxes[i / 27 * 3 + i % 9 / 3] |= 1 << g[i];
        }
    }
    std::vector<int> solution(81, 0);
    if (BruteForce(g, rows, columns, boxes)) {
        for (int i = 0; i < 81; ++i) {
            solution[(i % 9) * 9 + i / 9] = g[i];
        }
    }
    return solution;
}

} // namespace solvertest
