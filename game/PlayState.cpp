// PlayState: the program's one instance.
#include "game/PlayState.h"

PlayState& PlayState::Instance() {
    static PlayState state;
    return state;
}
