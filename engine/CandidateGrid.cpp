// Grid operations shared by the board, the generator and the solution counter. Their walk
// orders decide which cell the counter and the generator's random fill take next.
#include "engine/CandidateGrid.h"

#include "engine/CandidateTables.h"

// Keeps 81 values and their excluded-candidate masks in step and picks the next cell to fill.
// PlaceDigit only ever adds exclusions, so taking a number back means changing the value and
// running RebuildMasks, which replays the placements on empty masks.
void CandidateGrid::GivensFromValues(uint8_t givens[81], const int16_t values[81]) {
    for (int i = 0; i < 81; ++i) {
        givens[i] = values[i] != 0 ? 1 : 0;
    }
}

bool CandidateGrid::FindMostConstrainedCell(int& x, int& y, int& count) const {
    // One above the largest possible count, so the first open cell is always taken.
    int best = 10;
    for (int cx = 0; cx < 9 && best != 1; ++cx) {
        for (int cy = 0; cy < 9; ++cy) {
            const int i = cx * 9 + cy;
            const int c = g_candidateTables.RemainingCount(m_masks[i]);
            if (c > 0 && c < best) {
                best = c;
                x = cx;
                y = cy;
                if (best == 1) {
                    break;
                }
            } else if (c == 0 && m_values[i] == 0) {
                // A filled cell also counts 0 because its mask is 511; only the value tells it
                // from a dead end. x and y may already have been overwritten here, while count has
                // not.
                return false;
            }
        }
    }
    count = best;
    return true;
}

void CandidateGrid::RebuildMasks() {
    for (uint16_t& mask : m_masks) {
        mask = 0;
    }
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (m_values[x * 9 + y] != 0) {
                PlaceDigit(x, y, m_values[x * 9 + y]);
            }
        }
    }
}

bool CandidateGrid::PlaceDigit(int x, int y, int n) {
    if (n < 1 || n > 9) {
        return false;
    }
    const uint16_t bit = static_cast<uint16_t>(1 << (n - 1));
    const int x0 = x / 3 * 3;
    const int y0 = y / 3 * 3;
    m_values[x * 9 + y] = static_cast<int16_t>(n);
    for (int k = 0; k < 9; ++k) {
        m_masks[k * 9 + y] |= bit;
        m_masks[x * 9 + k] |= bit;
        // k walks the box three columns at a time: k = 5 is column x0 + 2, row y0 + 1.
        m_masks[(x0 + k % 3) * 9 + y0 + k / 3] |= bit;
    }
    m_masks[x * 9 + y] = 511;
    return true;
}
