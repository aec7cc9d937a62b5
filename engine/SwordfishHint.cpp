// The Swordfish hint: three lines of the fish body.
#include "engine/SwordfishHint.h"

SwordfishHint::SwordfishHint(const StepNode& step, const int16_t values[81],
                             const uint16_t masks[81], int form, int number, uint16_t covered,
                             const int16_t lines[3], const uint16_t positions[3])
    : FishHint(kSwordfish, step, values, masks, form, number + 1, covered, lines, positions, 3) {}
