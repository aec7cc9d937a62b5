// Records what every request of a seed range yields: for seeds 1..N, every level, symmetry and
// variant with the default options, one line per request with the board (givens row by row
// and, for greater/less, the mark groups) or "none", the ladder runs it took and the seconds
// of this thread's processor time. A shard (index, stride) runs every stride-th request, so
// several processes share the range; their lines sort into one file.
//
// Usage: GeneratorGolden <seeds> <shard> <stride> [run limit [greater/less run limit]]
#include "bench/BenchSupport.h"
#include "engine/GeneratorJob.h"
#include "engine/PuzzleGenerator.h"
#include "tests/engine/GeneratorTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s seeds shard stride [runs [gl runs]]\n", argv[0]);
        return 2;
    }
    const int seeds = std::atoi(argv[1]);
    const int shard = std::atoi(argv[2]);
    const int stride = std::atoi(argv[3]);
    const int32_t limit = argc > 4 ? std::atoi(argv[4]) : GeneratorJob::RunLimit(false);
    const int32_t glLimit = argc > 5 ? std::atoi(argv[5]) : GeneratorJob::RunLimit(true);
    int index = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        for (int gl = 0; gl < 2; ++gl) {
            for (int level = 1; level <= 5; ++level) {
                for (int symmetry = 0; symmetry < 5; ++symmetry) {
                    if (index++ % stride != shard) {
                        continue;
                    }
                    GeneratorTask task = generatortest::Request(seed, level, symmetry, gl != 0);
                    const double start = ThreadSeconds();
                    {
                        auto generator = std::make_unique<PuzzleGenerator>();
                        generator->Generate(task, nullptr, gl != 0 ? glLimit : limit);
                    }
                    const double took = ThreadSeconds() - start;
                    const bool found = task.m_outcome == GeneratorTask::Outcome::kGenerated;
                    std::printf("%s %d %s %06d %s %d %.3f", gl ? "GL" : "Standard", level,
                                generatortest::SymName(symmetry), seed, found ? "board" : "none",
                                task.m_rating.m_runs, took);
                    if (found) {
                        std::printf(" %s", generatortest::Rows(task.m_grid.m_values).c_str());
                        if (gl) {
                            std::printf(" %s", generatortest::Groups(task.m_glGroups).c_str());
                        }
                    }
                    std::printf("\n");
                    std::fflush(stdout);
                }
            }
        }
    }
    return 0;
}
