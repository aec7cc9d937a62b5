// BacktrackSolver: the search in its fixed order, and the hand-over to the fast counter.
//
// Greater/less relations join orthogonal neighbours inside one box whose keys are both
// non-zero and whose groups are equal; the cell with the smaller key holds the smaller number.
// A filled neighbour holding w excludes w..9 from a cell with the smaller key, else 1..w.
#include "engine/BacktrackSolver.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "engine/CandidateTables.h"
#include "engine/DigitPatterns.h"
#include "engine/SolutionCounter.h"

bool BacktrackSolver::SolveGrid(int16_t out[81], const int16_t values[81], const int16_t glKeys[81],
                                const uint8_t glGroups[81], bool useGL, bool countAll, int* counter,
                                int limit) {
    BacktrackSolver solver;
    return solver.Solve(out, values, glKeys, glGroups, useGL, countAll, counter, limit);
}

int BacktrackSolver::CountUpToTwo(int16_t sole[81], const int16_t values[81]) {
    // The counter takes every grid of values the search would, and refuses the same ones.
    SolutionCounter counter;
    if (!counter.LoadValues(values)) {
        return 0;
    }
    int16_t solution[81];
    const int found = counter.Count(2, solution);
    if (found == 1) {
        std::memcpy(sole, solution, sizeof solution);
    }
    return found;
}

bool BacktrackSolver::GridOfValues(const int16_t values[81], CandidateGrid& grid) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int v = values[x * 9 + y];
            if (v == 0) {
                continue;
            }
            if (v < 0 || v > 9 || (grid.m_masks[x * 9 + y] >> (v - 1) & 1)) {
                return false;
            }
            grid.PlaceDigit(x, y, v);
        }
    }
    return true;
}

bool BacktrackSolver::Solve(int16_t out[81], const int16_t values[81], const int16_t glKeys[81],
                            const uint8_t glGroups[81], bool useGL, bool countAll, int* counter,
                            int limit) {
    m_work = 0;
    m_outOfWork = false;
    CandidateGrid grid{};
    if (!GridOfValues(values, grid)) {
        return false;
    }
    int16_t scratch[81] = {};
    const bool result = PrepareBacktrack(out != nullptr ? scratch : nullptr, grid, glKeys, glGroups,
                                         useGL, countAll, counter, limit);
    if (m_outOfWork) {
        std::memset(scratch, 0, sizeof scratch);
    }
    if (out != nullptr) {
        std::memcpy(out, scratch, sizeof scratch);
    }
    return result;
}

bool BacktrackSolver::PrepareBacktrack(int16_t out[81], const CandidateGrid& grid,
                                       const int16_t glKeys[81], const uint8_t glGroups[81],
                                       bool useGL, bool countAll, int* counter, int limit) {
    int ownCounter = 0;
    m_out = out;
    m_glKeys = glKeys;
    m_glGroups = glGroups;
    m_useGL = useGL && glKeys != nullptr && glGroups != nullptr;
    m_countAll = countAll;
    m_counter = counter != nullptr ? counter : &ownCounter;
    m_limit = limit;
    m_work = 0;
    m_outOfWork = false;
    m_relationCount = 0;
    m_equalKeys = false;
    m_checkPlain = false;
    m_countLevels = false;
    m_hasPending = false;
    m_descending = false;
    m_hasWitness = false;
    std::fill_n(m_phase, 81, 0);
    bool result = false;
    if (CountFast(out, grid, result)) {
        return result;
    }
    if (m_useGL) {
        CollectRelations();
    }
    m_checkPlain = m_method == Method::kFastest && m_budget != kUnlimited;
    m_depth = 0;
    m_levels[0] = grid;
    if (m_useGL) {
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                ExcludeByRelations(m_levels[0], x, y);
            }
        }
    }
    m_countLevels = m_checkPlain && m_countAll && m_relationCount > 0 && !m_equalKeys;
    bool stopped = BacktrackSearch();
    if (!stopped && m_hasPending && m_out != nullptr) {
        // The last solution of the last level counted whole, in the same order: the first
        // one with the numbers tried in descending order.
        m_countAll = false;
        m_countLevels = false;
        m_descending = true;
        m_depth = 0;
        m_levels[0] = m_pending;
        BacktrackSearch();
        stopped = m_outOfWork;
    }
    // The budget is checked before each step, and a last step may pass it: such a search is
    // not taken as settled either, so that one that is did no more than its budget.
    m_outOfWork = m_outOfWork || m_work > m_budget;
    return stopped && !m_outOfWork;
}

