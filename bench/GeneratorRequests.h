// What the generator benchmarks share: this thread's processor time and percentiles of a
// sample.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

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
