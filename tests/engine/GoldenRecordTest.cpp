// The solver's results pinned down: every rating record of the test corpus and of the public
// puzzle sets, the boards the generator makes for a range of requests, and the hints and
// Scramble scores of boards in both variants, each compared against a digest in
// tests/data/solver-golden.txt. Any change to the solver that alters a score, a counter, a
// step, a board or a hint text shows here, with the board or request it concerns.
//
// ORV_GOLDEN_WRITE=<file> writes the digests of the code as it is into <file> (every entry,
// the whole public sets included) instead of comparing. ORV_GOLDEN_FULL=1 compares every
// chunk of the 17-clue set; by default every 16th is compared, to keep the suite quick under
// the sanitizers. ORV_GOLDEN_DUMP=<file> also writes each public board's record as plain text,
// one line per board, for a line-by-line comparison of two builds.
#include "engine/BacktrackSolver.h"
#include "engine/Board.h"
#include "engine/HintList.h"
#include "engine/HintSolver.h"
#include "engine/LogicSolver.h"
#include "tests/engine/GeneratorTestSupport.h"
#include "tests/engine/HintTestSupport.h"
#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef ORV_BENCH_DATA_DIR
#define ORV_BENCH_DATA_DIR ""
#endif

namespace {

using generatortest::Rows;

uint64_t Digest(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t h) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

std::string RatingText(const RatingRecord& r, bool gl) {
    std::ostringstream out;
    out << r.m_singles << ' ' << r.m_eliminations << ' ' << r.m_isolations << ' ' << r.m_reductions
        << ' ' << r.m_projections << ' ' << r.m_pairs << ' ' << r.m_triples << ' ' << r.m_xWing
        << ' ' << r.m_xyWing << ' ' << r.m_swordfish << ' ' << r.m_jellyfish << ' ' << r.m_quadPlus
        << ' ' << r.m_colours << ' ' << r.m_unsolved << ' ' << r.m_glSingle << ' ' << r.m_glDirect
        << ' ' << r.m_glIndirect << ' ' << r.m_cells << ' ' << r.m_runs << ' ' << r.m_steps << ' '
        << r.m_flags << ' ' << r.Level(gl);
    return out.str();
}

// A whole run of one board: score, solutions, the record, the values left and the solution.
// Runs and steps start from 0, so that a board's record does not depend on the boards rated
// before it.
std::string RunText(LogicSolver& solver, const int16_t values[81]) {
    SolverState& state = solver.State();
    state.m_rating.m_runs = 0;
    state.m_rating.m_steps = 0;
    std::memcpy(state.m_values, values, sizeof state.m_values);
    std::memset(state.m_solution, 0, sizeof state.m_solution);
    const int score = solver.Run(0, false);
    return std::to_string(score) + " " + std::to_string(state.m_solutions) + " " +
           RatingText(state.m_rating, false) + " " + Rows(state.m_values) + " " +
           Rows(state.m_solution);
}

// Technique hints of the whole board, one solved step with its hints, and the Scramble
// scoring pass, in the variant gl names.
std::string HintText(SolverContext& context, const Board& start, bool gl) {
    const uint8_t option = gl ? 1 : 0;
    std::string text;
    auto hints = [&text]() {
        HintList& list = HintList::Instance();
        text += std::to_string(list.Count()) + ":";
        for (int i = 0; i < list.Count(); ++i) {
            text += hinttest::Ascii(hinttest::TextOf(*list.At(i))) + "/";
        }
        list.DeleteAll();
    };
    {
        Board board = start;
        HintSolver solver(context);
        solver.SetGreaterLessOption(&option);
        solver.RequestCellHint(-1, -1, board, nullptr, true, 6);
        hints();
        text += Rows(board.m_values) + " ";
    }
    {
        HintSolver solver(context);
        solver.SetGreaterLessOption(&option);
        solver.RequestHint(4, start, nullptr);
        hints();
        text += Rows(solver.State().m_values) + " ";
    }
    {
        hinttest::ResetCells();
        HintSolver solver(context);
        solver.SetGreaterLessOption(&option);
        solver.FindNextStep(start, true);
        for (const CellState& cell : g_cellStates) {
            text += std::to_string(cell.m_tier) + "," + std::to_string(cell.m_points) + " ";
        }
        RatingRecord rating;
        solver.RateBoard(start, rating);
        text += RatingText(rating, gl);
        hinttest::ResetCells();
    }
    return text;
}

Board BoardOf(const int16_t values[81]) {
    Board board;
    std::memcpy(board.m_values, values, sizeof board.m_values);
    board.RebuildMasks();
    int count = 0;
    BacktrackSolver::SolveGrid(board.m_solution, board.m_values, board.m_glKeys, board.m_glGroups,
                               false, false, &count, 1);
    return board;
}

std::vector<std::vector<int16_t>> ReadSet(const std::string& path) {
    std::vector<std::vector<int16_t>> boards;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 81 || line[0] == '#') {
            continue;
        }
        std::vector<int16_t> values(81);
        for (int i = 0; i < 81; ++i) {
            const char c = line[i];
            values[(i % 9) * 9 + i / 9] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
        }
        boards.push_back(values);
    }
    return boards;
}

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The digests of the data file by key ("rate corpus 12", "gen 3 2 4 1", ...); in write mode
// the digests computed instead, written out when the program ends.
class Golden {
public:
    static Golden& Instance() {
        static Golden golden;
        return golden;
    }
    bool Writing() const { return m_writePath != nullptr; }

