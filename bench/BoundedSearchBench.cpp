// The bounded search that settles the solution of a board read from outside.
//
// GreaterLessNeeds: the work (in the counter's units, every step weighted by its cost) that
// real greater/less boards need, generated over every level and symmetry for a range of seeds,
// with the option on (the relations in force) and off (the plain givens): median, 90th and
// 99th percentile and maximum, against the budget. ORV_GL_SEEDS (default 4) sets how many
// seeds, from 1.
//
// TestFileNeeds: the same for the greater/less files of the tests that are real boards.
//
// WorstLoad: the slowest puzzle-file read, with the option on and off, over the crafted files
// of the tests (crafted-*), in milliseconds of this thread's processor time, and the work each
// took.
//
// CountNeeds and WorstCount: the same for the player's count up to 1000 (GameBoard's
// CountSolutions), on the real boards and on the crafted files.
//
// SparseCountNeeds: the player's count on real boards with most of their givens emptied, the
// real boards that took it the most work of those measured: for argument 0 the 17-given boards of
// 17-clue.txt (every 50th of the set) less three givens, and for argument 1 the generated
// greater/less boards (as GreaterLessNeeds) less seven givens, counted under their relations; the
// givens emptied are drawn from a fixed seed. Also three named boards of 17-clue.txt with more
// than 1000 solutions: line 245 less r7c2, r7c3 and r8c5, line 11721 less r2c2, r3c2 and r5c4,
// and line 24728 less r4c3, r8c4 and r8c6; for each the count's work and time, the work of
// settling its first solution as a file read does (_load), and the time of the count of two
// that tells whether it is unique (_count2).
//
// Measured in the default build (RelWithDebInfo) on one core of a 2.1 GHz 8-core desktop busy
// with other builds, against the budget of 6,000,000 units: a unit costs 51 to 83 ns on the
// crafted boards that run out of it or come near (WorstCount; 41 to 82 ns for the searches
// before the probes and the checks of a copy, measured back to back), which stop after 0.34 to
// 0.49 s. The most a real board was measured to need is 19,120 to settle a generated board
// (GreaterLessNeeds), 118,055 to count one and 637,579 to count the test files and known
// counts (CountNeeds); 183,242, 75,466 and 87,710 to count the three named boards (before:
// 2,249,097, more than the budget and 2,574,563), the other 984 17-given boards less three at
// most 115,936 (before 261,762); settling line 11721 less three takes 18,223 (before more than
// 24 million) and its count of two 0.3 ms (before 0.17 s); and for the generated greater/less
// boards less seven, 4,685,386 for 98 of 100, while 2 need more than the budget (before 16).
#include "bench/BenchSupport.h"
#include "engine/BacktrackSolver.h"
#include "engine/Board.h"
#include "engine/GeneratorJob.h"
#include "engine/PuzzleGenerator.h"
#include "game/GameBoard.h"
#include "game/PuzzleFile.h"
#include "tests/engine/GeneratorTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

