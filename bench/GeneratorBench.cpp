// Generation time per board for every level, symmetry and variant over a fixed range of seeds:
// the median, 90th percentile and maximum in seconds of this thread's processor time (so other
// work on a busy machine does not count), the ladder runs per accepted board, the requests
// that found no board within the job's bound of ladder runs, and the peak heap a generation
// holds. Each generation runs on this thread, from a fresh generator, with that bound.
//
// ORV_GENERATOR_SEEDS (default 20) sets how many seeds, from 1, each case generates; the
// golden comparison uses 100. Cases are independent, so --benchmark_filter can share them out
// among processes.
#include "bench/BenchSupport.h"
#include "engine/GeneratorJob.h"
#include "engine/PuzzleGenerator.h"
#include "tests/engine/GeneratorTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int SeedCount() {
    const char* text = std::getenv("ORV_GENERATOR_SEEDS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 20;
}

void Generation(benchmark::State& state, int level, int symmetry, bool gl) {
    const int seeds = SeedCount();
    std::vector<double> seconds;
    double runs = 0;
    int noBoard = 0;
    long peak = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= seeds; ++seed) {
            GeneratorTask task = generatortest::Request(seed, level, symmetry, gl);
            const long before = LiveHeapBytes();
            ResetPeakHeap();
            const double startSeconds = ThreadSeconds();
            {
                auto generator = std::make_unique<PuzzleGenerator>();
                generator->Generate(task, nullptr, GeneratorJob::RunLimit(gl));
            }
            const double took = ThreadSeconds() - startSeconds;
            peak = std::max(peak, PeakHeapBytes() - before);
            seconds.push_back(took);
            if (task.m_outcome == GeneratorTask::Outcome::kGenerated) {
                runs += task.m_rating.m_runs;
            } else {
                ++noBoard;
            }
        }
    }
    const int boards = static_cast<int>(seconds.size()) - noBoard;
    state.counters["median_s"] = Percentile(seconds, 0.5);
    state.counters["p90_s"] = Percentile(seconds, 0.9);
    state.counters["max_s"] = *std::max_element(seconds.begin(), seconds.end());
    state.counters["runs/board"] = boards > 0 ? runs / boards : 0;
    state.counters["no_board"] = noBoard;
    state.counters["peak_heap_kB"] = static_cast<double>(peak) / 1024.0;
}

const bool g_registered = [] {
    static const char* const levels[] = {"", "Easy", "Regular", "Medium", "Hard", "Extreme"};
    static const char* const symmetries[] = {"point", "vertical", "horizontal", "quad", "none"};
    for (bool gl : {false, true}) {
        for (int level = 1; level <= 5; ++level) {
            for (int symmetry = 0; symmetry < 5; ++symmetry) {
                const std::string name = std::string("Generate/") + (gl ? "GL/" : "Standard/") +
                                         levels[level] + "/" + symmetries[symmetry];
                benchmark::RegisterBenchmark(name.c_str(), Generation, level, symmetry, gl)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
            }
        }
    }
    return true;
}();

} // namespace
