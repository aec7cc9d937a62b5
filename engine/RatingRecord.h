// What the logic solver learnt about a board: how often each technique was used, the run and
// step totals, one flag per technique, and the level derived from them.
//
// The dependency walk counts into the counters and flags; a solver run zeroes them, while
// runs and steps add up over every run on the same record.
#pragma once

#include <cstdint>

class RatingRecord {
public:
    // Technique flags.
    enum : uint16_t {
        kSingles = 0x1,
        kEliminations = 0x2,
        kIsolations = 0x4,
        kReductions = 0x8,
        kProjections = 0x10,
        kPairs = 0x20,
        kTriples = 0x40,
        kXWing = 0x80,
        kSwordfish = 0x100,
        kJellyfish = 0x200,
        kXYWing = 0x400,
        kQuadPlus = 0x800,
        kColours = 0x1000,
        kGLDirect = 0x4000,
        kGLIndirect = 0x8000,
    };

    // Copies the counters, runs, steps and flags; the level text stays.
    void CopyFrom(const RatingRecord& other);
    // Counters, runs, steps and flags back to 0; the level text stays.
    void ClearCounts();

    // 1 Easy to 5 Extreme; gl selects the greater/less variant's rule.
    int Level(bool gl) const;
    // "E", "R", "M", "H" or "X", written into the record's level text, which is returned.
    const char16_t* LevelLetter(bool gl);

    uint16_t m_singles = 0;
    uint16_t m_eliminations = 0;
    uint16_t m_isolations = 0;
    uint16_t m_reductions = 0;
    uint16_t m_projections = 0;
    uint16_t m_pairs = 0;
    uint16_t m_triples = 0;
    uint16_t m_xWing = 0;
    uint16_t m_xyWing = 0;
    uint16_t m_swordfish = 0;
    uint16_t m_jellyfish = 0;
    uint16_t m_quadPlus = 0;
    uint16_t m_colours = 0;
    uint16_t m_unsolved = 0;
    int16_t m_glSingle = 0;
    int16_t m_glDirect = 0;
    int16_t m_glIndirect = 0;
    int16_t m_cells = 0;
    int32_t m_runs = 0;
    int32_t m_steps = 0;
    uint16_t m_flags = 0;
    char16_t m_levelText[11] = {};
};