bool BacktrackSolver::CountFast(int16_t out[81], const CandidateGrid& grid, bool& result) {
    if (m_method == Method::kLiteral) {
        return false;
    }
    if (m_useGL && HasRelation(m_glKeys, m_glGroups)) {
        // Relations only narrow the plain board: a plain board without a solution has none
        // under them either. Anything else needs the search.
        SolutionCounter counter;
        if (!counter.Load(grid)) {
            return false;
        }
        const int found = CountWithinBudget(counter, 1, nullptr);
        if (m_outOfWork || found == 0) {
            result = false;
            return true;
        }
        return false;
    }
    // Solutions still to find before the search would stop. A counter already at or past the
    // limit never equals it again, so such a search runs to the end.
    int wanted = 1;
    if (m_countAll) {
        wanted = *m_counter < m_limit ? m_limit - *m_counter : INT_MAX;
    }
    // A solution is delivered only when it is the sole one, which takes a count of two.
    const int cap = out != nullptr ? 2 : wanted;
    SolutionCounter counter;
    if (!counter.Load(grid)) {
        return false;
    }
    int16_t solution[81];
    const int found = CountWithinBudget(counter, cap, out != nullptr ? solution : nullptr);
    if (m_outOfWork) {
        result = false;
        return true;
    }
    if (out != nullptr && found > 1) {
        return false;
    }
    if (found == 1 && out != nullptr) {
        std::memcpy(out, solution, sizeof solution);
    }
    const int counted = std::min(found, wanted);
    if (m_countAll) {
        *m_counter += counted;
    }
    result = counted == wanted;
    return true;
}

int BacktrackSolver::CountWithinBudget(SolutionCounter& counter, int cap, int16_t solution[81]) {
    if (m_budget == kUnlimited) {
        return counter.Count(cap, solution);
    }
    counter.SetWorkLimit(m_budget - m_work);
    const int found = counter.Count(cap, solution);
    m_work += counter.WorkDone();
    m_outOfWork = counter.OutOfWork();
    return found;
}

bool BacktrackSolver::BacktrackSearch() {
    CandidateGrid& grid = m_levels[m_depth];
    for (;;) {
        int x = 0;
        int y = 0;
        int count = 0;
        if (!grid.FindMostConstrainedCell(x, y, count)) {
            return false;
        }
        if (count == 10) {
            if (m_out != nullptr) {
                std::memcpy(m_out, grid.m_values, sizeof grid.m_values);
            }
            m_hasPending = false;
            if (!m_countAll) {
                return true;
            }
            return ++*m_counter == m_limit;
        }
        // Running out unwinds every level as a stop does; the caller tells the two apart.
        if (m_work >= m_budget) {
            m_outOfWork = true;
            return true;
        }
        const int cell = x * 9 + y;
        if (count == 1) {
            Place(grid, x, y, g_candidateTables.LowestRemaining(grid.m_masks[cell]));
            continue;
        }
        if (m_countLevels && *m_counter < m_limit) {
            // A level with fewer solutions than the count still wants is counted whole, and
            // left for its last solution to be found should no later level have one.
            const int wanted = m_limit - *m_counter;
            const int found = CountLevel(grid, wanted);
            if (found < 0) {
                m_outOfWork = true;
                return true;
            }
            if (found < wanted) {
                *m_counter += found;
                if (found > 0) {
                    m_pending = grid;
                    m_hasPending = true;
                }
                return false;
            }
        } else if ((m_relationCount > 0 || m_checkPlain) && Hopeless(grid)) {
            return false;
        }
        unsigned tried = grid.m_masks[cell];
        while (tried != 511) {
            // Ascending; descending only where the last solution of a level is wanted.
            const int n = m_descending ? std::bit_width(~tried & 511u)
                                       : g_candidateTables.LowestRemaining(tried);
            tried |= 1u << (n - 1);
            m_levels[m_depth + 1] = grid;
            ++m_depth;
            Place(m_levels[m_depth], x, y, n);
            const bool stopped = BacktrackSearch();
            --m_depth;
            if (stopped) {
                return true;
            }
        }
        return false;
    }
}

