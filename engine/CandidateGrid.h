// The one grid shape of the engine: 81 values followed by 81 excluded-candidate masks.
//
// Both arrays are indexed x*9 + y (x the column, y the row). A value is 0 for an empty cell
// or 1..9; a mask has bit n-1 set when number n is excluded, and a filled cell holds 511.
// The layout is fixed: the first two arrays of a board record are a CandidateGrid.
#pragma once

#include <cstdint>

struct CandidateGrid {
    // Given flag 1 where the value is not 0, else 0, for all 81 cells.
    static void GivensFromValues(uint8_t givens[81], const int16_t values[81]);

    // The empty cell with the fewest remaining candidates, the first one in x-major order
    // among equals; the walk stops at the first cell with a single candidate. Returns false
    // as soon as it meets an empty cell with no candidate left. With no empty cell, count is
    // 10 and x, y are left as they were.
    bool FindMostConstrainedCell(int& x, int& y, int& count) const;

    // Recomputes every mask from the values, placing them in x-major order.
    void RebuildMasks();

    // Writes number n (1..9) at (x, y) and excludes it from the cell's row, column and box;
    // does not check that n was still possible there. Any other n is refused: nothing
    // changes and the result is false.
    bool PlaceDigit(int x, int y, int n);

    int16_t m_values[81];
    uint16_t m_masks[81];
};

static_assert(sizeof(CandidateGrid) == 162 * sizeof(int16_t));
