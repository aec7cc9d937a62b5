// SwordfishHint: a number confined, in three lines, to three cross lines (type 8).
#pragma once

#include "engine/FishHint.h"

class SwordfishHint : public FishHint {
public:
    // number 0..8; form 2 for columns; lines and positions hold three entries each.
    SwordfishHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                  int form, int number, uint16_t covered, const int16_t lines[3],
                  const uint16_t positions[3]);
};