bool BacktrackSolver::Hopeless(const CandidateGrid& grid) {
    CandidateGrid narrowed = grid;
    if (m_relationCount > 0 && !NarrowByRelations(narrowed)) {
        return true;
    }
    if (!m_checkPlain) {
        return false;
    }
    // A solution found for an earlier level that this one still allows shows it has one.
    if (m_hasWitness && Allows(narrowed, m_witness)) {
        return false;
    }
    if (PlainCount(narrowed, 1) == 0) {
        return true;
    }
    if (m_relationCount == 0) {
        return false;
    }
    // A level with a plain solution may still have none under the relations: a search of
    // its own on a copy, which narrows at every branch, tells.
    return SearchCopy(narrowed, 1) == 0;
}

int BacktrackSolver::CountLevel(const CandidateGrid& grid, int cap) {
    CandidateGrid narrowed = grid;
    if (!NarrowByRelations(narrowed)) {
        return 0;
    }
    if (!(m_hasWitness && Allows(narrowed, m_witness)) && PlainCount(narrowed, 1) == 0) {
        return 0;
    }
    return SearchCopy(narrowed, cap);
}

int BacktrackSolver::PlainCount(const CandidateGrid& grid, int cap) {
    // The relations only narrow the plain board, so a level without a plain solution has
    // none under them either. A sparse level without one can take the counter long to prove
    // so, but often falls to the numbers' patterns: a short count first, as most levels have
    // a solution, then the patterns, then the count with the rest of the budget. The work
    // counts, and a count that runs out proves nothing.
    SolutionCounter counter;
    if (!counter.Load(grid)) {
        return -1;
    }
    for (const bool first : {true, false}) {
        if (!first && DigitPatterns::NoSolution(grid, m_work, m_budget)) {
            return 0;
        }
        counter.SetWorkLimit(first ? std::min(m_budget - m_work, kFirstLookWork)
                                   : m_budget - m_work);
        int16_t solution[81];
        const int found = counter.Count(cap, solution);
        m_work += counter.WorkDone();
        // Under relations a plain solution need not be one of the search's.
        if (found > 0 && m_relationCount == 0) {
            std::memcpy(m_witness, solution, sizeof solution);
            m_hasWitness = true;
        }
        if (!counter.OutOfWork()) {
            return found;
        }
        if (m_work >= m_budget) {
            break;
        }
    }
    return -1;
}

int BacktrackSolver::SearchCopy(const CandidateGrid& grid, int cap) {
    if (m_hasWitness) {
        std::memcpy(m_phase, m_witness, sizeof m_phase);
    }
    m_hasWitness = false;
    m_copyFound = 0;
    m_copyCap = cap;
    m_copyEnd = m_work + kCountingWork;
    if (!SearchCopyLevel(grid)) {
        return m_copyFound;
    }
    // Stopped at the cap, or after a solution when counting took longer than the level is
    // worth: taken as at least cap, so that the level is searched as it stands.
    return m_copyFound >= cap || (m_copyFound > 0 && m_work < m_budget) ? cap : -1;
}

