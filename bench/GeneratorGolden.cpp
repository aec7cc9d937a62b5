// Records what every request of a seed range yields: for seeds 1..N, every level, symmetry and
// variant with the default options, one line per request with the board (givens row by row
// and, for greater/less, the mark groups) or "none", the ladder runs it took and the seconds
// of this thread's processor time. A shard (index, stride) runs every stride-th request, so
// several processes share the range; their lines sort into one file.
//
// Usage: GeneratorGolden <seeds> <shard> <stride> [run limit [greater/less run limit]]
//        GeneratorGolden - <run limit> <greater/less run limit>
// The second form runs the requests listed on standard input, one a line as the output names
// them ("Standard 5 quad 000001"), so that a few can be run again with a higher ceiling.
#include "bench/BenchSupport.h"
#include "engine/GeneratorJob.h"
#include "engine/PuzzleGenerator.h"
#include "tests/engine/GeneratorTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Runs one request and prints its line.
void Record(int seed, int level, int symmetry, bool gl, int32_t limit) {
    GeneratorTask task = generatortest::Request(seed, level, symmetry, gl);
    const double start = ThreadSeconds();
    {
        auto generator = std::make_unique<PuzzleGenerator>();
        generator->Generate(task, nullptr, limit);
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

// The requests named on standard input.
int RecordListed(int32_t limit, int32_t glLimit) {
    char variant[16];
    char symmetryName[16];
    int level = 0;
    int seed = 0;
    while (std::scanf("%15s %d %15s %d", variant, &level, symmetryName, &seed) == 4) {
        int symmetry = -1;
        for (int s = 0; s < 5; ++s) {
            if (std::strcmp(symmetryName, generatortest::SymName(s)) == 0) {
                symmetry = s;
            }
        }
        const bool gl = std::strcmp(variant, "GL") == 0;
        if (symmetry < 0 || level < 1 || level > 5 || (!gl && std::strcmp(variant, "Standard"))) {
            std::fprintf(stderr, "not a request: %s %d %s %d\n", variant, level, symmetryName,
                         seed);
            return 2;
        }
        Record(seed, level, symmetry, gl, gl ? glLimit : limit);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "-") == 0) {
        return RecordListed(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s seeds shard stride [runs [gl runs]]\n"
                     "       %s - runs glRuns < requests\n",
                     argv[0], argv[0]);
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
                    if (index++ % stride == shard) {
                        Record(seed, level, symmetry, gl != 0, gl != 0 ? glLimit : limit);
                    }
                }
            }
        }
    }
    return 0;
}
