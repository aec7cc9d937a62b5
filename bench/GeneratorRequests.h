// What the generator benchmarks share: a request for one board, this thread's processor time
// and percentiles of a sample.
#pragma once

#include "engine/GeneratorTask.h"

#include <algorithm>
#include <ctime>
#include <vector>

// Seed, level 1..5 and symmetry 0..4 (point, vertical, horizontal, quad, none), pure logic.
inline GeneratorTask Request(int seed, int level, int symmetry, bool gl) {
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

// Processor time of this thread, so that other work on a busy machine does not count.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The value at fraction p of the sorted sample; 0 for an empty one.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}
