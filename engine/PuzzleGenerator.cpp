// PuzzleGenerator: the random fill, the removal search and the acceptance table.
//
// The search keeps one list of removal groups for the whole generation. At depth d the entries
// before index d are the groups removed on the way down and the entries from d on are the rest;
// each try moves its entry to the end, so a level that runs all its tries leaves its part of the
// list as it found it. Back-jumps leave the loop without that move, and the list is never
// reshuffled: its state carries across back-jumps and repeats of the search.
#include "engine/PuzzleGenerator.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>

#include "engine/BacktrackSolver.h"
#include "engine/CandidateTables.h"

namespace {

// Givens must stay below these for a board of level 1..5 to be accepted.
constexpr int kStandardGivens[6] = {0, 37, 34, 31, 30, 30};
// Indexed by level, and the bound itself is excluded: level 3 needs at most 19 givens.
constexpr int kGlGivens[6] = {0, 32, 24, 20, 16, 12};
// A greater/less eXtreme board keeps fewer than this many marks.
constexpr int kGlExtremeMarks = 60;

// The cells (x*9 + y) of removal group k, its first cell first; returns their number.
int GroupCells(PuzzleGenerator::Symmetry symmetry, int k, int cells[4]) {
    using Symmetry = PuzzleGenerator::Symmetry;
    const CandidateTables& t = g_candidateTables;
    int x = t.Mod9(k);
    int y = t.Div9(k);
    // The horizontal case mirrors x, so x takes the slow index: 45 groups then run through x 0..4
    // with every y. Quad walks only the 5 by 5 quarter that includes both middle lines.
    if (symmetry == Symmetry::kHorizontal) {
        x = t.Div9(k);
        y = t.Mod9(k);
    } else if (symmetry == Symmetry::kQuad) {
        x = t.Mod5(k);
        y = t.Div5(k);
    }
    int n = 0;
    cells[n++] = x * 9 + y;
    switch (symmetry) {
    case Symmetry::kPoint:
        // The centre is its own partner. Listing it twice would make the returned count, which
        // callers subtract from the givens, one too high. Elsewhere x 1, y 1 pairs with x 7, y 7,
        // cells 10 and 70.
        if (x != 4 || y != 4) {
            cells[n++] = (8 - x) * 9 + 8 - y;
        }
        break;
    case Symmetry::kVertical:
        if (y != 4) {
            cells[n++] = x * 9 + 8 - y;
        }
        break;
    case Symmetry::kHorizontal:
        if (x != 4) {
            cells[n++] = (8 - x) * 9 + y;
        }
        break;
    case Symmetry::kQuad:
        // A quad group has four cells off the middle lines, two on one of them and one at the
        // centre: 16 * 4 + 8 * 2 + 1 = 81 cells, each in one group.
        if (x != 4 && y == 4) {
            cells[n++] = (8 - x) * 9 + 4;
        } else if (x != 4) {
            cells[n++] = (8 - x) * 9 + y;
            cells[n++] = x * 9 + 8 - y;
            cells[n++] = (8 - x) * 9 + 8 - y;
        } else if (y != 4) {
            cells[n++] = 4 * 9 + 8 - y;
        }
        break;
    case Symmetry::kNone:
        break;
    }
    return n;
}

} // namespace

// m_context is declared before m_solver in the class, so it already exists when the solver takes
// the reference.
PuzzleGenerator::PuzzleGenerator()
    : m_context(std::make_unique<SolverContext>()), m_solver(*m_context) {
    // A candidate without exactly one solution is never looked at again.
    m_solver.SetSolutionOfAmbiguousBoards(false);
}