int SeedCount() {
    const char* text = std::getenv("ORV_GL_SEEDS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 4;
}

// The work Board::ComputeSolution does for a board from outside: the givens alone, first
// solution, within the budget.
int64_t Need(const int16_t givens[81], const int16_t keys[81], const uint8_t groups[81], bool gl,
             bool& settled) {
    BacktrackSolver solver;
    solver.SetWorkBudget(Board::kOutsideWorkBudget);
    int16_t out[81];
    solver.Solve(out, givens, keys, groups, gl, false, nullptr, 2);
    settled = !solver.OutOfWork();
    return solver.WorkDone();
}

void Report(benchmark::State& state, const std::vector<double>& on, const std::vector<double>& off,
            int unsettled) {
    const double maxOn = on.empty() ? 0 : *std::max_element(on.begin(), on.end());
    const double maxOff = off.empty() ? 0 : *std::max_element(off.begin(), off.end());
    state.counters["boards"] = static_cast<double>(on.size());
    state.counters["on_p50"] = Percentile(on, 0.5);
    state.counters["on_p90"] = Percentile(on, 0.9);
    state.counters["on_p99"] = Percentile(on, 0.99);
    state.counters["on_max"] = maxOn;
    state.counters["off_p50"] = Percentile(off, 0.5);
    state.counters["off_p90"] = Percentile(off, 0.9);
    state.counters["off_p99"] = Percentile(off, 0.99);
    state.counters["off_max"] = maxOff;
    state.counters["budget"] = static_cast<double>(Board::kOutsideWorkBudget);
    state.counters["budget/max"] =
        static_cast<double>(Board::kOutsideWorkBudget) / std::max(1.0, std::max(maxOn, maxOff));
    state.counters["unsettled"] = unsettled;
}

void GreaterLessNeeds(benchmark::State& state) {
    const int seeds = SeedCount();
    std::vector<double> on;
    std::vector<double> off;
    int unsettled = 0;
    for (auto _ : state) {
        for (int level = 1; level <= 5; ++level) {
            for (int symmetry = 0; symmetry < 5; ++symmetry) {
                for (int seed = 1; seed <= seeds; ++seed) {
                    const GeneratorTask task = generatortest::Generate(
                        generatortest::Request(seed, level, symmetry, true));
                    if (task.m_outcome != GeneratorTask::Outcome::kGenerated) {
                        continue;
                    }
                    for (const bool gl : {true, false}) {
                        bool settled = false;
                        const int64_t need =
                            Need(task.m_grid.m_values, task.m_glKeys, task.m_glGroups, gl, settled);
                        (gl ? on : off).push_back(static_cast<double>(need));
                        unsettled += settled ? 0 : 1;
                    }
                }
            }
        }
    }
    Report(state, on, off, unsettled);
}

std::vector<std::filesystem::path> TestFiles(bool crafted) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ORV_TEST_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if ((extension == ".mvn" || extension == ".sdk") &&
            (name.rfind("crafted-", 0) == 0) == crafted) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadFile(const std::filesystem::path& path, bool gl, Board& board) {
    std::FILE* in = std::fopen(path.string().c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    PuzzleDescriptor descriptor;
    const bool read = PuzzleFile::Read(board, descriptor, gl, in);
    std::fclose(in);
    return read;
}

void TestFileNeeds(benchmark::State& state) {
    std::vector<double> on;
    std::vector<double> off;
    int unsettled = 0;
    for (auto _ : state) {
        for (const auto& path : TestFiles(false)) {
            Board board;
            if (!ReadFile(path, true, board)) {
                continue;
            }
            int16_t givens[81];
            for (int i = 0; i < 81; ++i) {
                givens[i] = board.m_givens[i] != 0 ? board.m_values[i] : 0;
            }
            for (const bool gl : {true, false}) {
                bool settled = false;
                const int64_t need = Need(givens, board.m_glKeys, board.m_glGroups, gl, settled);
                (gl ? on : off).push_back(static_cast<double>(need));
                unsettled += settled ? 0 : 1;
            }
        }
    }
    Report(state, on, off, unsettled);
}

void WorstLoad(benchmark::State& state) {
    double worst = 0;
    int files = 0;
    for (auto _ : state) {
        for (const auto& path : TestFiles(true)) {
            for (const bool gl : {true, false}) {
                Board board;
                const double start = ThreadSeconds();
                const bool read = ReadFile(path, gl, board);
                const double ms = (ThreadSeconds() - start) * 1000.0;
                worst = std::max(worst, ms);
                const std::string name = path.filename().string() + (gl ? "_on" : "_off");
                state.counters[name + "_ms"] = ms;
                state.counters[name + "_loaded"] = read ? 1 : 0;
                ++files;
            }
        }
    }
    state.counters["reads"] = files;
    state.counters["worst_ms"] = worst;
}

// The work of the player's count (GameBoard::CountSolutions) on the values of a board, and
// whether it settled; seconds of this thread's processor time in seconds.
int64_t CountNeed(const int16_t values[81], const int16_t keys[81], const uint8_t groups[81],
                  bool gl, bool& settled, double& seconds) {
    BacktrackSolver solver;
    solver.SetWorkBudget(Board::kOutsideWorkBudget);
    int16_t out[81];
    int count = 0;
    const double start = ThreadSeconds();
    solver.Solve(out, values, keys, groups, gl, true, &count, GameBoard::kSolutionLimit);
    seconds = ThreadSeconds() - start;
    settled = !solver.OutOfWork();
    return solver.WorkDone();
}

// The count's work on real boards: the generated greater/less boards (their givens, with the
// option on and off) for argument 0; the tests' files that are real boards and the
// known-counts set for argument 1.
void CountNeeds(benchmark::State& state) {
    const bool generated = state.range(0) == 0;
    const int seeds = SeedCount();
    std::vector<double> on;
    std::vector<double> off;
    int unsettled = 0;
    double slowest = 0;
    auto count = [&](const int16_t values[81], const int16_t keys[81], const uint8_t groups[81]) {
        for (const bool gl : {true, false}) {
            bool settled = false;
            double seconds = 0;
            const int64_t need = CountNeed(values, keys, groups, gl, settled, seconds);
            (gl ? on : off).push_back(static_cast<double>(need));
            unsettled += settled ? 0 : 1;
            slowest = std::max(slowest, seconds);
        }
    };
    for (auto _ : state) {
        for (int level = 1; level <= 5 && generated; ++level) {
            for (int symmetry = 0; symmetry < 5; ++symmetry) {
                for (int seed = 1; seed <= seeds; ++seed) {
                    const GeneratorTask task = generatortest::Generate(
                        generatortest::Request(seed, level, symmetry, true));
                    if (task.m_outcome == GeneratorTask::Outcome::kGenerated) {
                        count(task.m_grid.m_values, task.m_glKeys, task.m_glGroups);
                    }
                }
            }
        }
        if (generated) {
            continue;
        }
        for (const auto& path : TestFiles(false)) {
            Board board;
            if (ReadFile(path, true, board)) {
                count(board.m_values, board.m_glKeys, board.m_glGroups);
            }
        }
        std::ifstream known(ORV_TEST_DATA_DIR "/known-counts.txt");
        const int16_t noKeys[81] = {};
        const uint8_t noGroups[81] = {};
        for (std::string line; std::getline(known, line);) {
            int16_t values[81];
            for (int i = 0; i < 81; ++i) {
                const char c = line[static_cast<size_t>(i)];
                values[(i % 9) * 9 + i / 9] =
                    static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
            }
            count(values, noKeys, noGroups);
        }
    }
    Report(state, on, off, unsettled);
    state.counters["slowest_s"] = slowest;
}

// The player's count on the crafted files of the tests (crafted-*), read with the option off
// so that every one loads with its keys, counted with the option on and off: the work, whether
// it settled, and the seconds of this thread's processor time; worst_s over them all, and the
// dearest and cheapest nanoseconds of a unit of work over the counts that did enough to time.
constexpr int64_t kTimedWork = 100000;

void WorstCount(benchmark::State& state) {
    double worst = 0;
    int64_t most = 0;
    double dearest = 0;
    double cheapest = 0;
    for (auto _ : state) {
        for (const auto& path : TestFiles(true)) {
            Board board;
            if (!ReadFile(path, false, board)) {
                continue;
            }
            for (const bool gl : {true, false}) {
                bool settled = false;
                double seconds = 0;
                const int64_t need = CountNeed(board.m_values, board.m_glKeys, board.m_glGroups, gl,
                                               settled, seconds);
                worst = std::max(worst, seconds);
                most = std::max(most, need);
                const std::string name = path.stem().string() + (gl ? "_on" : "_off");
                // Too little work to time is left out of the unit's cost.
                if (need >= kTimedWork) {
                    const double ns = seconds * 1e9 / static_cast<double>(need);
                    state.counters[name + "_ns_per_work"] = ns;
                    dearest = std::max(dearest, ns);
                    cheapest = cheapest == 0 ? ns : std::min(cheapest, ns);
                }
                state.counters[name + "_s"] = seconds;
                state.counters[name + "_work"] = static_cast<double>(need);
                state.counters[name + "_settled"] = settled ? 1 : 0;
            }
        }
    }
    state.counters["budget"] = static_cast<double>(Board::kOutsideWorkBudget);
    state.counters["worst_s"] = worst;
    state.counters["most_work"] = static_cast<double>(most);
    state.counters["dearest_ns_per_work"] = dearest;
    state.counters["cheapest_ns_per_work"] = cheapest;
}

// The 17-given board of a line of the set (from 1) less the givens at (row, column), from 1;
// empty when the set is missing or shorter.
std::vector<int16_t> LessGivens(int line, std::initializer_list<std::pair<int, int>> cells) {
    const std::vector<PuzzleValues>& set = LoadPuzzleSet("17-clue.txt");
    if (line < 1 || static_cast<size_t>(line) > set.size()) {
        return {};
    }
    const PuzzleValues& board = set[static_cast<size_t>(line - 1)];
    std::vector<int16_t> values(board.begin(), board.end());
    for (const auto& [row, column] : cells) {
        values[static_cast<size_t>((column - 1) * 9 + row - 1)] = 0;
    }
    return values;
}

void SparseCountNeeds(benchmark::State& state) {
    const bool greaterLess = state.range(0) == 1;
    std::vector<double> needs;
    int unsettled = 0;
    double slowest = 0;
    std::mt19937 random(17);
    // With the option on: the greater/less boards under their relations.
    auto count = [&](const int16_t values[81], const int16_t keys[81], const uint8_t groups[81]) {
        bool settled = false;
        double seconds = 0;
        needs.push_back(
            static_cast<double>(CountNeed(values, keys, groups, true, settled, seconds)));
        unsettled += settled ? 0 : 1;
        slowest = std::max(slowest, seconds);
    };
    // Empties `emptied` of the givens, drawn at random.
    auto empty = [&](int16_t values[81], int emptied) {
        std::vector<int> givens;
        for (int i = 0; i < 81; ++i) {
            if (values[i] != 0) {
                givens.push_back(i);
            }
        }
        std::shuffle(givens.begin(), givens.end(), random);
        for (int k = 0; k < emptied && k < static_cast<int>(givens.size()); ++k) {
            values[givens[static_cast<size_t>(k)]] = 0;
        }
    };
    const int16_t noKeys[81] = {};
    const uint8_t noGroups[81] = {};
    const struct {
        const char* name;
        std::vector<int16_t> values;
    } named[] = {
        {"line245", LessGivens(245, {{7, 2}, {7, 3}, {8, 5}})},
        {"line11721", LessGivens(11721, {{2, 2}, {3, 2}, {5, 4}})},
        {"line24728", LessGivens(24728, {{4, 3}, {8, 4}, {8, 6}})},
    };
    for (const auto& board : named) {
        if (!greaterLess && board.values.empty()) {
            state.SkipWithError(
                (std::string("17-clue.txt lacks the board of ") + board.name).c_str());
            return;
        }
    }
    for (auto _ : state) {
        if (greaterLess) {
            for (int level = 1; level <= 5; ++level) {
                for (int symmetry = 0; symmetry < 5; ++symmetry) {
                    for (int seed = 1; seed <= SeedCount(); ++seed) {
                        GeneratorTask task = generatortest::Generate(
                            generatortest::Request(seed, level, symmetry, true));
                        if (task.m_outcome == GeneratorTask::Outcome::kGenerated) {
                            empty(task.m_grid.m_values, 7);
                            count(task.m_grid.m_values, task.m_glKeys, task.m_glGroups);
                        }
                    }
                }
            }
            continue;
        }
        const std::vector<PuzzleValues>& set = LoadPuzzleSet("17-clue.txt");
        for (size_t line = 0; line < set.size(); line += 50) {
            std::vector<int16_t> values(set[line].begin(), set[line].end());
            empty(values.data(), 3);
            count(values.data(), noKeys, noGroups);
        }
        for (const auto& board : named) {
            const std::string name = board.name;
            bool settled = false;
            double seconds = 0;
            const int64_t need =
                CountNeed(board.values.data(), noKeys, noGroups, false, settled, seconds);
            state.counters[name + "_work"] = static_cast<double>(need);
            state.counters[name + "_s"] = seconds;
            state.counters[name + "_settled"] = settled ? 1 : 0;
            // What loading it takes: the first solution within the budget, and the count of
            // two that tells whether it is unique.
            bool loaded = false;
            state.counters[name + "_load_work"] =
                static_cast<double>(Need(board.values.data(), noKeys, noGroups, false, loaded));
            state.counters[name + "_loaded"] = loaded ? 1 : 0;
            int16_t sole[81];
            const double start = ThreadSeconds();
            BacktrackSolver::CountUpToTwo(sole, board.values.data());
            state.counters[name + "_count2_s"] = ThreadSeconds() - start;
        }
    }
    state.counters["boards"] = static_cast<double>(needs.size());
    state.counters["p50"] = Percentile(needs, 0.5);
    state.counters["p90"] = Percentile(needs, 0.9);
    state.counters["p99"] = Percentile(needs, 0.99);
    state.counters["max"] = needs.empty() ? 0 : *std::max_element(needs.begin(), needs.end());
    state.counters["budget"] = static_cast<double>(Board::kOutsideWorkBudget);
    state.counters["unsettled"] = unsettled;
    state.counters["slowest_s"] = slowest;
}

BENCHMARK(GreaterLessNeeds)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(CountNeeds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SparseCountNeeds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(WorstCount)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TestFileNeeds)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WorstLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
