// The Jellyfish hint: four lines of the fish body.
#include "engine/JellyfishHint.h"

JellyfishHint::JellyfishHint(const StepNode& step, const int16_t values[81],
                             const uint16_t masks[81], int form, int number, uint16_t covered,
                             const int16_t lines[4], const uint16_t positions[4])
    : FishHint(kJellyfish, step, values, masks, form, number, covered, lines, positions, 4) {}
