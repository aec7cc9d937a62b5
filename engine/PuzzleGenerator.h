// PuzzleGenerator: makes one puzzle from a request: a random complete grid, then cells removed
// in symmetric groups, in a shuffled order, until the logic solver rates a candidate as the
// level asks.
//
// Which board a request yields is fixed by the seed: every random choice is a draw of one
// linear congruential sequence seeded with it, and the order of the draws, the solver's ladder
// and the removal order list are part of that contract. A generator owns its random state, its
// solver state and its work buffers, so generators on different threads never meet; one
// generator serves one generation at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CandidateGrid.h"
#include "engine/GeneratorTask.h"
#include "engine/LogicSolver.h"
#include "foundation/RandomSource.h"

class PuzzleGenerator {
public:
    enum class Symmetry { kPoint, kVertical, kHorizontal, kQuad, kNone };
    enum class Verdict { kNeither, kTooHard, kAccepted };

    PuzzleGenerator();
    PuzzleGenerator(const PuzzleGenerator&) = delete;
    PuzzleGenerator& operator=(const PuzzleGenerator&) = delete;

    // The whole generation of the task's request into its result, spending at most runLimit
    // ladder runs. The search stops early once cancel (when not null) is set, checked before
    // every run, or when the next run would pass the limit; the outcome then says which, and
    // the result holds nothing of use. The runs spent are in the task's rating either way.
    // Counting work, not time, gives a request the same outcome on any machine and load.
    void Generate(GeneratorTask& task, const std::atomic<bool>* cancel, int32_t runLimit);

    // A random complete grid, drawn from the current random state.
    void FillRandomGrid(CandidateGrid& grid);
    RandomSource& Random() { return m_random; }

    // The first symmetry flag set, in the order point, vertical, horizontal, quad.
    static Symmetry SymmetryOf(const PuzzleDescriptor& request);
    // How many removal groups cover the board: 41, 45, 45, 25 or 81.
    static int GroupCount(Symmetry symmetry);
    // Empties the cells of group k; the number of cells emptied (1, 2 or 4).
    static int RemoveSymmetricCells(Symmetry symmetry, int16_t values[81], int k);
    // Writes the greater/less groups of the cells of group k: bit on every cell for point and
    // none, 1 on the first cell and bit on its partners otherwise. The number of cells written.
    static int SetSymmetricGlGroups(Symmetry symmetry, uint8_t groups[81], int k, int bit);
    // The acceptance table: whether a candidate that the solver rated at level rated, with
    // left givens and marks greater/less marks left, fits the requested level.
    static Verdict Judge(int level, bool gl, int rated, int left, int marks,
                         const RatingRecord& rating, const GeneratorOptions& options);

private:
    struct GlRecord {
        int16_t m_keys[81];
        uint8_t m_groups[81];
    };

    void DigHoles(CandidateGrid& grid, bool gl);
    // One level of the search; true once a candidate was accepted below it or the search is
    // stopping.
    bool DigHolesRecursive(int count, int givens, int marks, int tries, int depth, int16_t grid[81],
                           int16_t solution[81], GlRecord& glRecord);
    // The cancel and run-limit poll; once it says stop it keeps saying so.
    bool Stopping();
    // Takes the candidate that removes group k (and, for greater/less, writes group h's marks
    // with bit) as the task's result.
    void Accept(int k, int h, int bit, int left, int16_t grid[81], GlRecord& glRecord);

    RandomSource m_random;
    std::unique_ptr<SolverContext> m_context;
    LogicSolver m_solver;
    GeneratorTask* m_task = nullptr;
    Symmetry m_symmetry = Symmetry::kPoint;
    bool m_gl = false;
    std::vector<int> m_order;
    int m_backJump = 0;
    // One values grid, and for greater/less one record, per depth of the search.
    std::vector<int16_t> m_gridBuffers;
    std::vector<GlRecord> m_glBuffers;
    const std::atomic<bool>* m_cancel = nullptr;
    int32_t m_runLimit = 0;
    int32_t m_runs = 0;
    GeneratorTask::Outcome m_stop = GeneratorTask::Outcome::kPending;
};
