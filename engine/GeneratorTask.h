// GeneratorTask: one generation, from the request to the finished board.
//
// The request part (descriptor, options snapshot, quiet flag) is filled by whoever starts the
// generation; the worker fills the result part and the outcome. Every 81-entry array is indexed
// x*9 + y. The masks of the result grid agree with its values. A task is a plain value: the
// worker runs on its own copy and hands that copy back, so the two threads never share one.
#pragma once

#include <cstdint>

#include "engine/CandidateGrid.h"
#include "engine/GeneratorOptions.h"
#include "engine/PuzzleDescriptor.h"
#include "engine/RatingRecord.h"

class GeneratorTask {
public:
    enum class Outcome {
        kPending,
        kGenerated,
        // Stopped from outside (the game is closing); nothing was found.
        kCancelled,
        // The search spent its whole bound of ladder runs without finding a board that fits
        // the request.
        kNoBoard,
    };

    // The seed, level 1..5, symmetry flags and pure-logic flag asked for.
    PuzzleDescriptor m_request;
    GeneratorOptions m_options;
    // A request of the daily batch: its board goes to the batch, not to the game.
    bool m_quiet = false;

    Outcome m_outcome = Outcome::kPending;
    // The rating of the accepted board; its runs count every ladder run of the search.
    RatingRecord m_rating;
    CandidateGrid m_grid{};
    uint8_t m_givens[81] = {};
    int16_t m_solution[81] = {};
    // Greater/less keys (the solution's numbers) and groups. The keys are filled for either
    // variant; only the greater/less variant reads them.
    int16_t m_glKeys[81] = {};
    uint8_t m_glGroups[81] = {};
    int32_t m_givensLeft = 0;
    // How long the generation took, in milliseconds.
    uint32_t m_duration = 0;
};
