// The masks and step records one solve works on.
//
// Only one solve may use a context at a time. The UI thread's requests share Shared(); a
// worker that solves on its own thread owns a context of its own, so the two never meet.
#pragma once

#include "engine/SolverMasks.h"
#include "engine/StepNodePool.h"

// What the greater/less techniques read of the keys and groups, which no step changes.
struct GLLinks {
    // Per cell (x*9 + y): the numbers GL SINGLE removes (none without a related neighbour that
    // bounds it) and its related neighbours with smaller and with greater keys.
    struct Single {
        uint16_t m_set;
        uint8_t m_smaller;
        uint8_t m_greater;
    };
    // A related target and source, in the order GL DIRECT and GL INDIRECT try them; code is
    // where the target lies seen from the source.
    struct Pair {
        int8_t m_tx;
        int8_t m_ty;
        int8_t m_sx;
        int8_t m_sy;
        int8_t m_code;
    };

    Single m_single[81];
    Pair m_pairs[81 * 4];
    int m_pairCount = 0;
};

class SolverContext {
public:
    SolverContext() = default;
    SolverContext(const SolverContext&) = delete;
    SolverContext& operator=(const SolverContext&) = delete;

    // The context of the UI thread's solver requests.
    static SolverContext& Shared();

    SolverMasks m_masks{};
    StepNodePool m_pool;
    // A run's carried ELIMINATION records, kept by LogicSolver::Run for its placements.
    CarriedRecords m_carried;
    // The greater/less links of the board being solved, built by LogicSolver.
    GLLinks m_glLinks;
};
