// SolutionCounter: constraint propagation with a fewest-candidates branch.
//
// Solving a cell removes its number from its 20 peers; a peer left with one number is solved
// in turn (a queue, so no recursion). When no cell is forced, each unit is scanned for numbers
// with one place left (hidden singles). The search then branches on the unsolved cell with the
// fewest numbers, copying the 180-byte state for every branch but the last.
#include "engine/SolutionCounter.h"

#include <bit>

namespace {

struct Geometry {
    uint8_t m_peers[81][20];
    uint8_t m_units[27][9];
};

constexpr Geometry MakeGeometry() {
    Geometry g{};
    for (int u = 0; u < 9; ++u) {
        for (int k = 0; k < 9; ++k) {
            // Columns, rows, boxes; cells are x*9 + y.
            g.m_units[u][k] = static_cast<uint8_t>(u * 9 + k);
            g.m_units[9 + u][k] = static_cast<uint8_t>(k * 9 + u);
            const int x = u % 3 * 3 + k % 3;
            const int y = u / 3 * 3 + k / 3;
            g.m_units[18 + u][k] = static_cast<uint8_t>(x * 9 + y);
        }
    }
    for (int c = 0; c < 81; ++c) {
        const int x = c / 9;
        const int y = c % 9;
        int n = 0;
        for (int p = 0; p < 81; ++p) {
            const int px = p / 9;
            const int py = p % 9;
            const bool sameBox = px / 3 == x / 3 && py / 3 == y / 3;
            if (p != c && (px == x || py == y || sameBox)) {
                g.m_peers[c][n++] = static_cast<uint8_t>(p);
            }
        }
    }
    return g;
}

constexpr Geometry kGeometry = MakeGeometry();

// 1 for each mask of exactly one number, else 0: one look-up where the assignment asks of
// every peer whether it is left with a single number.
struct OneNumber {
    uint8_t m_is[512];
};

constexpr OneNumber MakeOneNumber() {
    OneNumber t{};
    for (int n = 0; n < 9; ++n) {
        t.m_is[1 << n] = 1;
    }
    return t;
}

constexpr OneNumber kOneNumber = MakeOneNumber();
constexpr uint16_t kAll = 0x1FF;

bool IsUnsolved(const uint64_t unsolved[2], int cell) {
    return (unsolved[cell >> 6] >> (cell & 63)) & 1;
}

bool IsSingle(uint16_t m) {
    return (m & (m - 1)) == 0;
}

} // namespace

bool SolutionCounter::Load(const CandidateGrid& grid) {
    uint16_t used[27] = {};
    for (int c = 0; c < 81; ++c) {
        const int v = grid.m_values[c];
        if (v == 0) {
            continue;
        }
        if (v < 1 || v > 9 || grid.m_masks[c] != kAll) {
            return false;
        }
        const uint16_t bit = static_cast<uint16_t>(1u << (v - 1));
        const int units[3] = {c / 9, 9 + c % 9, 18 + c % 9 / 3 * 3 + c / 27};
        for (int u : units) {
            if (used[u] & bit) {
                return false;
            }
            used[u] |= bit;
        }
    }
    State start{};
    for (int c = 0; c < 81; ++c) {
        if (grid.m_values[c] != 0) {
            start.m_candidates[c] = static_cast<uint16_t>(1u << (grid.m_values[c] - 1));
            continue;
        }
        const uint16_t seen = used[c / 9] | used[9 + c % 9] | used[18 + c % 9 / 3 * 3 + c / 27];
        if ((grid.m_masks[c] & seen) != seen) {
            return false;
        }
        start.m_candidates[c] = static_cast<uint16_t>(~grid.m_masks[c] & kAll);
        start.m_unsolved[c >> 6] |= uint64_t{1} << (c & 63);
    }
    m_start = start;
    return true;
}

int SolutionCounter::Count(int cap, int16_t solution[81]) {
    m_cap = cap < 1 ? 1 : cap;
    m_found = 0;
    m_work = 0;
    m_solution = solution;
    State state = m_start;
    // Cells the grid already leaves with one number or none.
    for (int c = 0; c < 81; ++c) {
        if (!IsUnsolved(state.m_unsolved, c)) {
            continue;
        }
        const uint16_t m = state.m_candidates[c];
        if (m == 0 || (IsSingle(m) && !Assign(state, c, m))) {
            return 0;
        }
    }
    Search(state);
    return m_found;
}