    // Compares (or records) one entry; a mismatch fails the test, naming the key.
    void Check(const std::string& key, const std::string& text) {
        const std::string digest = Hex(Digest(text));
        if (Writing()) {
            m_written.emplace_back(key, digest);
            return;
        }
        const auto found = m_expected.find(key);
        if (found == m_expected.end()) {
            ADD_FAILURE() << "no golden digest for " << key;
        } else if (found->second != digest) {
            ADD_FAILURE() << key << " differs from its golden digest:\n  " << text;
        }
    }
    bool Has(const std::string& key) const { return m_expected.count(key) != 0; }

    ~Golden() {
        if (!Writing()) {
            return;
        }
        std::ofstream out(m_writePath);
        out << "# Digests of the solver's results; written by GoldenRecordTest with "
               "ORV_GOLDEN_WRITE.\n";
        for (const auto& [key, digest] : m_written) {
            out << key << ' ' << digest << '\n';
        }
    }

private:
    Golden() : m_writePath(Env("ORV_GOLDEN_WRITE")) {
        std::ifstream in(ORV_TEST_DATA_DIR "/solver-golden.txt");
        std::string line;
        while (std::getline(in, line)) {
            const size_t space = line.rfind(' ');
            if (line.empty() || line[0] == '#' || space == std::string::npos) {
                continue;
            }
            m_expected[line.substr(0, space)] = line.substr(space + 1);
        }
    }

    const char* m_writePath;
    std::map<std::string, std::string> m_expected;
    std::vector<std::pair<std::string, std::string>> m_written;
};

std::vector<std::vector<int16_t>> Corpus() {
    return ReadSet(ORV_TEST_DATA_DIR "/solver-corpus.txt");
}

TEST(GoldenRecord, EveryCorpusBoardRatesAsBefore) {
    auto context = std::make_unique<SolverContext>();
    LogicSolver solver(*context);
    const auto boards = Corpus();
    ASSERT_GT(boards.size(), 300u);
    for (size_t i = 0; i < boards.size(); ++i) {
        Golden::Instance().Check("rate corpus " + std::to_string(i),
                                 RunText(solver, boards[i].data()));
    }
}

