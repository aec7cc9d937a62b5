// SolveGrid uniqueness checks (count all, limit 2) per second on the public puzzle sets, with
// the fast counter standing in and with the literal search alone. Every operator new of the
// process is counted, so the report shows that the checks allocate nothing.
#include "bench/BenchSupport.h"
#include "engine/BacktrackSolver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Values = PuzzleValues;

const std::vector<Values>& Puzzles(const std::string& file) {
    return LoadPuzzleSet(file);
}

void UniquenessChecks(benchmark::State& state, const char* file, BacktrackSolver::Method method) {
    const std::vector<Values>& puzzles = Puzzles(file);
    BacktrackSolver solver(method);
    int16_t solution[81];
    size_t next = 0;
    long notUnique = 0;
    const long allocationsBefore = AllocationCount();
    for (auto _ : state) {
        int counter = 0;
        solver.Solve(solution, puzzles[next].data(), nullptr, nullptr, false, true, &counter, 2);
        notUnique += counter != 1;
        benchmark::DoNotOptimize(solution);
        next = next + 1 == puzzles.size() ? 0 : next + 1;
    }
    const long allocations = AllocationCount() - allocationsBefore;
    state.SetItemsProcessed(state.iterations());
    state.counters["boards/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    if (notUnique != 0) {
        state.SkipWithError("a board of the set did not have exactly one solution");
    }
}

constexpr auto kFastest = BacktrackSolver::Method::kFastest;
constexpr auto kLiteral = BacktrackSolver::Method::kLiteral;

BENCHMARK_CAPTURE(UniquenessChecks, 17clue_fastest, "17-clue.txt", kFastest);
BENCHMARK_CAPTURE(UniquenessChecks, hard20_fastest, "hard-20.txt", kFastest);
BENCHMARK_CAPTURE(UniquenessChecks, 17clue_literal, "17-clue.txt", kLiteral);
BENCHMARK_CAPTURE(UniquenessChecks, hard20_literal, "hard-20.txt", kLiteral);

} // namespace
