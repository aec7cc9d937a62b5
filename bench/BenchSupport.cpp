// Puzzle sets for the benchmarks, and the counting operator new that replaces the library's
// in every benchmark program.
#include "bench/BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <utility>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

const std::vector<PuzzleValues>& LoadPuzzleSet(const std::string& file, std::size_t limit) {
    static std::map<std::pair<std::string, std::size_t>, std::vector<PuzzleValues>> loaded;
    auto [it, added] = loaded.try_emplace({file, limit});
    if (!added) {
        return it->second;
    }
    std::ifstream in(std::string(ORV_BENCH_DATA_DIR "/") + file);
    std::string line;
    while (it->second.size() < limit && std::getline(in, line)) {
        if (line.size() < 81) {
            continue;
        }
        PuzzleValues values(81);
        for (int i = 0; i < 81; ++i) {
            const char c = line[i];
            values[(i % 9) * 9 + i / 9] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
        }
        it->second.push_back(std::move(values));
    }
    return it->second;
}

long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

// GCC takes the replaced pair for a mismatch between its own new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
