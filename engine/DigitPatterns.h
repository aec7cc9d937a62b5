// DigitPatterns: a proof that a grid has no solution, from the places of whole numbers.
//
// A number's pattern is a set of nine places, one in every row, column and box, each where
// the grid leaves the number (a filled cell only for its own number). A solution gives every
// number a pattern, and no two of them share a cell. So when the numbers that have few
// patterns cannot all be given patterns that share no cell, the grid has no solution. Sparse
// grids without a solution, which a search by cells takes hundreds of thousands of branches
// to exhaust, often fall to this within a few dozen steps: it sees at once that a number has
// nowhere left to go as a whole.
//
// A number with more than kMostPatterns patterns is left out; leaving numbers out only
// weakens the proof, never makes it wrong. The patterns live on the call's stack (18 KB).
#pragma once

#include <cstdint>

#include "engine/CandidateGrid.h"

class DigitPatterns {
public:
    static constexpr int kMostPatterns = 128;
    // The weights of the steps, in the fast counter's units: a place tried while the patterns
    // are listed, and a pair of patterns compared, each per so many.
    static constexpr int64_t kPlacesPerWork = 8;
    static constexpr int64_t kComparisonsPerWork = 32;

    // True when the grid surely has no solution. work grows by the steps taken; once it
    // passes limit the proof stops and proves nothing (false).
    static bool NoSolution(const CandidateGrid& grid, int64_t& work, int64_t limit);
};