void PuzzleGenerator::Generate(GeneratorTask& task, const std::atomic<bool>* cancel,
                               int32_t runLimit) {
    const auto start = std::chrono::steady_clock::now();
    m_task = &task;
    m_cancel = cancel;
    m_runLimit = runLimit;
    m_runs = 0;
    m_stop = GeneratorTask::Outcome::kPending;
    m_symmetry = SymmetryOf(task.m_request);
    m_gl = task.m_options.m_greaterLess != 0;
    m_solver.SetGreaterLessOption(&task.m_options.m_greaterLess);
    // Seeding must come before the fill, because the fill, the shuffle and the search all draw
    // from this one sequence.
    m_random.Seed(static_cast<uint32_t>(task.m_request.m_seed));

    CandidateGrid grid{};
    FillRandomGrid(grid);
    for (int i = 0; i < 81; ++i) {
        task.m_glKeys[i] = m_gl ? grid.m_values[i] : 0;
        task.m_glGroups[i] = 0;
        task.m_solution[i] = grid.m_values[i];
        task.m_grid.m_values[i] = grid.m_values[i];
        // The task starts out as the full board with every cell given; Accept overwrites this when
        // a candidate fits.
        task.m_givens[i] = 1;
    }
    DigHoles(grid, m_gl);

    task.m_duration = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count());
    // The search ends only by accepting a candidate or by setting m_stop, so a stop still pending
    // here means Accept has filled the task.
    if (m_stop == GeneratorTask::Outcome::kPending) {
        task.m_outcome = GeneratorTask::Outcome::kGenerated;
        task.m_rating.CopyFrom(m_solver.State().m_rating);
        // Accept copies only the values, so the masks must be rebuilt from them.
        task.m_grid.RebuildMasks();
    } else {
        task.m_outcome = m_stop;
        // Accept did not run on this path, so the generator's own count is stored instead of the
        // solver's rating.
        task.m_rating.m_runs = m_runs;
    }
    // The solver was given a pointer into the task's options, which must not outlast this call.
    m_solver.SetGreaterLessOption(nullptr);
    m_task = nullptr;
    m_cancel = nullptr;
}

void PuzzleGenerator::FillRandomGrid(CandidateGrid& grid) {
    auto search = std::make_unique<BacktrackSolver>();
    grid = CandidateGrid{};
    for (;;) {
        int x = 0;
        int y = 0;
        int count = 0;
        if (!grid.FindMostConstrainedCell(x, y, count) || count == 10) {
            return;
        }
        // A reference into the grid itself: set bits are excluded digits, and a digit that fails
        // below stays excluded for the next draw.
        uint16_t& mask = grid.m_masks[x * 9 + y];
        // The grid stays completable, so some candidate of the cell always completes it.
        for (;;) {
            uint32_t r =
                m_random.Below(static_cast<uint32_t>(g_candidateTables.RemainingCount(mask)));
            int n = 0;
            // Finds the r-th digit still allowed: a set bit is skipped without using up r. With
            // digits 1 and 3 excluded (mask 0x5) and r = 1, n passes 0, 1 and 2 and stops at 3,
            // which is digit 4.
            while ((mask >> n) & 1 || r-- != 0) {
                ++n;
            }
            CandidateGrid copy = grid;
            // The digit is tried on a copy, so a failure leaves the values of the real grid
            // untouched.
            copy.PlaceDigit(x, y, n + 1);
            if (search->PrepareBacktrack(nullptr, copy, nullptr, nullptr, false, false, nullptr,
                                         0)) {
                grid.PlaceDigit(x, y, n + 1);
                break;
            }
            mask |= static_cast<uint16_t>(1 << n);
        }
    }
}

void PuzzleGenerator::DigHoles(CandidateGrid& grid, bool gl) {
    const int count = GroupCount(m_symmetry);
    m_order.resize(count);
    std::iota(m_order.begin(), m_order.end(), 0);
    // Each step swaps in one of the entries not yet fixed. The draw is made for the last entry
    // too, where only itself is left; dropping it would alter the sequence that decides the board.
    for (int j = 0; j < count; ++j) {
        const int r = static_cast<int>(m_random.Below(static_cast<uint32_t>(count - j)));
        std::swap(m_order[j], m_order[j + r]);
    }
    m_task->m_givensLeft = 81;
    m_backJump = 0;
    int16_t solution[81];
    std::memcpy(solution, grid.m_values, sizeof solution);
    GlRecord glRecord;
    std::memcpy(glRecord.m_keys, grid.m_values, sizeof glRecord.m_keys);
    std::memset(glRecord.m_groups, 0, sizeof glRecord.m_groups);
    // A solver run does not reset the run and step totals, so they are cleared here to cover this
    // generation alone.
    m_solver.State().m_rating.ClearCounts();

    // Depth stays below count, which is at most 81, so every depth has its own slot. The buffers
    // must not be resized during the search, since each level holds a pointer or reference into
    // them.
    m_gridBuffers.assign(81 * 81, 0);
    if (gl) {
        m_glBuffers.assign(81, glRecord);
    }
    // A pass that accepts nothing returns false and the search starts again from the full grid,
    // with the list as the last pass left it. An accepted candidate, a cancel or the run limit
    // ends the loop.
    while (!DigHolesRecursive(count, 81, 81, count, 0, grid.m_values, solution, glRecord)) {
    }
    m_gridBuffers = {};
    m_glBuffers = {};
}

