// What the benchmarks share: the public puzzle sets, each read once, and a count of every
// operator new of the process, so that a report can show a hot path allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A board's 81 values indexed x*9 + y, 0 for an empty cell.
using PuzzleValues = std::vector<int16_t>;

// The first `limit` puzzles of a set in ORV_BENCH_DATA_DIR: one a line, 81 characters row by
// row, '.' or '0' empty. Empty when the file is missing.
const std::vector<PuzzleValues>&
LoadPuzzleSet(const std::string& file, std::size_t limit = std::numeric_limits<std::size_t>::max());

// Seconds of processor time this thread has used, so other work on a busy machine does not
// count.
double ThreadSeconds();

// The value at fraction p of the sorted sample; 0 for an empty one.
double Percentile(std::vector<double> values, double p);

// Calls of operator new since the start of the process.
long AllocationCount();
// Bytes held through operator new now, and the most held since the last ResetPeakHeap.
long LiveHeapBytes();
long PeakHeapBytes();
void ResetPeakHeap();
