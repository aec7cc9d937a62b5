// GeneratorOptions: the few settings of the player that a generation reads, copied when the
// request is made, so that editing the options while a worker runs changes nothing it does.
//
// The Extreme limits bound the uses of seven techniques in an eXtreme board, in the order
// Triples, Quad+, XWing, XYWing, Swordfish, Jellyfish, Colours. They come from a stored record
// that the player edits, so a minimum above its maximum is lowered to it when they are copied.
#pragma once

#include <cstdint>

class RatingRecord;

class GeneratorOptions {
public:
    static constexpr int kTechniques = 7;

    // Copies both limits; a minimum above its maximum becomes that maximum.
    void SetExtremeLimits(const int16_t minimum[kTechniques], const int16_t maximum[kTechniques]);
    // Every limited counter of the rating lies within its limits (inclusive), or the rating
    // counts a run that gave up.
    bool ExtremeTestPasses(const RatingRecord& rating) const;

    uint8_t m_greaterLess = 0;
    uint8_t m_pureLogic = 1;
    int16_t m_minimumCounts[kTechniques] = {0, 0, 0, 1, 0, 0, 1};
    int16_t m_maximumCounts[kTechniques] = {9, 9, 9, 9, 9, 9, 9};
};
