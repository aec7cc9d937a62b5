// Whole logic solver runs (LogicSolver::Run, no level cut-off) per second on the public puzzle
// sets: over each set, and over its boards grouped by the level they rate (unsolved, then
// Easy to Extreme). Every operator new of the process is counted, so the report shows that a
// run allocates nothing.
#include "bench/BenchSupport.h"
#include "engine/LogicSolver.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Values = PuzzleValues;

// A set's boards as x*9 + y values, all of them and grouped by rated level (0 unsolved).
struct PuzzleSet {
    std::vector<Values> all;
    std::vector<Values> byLevel[6];
};

void Load(LogicSolver& solver, const Values& values) {
    std::memcpy(solver.State().m_values, values.data(), sizeof solver.State().m_values);
}

const PuzzleSet& Puzzles(const std::string& file) {
    static std::vector<std::pair<std::string, std::unique_ptr<PuzzleSet>>> loaded;
    for (const auto& [name, set] : loaded) {
        if (name == file) {
            return *set;
        }
    }
    auto set = std::make_unique<PuzzleSet>();
    set->all = LoadPuzzleSet(file);
    auto context = std::make_unique<SolverContext>();
    LogicSolver solver(*context);
    for (const Values& values : set->all) {
        Load(solver, values);
        const int level = solver.Run(0, false) == -1 ? 0 : solver.State().m_rating.Level(false);
        set->byLevel[level].push_back(values);
    }
    loaded.emplace_back(file, std::move(set));
    return *loaded.back().second;
}

// level -1 runs the whole set in its order; 0 to 5 only the boards rated so.
void Runs(benchmark::State& state, const char* file, int level) {
    const PuzzleSet& set = Puzzles(file);
    const std::vector<Values>& boards = level < 0 ? set.all : set.byLevel[level];
    if (boards.empty()) {
        state.SkipWithError("no board of the set rates at this level");
        return;
    }
    auto context = std::make_unique<SolverContext>();
    LogicSolver solver(*context);
    size_t next = 0;
    int64_t scores = 0;
    const long allocationsBefore = AllocationCount();
    for (auto _ : state) {
        Load(solver, boards[next]);
        scores += solver.Run(0, false);
        next = next + 1 == boards.size() ? 0 : next + 1;
    }
    const long allocations = AllocationCount() - allocationsBefore;
    benchmark::DoNotOptimize(scores);
    state.SetItemsProcessed(state.iterations());
    state.counters["boards/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) {
        state.SkipWithError("a run allocated");
    }
}

BENCHMARK_CAPTURE(Runs, 17clue_all, "17-clue.txt", -1);
BENCHMARK_CAPTURE(Runs, 17clue_unsolved, "17-clue.txt", 0);
BENCHMARK_CAPTURE(Runs, 17clue_easy, "17-clue.txt", 1);
BENCHMARK_CAPTURE(Runs, 17clue_regular, "17-clue.txt", 2);
BENCHMARK_CAPTURE(Runs, 17clue_medium, "17-clue.txt", 3);
BENCHMARK_CAPTURE(Runs, 17clue_hard, "17-clue.txt", 4);
BENCHMARK_CAPTURE(Runs, 17clue_extreme, "17-clue.txt", 5);
BENCHMARK_CAPTURE(Runs, hard20_all, "hard-20.txt", -1);
BENCHMARK_CAPTURE(Runs, hard20_unsolved, "hard-20.txt", 0);
BENCHMARK_CAPTURE(Runs, hard20_medium, "hard-20.txt", 3);
BENCHMARK_CAPTURE(Runs, hard20_hard, "hard-20.txt", 4);

} // namespace
