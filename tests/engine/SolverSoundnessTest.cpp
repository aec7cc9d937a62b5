// Soundness of the techniques over a corpus of real boards: driven step by step in the
// ladder's order, no step may remove a solution's number, place a wrong one, or leave the
// four working views disagreeing.
#include "engine/LogicSolver.h"

#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace solvertest;

// Called with a technique's name after every finding and placement of a step.
using Checkpoint = std::function<void(const char*)>;

// One step in the ladder's order, without the greater/less techniques.
// Returns false when nothing could be placed.
bool Step(LogicSolver& solver, RatingRecord& rating, const Checkpoint& after = {}) {
    SolverMasks& m = solver.Masks();
    // Passes a finder's result through unchanged, so the calls can be chained with ||. The
    // checkpoint runs only for a finding, and an empty function, as SolveAll leaves it, is
    // skipped.
    const auto tried = [&after](const char* name, bool found) {
        if (found && after) {
            after(name);
        }
        return found;
    };
    using Find = std::function<bool()>;
    // The order of the entries is the order of the search. Entry 0, the pairs, is also called by
    // index ahead of the reduction below, so it must stay first.
    const std::pair<const char*, Find> removers[] = {
        {"pairs", [&] { return solver.FindNRule(2, 2); }},
        {"triples", [&] { return solver.FindNRule(3, 3); }},
        {"row X-wing", [&] { return solver.FindXWingRows(); }},
        {"column X-wing", [&] { return solver.FindXWingColumns(); }},
        {"XY-wing", [&] { return solver.FindXYWing(); }},
        {"quads", [&] { return solver.FindNRule(4, 6); }},
        {"swordfish", [&] { return solver.FindSwordfish(); }},
        {"jellyfish", [&] { return solver.FindJellyfish(); }},
        {"colours", [&] { return solver.FindColours(); }},
    };
    solver.Pool().SetLastPlacement(nullptr);
    // The || chain stops at the first finding, so at most one technique acts here. Both work
    // without the removers, and the snapshot and the removal loop are needed only when neither
    // places a number.
    bool placed = tried("single", solver.FindSingles()) ||
                  tried("hidden single", solver.FindHiddenSingleInBox(m.m_baseBoxMasks));
    if (!placed) {
        solver.SnapshotCandidates();
        // Each round makes one finding from the removers, then looks for a placement which that
        // finding opened. The loop ends with a placement or when no technique finds more.
        for (;;) {
            bool found = tried("projection", solver.FindProjection()) ||
                         tried("pairs", removers[0].second());
            // This reduction reads the base masks and places a number itself, so a finding ends
            // the loop at once instead of going on to the placing techniques below.
            if (!found &&
                tried("reduction", solver.FindReduction(m.m_baseRowMasks, m.m_baseColumnMasks))) {
                placed = true;
                break;
            }
            // Starts at 1 because the pairs were already tried in this round. The first finding
            // ends the scan, so the next round begins again with the cheapest entries.
            for (size_t k = 1; !found && k < std::size(removers); ++k) {
                found = tried(removers[k].first, removers[k].second());
            }
            // With nothing left to remove there is nothing to apply. Both callers stop working on
            // the board when they get false.
            if (!found) {
                return false;
            }
            // The working masks are read here, unlike the base masks in the first hidden single
            // search, because a removal has to show in them to open a placement.
            if (tried("hidden single", solver.FindHiddenSingleInBox(m.m_workingBoxMasks)) ||
                tried("reduction",
                      solver.FindReduction(m.m_workingRowMasks, m.m_workingColumnMasks)) ||
                tried("naked single", solver.FindNakedSingle())) {
                placed = true;
                break;
            }
        }
    }
    solver.ApplyPlacement(rating);
    // Keeps only the elimination records of the step. The older neighbour is read before Release,
    // which may relink the record.
    for (StepNode* r = solver.Pool().Head(); r != nullptr;) {
        StepNode* older = r->m_back;
        if (r->m_type != StepNode::kElimination) {
            solver.Pool().Release(r);
        }
        r = older;
    }
    // True whenever this line is reached, as each way out of the loop other than the early return
    // sets it.
    return placed;
}