bool BacktrackSolver::SearchCopyLevel(CandidateGrid grid) {
    if (m_work >= m_budget || (m_copyFound > 0 && m_work >= m_copyEnd)) {
        return true;
    }
    m_work += kCopyLevelWork;
    if (!NarrowByRelations(grid)) {
        return false;
    }
    // Every open cell's candidates. One left with a single candidate is filled: the narrowing
    // has spread it and kept its relations, so the next narrowing need not do so again.
    int candidates[81];
    for (int c = 0; c < 81; ++c) {
        candidates[c] = grid.m_values[c] != 0 ? 1 : std::popcount(~grid.m_masks[c] & 511u);
        if (grid.m_values[c] == 0 && candidates[c] == 1) {
            grid.m_values[c] = static_cast<int16_t>(std::countr_zero(~grid.m_masks[c] & 511u) + 1);
        }
    }
    // The cell to branch on: few candidates and many relations to other unsettled cells,
    // whose bounds then narrow in turn (the first of the best in x-major order). None left
    // is a solution, as the narrowing leaves no two singles that break a rule.
    int related[81] = {};
    for (int r = 0; r < m_relationCount; ++r) {
        const int a = m_relations[r].m_smaller;
        const int b = m_relations[r].m_greater;
        if (candidates[a] > 1 && candidates[b] > 1) {
            ++related[a];
            ++related[b];
        }
    }
    int best = -1;
    int bestScore = INT_MAX;
    for (int c = 0; c < 81; ++c) {
        const int score = 2 * candidates[c] - related[c];
        if (candidates[c] > 1 && score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (best < 0) {
        if (++m_copyFound == 1) {
            std::memcpy(m_witness, grid.m_values, sizeof m_witness);
            m_hasWitness = true;
        }
        return m_copyFound >= m_copyCap;
    }
    // Two halves of the candidates, which the bounds of the relations carry further than a
    // single number: the lower first, or the one with the number of the last solution found,
    // as a solution near it is likely.
    const unsigned numbers = ~grid.m_masks[best] & 511u;
    unsigned lower = 0;
    unsigned rest = numbers;
    for (int k = candidates[best] / 2; k > 0; --k) {
        lower |= rest & -rest;
        rest &= rest - 1;
    }
    const unsigned halves[2] = {lower, numbers & ~lower};
    const bool upperFirst = m_phase[best] > 0 && (halves[1] >> (m_phase[best] - 1) & 1);
    for (int k = 0; k < 2; ++k) {
        m_work += kPlacementWork;
        CandidateGrid branch = grid;
        branch.m_masks[best] = static_cast<uint16_t>(511u & ~halves[upperFirst ? 1 - k : k]);
        if (SearchCopyLevel(branch)) {
            return true;
        }
    }
    return false;
}

bool BacktrackSolver::Allows(const CandidateGrid& grid, const int16_t solution[81]) {
    for (int c = 0; c < 81; ++c) {
        const int v = solution[c];
        if (grid.m_values[c] != 0 ? grid.m_values[c] != v : (grid.m_masks[c] >> (v - 1) & 1)) {
            return false;
        }
    }
    return true;
}

// Candidates as set bits here (bit n-1 for n), the opposite of the masks. A filled cell keeps
// the one bit of its number and is never narrowed; an open cell is an empty one. Every step is
// a consequence of the rules the search keeps: the numbers of a row, column and box differ, and
// of two related cells the smaller key holds the smaller number once one of them is placed by
// the search. Two filled cells are left alone, as givens need not keep their order.
bool BacktrackSolver::NarrowByRelations(CandidateGrid& grid) {
    uint16_t candidates[81];
    bool open[81];
    bool spread[81] = {};
    for (int c = 0; c < 81; ++c) {
        open[c] = grid.m_values[c] == 0;
        candidates[c] = open[c] ? static_cast<uint16_t>(~grid.m_masks[c] & 511)
                                : static_cast<uint16_t>(1u << (grid.m_values[c] - 1));
        if (candidates[c] == 0) {
            return false;
        }
    }
    bool changed = true;
    // Narrows an open cell; false when nothing is left.
    auto narrow = [&](int c, unsigned allowed) {
        const auto kept = static_cast<uint16_t>(candidates[c] & allowed);
        if (kept != candidates[c]) {
            candidates[c] = kept;
            changed = true;
        }
        return kept != 0;
    };
    while (changed) {
        m_work += kNarrowingWork;
        changed = false;
        for (int r = 0; r < m_relationCount; ++r) {
            const int s = m_relations[r].m_smaller;
            const int g = m_relations[r].m_greater;
            // Below the greater cell's highest number, above the smaller cell's lowest.
            const int highest = std::bit_width(candidates[g]);
            const int lowest = std::countr_zero(candidates[s]) + 1;
            if ((open[s] && !narrow(s, (1u << (highest - 1)) - 1)) ||
                (open[g] && !narrow(g, 511u & ~((1u << lowest) - 1)))) {
                return false;
            }
        }
        for (int c = 0; c < 81; ++c) {
            if (!open[c] || spread[c] || !std::has_single_bit(candidates[c])) {
                continue;
            }
            spread[c] = true;
            const int x = c / 9;
            const int y = c % 9;
            const int x0 = x / 3 * 3;
            const int y0 = y / 3 * 3;
            const unsigned others = 511u & ~candidates[c];
            for (int k = 0; k < 9; ++k) {
                for (const int p : {k * 9 + y, x * 9 + k, (x0 + k % 3) * 9 + y0 + k / 3}) {
                    if (p != c && open[p] && !narrow(p, others)) {
                        return false;
                    }
                }
            }
        }
        // Every number needs a place in each unit; one with a single open place takes it.
        for (int u = 0; u < 27; ++u) {
            int cells[9];
            for (int k = 0; k < 9; ++k) {
                cells[k] = u < 9    ? u * 9 + k
                           : u < 18 ? k * 9 + u - 9
                                    : ((u - 18) % 3 * 3 + k % 3) * 9 + (u - 18) / 3 * 3 + k / 3;
            }
            unsigned once = 0;
            unsigned twice = 0;
            for (const int c : cells) {
                twice |= once & candidates[c];
                once |= candidates[c];
            }
            if (once != 511) {
                return false;
            }
            for (const int c : cells) {
                const unsigned single = candidates[c] & ~twice;
                if (open[c] && single != 0 && !narrow(c, single)) {
                    return false;
                }
            }
        }
    }
    for (int c = 0; c < 81; ++c) {
        if (open[c]) {
            grid.m_masks[c] = static_cast<uint16_t>(511u & ~candidates[c]);
        }
    }
    return true;
}

void BacktrackSolver::CollectRelations() {
    m_relationCount = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int cell = x * 9 + y;
            const int right = x % 3 < 2 ? cell + 9 : -1;
            const int below = y % 3 < 2 ? cell + 1 : -1;
            for (const int other : {right, below}) {
                if (other < 0 || m_glKeys[cell] == 0 || m_glKeys[other] == 0 ||
                    m_glGroups[cell] != m_glGroups[other]) {
                    continue;
                }
                if (m_glKeys[cell] == m_glKeys[other]) {
                    m_equalKeys = true;
                    continue;
                }
                const bool first = m_glKeys[cell] < m_glKeys[other];
                m_relations[m_relationCount++] = {static_cast<uint8_t>(first ? cell : other),
                                                  static_cast<uint8_t>(first ? other : cell)};
            }
        }
    }
}