// Tries is always count minus depth, the length of the list's untried part. The grid and glRecord
// belong to this level and change only on acceptance, whereas solution is one array shared by all
// depths.
bool PuzzleGenerator::DigHolesRecursive(int count, int givens, int marks, int tries, int depth,
                                        int16_t grid[81], int16_t solution[81],
                                        GlRecord& glRecord) {
    if (Stopping()) {
        return true;
    }
    SolverState& state = m_solver.State();
    RatingRecord& rating = state.m_rating;
    const int level = m_task->m_request.m_level;
    const bool pure = m_task->m_options.m_pureLogic != 0;
    for (int i = 0; i < tries; ++i) {
        // The index stays at depth for every try, because the rotation at the end of the loop
        // brings the next entry there.
        const int k = m_order[depth];
        std::memcpy(state.m_values, grid, sizeof state.m_values);
        std::memcpy(state.m_solution, solution, sizeof state.m_solution);
        int d = marks;
        // The random group whose marks change, and its bit, are drawn for every try of the
        // variant, whatever becomes of the try.
        int h = 0;
        int bit = 0;
        if (m_gl) {
            std::memcpy(state.m_glKeys, glRecord.m_keys, sizeof state.m_glKeys);
            std::memcpy(state.m_glGroups, glRecord.m_groups, sizeof state.m_glGroups);
            h = static_cast<int>(m_random.Below(static_cast<uint32_t>(count)));
            bit = static_cast<int>(m_random.Next() & 1);
            d -= SetSymmetricGlGroups(m_symmetry, state.m_glGroups, h, bit);
        }
        // Groups on the current path are distinct and do not overlap, so the number of cells
        // written is exactly the number of givens lost.
        const int left = givens - RemoveSymmetricCells(m_symmetry, state.m_values, k);
        if (Stopping()) {
            return true;
        }
        ++m_runs;
        const int16_t score = m_solver.Run(level, m_gl);
        if (score != 0) {
            std::memcpy(solution, state.m_solution, sizeof state.m_solution);
        }
        // A run that gives up counts no solutions, so the Unsolved clause never holds here.
        const bool eligible =
            state.m_solutions == 1 && (score > 0 || (rating.m_unsolved != 0 && !pure));
        if (eligible) {
            const int rated = rating.Level(m_gl);
            // Set before judging, so that the rating Accept copies already carries the candidate's
            // number of givens.
            rating.m_cells = static_cast<int16_t>(left);
            const Verdict verdict = Judge(level, m_gl, rated, left, d, rating, m_task->m_options);
            if (verdict == Verdict::kAccepted) {
                Accept(k, h, bit, left, grid, glRecord);
                return true;
            }
            bool jumped = false;
            // The draw is made only below the top level and only for an eligible candidate that
            // was not accepted. The order of the two conditions matters, as an extra draw would
            // shift all later ones. The chance is about 1 in 20, or 1 in 10 for greater/less.
            if (depth > 0 && m_random.Next() % (m_gl ? 10 : 20) == 1) {
                // The value is how many levels to leave. Drawing 3 at depth 7 leaves depths 7, 6
                // and 5, each lowering the count by one, and depth 4 goes on with its next entry.
                // Drawing 0 only skips the descent. As the value is below depth, the top level is
                // never left this way.
                m_backJump = static_cast<int>(m_random.Next() % static_cast<uint32_t>(depth));
                jumped = true;
            }
            // A board that is too hard is not dug further; the loop moves on to the next group at
            // this depth.
            if (verdict == Verdict::kNeither && !jumped) {
                int16_t* next = &m_gridBuffers[depth * 81];
                std::memcpy(next, grid, 81 * sizeof(int16_t));
                GlRecord* nextGl = &glRecord;
                if (m_gl) {
                    // The deeper level gets its own copy, so the next try here starts again from
                    // this level's unchanged marks.
                    nextGl = &m_glBuffers[depth];
                    *nextGl = glRecord;
                    SetSymmetricGlGroups(m_symmetry, nextGl->m_groups, h, bit);
                }
                RemoveSymmetricCells(m_symmetry, next, k);
                if (DigHolesRecursive(count, left, m_gl ? d : 0, tries - 1, depth + 1, next,
                                      solution, *nextGl)) {
                    return true;
                }
            }
        }
        if (m_backJump != 0) {
            break;
        }
        std::rotate(m_order.begin() + depth, m_order.begin() + depth + 1, m_order.end());
    }
    if (m_backJump != 0) {
        --m_backJump;
    }
    return false;
}

