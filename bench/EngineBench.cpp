// Candidate grid and solver state kernels over the public 17-clue set: rebuilding masks,
// finding the most constrained cell, and resetting the logic solver from a board.
#include "bench/BenchSupport.h"
#include "engine/CandidateGrid.h"
#include "engine/LogicSolver.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first 2000 boards of the set are enough for a steady figure.
const std::vector<PuzzleValues>& Boards() {
    return LoadPuzzleSet("17-clue.txt", 2000);
}

void RebuildAndFindCell(benchmark::State& state) {
    const auto& boards = Boards();
    CandidateGrid grid;
    size_t i = 0;
    for (auto _ : state) {
        std::memcpy(grid.m_values, boards[i].data(), sizeof grid.m_values);
        grid.RebuildMasks();
        int x = 0, y = 0, count = 0;
        benchmark::DoNotOptimize(grid.FindMostConstrainedCell(x, y, count));
        i = (i + 1) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RebuildAndFindCell);

void SolverReset(benchmark::State& state) {
    const auto& boards = Boards();
    auto context = std::make_unique<SolverContext>();
    LogicSolver solver(*context);
    size_t i = 0;
    for (auto _ : state) {
        std::memcpy(solver.State().m_values, boards[i].data(), sizeof solver.State().m_values);
        solver.Reset();
        benchmark::DoNotOptimize(solver.Pool().Count());
        i = (i + 1) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SolverReset);

// The candidate-removing techniques on a freshly reset board, up to the first finding.
void FirstFindingAfterReset(benchmark::State& state) {
    const auto& boards = Boards();
    auto context = std::make_unique<SolverContext>();
    LogicSolver solver(*context);
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(solver.State().m_values, boards[i].data(), sizeof solver.State().m_values);
        solver.Reset();
        state.ResumeTiming();
        bool found = solver.FindProjection() || solver.FindNRule(2, 2) || solver.FindNRule(3, 3) ||
                     solver.FindXYWing();
        benchmark::DoNotOptimize(found);
        i = (i + 1) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FirstFindingAfterReset);

} // namespace
