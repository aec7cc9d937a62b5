// Hint requests per second on the public puzzle sets: the technique hints of a whole board
// (every finding of the ladder turned into a hint, then cut down to the techniques), one solved
// step with its hints, and applying a full hint list to the 81 display records.
#include "bench/BenchSupport.h"
#include "engine/BacktrackSolver.h"
#include "engine/Board.h"
#include "engine/HintList.h"
#include "engine/HintSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first `limit` boards of a set, each with its solution.
const std::vector<Board>& Boards(const std::string& file, size_t limit) {
    static std::vector<std::pair<std::string, std::unique_ptr<std::vector<Board>>>> loaded;
    for (const auto& [name, boards] : loaded) {
        if (name == file) {
            return *boards;
        }
    }
    auto boards = std::make_unique<std::vector<Board>>();
    for (const PuzzleValues& values : LoadPuzzleSet(file, limit)) {
        Board& board = boards->emplace_back();
        std::copy(values.begin(), values.end(), board.m_values);
        board.RebuildMasks();
        int count = 0;
        BacktrackSolver::SolveGrid(board.m_solution, board.m_values, board.m_glKeys,
                                   board.m_glGroups, false, false, &count, 1);
    }
    loaded.emplace_back(file, std::move(boards));
    return *loaded.back().second;
}

void Report(benchmark::State& state, size_t boards, int64_t hints) {
    state.counters["boards/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["boards"] = static_cast<double>(boards);
    state.counters["hints/board"] =
        static_cast<double>(hints) / static_cast<double>(state.iterations());
}

void TechniqueHints(benchmark::State& state, const char* file) {
    const std::vector<Board>& boards = Boards(file, 2000);
    auto context = std::make_unique<SolverContext>();
    size_t next = 0;
    int64_t hints = 0;
    for (auto _ : state) {
        Board board = boards[next];
        HintSolver solver(*context);
        solver.RequestCellHint(-1, -1, board, nullptr, true, 6);
        hints += HintList::Instance().Count();
        next = next + 1 == boards.size() ? 0 : next + 1;
    }
    HintList::Instance().DeleteAll();
    Report(state, boards.size(), hints);
}

void SolveStep(benchmark::State& state, const char* file) {
    const std::vector<Board>& boards = Boards(file, 2000);
    auto context = std::make_unique<SolverContext>();
    size_t next = 0;
    int64_t hints = 0;
    for (auto _ : state) {
        HintSolver solver(*context);
        solver.RequestHint(4, boards[next], nullptr);
        hints += HintList::Instance().Count();
        next = next + 1 == boards.size() ? 0 : next + 1;
    }
    HintList::Instance().DeleteAll();
    Report(state, boards.size(), hints);
}

// The list the technique hints of the first board that gives any leave, applied again and again.
void ApplyTechniqueHints(benchmark::State& state, const char* file) {
    const std::vector<Board>& boards = Boards(file, 2000);
    auto context = std::make_unique<SolverContext>();
    for (const Board& start : boards) {
        Board board = start;
        HintSolver solver(*context);
        solver.RequestCellHint(-1, -1, board, nullptr, true, 6);
        if (HintList::Instance().Count() >= 5) {
            break;
        }
    }
    const int64_t count = HintList::Instance().Count();
    for (auto _ : state) {
        HintList::Instance().ApplyAll(true);
    }
    HintList::Instance().DeleteAll();
    state.counters["hints"] = static_cast<double>(count);
}

BENCHMARK_CAPTURE(TechniqueHints, 17clue, "17-clue.txt");
BENCHMARK_CAPTURE(TechniqueHints, hard20, "hard-20.txt");
BENCHMARK_CAPTURE(SolveStep, 17clue, "17-clue.txt");
BENCHMARK_CAPTURE(SolveStep, hard20, "hard-20.txt");
BENCHMARK_CAPTURE(ApplyTechniqueHints, hard20, "hard-20.txt");

} // namespace
