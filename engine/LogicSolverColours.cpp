// COLOURS, the last rung of the ladder: a colouring engine per number, 0 to 8, until one
// eliminates something.
#include "engine/ColourEngine.h"
#include "engine/LogicSolver.h"

bool LogicSolver::FindColours() {
    SolverMasks& masks = Masks();
    for (int n = 0; n < 9; ++n) {
        StepNode* record = Pool().Allocate();
        ColourEngine engine;
        if (engine.Run(masks.m_workingBoxMasks, masks.m_workingRowMasks, masks.m_workingColumnMasks,
                       masks.m_workingCellMasks, n, record)) {
            return true;
        }
        Pool().Release(record);
    }
    return false;
}
