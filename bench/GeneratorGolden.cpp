// Records what every request of a seed range yields: for seeds 1..N, every level, symmetry and
// variant with the default options, one line per request with the board (givens row by row
// and, for greater/less, the mark groups) or "none", the ladder runs it took and the seconds
// of this thread's processor time. A shard (index, stride) runs every stride-th request, so
// several processes share the range; their lines sort into one file.
//
// Usage: GeneratorGolden <seeds> <shard> <stride> [run limit [greater/less run limit]]
#include "engine/GeneratorJob.h"
#include "engine/PuzzleGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

const char* const kSymmetries[] = {"point", "vertical", "horizontal", "quad", "none"};

GeneratorTask Request(int seed, int level, int symmetry, bool gl) {
    GeneratorTask task;
    task.m_request.m_seed = seed;
    task.m_request.m_level = level;
    task.m_request.m_point = symmetry == 0;
    task.m_request.m_vertical = symmetry == 1;
    task.m_request.m_horizontal = symmetry == 2;
    task.m_request.m_quad = symmetry == 3;
    task.m_request.m_pure = 1;
    task.m_options.m_greaterLess = gl ? 1 : 0;
    return task;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string Rows(const int16_t values[81]) {
    std::string rows;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int v = values[x * 9 + y];
            rows += v == 0 ? '.' : static_cast<char>('0' + v);
        }
    }
    return rows;
}

std::string Groups(const uint8_t groups[81]) {
    std::string rows;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            rows += static_cast<char>('0' + groups[x * 9 + y]);
        }
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s seeds shard stride [runs [gl runs]]\n", argv[0]);
        return 2;
    }
    const int seeds = std::atoi(argv[1]);
    const int shard = std::atoi(argv[2]);
    const int stride = std::atoi(argv[3]);
    const int32_t limit = argc > 4 ? std::atoi(argv[4]) : GeneratorJob::kRunLimit;
    const int32_t glLimit = argc > 5 ? std::atoi(argv[5]) : limit;
    int index = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        for (int gl = 0; gl < 2; ++gl) {
            for (int level = 1; level <= 5; ++level) {
                for (int symmetry = 0; symmetry < 5; ++symmetry) {
                    if (index++ % stride != shard) {
                        continue;
                    }
                    GeneratorTask task = Request(seed, level, symmetry, gl != 0);
                    const double start = ThreadSeconds();
                    {
                        auto generator = std::make_unique<PuzzleGenerator>();
                        generator->Generate(task, nullptr, gl != 0 ? glLimit : limit);
                    }
                    const double took = ThreadSeconds() - start;
                    const bool found = task.m_outcome == GeneratorTask::Outcome::kGenerated;
                    std::printf("%s %d %s %06d %s %d %.3f", gl ? "GL" : "Standard", level,
                                kSymmetries[symmetry], seed, found ? "board" : "none",
                                task.m_rating.m_runs, took);
                    if (found) {
                        std::printf(" %s", Rows(task.m_grid.m_values).c_str());
                        if (gl) {
                            std::printf(" %s", Groups(task.m_glGroups).c_str());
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
