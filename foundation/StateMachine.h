// StateMachine: a holder of the current state of a state machine. The program keeps one, built
// empty with the other globals and destroyed with them; nothing ever enters a state, so it has
// no operations beyond reading that there is none.
#pragma once

#include "foundation/Object.h"

class StateMachine : public Object {
public:
    static StateMachine& Instance();

    // Null: no state is ever entered.
    Object* Current() const { return m_current; }

private:
    Object* m_current = nullptr;
};
