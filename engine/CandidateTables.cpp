// Builds the candidate tables at compile time; see CandidateTables.h for their meaning.
#include "engine/CandidateTables.h"

// Fills every lookup table in one pass per group, so that later questions about a mask are single
// array reads. For each of the 512 masks it records how many members remain, which are the lowest
// and highest, and whether they line up within a box or a line. The small tables for division and
// remainder follow.
constexpr CandidateTables::CandidateTables() {
    // LineThirdPattern reads RemainingCount, so the counts come first.
    for (int m = 0; m < 512; ++m) {
        int count = 0;
        int only = -1;
        for (int k = 0; k < 9; ++k) {
            if (!(m & (1 << k))) {
                ++count;
                // Holds the last clear bit seen, so it names the sole member only when count is 1:
                // mask 510 gives 0.
                only = k;
            }
        }
        m_remainingCount[m] = count;
        m_onlyRemaining[m] = count == 1 ? only : -1;
    }
    for (int m = 0; m < 512; ++m) {
        // Stays 0 for mask 511, where the loop finds no clear bit.
        m_lowestRemaining[m] = 0;
        for (int k = 0; k <= 8; ++k) {
            if (!(m & (1 << k))) {
                m_lowestRemaining[m] = k + 1;
                break;
            }
        }
        m_highestRemaining[m] = 0;
        for (int k = 8; k >= 0; --k) {
            if (!(m & (1 << k))) {
                m_highestRemaining[m] = k + 1;
                break;
            }
        }
    }
    for (int m = 0; m < 512; ++m) {
        int count = 0;
        int row = -1;
        int column = -1;
        bool sameRow = true;
        bool sameColumn = true;
        for (int p = 0; p < 9; ++p) {
            if (m & (1 << p)) {
                continue;
            }
            if (count == 0) {
                row = p / 3;
                column = p % 3;
            } else {
                sameRow = sameRow && p / 3 == row;
                sameColumn = sameColumn && p % 3 == column;
            }
            ++count;
        }
        BoxLine pattern{0, 0, 0};
        // A single position would pass both the row and the column test, hence the minimum of two.
        // Mask 0x1F8 leaves positions 0, 1 and 2, giving kind 1 with row 0; mask 0x1B6 leaves 0, 3
        // and 6, giving kind 2 with column 0.
        if (count >= 2 && sameRow) {
            pattern = {1, 0, static_cast<int16_t>(row)};
        } else if (count >= 2 && sameColumn) {
            pattern = {2, static_cast<int16_t>(column), 0};
        }
        m_boxLinePattern[m] = pattern;
    }
    for (int m = 0; m < 512; ++m) {
        LineThird pattern{0, 0, 0};
        const int count = m_remainingCount[m];
        // Without this check mask 511 would match the first test below, though nothing remains.
        if (count == 2 || count == 3) {
            // Each constant has the six bits outside one third set. Mask 0x1D7 leaves positions 3
            // and 5, contains 0x1C7, and so gets start 3.
            if ((m & 0x1F8) == 0x1F8) {
                pattern = {3, 0, 0};
            } else if ((m & 0x1C7) == 0x1C7) {
                pattern = {3, 3, 3};
            } else if ((m & 0x3F) == 0x3F) {
                pattern = {3, 6, 6};
            }
        }
        m_lineThirdPattern[m] = pattern;
    }
    for (int v = 1; v <= 9; ++v) {
        m_atLeastMask[v] = 511 & ~((1 << (v - 1)) - 1);
        m_atMostMask[v] = (1 << v) - 1;
    }
    for (int i = 0; i < 9; ++i) {
        m_mod3[i] = static_cast<int16_t>(i % 3);
        m_div3[i] = static_cast<int16_t>(i / 3);
        m_mod3x3[i] = static_cast<int16_t>((i % 3) * 3);
        m_div3x3[i] = static_cast<int16_t>((i / 3) * 3);
    }
    for (int i = 0; i < 81; ++i) {
        m_mod9[i] = static_cast<int16_t>(i % 9);
        m_div9[i] = static_cast<int16_t>(i / 9);
    }
    for (int i = 0; i < 25; ++i) {
        m_mod5[i] = static_cast<int16_t>(i % 5);
        m_div5[i] = static_cast<int16_t>(i / 5);
    }
}

constinit const CandidateTables g_candidateTables;
