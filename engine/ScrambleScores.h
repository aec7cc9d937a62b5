// Where the solver's rating pass reads and leaves each cell's Scramble tier and points.
//
// The game's cell display records provide them; the solver only sees this seam. Tiers: 1 no
// points yet, 2..9 the tier of the first technique that reached the cell.
#pragma once

#include <cstdint>

class ScrambleScores {
public:
    virtual ~ScrambleScores() = default;
    virtual int32_t Tier(int x, int y) const = 0;
    virtual void SetScore(int x, int y, int32_t tier, int32_t points) = 0;
};