// Chunks of 64 boards of a public set; a differing chunk is named, and ORV_GOLDEN_DUMP shows
// which of its boards changed.
TEST(GoldenRecord, PublicSetsRateAsBefore) {
    Golden& golden = Golden::Instance();
    const bool full = golden.Writing() || Env("ORV_GOLDEN_FULL") != nullptr;
    std::ofstream dump;
    if (const char* path = Env("ORV_GOLDEN_DUMP")) {
        dump.open(path);
    }
    auto context = std::make_unique<SolverContext>();
    LogicSolver solver(*context);
    int checked = 0;
    for (const std::string set : {"hard-20.txt", "17-clue.txt"}) {
        const auto boards = ReadSet(std::string(ORV_BENCH_DATA_DIR) + "/" + set);
        const size_t chunk = 64;
        for (size_t first = 0; first < boards.size(); first += chunk) {
            const size_t index = first / chunk;
            if (!full && index % 16 != 0) {
                continue;
            }
            std::string text;
            for (size_t i = first; i < boards.size() && i < first + chunk; ++i) {
                const std::string one = RunText(solver, boards[i].data());
                if (dump.is_open()) {
                    dump << set << ' ' << i << ' ' << one << '\n';
                }
                text += one + "\n";
            }
            golden.Check("rate " + set + " " + std::to_string(index), text);
            ++checked;
        }
    }
    if (checked == 0) {
        GTEST_SKIP() << "the public puzzle sets are not in " ORV_BENCH_DATA_DIR;
    }
}

struct GeneratedCase {
    int seed;
    int level;
    int sym;
    bool gl;
};

std::vector<GeneratedCase> GeneratedCases() {
    std::vector<GeneratedCase> cases;
    for (int gl = 0; gl < 2; ++gl) {
        for (int sym : {generatortest::kPoint, generatortest::kNone}) {
            for (int level = 1; level <= 4; ++level) {
                for (int seed = 1; seed <= 30; ++seed) {
                    cases.push_back({seed, level, sym, gl != 0});
                }
            }
        }
    }
    return cases;
}

std::string Key(const GeneratedCase& c) {
    return std::to_string(c.seed) + " " + std::to_string(c.level) + " " +
           generatortest::SymName(c.sym) + " " + (c.gl ? "gl" : "standard");
}

// The generator's boards, and the hints and Scramble scores of each in its own variant. Only
// requests with a digest are run (the write mode keeps those that finish quickly); without
// ORV_GOLDEN_FULL every eighth of them.
TEST(GoldenRecord, GeneratedBoardsAndTheirHintsAreAsBefore) {
    Golden& golden = Golden::Instance();
    const bool full = golden.Writing() || Env("ORV_GOLDEN_FULL") != nullptr;
    auto context = std::make_unique<SolverContext>();
    int index = 0;
    for (const GeneratedCase& c : GeneratedCases()) {
        const std::string key = Key(c);
        if (!golden.Writing() && (!golden.Has("gen " + key) || (!full && index++ % 8 != 0))) {
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        const GeneratorTask t =
            generatortest::Generate(generatortest::Request(c.seed, c.level, c.sym, c.gl));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (golden.Writing() &&
            (t.m_outcome != GeneratorTask::Outcome::kGenerated || seconds > 0.5)) {
            continue;
        }
        golden.Check("gen " + key, generatortest::Result(t) + " " + RatingText(t.m_rating, c.gl));

        Board board = BoardOf(t.m_grid.m_values);
        std::memcpy(board.m_solution, t.m_solution, sizeof board.m_solution);
        std::memcpy(board.m_glKeys, t.m_glKeys, sizeof board.m_glKeys);
        std::memcpy(board.m_glGroups, t.m_glGroups, sizeof board.m_glGroups);
        golden.Check("hint gen " + key, HintText(*context, board, c.gl));
    }
}

// Every fourth corpus board: its technique hints, one solved step and its Scramble scores.
TEST(GoldenRecord, HintsOfCorpusBoardsAreAsBefore) {
    auto context = std::make_unique<SolverContext>();
    const auto boards = Corpus();
    for (size_t i = 0; i < boards.size(); i += 4) {
        const Board board = BoardOf(boards[i].data());
        Golden::Instance().Check("hint corpus " + std::to_string(i),
                                 HintText(*context, board, false));
    }
}

} // namespace