// What must hold after every technique; returns the first breach.
std::string Breach(LogicSolver& solver, const std::vector<int>& solution) {
    const SolverState& st = solver.State();
    const SolverMasks& m = solver.Masks();
    for (int i = 0; i < 81; ++i) {
        // The index is x*9 + y, so the text gives (x, y): index 47 is reported as cell (5,2).
        const std::string cell =
            "cell (" + std::to_string(i / 9) + "," + std::to_string(i % 9) + ")";
        if (st.m_values[i] != 0 && st.m_values[i] != solution[i]) {
            return cell + " holds a wrong number";
        }
        // Numbers 1 to 9 map to bits 0 to 8, and a set bit means excluded. A solution of 7 gives 1
        // << 6, which must stay clear in both the base and the working mask of an empty cell.
        const int bit = 1 << (solution[i] - 1);
        if (st.m_values[i] == 0 &&
            ((m.m_baseCellMasks[i] & bit) || (m.m_workingCellMasks[i] & bit))) {
            return cell + " lost its solution's number";
        }
    }
    std::string why;
    if (!WorkingViewsAgree(m, &why)) {
        return "working views disagree at " + why;
    }
    return {};
}

TEST(SolverSoundness, NoStepContradictsTheSolution) {
    const std::vector<std::string> boards = LoadCorpus();
    // LoadCorpus returns an empty list when the file cannot be opened, so this floor keeps the
    // test from passing over no boards.
    ASSERT_GE(boards.size(), 300u);
    OwnSolver s;
    int solved = 0;
    int steps = 0;
    for (size_t b = 0; b < boards.size(); ++b) {
        const std::vector<int> solution = Solve(boards[b]);
        ASSERT_NE(solution[0], 0) << "board " << b << " has no solution";
        LoadBoard(s.state, boards[b]);
        // Reset follows LoadBoard because the masks have to match the values just loaded. The same
        // solver serves every board, so this also separates one board from the last.
        s.solver.Reset();
        RatingRecord rating;
        std::string breach = Breach(s.solver, solution);
        // Only the first breach is kept, with the technique that caused it. A step runs on after a
        // breach, and later findings must not overwrite the cause.
        const Checkpoint check = [&](const char* technique) {
            if (breach.empty()) {
                breach = Breach(s.solver, solution);
                if (!breach.empty()) {
                    breach = std::string(technique) + ": " + breach;
                }
            }
        };
        while (breach.empty() && !s.masks.Complete() && Step(s.solver, rating, check)) {
            ++steps;
            // The checkpoints inside Step run before ApplyPlacement, so the board after the
            // placement is checked here.
            check("placement applied");
        }
        ASSERT_TRUE(breach.empty()) << "board " << b << " after " << steps << " steps: " << breach;
        // A board the techniques cannot finish is no failure; it just adds 0.
        solved += s.masks.Complete();
        EXPECT_LE(s.pool.Count(), StepNodePool::kSize - 1);
    }
    // Most of the corpus falls to these techniques.
    EXPECT_GE(solved, static_cast<int>(boards.size()) / 3);
    std::cout << "solved " << solved << " of " << boards.size() << " boards in " << steps
              << " steps\n";
}

// Runs the boards to the end and returns each final grid with its step count.
std::vector<std::string> SolveAll(const std::vector<std::string>& boards) {
    OwnSolver s;
    std::vector<std::string> results;
    for (const std::string& board : boards) {
        LoadBoard(s.state, board);
        s.solver.Reset();
        RatingRecord rating;
        int steps = 0;
        while (!s.masks.Complete() && Step(s.solver, rating)) {
            ++steps;
        }
        // The values become raw characters 0 to 9, not digits, which is enough for comparing. The
        // rating's flags are appended so that they are compared too.
        std::string result(s.state.m_values, s.state.m_values + 81);
        results.push_back(result + std::to_string(steps) + "/" + std::to_string(rating.m_flags));
    }
    return results;
}

TEST(SolverSoundness, SolversOnTheirOwnContextsRunSideBySide) {
    std::vector<std::string> boards = LoadCorpus();
    boards.resize(60);
    const std::vector<std::string> expected = SolveAll(boards);
    // Sized before the threads start, so the references they hold stay valid. Each thread writes
    // its own element, and the boards are only read.
    std::vector<std::vector<std::string>> got(4);
    std::vector<std::thread> threads;
    for (auto& g : got) {
        threads.emplace_back([&boards, &g] { g = SolveAll(boards); });
    }
    // Joining first makes every result complete before it is compared.
    for (std::thread& t : threads) {
        t.join();
    }
    for (const auto& g : got) {
        EXPECT_EQ(g, expected);
    }
}

} // namespace