void PuzzleGenerator::Accept(int k, int h, int bit, int left, int16_t grid[81],
                             GlRecord& glRecord) {
    GeneratorTask& task = *m_task;
    const SolverState& state = m_solver.State();
    if (m_gl) {
        // The try changed only the solver's state, so the marks and the removal are repeated on
        // this level's own data before it is copied out. Overwriting that data is harmless, as the
        // search ends here.
        SetSymmetricGlGroups(m_symmetry, glRecord.m_groups, h, bit);
    }
    RemoveSymmetricCells(m_symmetry, grid, k);
    std::memcpy(task.m_grid.m_values, grid, sizeof task.m_grid.m_values);
    std::memcpy(task.m_solution, state.m_solution, sizeof task.m_solution);
    CandidateGrid::GivensFromValues(task.m_givens, grid);
    std::memcpy(task.m_glKeys, glRecord.m_keys, sizeof task.m_glKeys);
    std::memcpy(task.m_glGroups, glRecord.m_groups, sizeof task.m_glGroups);
    task.m_givensLeft = left;
    task.m_rating.CopyFrom(state.m_rating);
}

bool PuzzleGenerator::Stopping() {
    if (m_stop != GeneratorTask::Outcome::kPending) {
        return true;
    }
    // Cancel is tested before the limit, so it decides the outcome when both apply. With a limit
    // of 0 the search stops before its first run and reports no board.
    if (m_cancel != nullptr && m_cancel->load(std::memory_order_acquire)) {
        m_stop = GeneratorTask::Outcome::kCancelled;
    } else if (m_runs >= m_runLimit) {
        m_stop = GeneratorTask::Outcome::kNoBoard;
    }
    return m_stop != GeneratorTask::Outcome::kPending;
}

PuzzleGenerator::Symmetry PuzzleGenerator::SymmetryOf(const PuzzleDescriptor& request) {
    if (request.m_point) {
        return Symmetry::kPoint;
    }
    if (request.m_vertical) {
        return Symmetry::kVertical;
    }
    if (request.m_horizontal) {
        return Symmetry::kHorizontal;
    }
    return request.m_quad ? Symmetry::kQuad : Symmetry::kNone;
}

int PuzzleGenerator::GroupCount(Symmetry symmetry) {
    switch (symmetry) {
    case Symmetry::kPoint:
        // The centre alone plus 80 / 2 pairs makes 41. For the mirrors, 9 cells on the axis plus
        // 72 / 2 pairs makes 45.
        return 41;
    case Symmetry::kVertical:
    case Symmetry::kHorizontal:
        return 45;
    case Symmetry::kQuad:
        return 25;
    case Symmetry::kNone:
        break;
    }
    return 81;
}

int PuzzleGenerator::RemoveSymmetricCells(Symmetry symmetry, int16_t values[81], int k) {
    int cells[4];
    const int n = GroupCells(symmetry, k, cells);
    for (int i = 0; i < n; ++i) {
        values[cells[i]] = 0;
    }
    return n;
}

int PuzzleGenerator::SetSymmetricGlGroups(Symmetry symmetry, uint8_t groups[81], int k, int bit) {
    int cells[4];
    const int n = GroupCells(symmetry, k, cells);
    // Under the mirror symmetries and quad the first cell always gets 1, so a group of one cell
    // ignores bit. Quad group 0 with bit 0 writes 1 to the corner at x 0, y 0 and 0 to the other
    // three corners.
    const bool sameBit = symmetry == Symmetry::kPoint || symmetry == Symmetry::kNone;
    for (int i = 0; i < n; ++i) {
        groups[cells[i]] = static_cast<uint8_t>(i == 0 && !sameBit ? 1 : bit);
    }
    return n;
}

PuzzleGenerator::Verdict PuzzleGenerator::Judge(int level, bool gl, int rated, int left, int marks,
                                                const RatingRecord& rating,
                                                const GeneratorOptions& options) {
    if (level < 5) {
        // Being too hard is decided before the givens are looked at, so it holds however many are
        // left.
        if (rated > level) {
            return Verdict::kTooHard;
        }
        const int limit = gl ? kGlGivens[level] : kStandardGivens[level];
        // At standard level 2, a candidate rated 2 passes with 33 givens; with 34 it is neither,
        // and the search may dig on from it.
        return rated == level && left < limit ? Verdict::kAccepted : Verdict::kNeither;
    }
    // Nothing is too hard for eXtreme.
    bool accepted = false;
    if (gl) {
        // Greater/less also takes a board the solver left unsolved, and bounds the marks as well
        // as the givens; the standard rule below insists on a rating of 5.
        accepted = left < kGlGivens[5] && marks < kGlExtremeMarks &&
                   (rated == 5 || rating.m_unsolved > 0) && options.ExtremeTestPasses(rating);
    } else {
        accepted = left < kStandardGivens[5] && rated == 5 && options.ExtremeTestPasses(rating);
    }
    return accepted ? Verdict::kAccepted : Verdict::kNeither;
}
