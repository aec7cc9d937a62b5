// JellyfishHint: a number confined, in four lines, to four cross lines (type 9).
#pragma once

#include "engine/FishHint.h"

class JellyfishHint : public FishHint {
public:
    // number 1..9; form 2 for columns; lines and positions hold four entries each.
    JellyfishHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                  int form, int number, uint16_t covered, const int16_t lines[4],
                  const uint16_t positions[4]);
};
