// Helpers shared by the generator tests: requests, running one generation, and boards as text.
#pragma once

#include "engine/GeneratorJob.h"
#include "engine/GeneratorTask.h"
#include "engine/PuzzleGenerator.h"

#include <string>

namespace generatortest {

enum Sym { kPoint, kVertical, kHorizontal, kQuad, kNone };

inline const char* SymName(int sym) {
    static const char* const names[] = {"point", "vertical", "horizontal", "quad", "none"};
    return names[sym];
}

inline GeneratorTask Request(int seed, int level, int sym, bool gl) {
    GeneratorTask task;
    task.m_request.m_seed = seed;
    task.m_request.m_level = level;
    task.m_request.m_point = sym == kPoint;
    task.m_request.m_vertical = sym == kVertical;
    task.m_request.m_horizontal = sym == kHorizontal;
    task.m_request.m_quad = sym == kQuad;
    task.m_request.m_pure = 1;
    task.m_options.m_greaterLess = gl ? 1 : 0;
    return task;
}

// Generates with a fresh generator and the game's own bound.
inline GeneratorTask Generate(GeneratorTask task) {
    PuzzleGenerator generator;
    generator.Generate(task, nullptr, GeneratorJob::RunLimit(task.m_options.m_greaterLess != 0));
    return task;
}

// Row by row, '.' for an empty cell.
inline std::string Rows(const int16_t values[81]) {
    std::string rows;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int v = values[x * 9 + y];
            rows += v == 0 ? '.' : static_cast<char>('0' + v);
        }
    }
    return rows;
}

inline std::string Groups(const uint8_t groups[81]) {
    std::string rows;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            rows += static_cast<char>('0' + groups[x * 9 + y]);
        }
    }
    return rows;
}

// Everything a generation hands over, as text, so two results compare in one line.
inline std::string Result(const GeneratorTask& t) {
    return Rows(t.m_grid.m_values) + " " + Rows(t.m_solution) + " " + Groups(t.m_glGroups) + " " +
           std::to_string(t.m_givensLeft) + " " + std::to_string(t.m_rating.m_runs) + " " +
           std::to_string(static_cast<int>(t.m_outcome));
}

} // namespace generatortest
