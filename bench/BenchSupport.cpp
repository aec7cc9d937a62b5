// Puzzle sets for the benchmarks, and the counting operator new that replaces the library's
// in every benchmark program.
#include "bench/BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <map>
#include <new>
#include <utility>

namespace {

// Keeps three process-wide atomic heap figures and parses puzzle sets into a cache that lasts as
// long as the process. Operator new adds each block to the count and the live bytes and raises the
// peak; operator delete takes the same block's bytes off again. Both measure a block with
// malloc_usable_size, so the byte figures are what the allocator set aside, which can exceed what
// was asked for.
std::atomic<long> g_allocations{0};
std::atomic<long> g_liveBytes{0};
std::atomic<long> g_peakBytes{0};

} // namespace

const std::vector<PuzzleValues>& LoadPuzzleSet(const std::string& file, std::size_t limit) {
    static std::map<std::pair<std::string, std::size_t>, std::vector<PuzzleValues>> loaded;
    // The limit is part of the key, so one file under two limits is read twice. Map nodes do not
    // move, so references handed out earlier survive later loads.
    auto [it, added] = loaded.try_emplace({file, limit});
    if (!added) {
        return it->second;
    }
    const std::string path = std::string(ORV_BENCH_DATA_DIR "/") + file;
    std::ifstream in(path);
    std::string line;
    while (it->second.size() < limit && std::getline(in, line)) {
        if (line.size() < 81) {
            continue;
        }
        PuzzleValues values(81);
        for (int i = 0; i < 81; ++i) {
            const char c = line[i];
            // Turns the file's row order into x*9 + y: character 11 is column 2 of row 1 and lands
            // at 2*9 + 1 = 19.
            values[(i % 9) * 9 + i / 9] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
        }
        it->second.push_back(std::move(values));
    }
    // Every figure of a bench would be of nothing: say what is missing and stop.
    if (it->second.empty()) {
        std::fprintf(stderr, "cannot read a puzzle from %s\n", path.c_str());
        std::exit(1);
    }
    return it->second;
}

long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

long LiveHeapBytes() {
    return g_liveBytes.load();
}

long PeakHeapBytes() {
    return g_peakBytes.load();
}

void ResetPeakHeap() {
    g_peakBytes.store(g_liveBytes.load());
}

// GCC takes the replaced pair for a mismatch between its own new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure below.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const auto bytes = static_cast<long>(malloc_usable_size(p));
    const long live = g_liveBytes.fetch_add(bytes) + bytes;
    long peak = g_peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a figure at
    // least as high.
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void operator delete(void* p) noexcept {
    if (p != nullptr) {
        // The size has to be read before free gives the block up.
        g_liveBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)));
    }
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank, for p from 0 to 1: ten values at 0.9 give 0.9*9 + 0.5 = 8.6, so
    // index 8, the ninth smallest.
    const size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}
