// SolveGrid uniqueness checks (count all, limit 2) per second on the public puzzle sets, with
// the fast counter standing in and with the literal search alone. Every operator new of the
// process is counted, so the report shows that the checks allocate nothing.
#include "engine/BacktrackSolver.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

using Values = std::vector<int16_t>;

// One puzzle a line, 81 characters row by row, '.' or '0' empty; to x*9 + y values.
const std::vector<Values>& Puzzles(const std::string& file) {
    static std::vector<std::pair<std::string, std::vector<Values>>> loaded;
    for (const auto& [name, puzzles] : loaded) {
        if (name == file) {
            return puzzles;
        }
    }
    std::vector<Values> puzzles;
    std::ifstream in(std::string(ORV_BENCH_DATA_DIR "/") + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 81) {
            continue;
        }
        Values values(81);
        for (int i = 0; i < 81; ++i) {
            const char c = line[i];
            values[(i % 9) * 9 + i / 9] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
        }
        puzzles.push_back(values);
    }
    loaded.emplace_back(file, std::move(puzzles));
    return loaded.back().second;
}

void UniquenessChecks(benchmark::State& state, const char* file, BacktrackSolver::Method method) {
    const std::vector<Values>& puzzles = Puzzles(file);
    if (puzzles.empty()) {
        state.SkipWithError("puzzle set not found");
        return;
    }
    BacktrackSolver solver(method);
    int16_t solution[81];
    size_t next = 0;
    long notUnique = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        int counter = 0;
        solver.Solve(solution, puzzles[next].data(), nullptr, nullptr, false, true, &counter, 2);
        notUnique += counter != 1;
        benchmark::DoNotOptimize(solution);
        next = next + 1 == puzzles.size() ? 0 : next + 1;
    }
    const long allocations = g_allocations.load() - allocationsBefore;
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

// GCC takes the replaced pair for a mismatch between its own new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