bool SolutionCounter::Assign(State& state, int cell, uint16_t bit) {
    // Every cell enters the queue at most once: only an unsolved cell can be left with one
    // number, and a solved cell that loses its number ends the assignment.
    // One slot more than cells: every peer is written at the tail, which only moves on for
    // the peers that join.
    uint8_t queue[82];
    int head = 0;
    int tail = 0;
    state.m_candidates[cell] = bit;
    queue[tail++] = static_cast<uint8_t>(cell);
    while (head < tail) {
        const int c = queue[head++];
        const uint16_t b = state.m_candidates[c];
        state.m_unsolved[c >> 6] &= ~(uint64_t{1} << (c & 63));
        // Without a branch per peer: a peer that loses its last number fails the assignment
        // once all peers are done, and one left with a single number joins the queue.
        bool emptied = false;
        for (int p : kGeometry.m_peers[c]) {
            const uint16_t m = state.m_candidates[p];
            const uint16_t left = static_cast<uint16_t>(m & ~b);
            state.m_candidates[p] = left;
            emptied |= left == 0;
            queue[tail] = static_cast<uint8_t>(p);
            tail += (left != m) & kOneNumber.m_is[left];
        }
        if (emptied) {
            return false;
        }
    }
    return true;
}

bool SolutionCounter::PlaceHiddenSingles(State& state) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (const auto& unit : kGeometry.m_units) {
            uint16_t once = 0;
            uint16_t twice = 0;
            uint16_t solved = 0;
            // Between assignments a cell holds one number exactly when it is solved: an
            // assignment goes on until no unsolved cell is left with one, and fails when a
            // cell is left with none. So the single masks are the solved cells.
            for (int c : unit) {
                const uint16_t m = state.m_candidates[c];
                twice |= once & m;
                once |= m;
                solved |= IsSingle(m) ? m : 0;
            }
            if (once != kAll) {
                return false;
            }
            uint16_t hidden = static_cast<uint16_t>(once & ~twice & ~solved);
            while (hidden != 0) {
                const uint16_t bit = static_cast<uint16_t>(hidden & -hidden);
                hidden = static_cast<uint16_t>(hidden & ~bit);
                int cell = -1;
                for (int c : unit) {
                    if (state.m_candidates[c] & bit) {
                        cell = c;
                        break;
                    }
                }
                // An earlier placement in this unit may have taken the number's last place.
                if (cell < 0) {
                    return false;
                }
                if (!IsUnsolved(state.m_unsolved, cell)) {
                    continue;
                }
                if (!Assign(state, cell, bit)) {
                    return false;
                }
                changed = true;
            }
        }
    }
    return true;
}

void SolutionCounter::Search(State& state) {
    if (!PlaceHiddenSingles(state)) {
        return;
    }
    int best = -1;
    int bestCount = 10;
    for (int w = 0; w < 2 && bestCount > 2; ++w) {
        for (uint64_t bits = state.m_unsolved[w]; bits != 0; bits &= bits - 1) {
            const int c = w * 64 + std::countr_zero(bits);
            const int n = std::popcount(state.m_candidates[c]);
            if (n < bestCount) {
                bestCount = n;
                best = c;
                if (n <= 2) {
                    break;
                }
            }
        }
    }
    if (best < 0) {
        if (++m_found == 1 && m_solution != nullptr) {
            for (int c = 0; c < 81; ++c) {
                m_solution[c] = static_cast<int16_t>(std::countr_zero(state.m_candidates[c]) + 1);
            }
        }
        return;
    }
    if (++m_work > m_workLimit) {
        return;
    }
    uint16_t remaining = state.m_candidates[best];
    while (remaining != 0) {
        const uint16_t bit = static_cast<uint16_t>(remaining & -remaining);
        remaining = static_cast<uint16_t>(remaining & ~bit);
        if (remaining == 0) {
            if (Assign(state, best, bit)) {
                Search(state);
            }
            return;
        }
        State branch = state;
        if (Assign(branch, best, bit)) {
            Search(branch);
        }
        if (m_found >= m_cap || m_work > m_workLimit) {
            return;
        }
    }
}
