// The masks and step records one solve works on.
//
// Only one solve may use a context at a time. The UI thread's requests share Shared(); a
// worker that solves on its own thread owns a context of its own, so the two never meet.
#pragma once

#include "engine/SolverMasks.h"
#include "engine/StepNodePool.h"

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
};