bool BacktrackSolver::HasRelation(const int16_t glKeys[81], const uint8_t glGroups[81]) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int cell = x * 9 + y;
            if (glKeys[cell] == 0) {
                continue;
            }
            const int right = x % 3 < 2 ? cell + 9 : -1;
            const int below = y % 3 < 2 ? cell + 1 : -1;
            for (const int other : {right, below}) {
                if (other >= 0 && glKeys[other] != 0 && glGroups[other] == glGroups[cell]) {
                    return true;
                }
            }
        }
    }
    return false;
}

void BacktrackSolver::Place(CandidateGrid& grid, int x, int y, int n) {
    m_work += kPlacementWork;
    grid.PlaceDigit(x, y, n);
    if (m_useGL) {
        RefreshNeighbours(grid, x, y);
    }
}

void BacktrackSolver::ExcludeByRelations(CandidateGrid& grid, int x, int y) const {
    const int cell = x * 9 + y;
    const int key = m_glKeys[cell];
    if (key == 0) {
        return;
    }
    const struct {
        bool exists;
        int dx;
        int dy;
    } neighbours[4] = {
        {x % 3 > 0, -1, 0},
        {x % 3 < 2, 1, 0},
        {y % 3 > 0, 0, -1},
        {y % 3 < 2, 0, 1},
    };
    for (const auto& n : neighbours) {
        if (!n.exists) {
            continue;
        }
        const int other = (x + n.dx) * 9 + y + n.dy;
        const int w = grid.m_values[other];
        if (w < 1 || w > 9 || m_glKeys[other] == 0 || m_glGroups[other] != m_glGroups[cell]) {
            continue;
        }
        const int excluded = key < m_glKeys[other] ? g_candidateTables.AtLeastMask(w)
                                                   : g_candidateTables.AtMostMask(w);
        grid.m_masks[cell] = static_cast<uint16_t>(grid.m_masks[cell] | excluded);
    }
}

void BacktrackSolver::RefreshNeighbours(CandidateGrid& grid, int x, int y) const {
    if (x > 0) {
        ExcludeByRelations(grid, x - 1, y);
    }
    if (x < 8) {
        ExcludeByRelations(grid, x + 1, y);
    }
    if (y > 0) {
        ExcludeByRelations(grid, x, y - 1);
    }
    if (y < 8) {
        ExcludeByRelations(grid, x, y + 1);
    }
}
