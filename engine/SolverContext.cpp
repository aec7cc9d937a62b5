// The UI thread's solver context, built on first use so that static constructors may use it.
#include "engine/SolverContext.h"

SolverContext& SolverContext::Shared() {
    static SolverContext context;
    return context;
}
