// The data of one logic solver: its flags, the board being solved and its solution, the
// greater/less data, the candidate snapshot of a hint request and its rating record.
//
// All 81-entry arrays are indexed x*9 + y; values are 0 for empty or 1..9.
#pragma once

#include "engine/RatingRecord.h"

#include <cstdint>

class UndoHistory;

class SolverState {
public:
    virtual ~SolverState() = default;

    // 1: only placements in the target cell count.
    uint8_t m_targetCellMode = 0;
    // 1: placements are scored for Scramble instead of being written.
    uint8_t m_ratingMode = 0;
    // 1 after a step that placed nothing.
    uint8_t m_stuck = 0;
    // 1 once every box is complete.
    uint8_t m_solved = 0;
    int32_t m_ratedPlacements = 0;
    // Sum of this run's step scores; -1 after a failed run.
    int32_t m_score = 0;
    int16_t m_solutions = 0;
    int16_t m_values[81] = {};
    int16_t m_solution[81] = {};
    int16_t m_glKeys[81] = {};
    uint8_t m_glGroups[81] = {};
    uint16_t m_candidateSnapshot[81] = {};
    RatingRecord m_rating;
    int16_t m_targetX = 0;
    int16_t m_targetY = 0;
    // 1 to 6, the kind of hint request.
    int32_t m_hintMode = 1;
    // Not owned: where a hint request records the placement it makes.
    UndoHistory* m_undoHistory = nullptr;
};
