// The generator's bound on work: a request ends with the same board, or the same "no board",
// however often and on whichever thread it runs, and its boards are those of the golden file
// (tests/data/generator-golden.txt) that lie within the bound.
#include "engine/GeneratorJob.h"
#include "engine/PuzzleGenerator.h"
#include "tests/engine/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace generatortest;

GeneratorTask GenerateWithin(GeneratorTask task, int32_t runs) {
    PuzzleGenerator generator;
    generator.Generate(task, nullptr, runs);
    return task;
}

// Requests whose ladder runs the golden file records, so a limit one run short of them is known
// not to finish and the limit equal to them finishes on its last run.
struct Known {
    GeneratorTask request;
    int32_t runs;
};

TEST(PuzzleGeneratorBound, TheSameRequestEndsTheSameWayTwiceAndOnTwoThreads) {
    const Known cases[] = {
        {Request(1, 1, kNone, false), 119},
        {Request(1, 3, kQuad, true), 34},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(c.request.m_request.m_seed);
        const GeneratorTask full = Generate(c.request);
        ASSERT_EQ(full.m_outcome, GeneratorTask::Outcome::kGenerated);
        ASSERT_EQ(full.m_rating.m_runs, c.runs);
        for (const int32_t limit : {c.runs, c.runs - 1}) {
            SCOPED_TRACE(limit);
            const GeneratorTask first = GenerateWithin(c.request, limit);
            EXPECT_EQ(Result(GenerateWithin(c.request, limit)), Result(first));
            GeneratorTask left;
            GeneratorTask right;
            std::thread a([&] { left = GenerateWithin(c.request, limit); });
            std::thread b([&] { right = GenerateWithin(c.request, limit); });
            a.join();
            b.join();
            EXPECT_EQ(Result(left), Result(first));
            EXPECT_EQ(Result(right), Result(first));
            if (limit == c.runs) {
                EXPECT_EQ(Result(first), Result(full)) << "just inside the bound: the board";
            } else {
                EXPECT_EQ(first.m_outcome, GeneratorTask::Outcome::kNoBoard);
                EXPECT_EQ(first.m_rating.m_runs, limit) << "the whole bound spent";
            }
        }
    }
}

// The worker of the job ends the same way as a generator on this thread.
TEST(PuzzleGeneratorBound, TheJobsWorkerEndsAsThisThreadDoes) {
    struct Recorder : GeneratorListener {
        void AcceptGenerated(const GeneratorTask& task) override { tasks.push_back(task); }
        void GenerationFailed(const GeneratorTask& task) override { tasks.push_back(task); }
        std::vector<GeneratorTask> tasks;
    } recorder;
    const GeneratorTask request = Request(1, 1, kNone, false);
    GeneratorJob job;
    job.SetListener(&recorder);
    for (const int32_t limit : {119, 118}) {
        job.SetRunLimit(limit);
        ASSERT_TRUE(job.StartGeneration(request.m_request, request.m_options, false));
        job.WaitWhileBusy();
        ASSERT_FALSE(recorder.tasks.empty());
        EXPECT_EQ(Result(recorder.tasks.back()), Result(GenerateWithin(request, limit))) << limit;
    }
}

// One line of the golden file: variant, level, symmetry, seed, "board" or "none", the ladder
// runs the search took (or spent without a board), and for a board its givens row by row and,
// greater/less, its mark groups.
struct Golden {
    bool gl = false;
    int level = 0;
    int symmetry = 0;
    int seed = 0;
    bool board = false;
    int32_t runs = 0;
    std::string givens;
    std::string groups;
};

std::vector<Golden> ReadGolden() {
    std::ifstream in(ORV_TEST_DATA_DIR "/generator-golden.txt");
    std::vector<Golden> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Golden g;
        std::string variant;
        std::string symmetry;
        std::string outcome;
        fields >> variant >> g.level >> symmetry >> g.seed >> outcome >> g.runs;
        g.gl = variant == "GL";
        for (int s = 0; s < 5; ++s) {
            if (symmetry == SymName(s)) {
                g.symmetry = s;
            }
        }
        g.board = outcome == "board";
        if (g.board) {
            fields >> g.givens;
            if (g.gl) {
                fields >> g.groups;
            }
        }
        lines.push_back(g);
    }
    return lines;
}

// The golden file was made with ceilings of ladder runs at or above the bound; a ceiling stops
// the search but changes none of its steps, so a request yields the file's board exactly when
// its runs lie within the bound, and otherwise no board. CI compares the quick requests;
// ORV_GENERATOR_GOLDEN=full compares every line (minutes of work).
TEST(PuzzleGeneratorGolden, BoardsWithinTheBoundAreTheGoldenOnes) {
    const std::vector<Golden> golden = ReadGolden();
    ASSERT_EQ(golden.size(), 5000u) << "seeds 1 to 100, five levels and symmetries, two variants";
    const char* mode = std::getenv("ORV_GENERATOR_GOLDEN");
    const bool full = mode != nullptr && std::string(mode) == "full";
    constexpr int32_t kQuick = 100;
    int compared = 0;
    int noBoard = 0;
    for (const Golden& g : golden) {
        const int32_t bound = GeneratorJob::RunLimit(g.gl);
        const bool expectBoard = g.board && g.runs <= bound;
        noBoard += expectBoard ? 0 : 1;
        // A line without a board whose ceiling lies below the bound says nothing of the runs
        // between them.
        ASSERT_TRUE(g.board || g.runs >= bound)
            << "the file must cover the bound: " << (g.gl ? "GL " : "Standard ") << g.level << " "
            << SymName(g.symmetry) << " " << g.seed;
        if (!full && (!expectBoard || g.runs > kQuick || g.seed > 3)) {
            continue;
        }
        SCOPED_TRACE(std::string(g.gl ? "GL " : "Standard ") + std::to_string(g.level) + " " +
                     SymName(g.symmetry) + " " + std::to_string(g.seed));
        const GeneratorTask task = Generate(Request(g.seed, g.level, g.symmetry, g.gl));
        ++compared;
        if (!expectBoard) {
            EXPECT_EQ(task.m_outcome, GeneratorTask::Outcome::kNoBoard);
            continue;
        }
        ASSERT_EQ(task.m_outcome, GeneratorTask::Outcome::kGenerated);
        EXPECT_EQ(task.m_rating.m_runs, g.runs);
        EXPECT_EQ(Rows(task.m_grid.m_values), g.givens);
        if (g.gl) {
            EXPECT_EQ(Groups(task.m_glGroups), g.groups);
        }
    }
    EXPECT_GT(compared, 40);
    std::printf("golden: %d requests compared, %d of 5000 end without a board\n", compared,
                noBoard);
}

} // namespace
