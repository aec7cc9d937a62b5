// Which puzzle is being played: seed, level, symmetry and the pure-logic flag, with the two
// text forms the game shows and stores.
//
// The seed line (for example 004711RVP) is the last line of every puzzle file and the
// default file name in the file dialog, so its letters are fixed. The symmetry that counts
// is the first set flag in the order point, vertical, horizontal, quad.
#pragma once

#include "foundation/String.h"

#include <cstdint>

class PuzzleDescriptor {
public:
    enum Level : int32_t {
        kEasy = 1,
        kRegular = 2,
        kMedium = 3,
        kHard = 4,
        kExtreme = 5,
        kCustom = 6,
    };

    // The seed as at least six digits, then the level, symmetry and pure letters.
    void WriteSeedLine(String& out) const;
    // "V2.00 / Medium / 004711 / V / P" and the level's colour (0x00BBGGRR); a Custom
    // board is "V2.00 / Custom". A level outside 1..6 has no name and leaves the colour as
    // the caller set it.
    void Describe(String& out, uint32_t& colour) const;
    // Stores 1..6; any other level is ignored.
    void SetLevel(int32_t level);

    int32_t m_seed = 0;
    int32_t m_level = kEasy;
    uint8_t m_point = 0;
    uint8_t m_vertical = 0;
    uint8_t m_horizontal = 0;
    uint8_t m_quad = 0;
    uint8_t m_pure = 0;

private:
    // Index into the letter and symmetry tables: 0 point .. 3 quad, 4 none.
    int Symmetry() const;
};
