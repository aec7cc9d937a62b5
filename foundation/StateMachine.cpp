// StateMachine: the program's one, empty for the whole run.
#include "foundation/StateMachine.h"

StateMachine& StateMachine::Instance() {
    static StateMachine machine;
    return machine;
}
